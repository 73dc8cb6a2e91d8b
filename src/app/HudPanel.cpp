// HudPanel.cpp: the panel's window, the capsule's layers, and the show, fade and order-out timing.
#include "app/HudPanel.h"

#include "motion/Animation.h"
#include "motion/Animator.h"
#include "motion/LayerWidget.h"
#include "platform/CompositingWatcher.h"
#include "platform/FloatingPanel.h"
#include "platform/WindowShape.h"
#include "platform/WindowStack.h"
#include "theme/HudMaterial.h"
#include "theme/Icons.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QWindow>

#include <cmath>

namespace {

const QString kFade = QStringLiteral("fade");

// One line of text drawn at the screen's pixel ratio, so that it stays sharp when laid down at its size.
QImage textImage(const QString &text, const QFont &font, const QColor &color, qreal devicePixelRatio)
{
    const QFontMetricsF metrics(font);
    const QSize pixels(int(std::ceil(metrics.horizontalAdvance(text) * devicePixelRatio)),
        int(std::ceil(metrics.height() * devicePixelRatio)));
    if (pixels.isEmpty())
        return {};
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(devicePixelRatio);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setFont(font);
    painter.setPen(color);
    painter.drawText(QPointF(0, metrics.ascent()), text);
    return image;
}

// Puts `layer` (anchored at its centre) with its top-left corner on a whole pixel, centred on `centre`.
void placeImage(Layer &layer, const QImage &image, QPointF centre)
{
    const QSizeF size = image.isNull() ? QSizeF() : QSizeF(image.size()) / image.devicePixelRatio();
    const QPointF topLeft(std::round(centre.x() - size.width() / 2), std::round(centre.y() - size.height() / 2));
    layer.setContents(image);
    layer.setBounds(QRectF(QPointF(0, 0), size));
    layer.setPosition(topLeft + QPointF(size.width() / 2, size.height() / 2));
}

qreal symbolFrameWidth(const HudPanel::Look &look)
{
    return look.symbolFrame > 0 ? look.symbolFrame : Icons::sideForFontSize(look.symbolFontSize);
}

qreal rowWidth(const HudPanel::Look &look)
{
    return symbolFrameWidth(look) + look.spacing + QFontMetricsF(look.font).horizontalAdvance(look.text);
}

} // namespace

HudPanel::HudPanel(Scheduler &scheduler, Animator &animator, const QString &title, QObject *parent)
    : QObject(parent)
    , m_scheduler(scheduler)
    , m_animator(animator)
    , m_title(title)
{
    composited = [this] {
        if (!m_compositing)
            m_compositing = std::make_unique<CompositingWatcher>();
        return m_compositing->isActive();
    };
    m_capsule.setAnchorPoint({0, 0});
    // The fade applies to the capsule as a whole: its text does not show the fill through it.
    m_capsule.setAllowsGroupOpacity(true);
    m_capsule.addSublayer(&m_fill);
    m_capsule.addSublayer(&m_rim);
    m_capsule.addSublayer(&m_symbol);
    m_capsule.addSublayer(&m_text);
}

HudPanel::~HudPanel() = default;

QSizeF HudPanel::fittingSize(const Look &look)
{
    const qreal width = look.size.width() > 0 ? look.size.width() : std::ceil(rowWidth(look) + 2 * look.padding);
    return {width, look.size.height()};
}

bool HudPanel::isShown() const
{
    return m_panel && m_panel->isVisible();
}

double HudPanel::opacity() const
{
    return m_capsule.presentation(m_animator.now()).opacity;
}

void HudPanel::show(const Look &look, std::optional<QPointF> origin, double fadeIn, double hold)
{
    const bool translucent = !composited || composited();
    if (!m_panel || translucent != m_translucent)
        makePanel(translucent);

    const QSizeF size = fittingSize(look);
    const QSize pixels(int(std::ceil(size.width())), int(std::ceil(size.height())));
    m_panel->resize(pixels);
    m_view->setGeometry(QRect(QPoint(0, 0), pixels));
    if (origin)
        m_panel->move(origin->toPoint());
    m_look = look;
    layOut(look, size);

    m_capsule.setOpacity(1);
    if (fadeIn > 0 && m_translucent)
        m_capsule.addAnimation(kFade, BasicAnimation(LayerProperty::Opacity, 0.0, 1.0, fadeIn));
    else
        m_capsule.removeAnimation(kFade);
    m_panel->show();
    WindowStack::raiseIfCovered(m_panel->windowHandle());

    m_scheduler.cancel(m_hideWork);
    const int generation = ++m_generation;
    m_hideWork = m_scheduler.after(hold, this, [this, generation] { fadeOut(generation); });
}

void HudPanel::fadeOut(int generation)
{
    m_hideWork = 0;
    if (!m_panel)
        return;
    // A shaped window can't be partly transparent: it stays whole until it is ordered out.
    if (m_translucent) {
        m_capsule.setOpacity(0);
        m_capsule.addAnimation(kFade, BasicAnimation(LayerProperty::Opacity, 1.0, 0.0, kFadeOut));
    }
    m_scheduler.after(kFadeOut, this, [this, generation] {
        if (m_panel && generation == m_generation)
            m_panel->hide();
    });
}

void HudPanel::makePanel(bool translucent)
{
    m_panel.reset();
    m_panel = std::make_unique<FloatingPanel>();
    m_panel->setWindowTitle(m_title);
    m_translucent = translucent;
    if (!translucent) {
        // Without a compositing manager translucent pixels would show black: an opaque window cut to the
        // capsule instead, its edge pixels blending with the material's own tone.
        m_panel->setAttribute(Qt::WA_TranslucentBackground, false);
        QPalette palette = m_panel->palette();
        palette.setColor(QPalette::Window, HudMaterial::fill(false));
        m_panel->setPalette(palette);
    }
    m_view = new LayerWidget(m_animator, m_panel.get());
    m_view->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_view->rootLayer().addSublayer(&m_capsule);
}

void HudPanel::layOut(const Look &look, QSizeF size)
{
    const QRectF rect(QPointF(0, 0), size);
    m_capsule.setBounds(rect);
    m_fill.setPath(HudMaterial::capsule(rect));
    // Heads-up panels are dark whatever the desktop's appearance.
    m_fill.setFillColor(HudMaterial::fill(m_translucent));
    m_rim.setPath(HudMaterial::capsule(rect.adjusted(0.5, 0.5, -0.5, -0.5)));
    m_rim.setLineWidth(1);
    m_rim.setStrokeColor(look.rimColor);

    const qreal ratio = m_view->devicePixelRatioF();
    const qreal frame = symbolFrameWidth(look);
    const qreal left = (size.width() - rowWidth(look)) / 2;
    const qreal side = Icons::sideForFontSize(look.symbolFontSize);
    placeImage(m_symbol, Icons::pixmap(look.symbol, side, look.symbolColor, ratio).toImage(),
        {left + frame / 2, size.height() / 2});
    const QImage text = textImage(look.text, look.font, look.textColor, ratio);
    const qreal textWidth = text.isNull() ? 0 : text.width() / ratio;
    placeImage(m_text, text, {left + frame + look.spacing + textWidth / 2, size.height() / 2});

    if (!m_translucent) {
        m_panel->winId(); // the native window must exist to be shaped
        const QPolygonF outline = HudMaterial::capsule(QRectF(QPointF(0, 0), size * ratio)).toFillPolygon();
        WindowShape::set(m_panel->windowHandle(), QRegion(outline.toPolygon()));
    }
}
