// BehaviourSection.h: the Customize tab's section on when Zinnet keeps quiet and how it is switched: the
// applications it stays quiet in (each with what to silence), quiet during calls and the recording look while
// another screen recorder runs, and the global on/off shortcut. Every control writes a setting; the rules
// themselves act elsewhere on the settings' change. Main thread only.
#pragma once

#include "model/KnownRecorders.h"
#include "model/QuietApp.h"

#include <QWidget>

struct SettingsContext;
class AddQuietAppMenu;
class CompactRow;
class DesktopApps;
class DesktopWindows;
class PopUpPicker;
class QVBoxLayout;
class QuietAppRow;
class RowDivider;
class Settings;
class SettingSwitch;
class TextLabel;

class BehaviourSection : public QWidget
{
    Q_OBJECT

public:
    explicit BehaviourSection(const SettingsContext &context, QWidget *parent = nullptr);

    // "a", "a or b", "a, b or c"; empty for none.
    static QString formattedList(const QStringList &items);
    // The recording-look row's tooltip: the recorders it works with, and those that count only in front.
    static QString recorderTooltip(const QList<KnownRecorders::Recorder> &recorders = KnownRecorders::all());

    // The quiet list as shown now: its rows, the empty note (null while the list has entries) and the menu.
    QList<QuietAppRow *> quietRows() const { return m_rows; }
    TextLabel *emptyNote() const { return m_emptyNote; }
    AddQuietAppMenu *addMenu() const { return m_addMenu; }
    QVBoxLayout *quietList() const { return m_quietList; }

    SettingSwitch *callsSwitch() const { return m_calls; }
    CompactRow *hideRipplesRow() const { return m_hideRipplesRow; }
    RowDivider *hideRipplesDivider() const { return m_hideRipplesDivider; }
    SettingSwitch *hideRipplesSwitch() const { return m_hideRipples; }
    CompactRow *recordingRow() const { return m_recordingRow; }
    SettingSwitch *recordingSwitch() const { return m_recording; }
    PopUpPicker *shortcutPicker() const { return m_shortcut; }

    static constexpr int kSpacing = 10;
    static constexpr int kQuietRowInset = 44;

private:
    void refresh();
    void showQuietApps(const QList<QuietApp> &apps);

    Settings &m_settings;
    DesktopWindows *m_windows;
    DesktopApps *m_apps;
    QVBoxLayout *m_quietList;
    QList<QuietApp> m_shown;
    bool m_built = false;
    QList<QuietAppRow *> m_rows;
    TextLabel *m_emptyNote = nullptr;
    AddQuietAppMenu *m_addMenu = nullptr;
    SettingSwitch *m_calls;
    CompactRow *m_hideRipplesRow;
    RowDivider *m_hideRipplesDivider;
    SettingSwitch *m_hideRipples;
    CompactRow *m_recordingRow;
    SettingSwitch *m_recording;
    PopUpPicker *m_shortcut;
};
