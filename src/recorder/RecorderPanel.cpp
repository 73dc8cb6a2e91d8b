// RecorderPanel.cpp: the window's setup, its fades on the window opacity (which the compositing manager
// applies), the shape without one, and the pointer's screen.
#include "recorder/RecorderPanel.h"

#include "platform/StickyWindow.h"
#include "platform/WindowShape.h"
#include "platform/WindowStack.h"
#include "recorder/HudBackground.h"
#include "theme/AnimatedValue.h"
#include "theme/HudMaterial.h"
#include "theme/Theme.h"

#include <QCursor>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QScreen>
#include <QWindow>

// The panel starts fully opaque, with m_opacity at 1. The composited flag, fixed here, decides
// whether it fades as a translucent window or shows as an opaque window cut to a shape.
RecorderPanel::RecorderPanel(bool composited, QWidget *parent)
    : FloatingPanel(parent)
    , m_composited(composited)
    , m_opacity(new AnimatedValue(1, this))
{
    // Panels take clicks from the start; fadeOut turns this off so a panel on its way out no
    // longer catches clicks.
    setIgnoresMouseEvents(false);
    if (!composited) {
        // Translucent pixels would show black: an opaque window cut to the outline instead, its edge pixels
        // blending with the material's own tone.
        setAttribute(Qt::WA_TranslucentBackground, false);
        QPalette palette = this->palette();
        palette.setColor(QPalette::Window, HudMaterial::fill(false));
        setPalette(palette);
        setAutoFillBackground(true);
    }
    // Each step of an animation on m_opacity becomes the window's opacity; fadeOut replaces this
    // handler with one that also hides and deletes the panel at zero.
    m_opacity->onChange = [this] { setWindowOpacity(m_opacity->value()); };
}

RecorderPanel::~RecorderPanel() = default;

// The content is sized from its sizeHint before the panel is fixed to that size, and the shape
// comes last because it needs the content's position and outline. Every HudBackground, including
// the content itself when it is one, learns whether the window is see-through.
void RecorderPanel::host(QWidget *content, std::function<QPainterPath()> outline)
{
    m_content = content;
    m_outline = std::move(outline);
    content->setParent(this);
    Theme::setColorScheme(content, ColorScheme::Dark);
    QList<HudBackground *> backgrounds = content->findChildren<HudBackground *>();
    if (auto *background = qobject_cast<HudBackground *>(content))
        backgrounds.append(background);
    for (HudBackground *background : backgrounds)
        background->setSeeThrough(m_composited);
    const QSize size = content->sizeHint();
    content->setGeometry(QRect(QPoint(0, 0), size));
    setFixedSize(size);
    applyShape();
}

void RecorderPanel::present(double fadeIn, bool focus)
{
    // Creating the native window first gives windowHandle() a window for StickyWindow to act on
    // before the panel shows.
    winId();
    StickyWindow::apply(windowHandle());
    // The opacity is zeroed both in the animated value and on the window, so the first frame shown
    // is invisible. Without compositing, or with no fade, the panel shows at once at its current
    // opacity.
    if (m_composited && fadeIn > 0) {
        m_opacity->setValue(0);
        setWindowOpacity(0);
        m_opacity->animateTo(1, Motion::easeOut(fadeIn));
    }
    show();
    WindowStack::raiseIfCovered(windowHandle());
    if (focus && canBecomeKey()) {
        activateWindow();
        // The content answers Esc and Return itself; what it leaves goes on to the panel's onCancel.
        QWidget *target = m_content && m_content->focusPolicy() != Qt::NoFocus ? m_content : this;
        target->setFocus(Qt::ActiveWindowFocusReason);
    }
}

// A null panel is ignored. The Esc handler is cleared first so a fading panel can't cancel
// anything, and without compositing or with no duration the panel is hidden and deleted at once.
void RecorderPanel::fadeOut(RecorderPanel *panel, double duration)
{
    if (!panel)
        return;
    panel->setIgnoresMouseEvents(true);
    panel->onCancel = nullptr;
    if (!panel->m_composited || duration <= 0) {
        panel->hide();
        panel->deleteLater();
        return;
    }
    // The guard keeps the handler off a panel deleted while the animation still ran; the panel
    // hides and is deleted once the opacity reaches 0.
    QPointer<RecorderPanel> guard(panel);
    panel->m_opacity->onChange = [guard] {
        if (!guard)
            return;
        guard->setWindowOpacity(guard->m_opacity->value());
        if (guard->m_opacity->value() <= 0) {
            guard->hide();
            guard->deleteLater();
        }
    };
    panel->m_opacity->animateTo(0, Motion::curve(CubicBezier::easeInOut(), duration));
}

QScreen *RecorderPanel::pointerScreen()
{
    const QList<QScreen *> screens = QGuiApplication::screens();
    QList<QRectF> frames;
    for (QScreen *screen : screens)
        frames.append(QRectF(screen->geometry()));
    // The primary screen's index is the fallback; indexOf gives -1 when the primary isn't in the
    // list.
    const int index
        = pointerScreenIndex(QPointF(QCursor::pos()), frames, int(screens.indexOf(QGuiApplication::primaryScreen())));
    return index >= 0 ? screens[index] : nullptr;
}

// Frames are half-open: for frames (0,0,1920,1080) and (1920,0,1920,1080), a pointer at (1920,
// 500) lands on index 1. A pointer outside every frame gives the primary when in range, else 0,
// and -1 only when there are no frames.
int RecorderPanel::pointerScreenIndex(QPointF pointer, const QList<QRectF> &frames, int primary)
{
    for (int i = 0; i < frames.size(); ++i) {
        const QRectF &frame = frames[i];
        if (pointer.x() >= frame.left() && pointer.x() < frame.right() && pointer.y() >= frame.top()
            && pointer.y() < frame.bottom())
            return i;
    }
    if (primary >= 0 && primary < frames.size())
        return primary;
    return frames.isEmpty() ? -1 : 0;
}

void RecorderPanel::keyPressEvent(QKeyEvent *event)
{
    // Esc goes to onCancel only while one is set; otherwise it reaches FloatingPanel like any
    // other key.
    if (event->key() == Qt::Key_Escape && onCancel) {
        onCancel();
        return;
    }
    FloatingPanel::keyPressEvent(event);
}

void RecorderPanel::resizeEvent(QResizeEvent *event)
{
    FloatingPanel::resizeEvent(event);
    applyShape();
}

void RecorderPanel::applyShape()
{
    // Only non-composited panels that host content with an outline are shaped.
    if (m_composited || !m_outline || !m_content)
        return;
    winId(); // the native window must exist to be shaped
    // The outline, relative to the content, is moved by the content's position and scaled to
    // native pixels (at ratio 2, a 100-wide outline spans 200). Its fill polygons are then joined
    // into the window's shape.
    const qreal ratio = devicePixelRatioF();
    QTransform toPixels;
    toPixels.scale(ratio, ratio);
    const QPainterPath outline = toPixels.map(m_outline().translated(QPointF(m_content->pos())));
    QRegion region;
    for (const QPolygonF &polygon : outline.toFillPolygons())
        region += QRegion(polygon.toPolygon());
    WindowShape::set(windowHandle(), region);
}
