// StatusLine.cpp: the three looks, and the line as one accessible element.
#include "settings-ui/StatusLine.h"

#include "settings-ui/BreathingDot.h"
#include "theme/AccessibleRole.h"
#include "theme/TextLabel.h"
#include "theme/Theme.h"

#include <QHBoxLayout>


// Maps the model's status to a text, a dot colour, a text colour and whether the dot may breathe,
// and keeps the dot and label in step with that look. The constructor lays the dot and label out
// in one row, connects to the model's changed signal and applies the first look at once. The first
// show reads Reduce Motion and applies the look again, because the breathing flag stays false
// until then. refresh resets the text, geometry and accessible name only when the text differs,
// but it applies the colours and breathing on every call.
StatusLine::Look StatusLine::look(AppModel::Status status)
{
    const DynamicColor &secondary = Theme::text(Theme::TextRole::Secondary);
    switch (status) {
    case AppModel::Status::Listening:
        return {QStringLiteral("Listening"), Theme::green(), secondary, true};
    case AppModel::Status::Off:
        return {QStringLiteral("Paused"), secondary, secondary, false};
    case AppModel::Status::NeedsPermission:
        return {QStringLiteral("Needs access"), Theme::orange(), Theme::orange(), false};
    }
    // Reached only for a status outside the three cases: an empty text, default colours and no
    // breathing.
    return {};
}

StatusLine::StatusLine(AppModel &model, QWidget *parent)
    : QWidget(parent)
    , m_model(model)
    , m_dot(new BreathingDot(kDotDiameter, this))
    , m_label(new TextLabel(QString(), Theme::font(kFontSize, QFont::Medium),
          Theme::text(Theme::TextRole::Secondary), TextLabel::Lines::One, this))
{
    // The dot and the text speak as one line: "Status: Listening".
    static const bool registered = (AccessibleRole::setMerged("StatusLine", QAccessible::StaticText), true);
    Q_UNUSED(registered);

    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(kSpacing);
    row->addWidget(m_dot, 0, Qt::AlignVCenter);
    row->addWidget(m_label, 0, Qt::AlignVCenter);
    row->addStretch(1);
    // The fixed policy keeps the label exactly as wide as its text, and the stretch after it takes
    // the rest of the row.
    m_label->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    connect(&m_model, &AppModel::changed, this, &StatusLine::refresh);
    refresh();
}

QString StatusLine::text() const
{
    return m_label->text();
}

void StatusLine::showEvent(QShowEvent *event)
{
    // Decided once, when the line first shows: the breathing does not follow later changes of the setting.
    if (!m_shown) {
        m_shown = true;
        m_breathe = !Theme::reduceMotion();
        // Needed because the constructor's refresh ran while m_breathe was still false, so a
        // Listening dot would otherwise not breathe until the model next changes.
        refresh();
    }
    QWidget::showEvent(event);
}

void StatusLine::refresh()
{
    const Look l = look(m_model.status());
    if (m_label->text() != l.text) {
        m_label->setText(l.text);
        // The label's fixed size changes with the word, since "Needs access" is wider than
        // "Paused", so the layout must ask again.
        updateGeometry();
        setAccessibleName(QStringLiteral("Status: ") + l.text);
    }
    m_label->setColor(l.textColor);
    m_dot->setColor(l.dot);
    m_dot->setBreathing(l.breathes && m_breathe);
}
