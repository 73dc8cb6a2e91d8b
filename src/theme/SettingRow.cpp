// SettingRow.cpp: a labelled row with its tile.
#include "theme/SettingRow.h"

#include "theme/IconTile.h"

// The tile is created here and handed to LabeledRow; m_tile then looks it up among the row's
// direct children, so it is null unless the tile ended up as one of them.
SettingRow::SettingRow(const QString &symbol, const DynamicColor &tint, const QString &title, const QString &subtitle,
    QWidget *trailing, QWidget *parent)
    : LabeledRow(new IconTile(symbol, tint), title, subtitle, trailing, kVerticalPadding, kMinimumHeight, parent)
    , m_tile(findChild<IconTile *>(QString(), Qt::FindDirectChildrenOnly))
{
}
