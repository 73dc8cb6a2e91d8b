// HowYouRecordGroup.h: "How you record": full screen against area recordings, the microphone on against off,
// each as counts over a two-part bar, and the clicks made on camera. Main thread only.
#pragma once

#include "stats/StatsInsights.h"
#include "theme/SettingsGroup.h"

class YearRow;

class HowYouRecordGroup : public SettingsGroup
{
    Q_OBJECT

public:
    explicit HowYouRecordGroup(QWidget *parent = nullptr);

    void setRecording(const StatsInsights::Recording &recording);

    // The text lines of the two split rows: "Full screen 3 · Area 2", "On 0 · Off 5".
    QString areaText() const;
    QString microphoneText() const;
    YearRow *clicksRow() const { return m_clicks; }
    // The solid part's width of a split bar `width` wide for `part` of `total`.
    static qreal solidWidth(qreal width, qint64 part, qint64 total);

private:
    QWidget *m_area;
    QWidget *m_microphone;
    YearRow *m_clicks;
};
