// RecorderBarView.h: the recorder bar: close, the two mode tiles (Full Screen, Area), the microphone and
// computer-audio tiles, and Record, on a draggable heads-up background. It shows its model and reports every
// action through the model's callbacks; the one field it writes itself is computer audio. Esc closes it and
// Return records while recording is possible. Always dark. Main thread only.
#pragma once

#include "recorder/HudBackground.h"

class HudButton;
class RecordButton;
class RecorderBarModel;

class RecorderBarView : public HudBackground
{
    Q_OBJECT

public:
    explicit RecorderBarView(RecorderBarModel &model, QWidget *parent = nullptr);

    // The controls, for the controller's menu placement and for checks.
    HudButton *closeButton() const { return m_close; }
    HudButton *fullScreenTile() const { return m_fullScreen; }
    HudButton *areaTile() const { return m_area; }
    HudButton *microphoneTile() const { return m_microphone; }
    HudButton *systemAudioTile() const { return m_systemAudio; }
    RecordButton *recordButton() const { return m_record; }

    QSize sizeHint() const override;

    static constexpr qreal kCornerRadius = 18;
    static constexpr int kTileWidth = 70;
    static constexpr int kTileHeight = 46;

protected:
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void refresh();

    RecorderBarModel &m_model;
    HudButton *m_close;
    HudButton *m_fullScreen;
    HudButton *m_area;
    HudButton *m_microphone;
    HudButton *m_systemAudio;
    RecordButton *m_record;
};
