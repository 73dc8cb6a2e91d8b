// ShareListGroup.cpp: the placeholder and the list of rows.
#include "stats-ui/ShareListGroup.h"

#include "theme/TextLabel.h"
#include "theme/Theme.h"

#include <QVBoxLayout>

// The placeholder and the list are both added as rows, and setContents shows just one of them. The
// placeholder keeps at least 44 points of height even while it holds a short line.
ShareListGroup::ShareListGroup(QWidget *header, const QString &placeholder, QWidget *parent)
    : SettingsGroup(header, parent)
{
    m_placeholder = new TextLabel(placeholder, Theme::font(11.5), Theme::text(Theme::TextRole::Secondary));
    m_placeholder->setAlignment(Qt::AlignCenter);
    m_placeholder->setMinimumHeight(44);
    addRow(m_placeholder);
    m_list = new QWidget;
    m_listLayout = new QVBoxLayout(m_list);
    m_listLayout->setContentsMargins(0, 0, 0, 0);
    m_listLayout->setSpacing(0);
    addRow(m_list);
}

// placeRows deletes the previous rows and dividers before adding new ones, so pointers from an
// earlier rows() call are invalid after this.
void ShareListGroup::setContents(const QList<ShareRow::Content> &contents)
{
    m_placeholder->setVisible(contents.isEmpty());
    m_list->setVisible(!contents.isEmpty());
    m_rows = ShareRow::placeRows(m_listLayout, contents);
}
