// FakeSwitch.h: the drawn switch in the permission page's picture of a settings row: a 34 x 20 capsule, accent
// when on and a faint grey when off, with a white 16-point knob that slides to the end of its state. It is a
// picture, not a control: it takes no clicks and assistive technology skips it. Main thread only.
#pragma once

#include <QWidget>

class AnimatedValue;
class Motion;

class FakeSwitch : public QWidget
{
    Q_OBJECT

public:
    explicit FakeSwitch(bool isOn = false, QWidget *parent = nullptr);

    static constexpr QSize kSize {34, 20};
    static constexpr qreal kKnobInset = 2;

    bool isOn() const { return m_on; }
    // Where the knob is: 0 at the leading end (off), 1 at the trailing end (on); the capsule's colour follows.
    double position() const;
    // Jumps to the new state without `motion`, else slides there with it.
    void setOn(bool on, const Motion *motion = nullptr);

    QSize sizeHint() const override { return kSize; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    bool m_on;
    AnimatedValue *m_position;
};
