// ExportProgress.cpp: the label, the percentage and the bar painted beside the Cancel button.
#include "recordings/ExportProgress.h"

#include "recordings/PreviewButtonStyle.h"
#include "theme/Theme.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace {

// kSpacing is both the layout spacing and the gap kept between the painted text and the Cancel
// button.
constexpr qreal kSpacing = 10;
constexpr qreal kBarHeight = 4;
constexpr qreal kLineHeight = 16;
constexpr qreal kLineGap = 5;

// The percentage and the bar both go through this clamp, so they always agree; a NaN or infinite
// progress shows as empty.
double held(double progress)
{
    return std::isfinite(progress) ? std::clamp(progress, 0.0, 1.0) : 0.0;
}

} // namespace

// The progress is stored as given and only clamped when painted.
ExportProgress::ExportProgress(RecordingFormat format, double progress, std::function<void()> cancel, QWidget *parent)
    : QWidget(parent)
    , m_format(format)
    , m_progress(progress)
    , m_cancel(new PreviewButtonStyle(QStringLiteral("Cancel"), QString(), false, this))
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(int(kSpacing));
    // The stretch pushes Cancel to the right; the label, percentage and bar are painted into the
    // space left of it rather than being child widgets.
    row->addStretch(1);
    row->addWidget(m_cancel, 0, Qt::AlignVCenter);
    // An empty cancel function makes the button do nothing.
    connect(m_cancel, &QAbstractButton::clicked, this, [cancel = std::move(cancel)] {
        if (cancel)
            cancel();
    });
    setFixedHeight(kHeight);
}

QString ExportProgress::label(RecordingFormat format)
{
    switch (format) {
    case RecordingFormat::Mov:
        return QStringLiteral("Copying…");
    case RecordingFormat::Mp4:
        return QStringLiteral("Saving MP4…");
    case RecordingFormat::Gif:
        return QStringLiteral("Making GIF…");
    case RecordingFormat::Clip:
        return QStringLiteral("Making clip…");
    case RecordingFormat::Zoom:
        return QStringLiteral("Zooming…");
    }
    // Reached only for a value outside the listed formats, which gets no label.
    return QString();
}

QString ExportProgress::percentText(double progress)
{
    // Truncation means 0.999 shows as 99%, so 100% appears only when the work is complete.
    return QStringLiteral("%1%").arg(int(std::trunc(held(progress) * 100)));
}

void ExportProgress::set(RecordingFormat format, double progress)
{
    // An unchanged format and progress skips the repaint.
    if (format == m_format && progress == m_progress)
        return;
    m_format = format;
    m_progress = progress;
    update();
}

QSize ExportProgress::sizeHint() const
{
    return QSize(200, kHeight);
}

QRectF ExportProgress::textArea() const
{
    // The text column ends kSpacing before Cancel; the width is held at 0 while the button sits
    // too far left for it.
    const qreal right = m_cancel->geometry().left() - kSpacing;
    // The 25 px block of line, gap and bar is centred vertically.
    const qreal top = (height() - (kLineHeight + kLineGap + kBarHeight)) / 2;
    return QRectF(0, top, std::max<qreal>(0, right), kLineHeight + kLineGap + kBarHeight);
}

void ExportProgress::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF area = textArea();
    const QRectF line(area.left(), area.top(), area.width(), kLineHeight);
    painter.setPen(Theme::text(Theme::TextRole::Primary).resolve(this));
    painter.setFont(Theme::font(12, QFont::Medium));
    painter.drawText(line, Qt::AlignLeft | Qt::AlignVCenter, label(m_format));
    painter.setPen(Theme::text(Theme::TextRole::Secondary).resolve(this));
    painter.setFont(Theme::font(11, QFont::Medium));
    painter.drawText(line, Qt::AlignRight | Qt::AlignVCenter, percentText(m_progress));

    const QRectF bar(area.left(), line.bottom() + kLineGap, area.width(), kBarHeight);
    QPainterPath track;
    track.addRoundedRect(bar, kBarHeight / 2, kBarHeight / 2);
    // The track is the primary text colour at 12% opacity, so it follows the theme.
    QColor trackColor = Theme::text(Theme::TextRole::Primary).resolve(this);
    trackColor.setAlphaF(0.12f);
    painter.fillPath(track, trackColor);
    const double fraction = held(m_progress);
    // The fill is clipped to the rounded track. Example: 0.4 on a 150 px bar fills 60 px.
    if (fraction > 0) {
        painter.save();
        painter.setClipPath(track);
        painter.fillRect(QRectF(bar.left(), bar.top(), bar.width() * fraction, bar.height()), Theme::accentNS());
        painter.restore();
    }
}
