// AreaOverlay.h: the area selection over every screen: one recorder panel with an AreaView per screen, the
// area they share, and the switch to a click-through outline once a recording begins. The recorder controller
// makes one each time area mode shows and drops it when it closes. Rectangles are in global logical pixels,
// top-left origin. Main thread only.
#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QRectF>

#include <functional>
#include <optional>

class AreaView;
class RecorderPanel;

class AreaOverlay : public QObject
{
    Q_OBJECT

public:
    static constexpr double kFadeIn = 0.2;
    static constexpr double kFadeOut = 0.15;

    // `composited`: whether a compositing manager draws translucent windows now; without one the screens are
    // dimmed over a still taken when the overlay opens, and the outline is a window cut to its shape.
    explicit AreaOverlay(bool composited, QObject *parent = nullptr);
    ~AreaOverlay() override;

    std::optional<QRectF> selection() const { return m_selection; }
    const QList<QPointer<RecorderPanel>> &panels() const { return m_panels; }
    const QList<QPointer<AreaView>> &views() const { return m_views; }

    // A panel and view per screen, then the initial area when it is usable (restorable()), else none; onChange
    // hears the result once.
    void show(const std::optional<QRectF> &initial);
    // The new area (none: no area); every view redraws and onChange hears it.
    void set(const std::optional<QRectF> &selection);
    // From the start of a recording: click-through, only the outline.
    void setOutlineOnly();
    // Fades out and closes every panel; the selection stays, onChange hears nothing.
    void close();

    // Whether a stored area may come back: at least 40 × 40 and wholly inside one of `screens`.
    static bool restorable(const QRectF &area, const QList<QRectF> &screens);

    std::function<void(const std::optional<QRectF> &)> onChange;
    std::function<void()> onCancel; // Esc on any panel

private:
    bool m_composited;
    std::optional<QRectF> m_selection;
    QList<QPointer<RecorderPanel>> m_panels;
    QList<QPointer<AreaView>> m_views;
};
