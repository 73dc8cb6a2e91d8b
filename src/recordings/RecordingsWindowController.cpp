// RecordingsWindowController.cpp: building, presenting and forgetting the window, and its saved place.
#include "recordings/RecordingsWindowController.h"

#include "platform/UserDefaults.h"
#include "recordings/RecordingLibrary.h"
#include "recordings/RecordingsView.h"

#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QVBoxLayout>
#include <QWidget>

namespace {

// One key holds the saved window rect, stored as a QRect.
const QString kAutosaveKey = QStringLiteral("ZinnetRecordings");
// Moves and resizes that come less than this many milliseconds apart are written to the defaults
// only once.
constexpr int kSaveDelayMs = 500;

// A QPointer, so shared() returns null once the controller is gone.
QPointer<RecordingsWindowController> s_shared;

} // namespace

RecordingsWindowController::RecordingsWindowController(
    RecordingLibrary &library, UserDefaults &defaults, Scheduler &scheduler, QObject *parent)
    : QObject(parent)
    , m_library(library)
    , m_defaults(defaults)
    , m_scheduler(scheduler)
{
    m_saveSoon.setSingleShot(true);
    m_saveSoon.setInterval(kSaveDelayMs);
    connect(&m_saveSoon, &QTimer::timeout, this, &RecordingsWindowController::savePlace);
}

// A pending save is written first. The filter is removed before the delete, so deleting the window
// sends no events back here. Watching stops only if show started it.
RecordingsWindowController::~RecordingsWindowController()
{
    if (m_window) {
        if (m_saveSoon.isActive())
            savePlace();
        m_window->removeEventFilter(this);
        delete m_window.data();
        m_library.stopWatching();
    }
}

RecordingsWindowController *RecordingsWindowController::shared()
{
    return s_shared.data();
}

void RecordingsWindowController::setShared(RecordingsWindowController *controller)
{
    s_shared = controller;
}

RecordingsView *RecordingsWindowController::view() const
{
    return m_view;
}

void RecordingsWindowController::show()
{
    // Only the first show, or the first after a close, builds a window. The library is refreshed
    // and watched just for the window's lifetime.
    if (!m_window) {
        m_library.refresh();
        m_library.watch();
        // No parent, so the window is top-level and is deleted by this controller, not by Qt's
        // ownership tree.
        auto *window = new QWidget(nullptr, Qt::Window);
        window->setWindowTitle(QStringLiteral("Recordings"));
        window->setObjectName(QStringLiteral("ZinnetRecordings"));
        window->setMinimumSize(RecordingsView::kMinimumWidth, RecordingsView::kMinimumHeight);
        window->resize(kWidth, kHeight);
        auto *layout = new QVBoxLayout(window);
        layout->setContentsMargins(0, 0, 0, 0);
        m_view = new RecordingsView(m_library, actions, m_scheduler, readers, window);
        layout->addWidget(m_view);
        m_window = window;
        // The place is restored before the filter is installed, so the move and resize it makes
        // schedule no save.
        restorePlace();
        window->installEventFilter(this);
    }
    // A present callback, when set, replaces the plain show, raise and activate.
    if (present) {
        present(m_window);
    } else {
        m_window->show();
        m_window->raise();
        m_window->activateWindow();
    }
}

void RecordingsWindowController::restorePlace()
{
    const QVariant saved = m_defaults.object(kAutosaveKey);
    // Only a stored QRect is used; anything else falls through to centring.
    if (saved.typeId() == QMetaType::QRect) {
        const QRect place = saved.toRect();
        // A saved size smaller than the minimum is grown to it: 300×200 becomes 520×360.
        const QSize size = place.size().expandedTo(m_window->minimumSize());
        // A place is kept only while it still lies on a screen.
        for (const QScreen *screen : QGuiApplication::screens()) {
            if (screen->availableGeometry().intersects(QRect(place.topLeft(), size))) {
                m_window->resize(size);
                m_window->move(place.topLeft());
                return;
            }
        }
    }
    // The window is centred on the primary screen. Without a screen, it is centred in a
    // default-sized rect at the origin.
    const QScreen *screen = QGuiApplication::primaryScreen();
    const QRect available = screen ? screen->availableGeometry() : QRect(0, 0, kWidth, kHeight);
    m_window->move(available.center() - QPoint(m_window->width() / 2, m_window->height() / 2));
}

void RecordingsWindowController::savePlace()
{
    // Nothing is saved while the window is hidden, so a hidden window's geometry never replaces
    // the last shown place.
    if (m_window && m_window->isVisible())
        m_defaults.setValue(kAutosaveKey, QRect(m_window->pos(), m_window->size()));
}

bool RecordingsWindowController::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_window) {
        switch (event->type()) {
        case QEvent::Move:
        case QEvent::Resize:
            // Each move or resize restarts the single-shot timer, so a drag saves once, 500 ms
            // after it stops.
            if (m_window->isVisible())
                m_saveSoon.start();
            break;
        case QEvent::Close:
            // Let the close go on first; then the window and its cards are dropped.
            m_saveSoon.stop();
            savePlace();
            // Queued, so closed runs after the close event has been handled, when the window's
            // visibility shows whether the close went through.
            QMetaObject::invokeMethod(this, &RecordingsWindowController::closed, Qt::QueuedConnection);
            break;
        default:
            break;
        }
    }
    return QObject::eventFilter(watched, event);
}

void RecordingsWindowController::closed()
{
    if (!m_window || m_window->isVisible())
        return; // the close was refused, or the window was opened again
    m_library.stopWatching();
    m_window->removeEventFilter(this);
    // deleteLater, because this may still run inside the window's own event handling. Both
    // pointers are cleared so the next show builds a new window.
    m_window->deleteLater();
    m_window = nullptr;
    m_view = nullptr;
}
