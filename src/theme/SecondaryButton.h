// SecondaryButton.h: the action beside a primary one: 12.5-point medium text in the primary colour on a
// box-coloured capsule exactly 28 high with the theme's rim. Pressing shades it and shrinks it to 0.97 (not
// under Reduce Motion), eased over Theme::press. It has no disabled look of its own. The Regular size is
// smaller, the Large one larger (see CapsuleButton::Size). Main thread only.
#pragma once

#include "theme/CapsuleButton.h"

class SecondaryButton : public CapsuleButton
{
    Q_OBJECT

public:
    explicit SecondaryButton(const QString &text, QWidget *parent = nullptr);
    SecondaryButton(const QString &text, Size size, QWidget *parent = nullptr);

    static constexpr int kHeight = 28;
    static constexpr int kSidePadding = 14;

protected:
    void paintFace(QPainter &painter) override;
    QColor labelColor() const override;

private:
    static Metrics metrics(Size size);
};
