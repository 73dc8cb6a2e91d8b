// SegmentedControl.h: a row of mutually exclusive choices with a raised pill under the chosen one that
// slides to a new choice on Theme::segmentSpring (a 0.12 s ease-out under Reduce Motion). Two looks: the
// settings' segmented pickers (equal segments in a rounded track) and tab headers (capsule track, each
// segment as wide as its title, the chosen title semibold). Keyboard: Left and Right move the choice.
// Main thread only.
#pragma once

#include <QStringList>
#include <QWidget>

class AnimatedValue;

class SegmentedControl : public QWidget
{
    Q_OBJECT

public:
    enum class Look {
        Picker,
        Tabs,
    };

    // Regular: the settings window's tab header. Small: a section switch inside a pane (22 high, 11.5-point
    // titles, 12 at each side of a title); only the tab look comes in it.
    enum class ControlSize {
        Regular,
        Small,
    };
    explicit SegmentedControl(const QStringList &titles, Look look = Look::Picker, QWidget *parent = nullptr);

    Look look() const { return m_look; }
    ControlSize controlSize() const { return m_controlSize; }
    void setControlSize(ControlSize size);
    int count() const { return int(m_titles.size()); }
    QString title(int index) const { return m_titles.value(index); }
    int currentIndex() const { return m_current; }
    // Where the pill is, in segments (0 under the first); fractional while it slides.
    double pillPosition() const;
    // The segment's area in widget coordinates.
    QRectF segmentRect(int index) const;

    // Chooses `index`; the pill slides when `animated`, else it jumps (a choice made elsewhere). Emits
    // currentIndexChanged when the choice changes.
    void setCurrentIndex(int index, bool animated = false);

    // What assistive technology calls a segment: its title unless a name is set here (a short title that
    // needs more words, such as "Double" for "Double ring").
    QString segmentAccessibleName(int index) const;
    void setSegmentAccessibleName(int index, const QString &name);

    QSize sizeHint() const override;
    // Tabs: the size hint. Equal segments may narrow to half their padding when a row has no more room.
    QSize minimumSizeHint() const override;

Q_SIGNALS:
    // Any change of the choice.
    void currentIndexChanged(int index);
    // The user chose a segment (also when it was already chosen).
    void activated(int index);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;

private:
    struct Metrics
    {
        qreal height;
        qreal inset; // between track and segments
        qreal spacing; // between segments
        qreal padding; // inside a segment, each side
        qreal trackRadius; // negative: a capsule
        qreal fontSize;
    };
    Metrics metrics() const;
    QFont titleFont(bool chosen) const;
    qreal naturalSegmentWidth(int index) const;
    int segmentAt(const QPointF &pos) const;
    QRectF pillRect() const;
    void choose(int index);

    friend class AccessibleSegment;

    Look m_look;
    ControlSize m_controlSize = ControlSize::Regular;
    QStringList m_titles;
    QStringList m_accessibleNames;
    int m_current = -1;
    int m_pressed = -1;
    AnimatedValue *m_pill;
    bool m_keyboardFocus = false;
};
