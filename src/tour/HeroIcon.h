// HeroIcon.h: the program's icon in the middle of a faint dot grid, pressed once every 2.4 s, with a ripple
// ring and a fainter echo spreading under it: the program's own click in miniature, on the tour's welcome
// page and in the what's-new window. Every frame is a function of the loop time t (the Unix time modulo
// 2.4 s, so every hero icon on screen shares one phase, or the frozen time). It asks for frames only while
// its window can be seen, live, not under Reduce Motion, and only while the picture moves (a little under
// the first half second of each loop), and then only once the picture has visibly changed. Under Reduce
// Motion it is still: full-size icon, two quiet rings; it follows a change of Reduce Motion while it shows.
// The what's-new window shows it smaller and faded out at its edge, with as many fewer frames as it is
// smaller. The grid, and the icon over its shadow, are drawn once per size, scale and appearance; a frame
// draws the rings and places the icon. Main thread only.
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
    // The loop time from which the picture drawn `scale` times its size rests: no ring is left and the icon's
    // edge stays within a twentieth of a pixel of its place.
    static double stillAfter(double scale = 1);
    // Seconds until the next frame is needed after drawing loop time t, for a picture drawn at `scale` and
    // faded out towards `fadeRadius`. While the picture moves: once it has visibly changed (the icon's edge by
    // a quarter of a pixel, a ring by half a pixel or by two steps of its 255 shades of strength), but not
    // sooner than a 60th of a second, a smaller picture as much later as it is smaller, and once more where it
    // comes to rest; from stillAfter() on, at the next press.
    static double nextFrameDelay(double t, double scale = 1, std::optional<double> fadeRadius = std::nullopt);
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
    // The loop time of the frame drawn last.
    double shownTime() const { return m_shownTime; }
    // Whether a repaint is scheduled.
    bool wantsFrames() const { return m_frame.isActive(); }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void scheduleFrame();
    // The part of the widget a frame at loop time t draws over the grid.
    QRect frameRect(double t) const;
    // How much of the picture shows `distance` px off the widget's middle.
    double fadeAt(double distance) const;
    const QPixmap &iconPixmap(qreal devicePixelRatio);
    QImage shadowImage(const QPixmap &icon, qreal devicePixelRatio) const;
    const QImage &iconLayer(qreal devicePixelRatio);
    const QImage &gridImage(qreal devicePixelRatio);

    QTimer m_frame;
    double m_scale = 1;
    std::optional<double> m_fadeRadius;
    QPixmap m_icon;
    QImage m_layer; // the icon over its shadow, centred on the icon
    QImage m_grid;
    QImage m_picture; // the frame, put together before it is drawn
    QRect m_shown; // what the frame on screen drew over the grid
    double m_shownTime = 0;
    std::optional<double> m_frameTime; // the time of the frame being drawn for the frame timer
    QColor m_gridColour;
    qint64 m_iconKey = 0;
    int m_gridHeight = 0;
};
