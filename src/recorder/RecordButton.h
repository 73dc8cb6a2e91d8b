// RecordButton.h: the recorder bar's Record button: a white dot and "Record" on a red capsule, full red when it
// can record and 40 % red when it can't (then disabled: no click, no hover). Under the pointer it lightens and
// grows to 1.03; pressed it shrinks to 0.93 with the theme's selection spring. Its shadow is painted by the bar
// behind it, since a shadow spills outside the button. Never takes keyboard focus. Main thread only.
#pragma once

#include <QAbstractButton>
#include <QPainterPath>

#include <memory>

class ButtonMotion;

class RecordButton : public QAbstractButton
{
    Q_OBJECT

public:
    explicit RecordButton(QWidget *parent = nullptr);
    ~RecordButton() override;

    // The capsule in this button's coordinates (unscaled): what the bar's shadow follows.
    QPainterPath capsule() const;
    // The capsule's red now: full strength when enabled, 40 % when not.
    QColor capsuleColor() const;
    double currentScale() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    bool event(QEvent *event) override;

private:
    std::unique_ptr<ButtonMotion> m_motion;
};
