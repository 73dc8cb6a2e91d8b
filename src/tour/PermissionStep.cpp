// PermissionStep.cpp: the page's column, its title by phase and its rows.
#include "tour/PermissionStep.h"

#include "theme/Theme.h"
#include "tour/ExplainRow.h"
#include "tour/PermissionIllustration.h"
#include "tour/Rise.h"
#include "tour/StepTitle.h"

#include <QVBoxLayout>

using Phase = OnboardingModel::PermissionPhase;

PermissionStep::PermissionStep(OnboardingModel &model, QWidget *parent)
    : QWidget(parent)
    , m_model(model)
    , m_illustration(new PermissionIllustration(model.permissionPhase() == Phase::Granted))
    , m_title(new StepTitle(titleText(model.permissionPhase())))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The picture's widget has room for its shadow around the row; the gaps are measured from the row.
    layout->addSpacing(kTop - PermissionIllustration::kShadowMargin);
    layout->addWidget(rise(m_illustration, 0), 0, Qt::AlignHCenter);
    layout->addSpacing(kTitleGap - PermissionIllustration::kShadowMargin);
    m_title->setFixedWidth(kTitleWidth);
    layout->addWidget(rise(m_title, 1), 0, Qt::AlignHCenter);
    layout->addSpacing(kRowsGap);

    // The rows say the same in every phase: X11 is what a missing input access comes down to here.
    struct Row
    {
        const char *symbol;
        const DynamicColor &tint;
        const char *title;
        const char *detail;
    };
    const Row rows[] = {
        {"hand.raised.fill", Theme::accent(), "Zinnet listens through X11",
            "A session without X access keeps the mouse to itself, so Zinnet can't hear clicks there."},
        {"computermouse.fill", Theme::green(), "Zinnet only listens to buttons and scrolling",
            "Your clicks never leave your computer."},
        {"switch.2", Theme::orange(), "Start an X11 session, then come back",
            "Pick one at the login screen and open Zinnet again: it notices by itself."},
    };
    auto *column = new QWidget;
    column->setFixedWidth(kRowsWidth);
    auto *stack = new QVBoxLayout(column);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(kRowSpacing);
    int order = 2;
    for (const Row &row : rows) {
        auto *view = new ExplainRow(QString::fromUtf8(row.symbol), row.tint, QString::fromUtf8(row.title),
            QString::fromUtf8(row.detail));
        m_rows.append(view);
        stack->addWidget(rise(view, order++));
    }
    // The details wrap: the column is as tall as its rows need at its width.
    column->setFixedHeight(column->heightForWidth(kRowsWidth));
    layout->addWidget(column, 0, Qt::AlignHCenter);
    layout->addStretch(1);

    connect(&m_model, &OnboardingModel::permissionPhaseChanged, this, &PermissionStep::refresh);
    refresh();
}

QString PermissionStep::titleText(Phase phase)
{
    switch (phase) {
    case Phase::Explain:
    case Phase::Waiting:
        return QStringLiteral("Clicks can't be heard in this session");
    case Phase::NeedsRestart:
        return QStringLiteral("Almost there: restart Zinnet");
    case Phase::Granted:
        return QStringLiteral("You're all set");
    }
    return {};
}

void PermissionStep::refresh()
{
    const Phase phase = m_model.permissionPhase();
    m_illustration->setGranted(phase == Phase::Granted);
    m_title->setText(titleText(phase));
    m_title->setAccessibleName(m_title->text());
    // A title that wraps takes two lines: its band is as tall as its lines.
    m_title->parentWidget()->setFixedHeight(m_title->heightForWidth(kTitleWidth));
}
