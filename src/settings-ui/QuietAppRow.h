// QuietAppRow.h: one application of the quiet list: its icon and name, what to silence in it, and a button
// that takes it off the list. Each choice writes the whole list once. The row may be rebuilt by its section
// after its own write, so it never touches itself after writing. Main thread only.
#pragma once

#include "model/QuietApp.h"

#include <QWidget>

class DesktopApps;
class PopUpPicker;
class Settings;
class SymbolButton;
class TextLabel;

class QuietAppRow : public QWidget
{
    Q_OBJECT

public:
    // `apps` (may be null) gives the application's icon.
    QuietAppRow(const QuietApp &app, Settings &settings, DesktopApps *apps, QWidget *parent = nullptr);

    const QuietApp &app() const { return m_app; }
    // Shows another mute of the same application, without writing it.
    void setMute(QuietApp::Mute mute);

    TextLabel *nameLabel() const { return m_name; }
    PopUpPicker *mutePicker() const { return m_picker; }
    SymbolButton *removeButton() const { return m_remove; }

    // The option texts in the order of QuietApp::Mute.
    static QString muteTitle(QuietApp::Mute mute);

    static constexpr int kIconSide = 22;

private:
    QuietApp m_app;
    TextLabel *m_name;
    PopUpPicker *m_picker;
    SymbolButton *m_remove;
};
