// AppDelegate.cpp: start-up, wiring and the menu actions.
#include "app/AppDelegate.h"

#include "app/AboutPanel.h"
#include "app/AppModel.h"
#include "app/LaunchAtLogin.h"
#include "app/MainMenu.h"
#include "app/Runtime.h"
#include "app/Settings.h"
#include "app/SettingsWindowController.h"
#include "app/WindowCoordinator.h"
#include "feedback/Haptics.h"
#include "input/MicWatcher.h"
#include "input/OwnWindowClicks.h"
#include "platform/Log.h"
#include "platform/Scheduler.h"
#include "platform/Screens.h"
#include "platform/UserDefaults.h"

#include <QApplication>
#include <QPointer>

AppDelegate::AppDelegate(std::unique_ptr<UserDefaults> defaults, QObject *parent)
    : QObject(parent)
    , m_scheduler(std::make_unique<QtScheduler>(m_clock))
    , m_defaults(std::move(defaults))
{
    connect(qApp, &QCoreApplication::aboutToQuit, this, &AppDelegate::terminate);
}

AppDelegate::~AppDelegate()
{
    terminate();
    Runtime::setMicrophoneInUseProvider({});
}

void AppDelegate::start()
{
    m_settings = std::make_unique<Settings>(*m_defaults);
    Runtime::setScreenFramesProvider(&Screens::frames);
    m_micWatcher = std::make_unique<MicWatcher>(*m_scheduler);
    Runtime::setMicrophoneInUseProvider([watcher = m_micWatcher.get()] { return watcher->isInUse(); });
    m_micWatcher->start();
    m_haptics = std::make_unique<Haptics>(*m_defaults, *m_scheduler);
    m_launchAtLogin = std::make_unique<LaunchAtLogin>(QCoreApplication::applicationFilePath());
    m_launchAtLogin->refresh();
    m_coordinator = std::make_unique<WindowCoordinator>();
    m_ownClicks = std::make_unique<OwnWindowClicks>(*m_scheduler);
    m_model = std::make_unique<AppModel>(*m_settings, *m_launchAtLogin, *m_scheduler);

    m_windowActions = MainMenu::build(this, {[this] { showSettings(); }, [this] { quit(); }});
    m_coordinator->onTrack = [this](QWidget *window) { MainMenu::attach(window, m_windowActions); };

    wireModel();
    wireOwnClicks();
    connect(m_settings.get(), &Settings::changed, this, &AppDelegate::applySettings);
    applySettings();

    m_haptics->runTestIfRequested(*m_defaults);
    qCInfo(lcApp) << "Zinnet started";
}

void AppDelegate::wireModel()
{
    QPointer<AppDelegate> self(this);
    m_model->showAbout = [self] {
        if (self)
            self->showAbout();
    };
    m_model->claimOwnPress = [self] {
        if (self)
            self->m_ownClicks->claim(Button::Left);
    };
}

void AppDelegate::wireOwnClicks()
{
    m_ownClicks->trackedWindows = [this] { return m_coordinator->windows(); };
    m_ownClicks->soundsActive = [this] { return m_settings->isEnabled() && !m_model->permissionMissing(); };
    m_ownClicks->start();
}

void AppDelegate::applySettings()
{
}

void AppDelegate::showSettings()
{
    if (!m_settingsWindow) {
        auto *controller = new SettingsWindowController(*m_model, *m_defaults, nullptr, this);
        controller->onClose = [controller] { controller->deleteLater(); };
        m_settingsWindow = controller;
    }
    m_launchAtLogin->refresh();
    m_coordinator->present(m_settingsWindow->window());
}

void AppDelegate::showAbout()
{
    auto *panel = new AboutPanel();
    panel->show();
    panel->raise();
    panel->activateWindow();
}

void AppDelegate::quit()
{
    QCoreApplication::quit();
}

void AppDelegate::terminate()
{
    if (m_terminated)
        return;
    m_terminated = true;
    if (m_defaults)
        m_defaults->sync();
}
