// SingleInstance.h: one running copy per user session. The first copy owns the D-Bus session name
// app.zinnet.Zinnet and serves the method ShowSettings; a later copy that finds the name taken calls it
// and exits. Without a session bus a lock file in $XDG_RUNTIME_DIR (flock) picks the one copy that runs and
// a user-only local socket beside it carries the request.
// Main thread only.
#pragma once

#include <QObject>

#include <memory>

class QLocalServer;

class SingleInstance : public QObject
{
    Q_OBJECT

public:
    static constexpr const char *kServiceName = "app.zinnet.Zinnet";
    static constexpr const char *kObjectPath = "/app/zinnet/Zinnet";

    enum class Role {
        Primary, // this copy runs the program
        HandedOff, // another copy runs and was asked to show its settings (whether or not it answered)
    };

    explicit SingleInstance(QObject *parent = nullptr);
    ~SingleInstance() override;

    // Becomes the running copy, or asks the running one to show its settings.
    Role claim();
    // Gives the name up early (when quitting), so a copy started now runs instead of handing off.
    void release();

Q_SIGNALS:
    // Another copy asked this one to show its settings window.
    void showSettingsRequested();

private:
    bool claimBus();
    bool callRunningCopyOnBus();
    bool claimLock();
    bool claimSocket();
    bool callRunningCopyOnSocket();

    class Adaptor;
    bool m_ownsBusName = false;
    std::unique_ptr<QLocalServer> m_server;
    int m_lockFd = -1;
};
