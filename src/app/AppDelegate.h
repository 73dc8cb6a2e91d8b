// AppDelegate.h: the one place that creates the program's long-lived parts in start-up order, wires them
// together with stored callbacks, routes every mouse input, re-applies the settings on every change and
// answers the menu actions. Created by main(); main thread only.
#pragma once

#include "platform/Clock.h"

#include <QObject>
#include <QPointer>

#include <memory>

class AppModel;
class Haptics;
class LaunchAtLogin;
class MicWatcher;
class OwnWindowClicks;
class QAction;
class QtScheduler;
class Settings;
class SettingsWindowController;
class UserDefaults;
class WindowCoordinator;

class AppDelegate : public QObject
{
    Q_OBJECT

public:
    explicit AppDelegate(std::unique_ptr<UserDefaults> defaults, QObject *parent = nullptr);
    ~AppDelegate() override;

    // Runs the start-up sequence once the event loop is about to run.
    void start();

    Settings &settings() const { return *m_settings; }
    AppModel &model() const { return *m_model; }
    WindowCoordinator &coordinator() const { return *m_coordinator; }

    // Menu actions.
    void showSettings();
    void showAbout();
    void quit();

private:
    void wireModel();
    void wireOwnClicks();
    void applySettings();
    void terminate();

    // Declared in start-up order, so that destruction runs in reverse and nothing outlives what it uses.
    SystemClock m_clock;
    std::unique_ptr<QtScheduler> m_scheduler;
    std::unique_ptr<UserDefaults> m_defaults;
    std::unique_ptr<Settings> m_settings;
    std::unique_ptr<MicWatcher> m_micWatcher;
    std::unique_ptr<Haptics> m_haptics;
    std::unique_ptr<LaunchAtLogin> m_launchAtLogin;
    std::unique_ptr<WindowCoordinator> m_coordinator;
    std::unique_ptr<OwnWindowClicks> m_ownClicks;
    std::unique_ptr<AppModel> m_model;
    QList<QAction *> m_windowActions;
    QPointer<SettingsWindowController> m_settingsWindow;
    bool m_terminated = false;
};
