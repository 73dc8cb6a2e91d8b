// WhatsNew.cpp: the check after start-up, the on-demand path and the window.
#include "tour/WhatsNew.h"

#include "base/Scheduler.h"
#include "model/WindowCoordinator.h"
#include "platform/Alerts.h"
#include "platform/FileHandoff.h"
#include "platform/UserDefaults.h"
#include "theme/PrimaryButton.h"
#include "tour/WhatsNewView.h"

#include <QGuiApplication>
#include <QScreen>
#include <QShortcut>
#include <QVBoxLayout>
#include <QWidget>

#include <algorithm>

// By default the address goes to FileHandoff, and a failure to open it is reported in an alert
// carrying the error's message.
WhatsNew::WhatsNew(UserDefaults &defaults, Scheduler &scheduler, WindowCoordinator &coordinator,
    std::optional<QString> version, QString notesPath, QString webAddress, QObject *parent)
    : QObject(parent)
    , openUrl([](const QUrl &url) {
        FileHandoff::open(url, [](const Error &error) {
            Alerts::show(QStringLiteral("Zinnet couldn't open the list of changes."), error.message);
        });
    })
    , m_defaults(defaults)
    , m_scheduler(scheduler)
    , m_coordinator(coordinator)
    , m_version(std::move(version))
    , m_notesPath(std::move(notesPath))
    , m_webAddress(std::move(webAddress))
{
}

WhatsNew::~WhatsNew()
{
    // m_window is a QPointer that clears itself when the window deletes itself on close, so this
    // deletes only a window still open, and deleting null does nothing.
    delete m_window;
}

QString WhatsNew::builtWebAddress()
{
#ifdef ZINNET_WEB_ADDRESS
    return QStringLiteral(ZINNET_WEB_ADDRESS);
#else
    return QStringLiteral("zinnet.example");
#endif
}

int WhatsNew::windowHeight(int items)
{
    // For example, 3 notes give 66 × 3 + 314 = 512; 1 note gives 380, raised to 400; 6 notes give
    // 710, cut to 660.
    return std::clamp(66 * items + 314, 400, 660);
}

QUrl WhatsNew::changelogFallback() const
{
    // The web address is kept without a scheme, so https and the changelog path are added here.
    return QUrl(QStringLiteral("https://") + m_webAddress + QStringLiteral("/changelog/"));
}

void WhatsNew::showAfterUpdateIfNeeded(bool firstInstall, std::function<bool()> busy)
{
    if (!m_version)
        return;
    const QString current = *m_version;
    const std::optional<QString> stored = m_defaults.stringValue(kLastSeenKey);
    const auto store = [this, current] { m_defaults.setValue(kLastSeenKey, current); };
    // With nothing stored, a first install only records the running version, so its notes never
    // show; any other launch without a stored value goes on as if updated.
    if (!stored) {
        if (firstInstall) {
            store();
            return;
        }
    } else if (!WhatsNewNotes::versionBefore(*stored, current)) {
        // Returns when the stored version is equal to or newer than the running one, so a
        // downgrade shows nothing.
        return;
    }
    const std::optional<WhatsNewNotes> notes = WhatsNewNotes::load(m_notesPath);
    if (!notes) {
        // With no notes, or no usable release for this version, the version is still stored, so
        // the check is not repeated on every launch.
        store();
        return;
    }
    const std::optional<WhatsNewNotes::Release> release = notes->release(current);
    if (!release || release->items.isEmpty()) {
        store();
        return;
    }
    // The release, notes and busy check are copied into the delayed call; if a tour is open when
    // it fires, nothing is stored, so the next launch tries again.
    m_scheduler.after(kDelay, this, [this, store, release = *release, notes = *notes, busy = std::move(busy)] {
        if (busy && busy())
            return;
        store();
        present(release, notes);
    });
}

void WhatsNew::show()
{
    // The notes file is read again on every request, so changes to it show without a restart.
    const std::optional<WhatsNewNotes> notes = WhatsNewNotes::load(m_notesPath);
    if (!notes) {
        openUrl(changelogFallback());
        return;
    }
    if (m_version) {
        if (const std::optional<WhatsNewNotes::Release> release = notes->release(*m_version)) {
            present(*release, *notes);
            return;
        }
    }
    if (notes->releases.isEmpty())
        return;
    // The first release marked released is taken, else the first release listed.
    const auto released = std::find_if(notes->releases.begin(), notes->releases.end(),
        [](const WhatsNewNotes::Release &r) { return r.released; });
    present(released != notes->releases.end() ? *released : notes->releases.first(), *notes);
}

void WhatsNew::present(const WhatsNewNotes::Release &release, const WhatsNewNotes &notes)
{
    // A window already open is brought forward as it is, even when a different release was asked
    // for.
    if (m_window) {
        m_coordinator.present(m_window);
        return;
    }
    const int height = windowHeight(int(release.items.size()));
    auto *window = new QWidget(nullptr, Qt::Window);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setWindowTitle(QStringLiteral("What’s New in Zinnet"));
    window->setFixedSize(kWidth, height);
    const QUrl link = notes.pageURL(release.version);
    // The continue action holds only a weak pointer, so pressing it after the window is gone does
    // nothing.
    QPointer<QWidget> weak(window);
    auto *view = new WhatsNewView(release, m_webAddress, window);
    view->onContinue = [weak] {
        if (weak)
            weak->close();
    };
    view->onSeeAll = [this, link] { openUrl(link); };
    // Return and Enter press "Continue" wherever the focus is.
    for (const QKeySequence &key : {QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)})
        connect(new QShortcut(key, window), &QShortcut::activated, view, [view] { view->continueButton()->click(); });
    auto *layout = new QVBoxLayout(window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(view);
    // Centred on the primary screen's usable area; with no screen, the window keeps its default
    // position.
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        window->move(area.center() - QPoint(kWidth / 2, height / 2));
    }
    // Stored only once fully built, and cleared by QPointer when the window is closed and deleted,
    // so the next present builds a new window.
    m_window = window;
    m_coordinator.present(window);
}
