// ClickPad.h: the try-it pad in the settings window's sidebar, 248 x 262. Every press on it leaves a glow in
// that button's ripple colour, scrolling slides its dot grid, a prompt in the middle says what to do (or why
// nothing can be heard, with the way to fix it), the heard chips sit at its foot, and a sample ripple plays
// in its middle whenever the ripple look changes. It plays no sound and counts nothing: a click on it reaches
// the program through the event tap like any other. Main thread only.
#pragma once

#include "model/AppModel.h"
#include "theme/RippleLook.h"
#include "theme/RippleSample.h"

#include <QWidget>

class Animator;
class AnimatedValue;
class HeardChips;
class PadCanvas;
class PadMessage;
class RipplePreview;
class SecondaryButton;

class ClickPad : public QWidget
{
    Q_OBJECT

public:
    // Without an animator the pad shows no ripple sample (it still counts the samples asked for).
    ClickPad(AppModel &model, Animator *animator, QWidget *parent = nullptr);
    ~ClickPad() override;

    static constexpr QSize kSize {248, 262};
    static constexpr qreal kDimmed = 0.28;
    static constexpr double kDimSeconds = 0.25;
    // The sample ripple's centre sits this far above the pad's.
    static constexpr int kSampleLift = 12;
    static constexpr int kChipsBottom = 12;
    static constexpr int kButtonSpacing = 10;

    PadCanvas *canvas() const { return m_canvas; }
    PadMessage *message() const { return m_message; }
    SecondaryButton *allowButton() const { return m_allow; }
    HeardChips *chips() const { return m_chips; }
    RipplePreview *preview() const { return m_preview; }
    const RippleSample &sample() const { return m_sample; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void refreshPrompt();
    // Only the message's opacity follows the dim's frames; its text and layout stay.
    void applyDim();
    void placePrompt();
    void watchSettings();
    void showSample(Button button);

    AppModel &m_model;
    PadCanvas *m_canvas;
    RipplePreview *m_preview = nullptr;
    PadMessage *m_message;
    SecondaryButton *m_allow;
    HeardChips *m_chips;
    AnimatedValue *m_dim;
    RippleLook m_look;
    RippleSample m_sample;
    int m_rippleSample = 0;
    bool m_ripplesOn = false;
};
