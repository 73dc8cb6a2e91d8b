// BottomBar.cpp: which buttons show, what the primary one says and does, and the window's keys.
#include "tour/BottomBar.h"

#include "theme/PrimaryButton.h"
#include "theme/QuietButton.h"
#include "tour/OnboardingModel.h"

#include <QHBoxLayout>
#include <QShortcut>

using Step = OnboardingModel::Step;
using Phase = OnboardingModel::PermissionPhase;

BottomBar::BottomBar(OnboardingModel &model, QWidget *parent)
    : QWidget(parent)
    , m_model(model)
    , m_skip(new QuietButton(QStringLiteral("Skip, I'm set"), this))
    , m_back(new QuietButton(QStringLiteral("Back"), this))
    , m_primary(new PrimaryButton(QString(), this))
{
    setFixedHeight(kHeight);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(kSidePadding, 0, kSidePadding, 0);
    layout->setSpacing(kSpacing);
    layout->addWidget(m_skip, 0, Qt::AlignVCenter);
    layout->addStretch(1);
    layout->addWidget(m_back, 0, Qt::AlignVCenter);
    layout->addWidget(m_primary, 0, Qt::AlignVCenter);

    m_skip->setToolTip(QStringLiteral("Close the tour. Everything is in Settings."));
    connect(m_skip, &QAbstractButton::clicked, this, [this] { OnboardingModel::call(m_model.skip); });
    connect(m_back, &QAbstractButton::clicked, this, [this] { m_model.back(); });
    connect(m_primary, &QAbstractButton::clicked, this, &BottomBar::primaryPressed);

    // Default and cancel buttons only exist in dialogs: here they are shortcuts of the window.
    for (const QKeySequence &key : {QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)}) {
        auto *shortcut = new QShortcut(key, this);
        connect(shortcut, &QShortcut::activated, this, [this] {
            if (!m_primary->isHidden() && m_primary->isEnabled())
                m_primary->click();
        });
    }
    auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(escape, &QShortcut::activated, this, [this] {
        if (!m_skip->isHidden())
            m_skip->click();
    });

    connect(&m_model, &OnboardingModel::indexChanged, this, &BottomBar::refresh);
    connect(&m_model, &OnboardingModel::stepsChanged, this, &BottomBar::refresh);
    connect(&m_model, &OnboardingModel::permissionPhaseChanged, this, &BottomBar::refresh);
    refresh();
}

QString BottomBar::primaryTitle() const
{
    switch (m_model.current()) {
    case Step::Welcome:
        return QStringLiteral("Get Started");
    case Step::Permission:
        switch (m_model.permissionPhase()) {
        case Phase::Explain:
        case Phase::Waiting:
            // There is no desktop settings pane to open for input access: the page checks again instead.
            return QStringLiteral("Check Again");
        case Phase::NeedsRestart:
            return QStringLiteral("Restart Zinnet");
        case Phase::Granted:
            return QStringLiteral("Continue");
        }
        break;
    case Step::TryIt:
        return m_model.isLast() ? QStringLiteral("Done") : QStringLiteral("Continue");
    case Step::Finish:
        return QStringLiteral("Done");
    }
    return {};
}

void BottomBar::primaryPressed()
{
    if (m_model.current() == Step::Permission) {
        switch (m_model.permissionPhase()) {
        case Phase::Explain:
        case Phase::Waiting:
            OnboardingModel::call(m_model.allowPermission);
            return;
        case Phase::NeedsRestart:
            OnboardingModel::call(m_model.restart);
            return;
        case Phase::Granted:
            break;
        }
    }
    m_model.advance();
}

void BottomBar::refresh()
{
    const bool grantedPermissionPage
        = m_model.current() == Step::Permission && m_model.permissionPhase() == Phase::Granted;
    const bool skip = !m_model.isLast();
    const bool back = m_model.index() != 0 && !grantedPermissionPage;
    // A focused button that hides hands the focus on as Tab would, and the next one would show a focus ring no
    // key of the user's asked for: the window holds the focus instead until the user moves it.
    if ((m_skip->hasFocus() && !skip) || (m_back->hasFocus() && !back))
        window()->setFocus(Qt::OtherFocusReason);
    m_skip->setVisible(skip);
    m_back->setVisible(back);
    m_primary->setText(primaryTitle());
    m_primary->updateGeometry();
}
