// VisualEffect.h: a background of one of the desktop-style materials (the settings window's sidebar, the
// heads-up panels, popovers), painted as a tinted fill since X11 offers no blur of what lies behind. Blending
// behind the window lets the desktop show through a translucent window (WA_TranslucentBackground under a
// compositor); in an opaque window, or blending within the window, the material is drawn over the content
// beneath it. It follows the window's active state like the desktop's own sidebars. Main thread only.
#pragma once

#include "platform/Appearance.h"

#include <QWidget>

class VisualEffect : public QWidget
{
    Q_OBJECT

public:
    enum class Material {
        Sidebar,
        HudWindow,
        Popover,
    };
    enum class Blending {
        BehindWindow,
        WithinWindow,
    };

    VisualEffect(Material material, Blending blending, QWidget *parent = nullptr);

    Material material() const { return m_material; }
    Blending blending() const { return m_blending; }
    void setMaterial(Material material);
    void setBlending(Blending blending);

    // The colour the material is painted with in this widget's appearance and window state.
    QColor fillColor() const;
    // The colour of a material in an appearance and window state; `seeThrough` when the window shows the
    // desktop behind it (a translucent window), otherwise the material's own opaque tone. For surfaces that
    // paint the material themselves (the on-screen indicators' capsules).
    static QColor color(Material material, ColorScheme scheme, bool active, bool seeThrough);

protected:
    void paintEvent(QPaintEvent *event) override;
    bool event(QEvent *event) override;

private:
    Material m_material;
    Blending m_blending;
};
