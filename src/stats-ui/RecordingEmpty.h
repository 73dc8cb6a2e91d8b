// RecordingEmpty.h: the Recording section before the first recording: the record symbol, "No recordings
// yet" and a note that points to the tray menu's recorder, or says the recorder isn't available here. Main
// thread only.
#pragma once

#include <QWidget>

class TextLabel;

class RecordingEmpty : public QWidget
{
    Q_OBJECT

public:
    explicit RecordingEmpty(QWidget *parent = nullptr);

    void setRecorderAvailable(bool available);
    QString note() const;
    static QString note(bool recorderAvailable);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    TextLabel *m_note;
};
