// CompactRow.h: a settings row without an icon tile: title and optional subtitle, then the row's control.
// 12 points of padding at the sides, 9 above and below, at least 40 high. Main thread only.
#pragma once

#include "theme/LabeledRow.h"

class CompactRow : public LabeledRow
{
    Q_OBJECT

public:
    explicit CompactRow(
        const QString &title, const QString &subtitle = {}, QWidget *trailing = nullptr, QWidget *parent = nullptr);

    static constexpr int kVerticalPadding = 9;
    static constexpr int kMinimumHeight = 40;
};
