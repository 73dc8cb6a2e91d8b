// DataGroup.h: the "Your data" group of the Stats tab: where the statistics live, the export of every day's
// counts as a JSON file the user places, and the reset after a confirmation. A failed export or reset shows
// its reason in place of the row's subtitle until the next one succeeds (for a reset, until the store's
// next save has written the emptied record). Main thread only.
#pragma once

#include "theme/SettingsGroup.h"

#include <QDateTime>
#include <QTimeZone>

#include <optional>

class ClickStats;
class SettingRow;
class SecondaryButton;

class DataGroup : public SettingsGroup
{
    Q_OBJECT

public:
    explicit DataGroup(ClickStats &stats, QWidget *parent = nullptr);

    SettingRow *exportRow() const { return m_exportRow; }
    SettingRow *resetRow() const { return m_resetRow; }
    SecondaryButton *exportButton() const { return m_exportButton; }
    SecondaryButton *resetButton() const { return m_resetButton; }

    // The name the save dialog proposes: "Zinnet Stats " and the local date of `instant` in `zone`.
    static QString proposedFileName(const QDateTime &instant, const QTimeZone &zone);
    // Asks where to save and writes the export there; a cancelled dialog changes nothing. The window is
    // brought to the front for the dialog and again when it is done.
    void exportStats();
    // Writes the export to `path`, showing the failure (or clearing an earlier one). True when it worked.
    bool exportTo(const QString &path);
    // Asks for confirmation, then resets.
    void confirmReset();
    // Empties the statistics at once and shows a failed save.
    void reset();

private:
    void refresh();

    ClickStats &m_stats;
    SettingRow *m_exportRow;
    SettingRow *m_resetRow;
    SecondaryButton *m_exportButton;
    SecondaryButton *m_resetButton;
    std::optional<QString> m_exportError;
    std::optional<QString> m_resetError;
};
