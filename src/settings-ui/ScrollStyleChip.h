// ScrollStyleChip.h: one scroll sound in the Scroll section's grid: its symbol and name in a 28-point
// rounded chip, the chosen one on the soft accent with an accent edge, the others taking a faint shade
// while the pointer rests on them (eased over Theme::hover). The name shrinks to 0.85 of its size before it
// is cut. Tooltip and accessible description are the sound's blurb. Main thread only.
#pragma once

#include "model/ScrollSound.h"
#include "theme/PressableButton.h"

class AnimatedValue;

class ScrollStyleChip : public PressableButton
{
    Q_OBJECT

public:
    explicit ScrollStyleChip(const ScrollSound &sound, QWidget *parent = nullptr);

    const ScrollSound &sound() const { return m_sound; }
    bool isSelected() const { return m_selected; }
    void setSelected(bool selected);
    bool isHovering() const { return m_hovering; }
    // 0 at rest, 1 while hovered; eased while it changes.
    double hoverAmount() const;

    // The symbol each sound's chip shows.
    static QString symbolFor(const ScrollSound &sound);

    QPainterPath hitShape() const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    static constexpr int kHeight = 28;
    static constexpr qreal kRadius = 8;
    static constexpr qreal kPadding = 8;
    static constexpr qreal kSymbolSize = 10;
    static constexpr qreal kSymbolFrame = 14;
    static constexpr qreal kSpacing = 6;
    static constexpr qreal kNameSize = 11.5;
    static constexpr qreal kNameShrink = 0.85;

protected:
    void paintFace(QPainter &painter) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    QFont nameFont() const;
    void setHovering(bool hovering);

    ScrollSound m_sound;
    bool m_selected = false;
    bool m_hovering = false;
    AnimatedValue *m_hover;
};
