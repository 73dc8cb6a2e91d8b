// SettingRow.h: a settings row led by an IconTile: tile, title and optional subtitle, then the row's control
// (a switch, slider, picker or button). 12 points of padding at the sides, 10 above and below, at least 48
// high. Main thread only.
#pragma once

#include "theme/DynamicColor.h"
#include "theme/LabeledRow.h"

class IconTile;

class SettingRow : public LabeledRow
{
    Q_OBJECT

public:
    SettingRow(const QString &symbol, const DynamicColor &tint, const QString &title, const QString &subtitle = {},
        QWidget *trailing = nullptr, QWidget *parent = nullptr);

    IconTile *tile() const { return m_tile; }

    static constexpr int kVerticalPadding = 10;
    static constexpr int kMinimumHeight = 48;

private:
    IconTile *m_tile;
};
