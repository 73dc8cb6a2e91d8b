// LabeledRow.cpp: the row's stack. Between the text and the control lie the stack's spacing, a spacer of at
// least 12 points and the spacing again, so a long title keeps 36 points clear of the control.
#include "theme/LabeledRow.h"

#include "theme/TextLabel.h"
#include "theme/Theme.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {

constexpr int kSidePadding = 12;

} // namespace

LabeledRow::LabeledRow(QWidget *leading, const QString &title, const QString &subtitle, QWidget *trailing,
    int verticalPadding, int minimumHeight, QWidget *parent)
    : QWidget(parent)
    , m_layout(new QHBoxLayout(this))
    , m_title(new TextLabel(title, Theme::font(13), Theme::primary(), TextLabel::Lines::Wrap, this))
    , m_subtitle(new TextLabel(
          subtitle, Theme::font(11), Theme::text(Theme::TextRole::Secondary), TextLabel::Lines::Wrap, this))
{
    m_layout->setContentsMargins(kSidePadding, verticalPadding, kSidePadding, verticalPadding);
    m_layout->setSpacing(0);
    if (leading) {
        leading->setParent(this);
        m_layout->addWidget(leading, 0, Qt::AlignVCenter);
        m_layout->addSpacing(kSpacing);
    }

    // The text stack fills the row's height and centres its lines between two stretches; an alignment on the
    // stack itself would size it by its one-line hint and cut wrapped subtitles.
    auto *text = new QVBoxLayout;
    text->setContentsMargins(0, 0, 0, 0);
    text->setSpacing(kTextSpacing);
    text->addStretch(1);
    text->addWidget(m_title);
    text->addWidget(m_subtitle);
    text->addStretch(1);
    m_layout->addLayout(text, 1);
    m_subtitle->setVisible(!subtitle.isEmpty());

    setMinimumHeight(minimumHeight);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
    setTrailing(trailing);
    updateAccessibleText();
}

QString LabeledRow::title() const
{
    return m_title->text();
}

QString LabeledRow::subtitle() const
{
    return m_subtitle->text();
}

void LabeledRow::setTitle(const QString &title)
{
    m_title->setText(title);
    updateAccessibleText();
}

void LabeledRow::setSubtitle(const QString &subtitle)
{
    m_subtitle->setText(subtitle);
    m_subtitle->setVisible(!subtitle.isEmpty());
    updateAccessibleText();
}

void LabeledRow::setTrailing(QWidget *trailing)
{
    // The layout's tail is [spacing, trailing, ] or, without a control, the spacer's share alone.
    while (m_layout->count() > 0) {
        QLayoutItem *last = m_layout->itemAt(m_layout->count() - 1);
        if (last->layout())
            break; // reached the text stack
        delete m_layout->takeAt(m_layout->count() - 1);
    }
    delete m_trailing;
    m_trailing = trailing;
    if (trailing) {
        trailing->setParent(this);
        m_layout->addSpacing(kSpacing + kSpacerMinimum + kSpacing);
        m_layout->addWidget(trailing, 0, Qt::AlignVCenter);
        trailing->show();
    } else {
        m_layout->addSpacing(kSpacing + kSpacerMinimum);
    }
}

void LabeledRow::updateAccessibleText()
{
    setAccessibleName(m_title->text());
    setAccessibleDescription(m_subtitle->text());
}
