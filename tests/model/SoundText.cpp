// SoundText.cpp: the notation of SoundText.h.
#include "SoundText.h"

#include <QStringList>

namespace {

using Filter = SoundProfile::Filter;

const QString kDash = QStringLiteral("\u2014");

// Returns an empty string for a value outside the three listed filters, so the noise text then
// begins with a bare space.
QString filterText(Filter f)
{
    switch (f) {
    case Filter::Lowpass:
        return QStringLiteral("LP");
    case Filter::Highpass:
        return QStringLiteral("HP");
    case Filter::Bandpass:
        return QStringLiteral("BP");
    }
    return {};
}

// A level of exactly 1 is dropped unless always is set: 0.6 gives " ×0.6", while 1 gives an empty
// string.
QString level(double value, bool always)
{
    return always || value != 1 ? QStringLiteral(" \u00d7") + SoundText::number(value) : QString();
}

// The start delay appears only when it is not 0. For example, freq 4700, at 0, decay 0.04, glide 1
// and level 0.35 give "4700 d0.04 g1 ×0.35".
QString ping(const SoundProfile::Ping &p, bool alwaysLevel)
{
    QString s = SoundText::number(p.freq);
    if (p.at != 0)
        s += QStringLiteral(" +") + SoundText::number(p.at);
    return s + QStringLiteral(" d") + SoundText::number(p.decay) + QStringLiteral(" g") + SoundText::number(p.glide)
        + level(p.level, alwaysLevel);
}

// Shared by the snap, ticks and hits. It writes the filter tag, frequency, q and decay, then the
// level.
QString noise(Filter f, double freq, double q, double decay, double lvl, bool alwaysLevel)
{
    return filterText(f) + u' ' + SoundText::number(freq) + QStringLiteral(" q") + SoundText::number(q)
        + QStringLiteral(" d") + SoundText::number(decay) + level(lvl, alwaysLevel);
}

QString hit(const SoundProfile::Hit &h, bool alwaysLevel)
{
    // Unlike in ping, the start delay is always written here, even when it is 0.
    return QStringLiteral("+") + SoundText::number(h.at) + u' '
        + noise(h.filter, h.freq, h.q, h.decay, h.level, alwaysLevel);
}

QString rattle(const SoundProfile::Rattle &r, bool alwaysLevel)
{
    // count goes to arg as an integer. The four numbers go through one multi-argument arg call, so
    // a number's text is never read as a placeholder for the next.
    return QStringLiteral("rattle %1\u00d7 gap %2, %3 q%4 d%5")
               .arg(r.count)
               .arg(SoundText::number(r.gap), SoundText::number(r.freq), SoundText::number(r.q),
                    SoundText::number(r.decay))
        + level(r.level, alwaysLevel) + QStringLiteral(" damp ") + SoundText::number(r.damp);
}

} // namespace

QString SoundText::number(double value)
{
    // Uses ten significant digits in the shorter of fixed or exponent form without trailing zeros,
    // so 0.018 stays "0.018" and 1.0 becomes "1".
    return QString::number(value, 'g', 10);
}

QString SoundText::snap(const SoundProfile &p)
{
    // The snap uses the profile's own filter, frequency, q and decay, with snapLevel as its level.
    return noise(p.filter, p.freq, p.q, p.decay, p.snapLevel, false);
}

QString SoundText::body(const SoundProfile &p)
{
    // A body frequency of 0 means there is no body, written as the dash.
    if (p.body == 0)
        return kDash;
    // Any wave other than Triangle is written as sine.
    return (p.bodyWave == SoundProfile::Wave::Triangle ? QStringLiteral("tri ") : QStringLiteral("sine "))
        + number(p.body) + QStringLiteral(" d") + number(p.bodyDecay) + QStringLiteral(" g") + number(p.bodyGlide)
        + level(p.bodyLevel, false);
}

QString SoundText::air(const SoundProfile &p)
{
    // When air is absent it is written as the dash; otherwise its fields are read through the
    // pointer.
    if (!p.air)
        return kDash;
    return number(p.air->freq) + QStringLiteral(" q") + number(p.air->q) + QStringLiteral(" d")
        + number(p.air->decay) + level(p.air->level, false);
}

QString SoundText::pings(const SoundProfile &p)
{
    QStringList parts;
    if (p.ping)
        parts << QStringLiteral("ping ") + ping(*p.ping, false);
    for (const auto &partial : p.partials)
        parts << ping(partial, false);
    // With neither a ping nor any partials, the dash stands for the empty list.
    return parts.isEmpty() ? kDash : parts.join(QStringLiteral("; "));
}

QString SoundText::rattleHits(const SoundProfile &p)
{
    QStringList parts;
    if (p.rattle)
        parts << rattle(*p.rattle, false);
    for (const auto &h : p.hits)
        parts << hit(h, false);
    return parts.isEmpty() ? kDash : parts.join(QStringLiteral("; "));
}

QString SoundText::release(const SoundProfile &p)
{
    // Writes three numbers separated by " / ", in the order level, bright, pitch.
    return number(p.release.level) + QStringLiteral(" / ") + number(p.release.bright) + QStringLiteral(" / ")
        + number(p.release.pitch);
}

QString SoundText::tick(const SoundProfile::Tick &t)
{
    // Ticks pass true everywhere, so every level, including 1, is written. The noise part always
    // comes first, so a tick is never the dash.
    QStringList parts {noise(t.filter, t.freq, t.q, t.decay, t.level, true)};
    if (t.ping)
        parts << QStringLiteral("ping ") + ping(*t.ping, true);
    for (const auto &partial : t.partials)
        parts << QStringLiteral("partial ") + ping(partial, true);
    if (t.rattle)
        parts << rattle(*t.rattle, true);
    for (const auto &h : t.hits)
        parts << QStringLiteral("hit ") + hit(h, true);
    return parts.join(QStringLiteral("; "));
}

QString SoundText::row(const SoundProfile &p)
{
    // Joins seven fields with " | ", in the order the header lists them.
    return QStringList {snap(p), body(p), air(p), pings(p), rattleHits(p), number(p.gain), release(p)}.join(
        QStringLiteral(" | "));
}
