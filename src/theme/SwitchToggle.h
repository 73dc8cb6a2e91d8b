// SwitchToggle.h: the on/off switch of every settings row (small) and of the sidebar's master switch (large):
// an accent track when on, a grey one when off, and a white knob that slides across. Its label is not shown;
// give it an accessible name (setAccessibleName), which may differ from the row's title. Checkable button:
// read isChecked(), listen to toggled(bool). Main thread only.
#pragma once

#include <QAbstractButton>

class AnimatedValue;

class SwitchToggle : public QAbstractButton
{
    Q_OBJECT

public:
    enum class Size {
        Small,
        Large,
    };

    explicit SwitchToggle(Size size = Size::Small, QWidget *parent = nullptr);

    Size size() const { return m_size; }
    // Where the knob is: 0 off, 1 on; eased while it slides.
    double knobPosition() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

    static QSize trackSize(Size size);

protected:
    void paintEvent(QPaintEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    bool hitButton(const QPoint &pos) const override;
    // The knob follows every change of the checked state, one made under a QSignalBlocker included.
    void checkStateSet() override;
    void nextCheckState() override;

private:
    void followCheckedState();

    Size m_size;
    AnimatedValue *m_knob;
    bool m_keyboardFocus = false;
};
