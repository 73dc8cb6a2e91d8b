// QuietButton.h: a low-emphasis text action (reset, skip): 13-point medium text in the secondary colour on an
// invisible capsule exactly 32 high that still takes presses everywhere; pressed, the capsule shows a faint
// shade at once, without animation or scaling. No disabled look of its own. Main thread only.
#pragma once

#include "theme/CapsuleButton.h"

class QuietButton : public CapsuleButton
{
    Q_OBJECT

public:
    explicit QuietButton(const QString &text, QWidget *parent = nullptr);

    static constexpr int kHeight = 32;
    static constexpr int kSidePadding = 10;

protected:
    void paintFace(QPainter &painter) override;
    QColor labelColor() const override;
    bool animatesPress() const override { return false; }
    bool scalesWhenPressed() const override { return false; }
};
