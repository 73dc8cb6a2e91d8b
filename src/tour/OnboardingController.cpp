// OnboardingController.cpp: the tour window, its callbacks, page side effects, the heard check and the close.
#include "tour/OnboardingController.h"

#include "model/AppModel.h"
#include "model/LaunchAtLogin.h"
#include "platform/Permissions.h"
#include "model/Settings.h"
#include "model/WindowCoordinator.h"
#include "input/EventTap.h"
#include "base/Scheduler.h"
#include "platform/UserDefaults.h"
#include "tour/OnboardingView.h"
#include "tour/PointerPanel.h"
#include "base/Log.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QVBoxLayout>
#include <QWidget>

namespace {

bool loginItemOn(const LaunchAtLogin &item)
{
    return item.status() == LaunchAtLogin::Status::Enabled || item.status() == LaunchAtLogin::Status::RequiresApproval;
}

} // namespace

OnboardingController::OnboardingController(Mode mode, AppModel &appModel, WindowCoordinator &coordinator,
    std::function<std::optional<QRect>()> iconLocator, std::function<void()> flashIcon, QObject *parent)
    : QObject(parent)
    , m_model(steps(mode, appModel.permissionMissing()))
    , m_appModel(appModel)
    , m_coordinator(coordinator)
    , m_iconLocator(std::move(iconLocator))
    , m_flashIcon(std::move(flashIcon))
    , m_window(new QWidget(nullptr, Qt::Window))
{
    relaunch = [] {
        Permissions::relaunch(QCoreApplication::applicationFilePath(),
            {QStringLiteral("-onboardingResume"), OnboardingModel::rawValue(Step::TryIt)});
    };

    // A fixed-size window with only a close button: the window manager draws the title bar.
    m_window->setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    m_window->setWindowTitle(QStringLiteral("Welcome to Zinnet"));
    m_window->setObjectName(QStringLiteral("ZinnetTour"));
    m_window->setFixedSize(kWidth, kHeight);
    auto *layout = new QVBoxLayout(m_window);
    layout->setContentsMargins(0, 0, 0, 0);
    m_view = new OnboardingView(m_model, m_appModel, m_window);
    layout->addWidget(m_view);
    const QScreen *screen = QGuiApplication::primaryScreen();
    const QRect available = screen ? screen->availableGeometry() : QRect(0, 0, kWidth, kHeight);
    m_window->move(available.center() - QPoint(kWidth / 2, kHeight / 2));
    m_window->installEventFilter(this);
    // Quitting closes every window first; the tour then has not been closed by the user.
    qApp->installEventFilter(this);

    // Launch at login starts on, unless the tour was completed before: then it shows what is set now.
    if (m_appModel.settings().defaults().integerValue(QStringLiteral("onboardingVersion")) > 0)
        m_model.setLaunchAtLogin(loginItemOn(m_appModel.launchAtLogin()));

    wire();
    // Page side effects run one turn after the change, when the new page is in place.
    connect(&m_model, &OnboardingModel::indexChanged, this,
        [this] { m_appModel.scheduler().after(0, this, [this] { stepChanged(); }); });
    m_appModel.scheduler().after(0, this, [this] { stepChanged(); });
}

OnboardingController::~OnboardingController()
{
    dropPointer();
    // The application drops a closed tour with deleteLater, so the window is never inside its own event here.
    if (m_window) {
        m_window->removeEventFilter(this);
        delete m_window.data();
    }
}

QList<OnboardingController::Step> OnboardingController::steps(Mode mode, bool permissionMissing)
{
    QList<Step> list;
    switch (mode) {
    case Mode::Tour:
        list.append(Step::Welcome);
        if (permissionMissing)
            list.append(Step::Permission);
        list.append({Step::TryIt, Step::Finish});
        break;
    case Mode::PermissionCheck:
        list.append({Step::Permission, Step::TryIt});
        break;
    case Mode::ResumeTour:
        if (permissionMissing)
            list.append(Step::Permission);
        list.append({Step::TryIt, Step::Finish});
        break;
    case Mode::Resume:
        if (permissionMissing)
            list.append(Step::Permission);
        list.append(Step::TryIt);
        break;
    }
    return list;
}

QWidget *OnboardingController::window() const
{
    return m_window;
}

void OnboardingController::show()
{
    m_appModel.launchAtLogin().refresh();
    if (m_model.permissionPhase() == OnboardingModel::PermissionPhase::Waiting)
        m_model.setPermissionPhase(OnboardingModel::PermissionPhase::Explain);
    m_coordinator.present(m_window);
    stepChanged();
}

void OnboardingController::wire()
{
    QPointer<OnboardingController> self(this);
    m_model.restart = [self] {
        if (self && self->relaunch)
            self->relaunch();
    };
    m_model.finish = [self] {
        if (!self)
            return;
        self->applyLaunchAtLogin();
        if (self && self->m_window)
            self->m_window->close();
    };
    m_model.skip = [self] {
        if (self && self->m_window)
            self->m_window->close();
    };
    m_model.padPressed = [self](Button button) {
        if (self)
            self->checkHeard(button);
    };
    m_model.allowPermission = [self] {
        if (self)
            self->allowPermission();
    };
}

// On X11 there is nothing to ask for and no settings pane to open: access is there exactly when an X display
// with XInput 2 can be reached. "Check Again" tells the application, which tries to start listening; when it
// does, permissionGranted() follows, else the page keeps explaining. The tour never steps aside, so the waiting
// and needs-restart phases are not entered here.
void OnboardingController::allowPermission()
{
    m_grantedPolls = 0;
    if (onPermissionRequested)
        onPermissionRequested();
}

