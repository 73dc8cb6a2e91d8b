// PressableButton.h: a button that gives way when pressed: its face shrinks to 0.97 about its centre, eased
// over Theme::press, and keeps still under Reduce Motion. Custom-drawn buttons (preset cards, chips) derive
// from it and paint their own face; the capsule buttons of the theme build on it too. Main thread only.
#pragma once

#include <QAbstractButton>
#include <QPainterPath>

class AnimatedValue;

class PressableButton : public QAbstractButton
{
    Q_OBJECT

public:
    explicit PressableButton(QWidget *parent = nullptr);

    // How far the press has gone: 0 at rest, 1 held down; eased with Theme::press while it changes.
    double pressProgress() const;
    // The scale the face is drawn at now.
    double currentScale() const;
    // The outline that takes presses, in widget coordinates (unscaled): the whole rectangle unless a style
    // says otherwise.
    virtual QPainterPath hitShape() const;

    static constexpr double kPressedScale = 0.97;

protected:
    // Paints the face in widget coordinates; the painter is already scaled about the centre.
    virtual void paintFace(QPainter &painter) = 0;
    // Whether the pressed state eases in and out (else it shows and vanishes at once).
    virtual bool animatesPress() const { return true; }
    // Whether the face shrinks while pressed (when Reduce Motion is off).
    virtual bool scalesWhenPressed() const { return true; }
    // Called whenever pressProgress() changes; repaints.
    virtual void pressProgressChanged() { update(); }
    // Whether keyboard focus arrived by keyboard, so a focus ring should show.
    bool showsFocusRing() const { return hasFocus() && m_keyboardFocus; }

    bool hitButton(const QPoint &pos) const override;
    void paintEvent(QPaintEvent *event) override;
    bool event(QEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;

private:
    void followPressedState();

    AnimatedValue *m_press = nullptr;
    bool m_shownDown = false;
    bool m_keyboardFocus = false;
};
