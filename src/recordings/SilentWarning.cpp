// SilentWarning.cpp: the symbol beside the title and the text, on an orange wash.
#include "recordings/SilentWarning.h"

#include "theme/SymbolImage.h"
#include "theme/TextLabel.h"
#include "theme/Theme.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

SilentWarning::SilentWarning(QWidget *parent)
    : QWidget(parent)
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(10, 10, 10, 10);
    row->setSpacing(8);
    // The symbol uses the same orange as the wash behind it.
    auto *symbol = new SymbolImage(QStringLiteral("speaker.slash.fill"), 11, Theme::orange());
    auto *symbolColumn = new QVBoxLayout;
    symbolColumn->setContentsMargins(0, 1, 0, 0); // pushed down a point to sit with the title's letters
    symbolColumn->addWidget(symbol);
    // The stretch under the symbol keeps it at the top when the wrapped text makes the box taller.
    symbolColumn->addStretch(1);
    row->addLayout(symbolColumn);

    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(new TextLabel(QString::fromUtf8(kTitle), Theme::font(12, QFont::DemiBold),
        Theme::text(Theme::TextRole::Primary)));
    // The text wraps, so the box grows in height with a narrower window instead of cutting the
    // words off.
    texts->addWidget(new TextLabel(QString::fromUtf8(kText), Theme::font(11), Theme::text(Theme::TextRole::Secondary),
        TextLabel::Lines::Wrap));
    row->addLayout(texts, 1);
}

// Only the wash is painted here; the symbol and labels are child widgets drawn on top of it.
void SilentWarning::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath box;
    box.addRoundedRect(QRectF(rect()), 8, 8);
    // The theme's orange is resolved for this widget and then given 14 % alpha, so the wash
    // follows the widget's appearance.
    QColor wash = Theme::orange().resolve(this);
    wash.setAlphaF(0.14f);
    painter.fillPath(box, wash);
}
