// PointerPanel.h: the small click-through panel that the tour's finish page puts next to Zinnet's tray icon:
// an accent arrow and the label "Zinnet lives here", bobbing a few times as it appears (still under Reduce
// Motion). It hangs below an icon in the upper half of its screen and, mirrored, stands above one in the
// lower half (trays on Linux often sit at the bottom). Owned by the tour controller. Main thread only.
#pragma once

#include "platform/FloatingPanel.h"

#include <QElapsedTimer>
#include <QList>
#include <QPoint>
#include <QRect>
#include <QTimer>

class PointerPanel : public FloatingPanel
{
    Q_OBJECT

public:
    PointerPanel();

    static constexpr int kWidth = 200;
    static constexpr int kHeight = 76;
    static constexpr int kGap = 2; // between the icon and the panel
    static constexpr int kScreenMargin = 4;
    static constexpr double kBob = 4;
    static constexpr double kBobHalf = 0.45;
    static constexpr int kBobHalves = 5;

    static QString text() { return QStringLiteral("Zinnet lives here"); }

    struct Placement
    {
        QPoint origin;
        bool pointsUp = true; // hangs below the icon, arrow up
        bool operator==(const Placement &) const = default;
    };
    // Where the panel goes for an icon at `icon` among `screens` (all in global coordinates, y down): centred
    // under the icon, kept 4 px inside the icon's screen (the right edge wins on a screen too narrow).
    static Placement place(const QRect &icon, const QList<QRect> &screens);
    // How far the bob has moved the arrow and label, `seconds` after the panel appeared: out and back in
    // 0.45 s halves, five halves, so it comes to rest 4 px out.
    static double bobAt(double seconds);

    bool pointsUp() const { return m_pointsUp; }
    void setPointsUp(bool up);
    // The bob's offset now (towards the icon's far side: down when the arrow points up).
    double bobOffset() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    bool m_pointsUp = true;
    bool m_bobbing = false;
    QTimer m_frame;
    QElapsedTimer m_since;
};
