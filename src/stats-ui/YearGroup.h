// YearGroup.h: "Your <year> so far": this year's clicks and active days, then how far the user scrolled
// (all time), dragged and double-clicked, and the favourite sound once any click was made with one. Main
// thread only.
#pragma once

#include "stats/StatsInsights.h"
#include "theme/SettingsGroup.h"

class FavouriteSoundRow;
class GroupHeader;
class RowDivider;
class YearRow;

class YearGroup : public SettingsGroup
{
    Q_OBJECT

public:
    explicit YearGroup(QWidget *parent = nullptr);

    void setInsights(const StatsInsights &insights);

    QString headline() const;
    YearRow *scrolled() const { return m_scrolled; }
    YearRow *dragged() const { return m_dragged; }
    YearRow *doubles() const { return m_doubles; }
    FavouriteSoundRow *favourite() const { return m_favourite; }
    RowDivider *favouriteDivider() const { return m_favouriteDivider; }

    // "Estimate: 12,345 notches at ~70 pt each".
    static QString scrollDetail(const StatsInsights &insights);
    // "1 min of dragging", or "This year" without any drag time.
    static QString dragDetail(const StatsCounts &year);

private:
    GroupHeader *m_header;
    QWidget *m_headline;
    YearRow *m_scrolled;
    YearRow *m_dragged;
    YearRow *m_doubles;
    RowDivider *m_favouriteDivider;
    FavouriteSoundRow *m_favourite;
};
