// PrimaryButton.h: the one main action of a screen: white 14-point semibold text on an accent capsule exactly
// 36 high and at least 112 wide, shaded from a lighter blue at the top, with a faint white rim and an accent
// glow below. Pressing darkens it, tightens the glow and shrinks it to 0.97 (not under Reduce Motion), eased
// over Theme::press; disabled, it draws at half opacity, glow included. In the Regular size it has the height,
// label size and padding of the buttons beside it and no minimum width. Main thread only.
#pragma once

#include "theme/CapsuleButton.h"

class SoftShadow;

class PrimaryButton : public CapsuleButton
{
    Q_OBJECT

public:
    explicit PrimaryButton(const QString &text, QWidget *parent = nullptr);
    PrimaryButton(const QString &text, Size size, QWidget *parent = nullptr);

    static constexpr int kHeight = 36;
    static constexpr int kMinimumWidth = 112;
    static constexpr int kSidePadding = 22;
    // The top of the shade; the bottom is the accent.
    static QColor gradientTop() { return QColor::fromRgbF(0.3f, 0.5f, 1.0f); }

protected:
    void paintFace(QPainter &painter) override;
    QColor labelColor() const override { return Qt::white; }
    void pressProgressChanged() override;
    void changeEvent(QEvent *event) override;

private:
    SoftShadow *m_shadow;
};
