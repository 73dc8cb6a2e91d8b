// MenuVolumeView.cpp: the row's layout, its symbols and the slider.
#include "app/MenuVolumeView.h"

#include "theme/Icons.h"
#include "theme/Theme.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QSignalBlocker>
#include <QSlider>

#include <cmath>

namespace {

constexpr int kLeading = 26;
constexpr int kTrailing = 16;
constexpr int kGap = 10;
constexpr qreal kSymbolFontSize = 11;
constexpr double kStartVolume = 0.7;

// The symbol side is used both for the layout margins and for painting, so the slider ends stay
// clear of the symbols.
int symbolSide()
{
    return int(Icons::sideForFontSize(kSymbolFontSize));
}

} // namespace

MenuVolumeView::MenuVolumeView(QWidget *parent)
    : QWidget(parent)
    , m_slider(new QSlider(Qt::Horizontal, this))
{
    setMinimumSize(kSize);
    resize(kSize);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);

    // The slider runs from 0 to kSteps, and volume() divides its value by kSteps: a value of 700
    // gives 0.7.
    m_slider->setRange(0, kSteps);
    m_slider->setTracking(true);
    m_slider->setAccessibleName(QStringLiteral("Volume"));
    // The start value is set before the connect, and under setVolume's blocker, so construction
    // emits no volumeChanged.
    setVolume(kStartVolume);
    // With tracking on, valueChanged fires on every step of a drag and on keyboard steps. Each
    // emission carries the value converted to 0...1.
    connect(m_slider, &QSlider::valueChanged, this, [this](int) { Q_EMIT volumeChanged(volume()); });

    auto *row = new QHBoxLayout(this);
    // The horizontal margins reserve 26 + side + 10 px on the left and 16 + side + 10 px on the
    // right. paintEvent draws the symbols in those strips.
    row->setContentsMargins(kLeading + symbolSide() + kGap, 0, kTrailing + symbolSide() + kGap, 0);
    row->addWidget(m_slider, 1, Qt::AlignVCenter);
    Theme::setColorScheme(this, Appearance::schemeFromWindowColor(palette().color(QPalette::Window)));
}

double MenuVolumeView::volume() const
{
    return double(m_slider->value()) / kSteps;
}

void MenuVolumeView::setVolume(double volume)
{
    const QSignalBlocker quiet(m_slider);
    // The input is clamped and rounded to a step. For example, 1.3 becomes 1000, 0.7 becomes 700,
    // and 0.0004 becomes lround(0.4) = 0.
    m_slider->setValue(int(std::lround(std::clamp(volume, 0.0, 1.0) * kSteps)));
}

void MenuVolumeView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QColor colour = Theme::text(Theme::TextRole::Secondary).resolve(this);
    const int side = symbolSide();
    const int top = (height() - side) / 2;
    Icons::paint(painter, QRectF(kLeading, top, side, side), QStringLiteral("speaker.fill"), colour);
    // The loud symbol mirrors the quiet one, placed kTrailing px from the right edge.
    Icons::paint(
        painter, QRectF(width() - kTrailing - side, top, side, side), QStringLiteral("speaker.wave.3.fill"), colour);
}

void MenuVolumeView::changeEvent(QEvent *event)
{
    // The row follows the colours of the menu it sits in, as the header does.
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::ParentChange)
        Theme::setColorScheme(this, Appearance::schemeFromWindowColor(palette().color(QPalette::Window)));
    QWidget::changeEvent(event);
}
