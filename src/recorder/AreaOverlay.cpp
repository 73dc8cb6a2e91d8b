// AreaOverlay.cpp: the panels of the area selection and the area they share.
#include "recorder/AreaOverlay.h"

#include "recorder/AreaView.h"
#include "recorder/RecorderPanel.h"

#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>

#include <algorithm>

AreaOverlay::AreaOverlay(bool composited, QObject *parent) : QObject(parent), m_composited(composited) { }

AreaOverlay::~AreaOverlay()
{
    close();
}

void AreaOverlay::show(const std::optional<QRectF> &initial)
{
    QList<QRectF> frames;
    for (QScreen *screen : QGuiApplication::screens()) {
        const QRect frame = screen->geometry();
        frames.append(QRectF(frame));
        // Without a compositing manager the dimming can't be see-through: it is drawn over a still of the
        // screen, taken before the panel covers it.
        QImage still;
        if (!m_composited)
            still = screen->grabWindow(0).toImage();
        auto *panel = new RecorderPanel(m_composited);
        // The keys stay with the recorder's bar (Return records, Esc closes), and a manager that gives the
        // overlay no focus never lifts it above the bar as a full-screen window.
        panel->setTakesKeys(false);
        QPointer<AreaOverlay> self(this);
        panel->onCancel = [self] {
            if (self && self->onCancel)
                self->onCancel();
        };
        auto *view = new AreaView(
            frame, [self] { return self ? self->m_selection : std::nullopt; },
            [self](const std::optional<QRectF> &area) {
                if (self)
                    self->set(area);
            },
            still);
        panel->host(view, [view] { return view->outline(); });
        connect(view, &AreaView::outlineChanged, panel, &RecorderPanel::refreshShape);
        panel->move(frame.topLeft());
        panel->present(kFadeIn, false);
        m_panels.append(panel);
        m_views.append(view);
    }
    if (initial && restorable(*initial, frames))
        set(initial);
    else
        set(std::nullopt);
}

void AreaOverlay::set(const std::optional<QRectF> &selection)
{
    m_selection = selection;
    for (AreaView *view : std::as_const(m_views))
        if (view)
            view->update();
    if (onChange)
        onChange(selection);
}

void AreaOverlay::setOutlineOnly()
{
    for (RecorderPanel *panel : std::as_const(m_panels))
        if (panel)
            panel->setIgnoresMouseEvents(true);
    for (AreaView *view : std::as_const(m_views))
        if (view)
            view->setOutlineOnly(true);
}

void AreaOverlay::close()
{
    for (RecorderPanel *panel : std::as_const(m_panels))
        RecorderPanel::fadeOut(panel, kFadeOut);
    m_panels.clear();
    m_views.clear();
}

bool AreaOverlay::restorable(const QRectF &area, const QList<QRectF> &screens)
{
    if (AreaView::isTooSmall(area))
        return false;
    return std::any_of(screens.begin(), screens.end(), [&](const QRectF &screen) { return screen.contains(area); });
}
