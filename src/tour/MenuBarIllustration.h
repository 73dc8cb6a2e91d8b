// MenuBarIllustration.h: the drawn panel at the top of the tour's finish page: a bar with fake menus on the
// left and, on the right, Zinnet's tray glyph in an accent halo that pulses (every 2.2 s, not under Reduce
// Motion or a frozen time) among a few other tray icons and a clock; or, when the desktop has no tray, a
// dashed empty slot among many icons. The glyph is the current look's. Decoration for assistive technology.
// The picture is drawn once per look and kept; a frame of the pulse repaints only the halo, and frames come
// only while the window can be seen. Main thread only.
#pragma once

#include <QColor>
#include <QElapsedTimer>
#include <QPixmap>
#include <QPointF>
#include <QStringList>
#include <QTimer>
#include <QWidget>

#include <optional>

class MenuBarIllustration : public QWidget
{
    Q_OBJECT

public:
    explicit MenuBarIllustration(bool iconVisible, QWidget *parent = nullptr);

    static constexpr int kWidth = 440;
    static constexpr int kHeight = 56;
    static constexpr int kBarHeight = 34;
    static constexpr double kPulseHalf = 1.1;

    static QStringList others();
    static QStringList crowd();
    static QString clock() { return QStringLiteral("12:30"); }
    // The dashes of the empty slot in line widths, as Qt counts them: 3 px on, 2.5 px off at 1.2 px.
    static QList<qreal> slotDashes();

    bool iconVisible() const { return m_iconVisible; }
    void setIconVisible(bool visible);
    // How far the halo has grown: 0 at rest (scale 1, opacity 0.5), 1 at full size (scale 1.45, faded out).
    double pulse() const;
    bool pulsing() const { return m_pulse.isActive(); }

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    // What the kept picture was drawn with.
    struct Look
    {
        qreal dpr = 0;
        QColor box, boxStroke, primary, secondaryText, accent, orange;
        bool halloween = false;
        bool operator==(const Look &) const = default;
    };
    // How far the halo's ring reaches from its centre at its largest, with its line.
    static constexpr qreal kHaloReach = 24;

    Look lookNow() const;
    void drawPicture();
    void followSight();

    bool m_iconVisible;
    QTimer m_pulse;
    QElapsedTimer m_since;
    Look m_look;
    QPixmap m_picture;
    std::optional<QPointF> m_haloCentre;
};
