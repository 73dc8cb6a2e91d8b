// FinishStep.cpp: the finish page's column and its two variants.
#include "tour/FinishStep.h"

#include "theme/SettingsGroup.h"
#include "tour/LaunchRow.h"
#include "tour/MenuBarIllustration.h"
#include "tour/OnboardingModel.h"
#include "tour/Rise.h"
#include "tour/StepBody.h"
#include "tour/StepTitle.h"

#include <QSpacerItem>
#include <QVBoxLayout>

// m_found can be computed from m_trayAvailable here because it is declared after it; an empty
// function counts as no tray, and the && check keeps it from being called.
FinishStep::FinishStep(
    OnboardingModel &model, LaunchAtLogin &launchAtLogin, std::function<bool()> trayAvailable, QWidget *parent)
    : QWidget(parent)
    , m_model(model)
    , m_trayAvailable(std::move(trayAvailable))
    , m_found(m_trayAvailable && m_trayAvailable())
    , m_layout(new QVBoxLayout(this))
    , m_top(new QSpacerItem(0, 0, QSizePolicy::Minimum, QSizePolicy::Fixed))
    , m_beforeGroup(new QSpacerItem(0, 0, QSizePolicy::Minimum, QSizePolicy::Fixed))
    , m_illustration(new MenuBarIllustration(m_found))
    , m_title(new StepTitle(QString()))
    , m_body(new StepBody(QString(), 430))
    , m_launchRow(new LaunchRow(model, launchAtLogin))
{
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    // The group holds the launch row and is fixed at kGroupWidth, narrower than the 480-wide
    // title.
    auto *group = new SettingsGroup;
    group->addRow(m_launchRow);
    group->setFixedWidth(kGroupWidth);

    // Both spacers start at zero height; refresh gives them their heights for the current variant.
    m_layout->addSpacerItem(m_top);
    m_layout->addWidget(rise(m_illustration, 0), 0, Qt::AlignHCenter);
    m_layout->addSpacing(14);
    m_title->setFixedWidth(kTitleWidth);
    m_layout->addWidget(rise(m_title, 1), 0, Qt::AlignHCenter);
    m_layout->addSpacing(6);
    m_layout->addWidget(rise(m_body, 2), 0, Qt::AlignHCenter);
    // The button that would open the tray's settings has no counterpart on Linux desktops.
    m_layout->addSpacerItem(m_beforeGroup);
    m_layout->addWidget(rise(group, 4), 0, Qt::AlignHCenter);
    m_layout->addStretch(1);

    // Each iconFrameChanged asks the callback again, so the page can switch between its tray and
    // no-tray variants after it is built.
    connect(&m_model, &OnboardingModel::iconFrameChanged, this, [this] {
        m_found = m_trayAvailable && m_trayAvailable();
        refresh();
    });
    // The first refresh runs last because it sizes the title's parent widget, which the title only
    // has once it is placed in the layout above.
    refresh();
}

int FinishStep::topPadding() const
{
    // 36 px above the picture when a tray is found, 26 without one.
    return m_found ? 36 : 26;
}

int FinishStep::groupSpacing() const
{
    // 18 px before the launch group when a tray is found, 14 without one.
    return m_found ? 18 : 14;
}

void FinishStep::refresh()
{
    m_illustration->setIconVisible(m_found);
    if (m_found) {
        m_title->setText(QStringLiteral("Zinnet lives in your system tray"));
        m_body->setText(QStringLiteral(
            "Click its icon for quick controls. Open Zinnet again any time to get to all its settings."));
    } else {
        m_title->setText(QStringLiteral("Your desktop shows no system tray"));
        m_body->setText(
            QStringLiteral("Zinnet's icon has nowhere to appear. Opening Zinnet again always brings up its settings."));
    }
    // The accessible name follows the text, so a screen reader announces the current variant.
    m_title->setAccessibleName(m_title->text());
    // changeSize alone does not move anything; the invalidate at the end makes the layout take
    // both new heights.
    m_top->changeSize(0, topPadding(), QSizePolicy::Minimum, QSizePolicy::Fixed);
    m_beforeGroup->changeSize(0, groupSpacing(), QSizePolicy::Minimum, QSizePolicy::Fixed);
    // The titles wrap on two lines at 26 px: the title's band is as tall as its lines.
    m_title->parentWidget()->setFixedHeight(m_title->heightForWidth(kTitleWidth));
    m_layout->invalidate();
}
