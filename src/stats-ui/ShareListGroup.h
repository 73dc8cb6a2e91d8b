// ShareListGroup.h: what the ranked groups of applications share (top apps, recorded apps): a group of
// ShareRows with dividers between them, or a placeholder sentence while there is nothing to rank. Main
// thread only.
#pragma once

#include "stats-ui/ShareRow.h"
#include "theme/SettingsGroup.h"

class TextLabel;
class QVBoxLayout;

class ShareListGroup : public SettingsGroup
{
    Q_OBJECT

public:
    QList<ShareRow *> rows() const { return m_rows; }
    TextLabel *placeholder() const { return m_placeholder; }

protected:
    ShareListGroup(QWidget *header, const QString &placeholder, QWidget *parent);
    // The rows to show; none shows the placeholder.
    void setContents(const QList<ShareRow::Content> &contents);

private:
    TextLabel *m_placeholder;
    QWidget *m_list;
    QVBoxLayout *m_listLayout;
    QList<ShareRow *> m_rows;
};
