// FactsGroup.h: "Fun facts": each fact's symbol beside its sentence, which wraps as the width needs. The
// Clicks section shows it only while there is a fact. Main thread only.
#pragma once

#include "stats/StatsInsights.h"
#include "theme/SettingsGroup.h"

class QVBoxLayout;

class FactsGroup : public SettingsGroup
{
    Q_OBJECT

public:
    explicit FactsGroup(QWidget *parent = nullptr);

    void setFacts(const QList<StatsInsights::Fact> &facts);
    const QList<StatsInsights::Fact> &facts() const { return m_facts; }

private:
    QVBoxLayout *m_rows;
    QList<StatsInsights::Fact> m_facts;
};
