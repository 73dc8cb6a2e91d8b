// CompactRow.cpp: a labelled row without a tile.
#include "theme/CompactRow.h"

CompactRow::CompactRow(const QString &title, const QString &subtitle, QWidget *trailing, QWidget *parent)
    : LabeledRow(nullptr, title, subtitle, trailing, kVerticalPadding, kMinimumHeight, parent)
{
}
