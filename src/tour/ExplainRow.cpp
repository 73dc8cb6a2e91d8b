// ExplainRow.cpp: the tile and the two lines.
#include "tour/ExplainRow.h"

#include "theme/AccessibleRole.h"
#include "theme/IconTile.h"
#include "theme/TextLabel.h"
#include "theme/Theme.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

// The title and detail strings serve twice: as the two visible labels and as the accessible name
// and description of the row.
ExplainRow::ExplainRow(
    const QString &symbol, const DynamicColor &tint, const QString &title, const QString &detail, QWidget *parent)
    : QWidget(parent)
    , m_title(new TextLabel(title, Theme::font(13, QFont::DemiBold), Theme::primary(), TextLabel::Lines::Wrap))
    , m_detail(new TextLabel(detail, Theme::font(12), Theme::text(Theme::TextRole::Secondary), TextLabel::Lines::Wrap))
{
    // The comma expression yields true, so the registration can initialize a function-local static
    // and runs once per process, on the first row built.
    static const bool registered = (AccessibleRole::setMerged("ExplainRow", QAccessible::StaticText), true);
    Q_UNUSED(registered);
    setAccessibleName(title);
    setAccessibleDescription(detail);

    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(kSpacing);
    // AlignTop keeps the tile level with the title when the detail wraps and the row grows taller
    // than the tile.
    row->addWidget(new IconTile(symbol, tint), 0, Qt::AlignTop);
    auto *lines = new QVBoxLayout;
    lines->setSpacing(kLineSpacing);
    lines->addWidget(m_title);
    lines->addWidget(m_detail);
    // The stretch of 1 gives the text column all the width the tile leaves, so the labels wrap
    // against the row's edge.
    row->addLayout(lines, 1);
}
