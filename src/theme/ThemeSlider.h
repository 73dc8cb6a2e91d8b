// ThemeSlider.h: the settings window's slider, painted the same under every desktop style: a thin track,
// the accent fill up to a white knob with a rim and a soft shadow. It is continuous (1000 steps per unit
// of its range). A press anywhere on the track jumps there and starts a drag; arrows, Page Up/Down, Home
// and End move it from the keyboard; the wheel is left to the pane that scrolls. `moved` reports each
// move the user makes, `letGo` once per interaction: at the mouse release, or at the release of the key
// (after its auto-repeat). A value set with setValue (one read from the settings) reports nothing. It has
// no disabled look of its own: a disabled slider only ignores input. Main thread only.
#pragma once

#include <QSlider>

#include <functional>

class ThemeSlider : public QSlider
{
    Q_OBJECT

public:
    ThemeSlider(double lower, double upper, int trackWidth, QWidget *parent = nullptr);

    double lower() const { return m_lower; }
    double upper() const { return m_upper; }
    // The value in the slider's own units.
    double doubleValue() const;
    // Shows `value` (held to the range) without reporting it.
    void setDoubleValue(double value);

    // What assistive technology reads as the value ("70 percent"); the number itself when unset.
    std::function<QString(double)> valueText;

    // The knob's centre, in widget coordinates, for a value.
    QPointF knobCentre(double value) const;

    static constexpr int kStepsPerUnit = 1000;
    static constexpr int kHeight = 20;
    static constexpr qreal kKnobDiameter = 14;
    static constexpr qreal kTrackHeight = 4;

Q_SIGNALS:
    // The user moved the knob to `value`.
    void moved(double value);
    // The user let go after moving it (or after a press that did not move it).
    void letGo();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;

private:
    int stepsAt(qreal x) const;
    void moveTo(int steps);

    double m_lower;
    double m_upper;
    bool m_dragging = false;
    int m_keyHeld = 0; // the key of an interaction from the keyboard, until its release
    bool m_keyboardFocus = false;
};