void OnboardingController::permissionPoll()
{
    using Phase = OnboardingModel::PermissionPhase;
    const Phase phase = m_model.permissionPhase();
    if (phase != Phase::Explain && phase != Phase::Waiting)
        return;
    const bool granted = checkAccess ? checkAccess() : bool(EventTap::checkAccess());
    if (!granted) {
        m_grantedPolls = 0;
        return;
    }
    ++m_grantedPolls;
    if (m_grantedPolls >= 2 && phase == Phase::Waiting)
        m_model.setPermissionPhase(Phase::NeedsRestart);
}

void OnboardingController::permissionGranted()
{
    using Phase = OnboardingModel::PermissionPhase;
    const Phase before = m_model.permissionPhase();
    const bool wasAway = before == Phase::Waiting || before == Phase::NeedsRestart;
    m_model.setPermissionPhase(Phase::Granted);
    if (!m_model.steps().contains(Step::Permission))
        return;
    OnboardingModel::call(playSuccess);
    QPointer<OnboardingController> self(this);
    if (wasAway) {
        m_appModel.scheduler().after(kGrantedAfterWaitDelay, this, [self] {
            if (!self)
                return;
            self->show();
            self->m_model.go(Step::TryIt);
        });
    } else if (m_model.current() == Step::Permission) {
        m_appModel.scheduler().after(kGrantedOnPageDelay, this, [self] {
            if (self && self->m_model.current() == Step::Permission)
                self->m_model.go(Step::TryIt);
        });
    }
}

bool OnboardingController::windowVisible() const
{
    return m_window && m_window->isVisible();
}

void OnboardingController::stepChanged()
{
    if (!windowVisible()) {
        dropPointer();
        return;
    }
    switch (m_model.current()) {
    case Step::TryIt:
        m_model.setMissedClick(false);
        m_appModel.clearHeard();
        dropPointer();
        break;
    case Step::Finish: {
        m_model.setIconFrame(m_iconLocator ? m_iconLocator() : std::nullopt);
        QPointer<OnboardingController> self(this);
        m_appModel.scheduler().after(kPointerRetryDelay, this, [self] {
            if (!self || self->m_model.current() != Step::Finish || !self->windowVisible())
                return;
            self->m_model.setIconFrame(self->m_iconLocator ? self->m_iconLocator() : std::nullopt);
            self->showPointer();
        });
        showPointer();
        break;
    }
    default:
        dropPointer();
        break;
    }
}

void OnboardingController::applyLaunchAtLogin()
{
    if (!m_model.steps().contains(Step::Finish))
        return;
    LaunchAtLogin &item = m_appModel.launchAtLogin();
    item.refresh();
    if (loginItemOn(item) != m_model.launchAtLogin())
        item.setEnabled(m_model.launchAtLogin());
}

void OnboardingController::checkHeard(Button button)
{
    if (m_appModel.status() != AppModel::Status::Listening)
        return;
    const AppModel::Heard kind = button == Button::Right ? AppModel::Heard::Right : AppModel::Heard::Left;
    const int before = m_appModel.count(kind);
    QPointer<OnboardingController> self(this);
    m_appModel.scheduler().after(kHeardCheckDelay, this, [self, kind, before] {
        if (self && self->m_appModel.status() == AppModel::Status::Listening && self->m_appModel.count(kind) == before)
            self->m_model.setMissedClick(true);
    });
}

void OnboardingController::showPointer()
{
    const std::optional<QRect> icon = m_model.iconFrame();
    if (!icon || !m_window || !m_window->isActiveWindow()) {
        dropPointer();
        return;
    }
    if (!m_pointerPanel) {
        m_pointerPanel = std::make_unique<PointerPanel>();
        qCInfo(lcApp) << "Pointing at the tray icon";
        if (m_flashIcon)
            m_flashIcon(); // only for a new panel, not when it moves
    }
    QList<QRect> screens;
    for (const QScreen *screen : QGuiApplication::screens())
        screens.append(screen->geometry());
    const PointerPanel::Placement placement = PointerPanel::place(*icon, screens);
    m_pointerPanel->setPointsUp(placement.pointsUp);
    m_pointerPanel->move(placement.origin);
    m_pointerPanel->show();
    m_pointerPanel->raise();
}

void OnboardingController::dropPointer()
{
    if (m_pointerPanel) {
        m_pointerPanel->hide();
        m_pointerPanel.reset();
    }
}

bool OnboardingController::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == qApp && event->type() == QEvent::Quit)
        m_quitting = true;
    if (watched == m_window) {
        switch (event->type()) {
        case QEvent::WindowActivate:
            if (m_model.current() == Step::Finish)
                showPointer();
            break;
        case QEvent::WindowDeactivate:
            dropPointer();
            break;
        case QEvent::Close:
            windowWillClose();
            break;
        default:
            break;
        }
    }
    return QObject::eventFilter(watched, event);
}

void OnboardingController::windowWillClose()
{
    dropPointer();
    if (!onClose || m_quitting)
        return;
    // Cleared before the call, so that a close from inside onClose cannot run it again. The owner drops
    // this controller with deleteLater, never from inside this event filter.
    std::function<void()> fn = std::move(onClose);
    onClose = nullptr;
    fn();
}
