// AppGlyph.h: the program's icon at the top of the settings sidebar, 46 points square with a soft shadow.
// It shows the application icon of the moment (the seasonal one included) and, while Zinnet is switched
// off, turns grey and translucent (no colour, opacity 0.6), cross-fading over 0.2 s. Decoration for
// assistive technology. Main thread only.
#pragma once

#include <QImage>
#include <QWidget>

class AnimatedValue;

class AppGlyph : public QWidget
{
    Q_OBJECT

public:
    explicit AppGlyph(QWidget *parent = nullptr);

    bool isOn() const { return m_on; }
    // Fades to the new state when shown and `animated`, else jumps.
    void setOn(bool on, bool animated = true);
    // How much colour the icon has now: 1 on, 0 off, between while it fades.
    double colourAmount() const;

    static constexpr int kSide = 46;
    static constexpr double kOffOpacity = 0.6;

    QSize sizeHint() const override { return {kSide, kSide}; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void loadImages();

    bool m_on = true;
    AnimatedValue *m_colour;
    QImage m_colourImage;
    QImage m_greyImage;
};
