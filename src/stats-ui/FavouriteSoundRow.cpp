// FavouriteSoundRow.cpp: the sound's name, swatch and share, painted.
#include "stats-ui/FavouriteSoundRow.h"

#include "model/SoundProfile.h"
#include "stats/StatsPercent.h"
#include "theme/Theme.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace {

constexpr qreal kSidePadding = 12;
constexpr qreal kVerticalPadding = 8;
constexpr qreal kFrame = 22;
constexpr qreal kSwatch = 14;
constexpr qreal kSpacing = 10;

qreal lineHeight(const QFont &font)
{
    return std::ceil(QFontMetricsF(font).height());
}

} // namespace

FavouriteSoundRow::FavouriteSoundRow(QWidget *parent)
    : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

// Ids are tried in order: a built-in profile id, then "custom", then the fallback. The fallback
// lowercases each space-separated word and uppercases its first letter, so "SOFT click" becomes
// "Soft Click". Empty words from doubled spaces stay empty, so the spacing is kept.
QString FavouriteSoundRow::name(const QString &id)
{
    if (const std::optional<SoundProfile::ID> profile = SoundProfile::idFromText(id))
        return SoundProfile::profile(*profile).name;
    if (id == QLatin1String("custom"))
        return QStringLiteral("Your own sound");
    QStringList words = id.split(QLatin1Char(' '));
    for (QString &word : words) {
        word = word.toLower();
        if (!word.isEmpty())
            word[0] = word.at(0).toUpper();
    }
    return words.join(QLatin1Char(' '));
}

DynamicColor FavouriteSoundRow::swatch(const QString &id)
{
    if (const std::optional<SoundProfile::ID> profile = SoundProfile::idFromText(id)) {
        // The profile's RGB components become an opaque colour.
        const SoundProfile::RGB rgb = SoundProfile::profile(*profile).swatchRGB();
        return DynamicColor(QColor::fromRgbF(float(rgb.red), float(rgb.green), float(rgb.blue), 1.0f));
    }
    // Any id that is not a built-in profile, "custom" included, gets the system grey.
    return Theme::system(Theme::SystemColor::Gray);
}

void FavouriteSoundRow::set(const StatsInsights::SoundShare &sound, qint64 total)
{
    m_name = name(sound.id);
    m_swatch = swatch(sound.id);
    // The share is the rounded percentage of total. For example, 30 clicks of 120 give "25%".
    m_share = QString::number(StatsPercent::rounded(sound.clicks, total)) + QStringLiteral("%");
    setAccessibleName(QStringLiteral("Favourite sound: %1, %2").arg(m_name, m_share));
    // Everything is painted, so a repaint is enough to show the new values.
    update();
}

QSize FavouriteSoundRow::sizeHint() const
{
    // The height is the taller of the two-line caption and the 22 px swatch frame, plus 8 px above
    // and below. For example, lines of 15 and 13 give 15 + 1 + 13 = 29, which beats 22, so the
    // height is 45.
    const qreal text = lineHeight(Theme::font(12, QFont::Medium)) + 1 + lineHeight(Theme::font(10.5));
    return QSize(240, int(std::ceil(2 * kVerticalPadding + std::max(kFrame, text))));
}

QSize FavouriteSoundRow::minimumSizeHint() const
{
    // Only the width may shrink; the height stays at the preferred height.
    return QSize(120, sizeHint().height());
}

void FavouriteSoundRow::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal middle = height() / 2.0;
    // The 14 px swatch is centred in the 22 px frame, so its left edge is 12 + 4 = 16.
    const QRectF dot(kSidePadding + (kFrame - kSwatch) / 2, middle - kSwatch / 2, kSwatch, kSwatch);
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_swatch.resolve(this));
    painter.drawEllipse(dot);
    // A faint dark hairline, inset by a quarter pixel so it stays on the dot, outlines pale
    // swatches against the background.
    painter.setPen(QPen(QColor(0, 0, 0, 38), 0.5));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(dot.adjusted(0.25, 0.25, -0.25, -0.25));

    const qreal right = width() - kSidePadding;
    const QFont shareFont = Theme::font(11);
    const QFont nameFont = Theme::font(13, QFont::DemiBold);
    const qreal shareWidth = QFontMetricsF(shareFont).horizontalAdvance(m_share);
    painter.setFont(shareFont);
    painter.setPen(Theme::text(Theme::TextRole::Tertiary).resolve(this));
    // The share is right-aligned at the right padding in a box exactly its own width. The name is
    // then placed from that width.
    painter.drawText(QRectF(right - shareWidth, 0, shareWidth, height()), Qt::AlignRight | Qt::AlignVCenter, m_share);
    const qreal nameWidth = QFontMetricsF(nameFont).horizontalAdvance(m_name);
    // The name ends 10 px left of the share.
    const qreal nameRight = right - shareWidth - kSpacing;
    painter.setFont(nameFont);
    painter.setPen(Theme::primary().resolve(this));
    painter.drawText(QRectF(nameRight - nameWidth, 0, nameWidth, height()), Qt::AlignRight | Qt::AlignVCenter, m_name);

    const qreal left = kSidePadding + kFrame + kSpacing;
    const QFont title = Theme::font(12, QFont::Medium);
    const QFont detail = Theme::font(10.5);
    // The two-line caption block is centred vertically on the row's middle.
    const qreal top = middle - (lineHeight(title) + 1 + lineHeight(detail)) / 2;
    painter.setFont(title);
    painter.drawText(QRectF(left, top, width(), lineHeight(title)), Qt::AlignLeft | Qt::AlignVCenter,
        QStringLiteral("Favourite sound"));
    painter.setFont(detail);
    // The second caption line uses the tertiary colour, while the first keeps the primary pen set
    // for the name.
    painter.setPen(Theme::text(Theme::TextRole::Tertiary).resolve(this));
    painter.drawText(QRectF(left, top + lineHeight(title) + 1, width(), lineHeight(detail)),
        Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("By clicks made with it"));
}
