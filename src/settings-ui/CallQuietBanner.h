// CallQuietBanner.h: the orange notice at the top of the Basics tab while Zinnet keeps quiet because a
// call uses the microphone: shown only while "quietDuringCalls" is on and a microphone is in use, and
// otherwise hidden, taking no room. One element for assistive technology. Main thread only.
#pragma once

#include <QWidget>

class MicWatcher;
class Settings;

class CallQuietBanner : public QWidget
{
    Q_OBJECT

public:
    // `mic` may be null (no watcher: never shown).
    CallQuietBanner(Settings &settings, MicWatcher *mic, QWidget *parent = nullptr);

    // Whether the banner should show now.
    bool wanted() const;

    static constexpr int kHeight = 28;

protected:
    void paintEvent(QPaintEvent *event) override;
    bool event(QEvent *event) override;

private:
    void refresh();

    Settings &m_settings;
    MicWatcher *m_mic;
    bool m_micInUse = false;
};
