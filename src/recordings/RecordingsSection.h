// RecordingsSection.h: the recordings' section of the settings window's Customize column: where new recordings
// are saved (with "Default" while another folder is chosen, and "Change…"), and a row that opens the
// recordings window. Follows the library's folder at once. Made by the application for the column's slot;
// main thread only.
#pragma once

#include <QWidget>

#include <functional>

class CompactRow;
class RecordingLibrary;
class SecondaryButton;

class RecordingsSection : public QWidget
{
    Q_OBJECT

public:
    // `library` must outlive the section; `showRecordings` opens the recordings window.
    RecordingsSection(RecordingLibrary &library, std::function<void()> showRecordings, QWidget *parent = nullptr);

    CompactRow *folderRow() const { return m_folderRow; }
    SecondaryButton *defaultButton() const { return m_default; }
    SecondaryButton *changeButton() const { return m_change; }
    SecondaryButton *showButton() const { return m_show; }

private:
    void refresh();

    RecordingLibrary &m_library;
    std::function<void()> m_showRecordings;
    CompactRow *m_folderRow;
    SecondaryButton *m_default;
    SecondaryButton *m_change;
    SecondaryButton *m_show;
};
