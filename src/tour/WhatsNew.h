// WhatsNew.h: decides when the release notes show and owns their window. Once per launch, as the last step of
// start-up, it compares the running version with the one whose notes were last handled
// ("whatsNew.lastSeenVersion") and, after an update, shows the notes of the running version 1.2 s later unless
// a tour is open by then; the tray's "What’s New…" shows them on demand (the web changelog when there are no
// notes). One window at a time, shown through the window coordinator. Owned by the application; main thread
// only.
#pragma once

#include "tour/WhatsNewNotes.h"

#include <QObject>
#include <QPointer>
#include <QUrl>
#include <QWidget>

#include <functional>

class Scheduler;
class UserDefaults;
class WindowCoordinator;

class WhatsNew : public QObject
{
    Q_OBJECT

public:
    static constexpr double kDelay = 1.2;
    static constexpr int kWidth = 520;
    static inline const QString kLastSeenKey = QStringLiteral("whatsNew.lastSeenVersion");

    // `version` is the running version (none: the check does nothing); `notesPath` the notes file, read afresh
    // on every use; `webAddress` the product's web address without a scheme.
    WhatsNew(UserDefaults &defaults, Scheduler &scheduler, WindowCoordinator &coordinator,
        std::optional<QString> version, QString notesPath, QString webAddress = builtWebAddress(),
        QObject *parent = nullptr);
    ~WhatsNew() override;

    // The web address this build was given (ZINNET_WEB_ADDRESS), "zinnet.example" unless a distributor set one.
    static QString builtWebAddress();
    // The window's height for a release of `items` notes: 66 per note + 314, held to 400...660.
    static int windowHeight(int items);

    // The check after start-up. `firstInstall`: the tour was never completed and nothing waits to resume;
    // `busy` answers, when the notes are due, whether a tour is open (they then wait for the next launch).
    void showAfterUpdateIfNeeded(bool firstInstall, std::function<bool()> busy);
    // "What’s New…": the running version's notes, else the first released release, else the first; the web
    // changelog when there are no notes.
    void show();
    // Opens the window for `release`, or brings the open one forward unchanged.
    void present(const WhatsNewNotes::Release &release, const WhatsNewNotes &notes);

    // The notes window while it is open.
    QWidget *window() const { return m_window; }
    // The web changelog's address, used when there are no notes.
    QUrl changelogFallback() const;

    // Opens an address in the browser; QDesktopServices unless a test sets another.
    std::function<void(const QUrl &)> openUrl;

private:
    UserDefaults &m_defaults;
    Scheduler &m_scheduler;
    WindowCoordinator &m_coordinator;
    std::optional<QString> m_version;
    QString m_notesPath;
    QString m_webAddress;
    QPointer<QWidget> m_window;
};
