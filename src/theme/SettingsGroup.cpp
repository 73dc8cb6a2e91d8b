// SettingsGroup.cpp: the header-and-box stack and the box's fill and rim.
#include "theme/SettingsGroup.h"

#include "theme/RowDivider.h"
#include "theme/Shapes.h"
#include "theme/Theme.h"

#include <QPainter>
#include <QVBoxLayout>

namespace {

// The box: filled with the theme's box colour, edged inside with a 1-point rim.
class GroupBox : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF area = rect();
        // The fill and the rim share kCornerRadius; the rim is stroked inset by 1 so it stays
        // inside the fill's rounded edge.
        painter.fillPath(Shapes::roundedRect(area, SettingsGroup::kCornerRadius), Theme::box().resolve(this));
        painter.strokePath(
            Shapes::insetStroke(area, SettingsGroup::kCornerRadius, 1), QPen(Theme::boxStroke().resolve(this), 1));
    }
};

} // namespace

// The box starts as the only item in the outer stack; a header is later inserted above it.
SettingsGroup::SettingsGroup(QWidget *header, QWidget *parent)
    : QWidget(parent)
    , m_layout(new QVBoxLayout(this))
    , m_box(new GroupBox(this))
    , m_rows(new QVBoxLayout(m_box))
{
    m_layout->setContentsMargins(0, 0, 0, 0);
    // kHeaderSpacing is the gap between the header and the box.
    m_layout->setSpacing(kHeaderSpacing);
    m_layout->addWidget(m_box);
    m_rows->setContentsMargins(0, 0, 0, 0);
    // Rows touch each other; any separation comes from dividers added between them.
    m_rows->setSpacing(0);
    setHeader(header);
}

void SettingsGroup::setHeader(QWidget *header)
{
    // Passing the current header again does nothing; otherwise the old one is deleted (none when
    // null) and the new one goes to index 0, above the box. Null removes the header.
    if (header == m_header)
        return;
    delete m_header;
    m_header = header;
    if (header)
        m_layout->insertWidget(0, header);
}

void SettingsGroup::addRow(QWidget *row)
{
    m_rows->addWidget(row);
}

RowDivider *SettingsGroup::addDivider(qreal inset)
{
    // The divider is parented to the box and appended to the row stack in call order, between
    // whichever rows surround it; it is returned so the caller can adjust it.
    auto *divider = new RowDivider(inset, m_box);
    m_rows->addWidget(divider);
    return divider;
}
