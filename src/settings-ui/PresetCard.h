// PresetCard.h: one card of the preset strip: the preset's ripple miniature, its title and its tagline on a
// rounded card that shows when its look is the one the settings have (accent fill and edge, a check mark) and
// when the pointer rests on it (a faint accent edge). A press shrinks it a little (PressableButton); a click
// runs its action, also on the active card. Main thread only.
#pragma once

#include "model/Preset.h"
#include "theme/PressableButton.h"

class AnimatedValue;

class PresetCard : public PressableButton
{
    Q_OBJECT

public:
    explicit PresetCard(Preset preset, QWidget *parent = nullptr);

    Preset preset() const { return m_preset; }
    bool isActive() const { return m_active; }
    // Marks the card active or not, gliding there with the selection spring (a short ease-out under Reduce
    // Motion) unless `animated` is false.
    void setActive(bool active, bool animated = true);
    bool isHovering() const { return m_hovering; }

    // How far the active look has come in: 0 inactive, 1 active (a spring may pass 1 on its way).
    double activeProgress() const;
    // How far the hover edge has come in, 0 to 1.
    double hoverProgress() const;
    // The check mark's opacity and scale now.
    double checkOpacity() const;
    double checkScale() const;

    // The rounded card in widget coordinates.
    QRectF cardRect() const { return QRectF(rect()); }
    // Presses land on the rounded card only.
    QPainterPath hitShape() const override;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    static constexpr qreal kCornerRadius = 12;
    static constexpr qreal kTitleSize = 11.5;
    static constexpr qreal kTitleShrink = 0.8;
    static constexpr qreal kTaglineSize = 10;
    static constexpr int kPaddingX = 7;
    static constexpr int kPaddingY = 8;
    static constexpr int kSpacing = 5;
    static constexpr qreal kCheckSize = 12;
    static constexpr int kCheckPadding = 8;

protected:
    void paintFace(QPainter &painter) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    void setHovering(bool hovering);
    void updateAccessibleState();

    Preset m_preset;
    bool m_active = false;
    bool m_hovering = false;
    AnimatedValue *m_activeValue;
    AnimatedValue *m_hover;
};
