// RecordedAppsGroup.h: "What you recorded": the applications in front while the screen was recorded, by
// recorded time, each with its share of all recorded applications' time, or a placeholder. Main thread only.
#pragma once

#include "settings-ui/SettingsGroup.h"
#include "stats/StatsInsights.h"

class ShareRow;
class TextLabel;
class QVBoxLayout;

class RecordedAppsGroup : public SettingsGroup
{
    Q_OBJECT

public:
    explicit RecordedAppsGroup(QWidget *parent = nullptr);

    void setRecording(const StatsInsights::Recording &recording);
    QList<ShareRow *> rows() const { return m_rows; }
    TextLabel *placeholder() const { return m_placeholder; }

private:
    TextLabel *m_placeholder;
    QWidget *m_list;
    QVBoxLayout *m_listLayout;
    QList<ShareRow *> m_rows;
};
