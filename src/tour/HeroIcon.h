// HeroIcon.h: the program's icon in the middle of a faint dot grid, pressed once every 2.4 s, with a ripple
// ring and a fainter echo spreading under it: the program's own click in miniature, on the tour's welcome
// page and in the what's-new window. Every frame is a function of the loop time t (the Unix time modulo
// 2.4 s, so every hero icon on screen shares one phase, or the frozen time). It asks for frames only while
// its window can be seen, live, not under Reduce Motion, and only while the picture moves (the first 0.6 s
// of each loop). Under Reduce Motion it is still: full-size icon, two quiet rings; it follows a change of
// Reduce Motion while it shows. The what's-new window shows it smaller and faded out at its edge, with as
// many fewer frames as it is smaller. The grid and the icon are drawn once per size, scale and appearance; a
// frame draws the rings and places the icon. Main thread only.
#pragma once

#include <QColor>
#include <QImage>
#include <QPixmap>
#include <QPointF>
#include <QTimer>
#include <QWidget>

#include <optional>
#include <vector>

class QPainter;

class HeroIcon : public QWidget
{
    Q_OBJECT

public:
    explicit HeroIcon(QWidget *parent = nullptr);

    static constexpr double kLoop = 2.4;
    static constexpr double kCanvas = 290;
    static constexpr double kIconSide = 116;
    // After this much of a loop the icon rests within a twentieth of a pixel and no ring is left.
    static constexpr double kStillAfter = 0.6;

    // One ring as stroked: the ring in the accent colour over a soft dark under-stroke.
    struct Ring
    {
        double diameter = 0;
        double lineWidth = 0;
        double opacity = 0;
        double underWidth() const { return lineWidth + 1.5; }
        double underOpacity() const { return opacity / 10; }
    };

    // The rings drawn at loop time t, ripple first; and the two still rings of Reduce Motion.
    static std::vector<Ring> rings(double t);
    static std::vector<Ring> stillRings();
    // The icon's size factor at loop time t.
    static double pressScale(double t);
    // The loop time of a Unix time in seconds.
    static double loopTime(double unixSeconds);
    // Seconds until the next frame is needed after drawing loop time t, for a picture drawn at `scale`.
    static double nextFrameDelay(double t, double scale = 1);
    // Strokes the rings of loop time t around `centre`, faded out from 74.25 px to 135 px off it.
    static void drawRipple(QPainter &painter, const QPointF &centre, double t);
    // How much shows `distance` px off the middle of a picture faded out towards `radius`: all of it within
    // 0.72 of the radius, then less and less, nothing from the radius on.
    static double edgeFade(double distance, double radius);

    // Draws the whole picture `scale` times its size around the widget's middle and, when `fadeRadius` is
    // given, fades everything out towards that distance from the middle (edgeFade).
    void setScale(double scale, std::optional<double> fadeRadius = std::nullopt);
    double scale() const { return m_scale; }

    // The height of the band across the middle that the dot grid fills (0, the default: the whole height). A
    // page that gives the hero a band smaller than its canvas keeps the dots within that band, so none show
    // behind the text above or below it; the rings still spill out.
    void setGridHeight(int height);
    int gridHeight() const { return m_gridHeight; }

    // The loop time of the picture now (the frozen time when one is set).
    double currentTime() const;
    // Whether a repaint is scheduled.
    bool wantsFrames() const { return m_frame.isActive(); }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void scheduleFrame();
    // How much of the picture shows `distance` px off the widget's middle.
    double fadeAt(double distance) const;
    const QPixmap &iconPixmap(qreal devicePixelRatio);
    const QImage &shadowImage(qreal devicePixelRatio);
    const QImage &gridImage(qreal devicePixelRatio);

    QTimer m_frame;
    double m_scale = 1;
    std::optional<double> m_fadeRadius;
    QPixmap m_icon;
    QImage m_shadow;
    QImage m_grid;
    QImage m_picture; // the frame, put together before it is drawn
    QColor m_gridColour;
    qint64 m_iconKey = 0;
    int m_gridHeight = 0;
};
