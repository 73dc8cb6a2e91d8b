// TryPad.h: the pad in the middle of the tour's try-it page, 480 x 196: the shared pad canvas (face, dot grid,
// glows in the buttons' theme colours), a one-line message by status ("Click here"; "Zinnet is off" with
// "Turn On"; "Zinnet can't hear clicks yet" with "Fix Permission…") and the three tiles that tick off what
// the program heard. Every press is reported to the tour model so that the tour can check it was heard; the
// pad itself counts nothing. Main thread only.
#pragma once

#include "model/AppModel.h"

#include <QWidget>

#include <array>

class CheckTile;
class OnboardingModel;
class PadCanvas;
class SecondaryButton;
class TextLabel;

class TryPad : public QWidget
{
    Q_OBJECT

public:
    TryPad(AppModel &model, OnboardingModel &flow, QWidget *parent = nullptr);

    static constexpr QSize kSize {480, 196};
    static constexpr int kTileSpacing = 10;
    static constexpr int kTilesBottom = 14;
    static constexpr int kMessageSpacing = 10;

    PadCanvas *canvas() const { return m_canvas; }
    TextLabel *messageText() const { return m_text; }
    SecondaryButton *messageButton() const { return m_button; }
    CheckTile *tile(int i) const { return m_tiles[i]; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void refresh();
    void layOut();

    AppModel &m_model;
    OnboardingModel &m_flow;
    PadCanvas *m_canvas;
    TextLabel *m_text;
    SecondaryButton *m_button;
    std::array<CheckTile *, 3> m_tiles;
};
