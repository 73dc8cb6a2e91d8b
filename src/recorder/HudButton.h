// HudButton.h: a button of the recorder's heads-up views (the bar's tiles and close button, the pill's stop and
// discard buttons): white content that is slightly dim at rest, full under the pointer or when selected, and
// 0.35 when disabled; a light rounded plate behind it when selected (0.17) or hovered (0.09); pressed, label and
// plate shrink to 0.94. Press, hover and selection glide with the theme's press and hover curves and the
// recorder's spring. It never takes keyboard focus, so Esc and Return reach its panel. Main thread only.
#pragma once

#include <QAbstractButton>

#include <functional>
#include <memory>

class AnimatedValue;
class ButtonMotion;

class HudButton : public QAbstractButton
{
    Q_OBJECT

public:
    // Paints the label into `rect` with content of `opacity` (white at that opacity).
    using Label = std::function<void(QPainter &painter, const QRectF &rect, double opacity)>;

    HudButton(const QSize &size, qreal cornerRadius, QWidget *parent = nullptr);
    ~HudButton() override;

    bool isSelected() const { return m_selected; }
    void setSelected(bool selected);
    void setLabel(Label label);

    // What is drawn now, for checks.
    double contentOpacity() const;
    double plateOpacity() const;
    double currentScale() const;

    static constexpr double kPressedScale = 0.94;

    QSize sizeHint() const override { return m_size; }

protected:
    void paintEvent(QPaintEvent *event) override;
    bool event(QEvent *event) override;

private:
    QSize m_size;
    qreal m_cornerRadius;
    bool m_selected = false;
    Label m_label;
    std::unique_ptr<ButtonMotion> m_motion;
    AnimatedValue *m_select;
};
