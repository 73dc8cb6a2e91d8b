// MenuVolumeView.h: the tray menu's volume row where the tray can show widgets: a slider between a quiet and a
// loud speaker symbol. It reports every movement of the slider; the tray controller stores the volume.
// Main thread only.
#pragma once

#include <QWidget>

class QSlider;

class MenuVolumeView : public QWidget
{
    Q_OBJECT

public:
    explicit MenuVolumeView(QWidget *parent = nullptr);

    static constexpr QSize kSize {250, 30};
    // The slider's steps between silence and full volume.
    static constexpr int kSteps = 1000;

    QSlider *slider() const { return m_slider; }
    // The slider's position as a volume, 0...1 (0.7 until the first refresh).
    double volume() const;
    // Moves the slider without reporting it.
    void setVolume(double volume);

Q_SIGNALS:
    // The user moved the slider; sent for every step while it is dragged.
    void volumeChanged(double volume);

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    QSlider *m_slider;
};
