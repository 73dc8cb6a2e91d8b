// OffNote.cpp: the symbol, the words and the link in one line.
#include "settings-ui/OffNote.h"

#include "theme/LinkButton.h"
#include "theme/SymbolImage.h"
#include "theme/TextLabel.h"
#include "theme/Theme.h"

#include <QHBoxLayout>

OffNote::OffNote(const QString &text, std::function<void()> turnOn, QWidget *parent)
    : QWidget(parent)
{
    const DynamicColor &secondary = Theme::text(Theme::TextRole::Secondary);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(kPadding, 0, kPadding, 0);
    row->setSpacing(kSpacing);
    // The symbol uses the same 11-point size and secondary colour as the words.
    row->addWidget(new SymbolImage(QStringLiteral("info.circle"), kFontSize, secondary, 0, this), 0, Qt::AlignVCenter);
    m_text = new TextLabel(text, Theme::font(kFontSize), secondary, TextLabel::Lines::One, this);
    // A fixed policy keeps the words at their natural width, so the link sits right after them and
    // the stretch takes the rest.
    m_text->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    row->addWidget(m_text, 0, Qt::AlignVCenter);
    m_link = new LinkButton(QStringLiteral("Turn On"), kFontSize, this);
    row->addWidget(m_link, 0, Qt::AlignVCenter);
    row->addStretch(1);
    // The callback is moved into the handler. If it is empty, a click does nothing.
    connect(m_link, &LinkButton::clicked, this, [turnOn = std::move(turnOn)] {
        if (turnOn)
            turnOn();
    });
}

QString OffNote::text() const
{
    return m_text->text();
}
