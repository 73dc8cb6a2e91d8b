// Updater.h: the program's updates on Linux. No update framework exists here, so updates are always
// unavailable: starting says so once in the log, and "Check for Updates…" and "Check Now" explain that
// newer versions come from the package manager or a new build. Nothing is ever downloaded and no network
// connection is opened. Owned by the application; main thread only.
#pragma once

#include <QString>

#include <functional>

class Updater
{
public:
    Updater();

    // Always false: there is no framework to check with.
    bool isAvailable() const { return false; }
    // Whether a check could start now; false while unavailable.
    bool canCheck() const { return false; }
    // Whether the framework checks by itself; shown off while unavailable.
    bool automaticallyChecks() const { return false; }

    // At start-up, right after the settings store is made; logs once per call.
    void start();
    // "Check for Updates…" and "Check Now": the alert that explains.
    void checkForUpdates();

    static QString alertTitle();
    static QString alertText();

    // Shows an alert (title, informative text); the program's note (Alerts::inform) unless a test sets another.
    std::function<void(const QString &, const QString &)> showAlert;
};
