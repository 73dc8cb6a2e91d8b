// ProfileCard.h: one sound of the sound picker's grid: a rounded tile with the sound's colour dot, its name,
// a check mark while it is the current sound, its waveform and a two-line description. Not a push button:
// it reports the left button's press and release separately, so the press can sound as the button goes down
// and the release as it comes up, like the real click. A press shrinks it to 0.97; hovering tints its edge;
// selection fills it with the soft accent on the select spring and replays the waveform. It knows nothing of
// sounds or settings: the picker hands it texts, a colour, levels, the selection and the two actions.
// Main thread only.
#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

class AnimatedValue;
class WaveformGlyph;

class ProfileCard : public QWidget
{
    Q_OBJECT

public:
    ProfileCard(const QString &title, const std::optional<QString> &blurb, const std::optional<QColor> &swatch,
        const std::vector<float> &peaks, bool selected, QWidget *parent = nullptr);

    QString title() const { return m_title; }
    std::optional<QString> blurb() const { return m_blurb; }
    std::optional<QColor> swatch() const { return m_swatch; }
    bool isSelected() const { return m_selected; }
    bool isPressed() const { return m_pressed; }
    bool isHovering() const { return m_hovering; }
    WaveformGlyph *glyph() const { return m_glyph; }
    // The scale the card is drawn at now (0.97 held down, 1 under Reduce Motion).
    double currentScale() const;
    // How far the selected look has come in: 0 unselected, 1 selected (a spring may overshoot).
    double selectionProgress() const;

    void setSelected(bool selected);
    void setBlurb(const std::optional<QString> &blurb);
    void setPeaks(const std::vector<float> &peaks);
    // The default action of assistive technology, and Space or Return on a focused card: press, then release.
    void activate();

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return false; }

    // Called once as the left button goes down on the card, and when it comes up (wherever the pointer is).
    std::function<void()> onPress;
    std::function<void()> onRelease;

    static constexpr double kPressedScale = 0.97;
    static constexpr qreal kRadius = 12;
    static constexpr qreal kMinHeight = 80;
    static constexpr QSize kGlyphSize {66, 24};

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    void setPressed(bool pressed);
    void setHovering(bool hovering);
    void press();
    void release();
    QString shownBlurb(const QFontMetricsF &metrics, qreal width) const;
    qreal blurbHeight() const;

    QString m_title;
    std::optional<QString> m_blurb;
    std::optional<QColor> m_swatch;
    bool m_selected;
    bool m_pressed = false;
    bool m_hovering = false;
    bool m_keyboardFocus = false;
    WaveformGlyph *m_glyph;
    AnimatedValue *m_press;
    AnimatedValue *m_hover;
    AnimatedValue *m_selection;
};
