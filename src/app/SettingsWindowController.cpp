// SettingsWindowController.cpp: the settings window and its saved position.
#include "app/SettingsWindowController.h"

#include "model/AppModel.h"
#include "model/LaunchAtLogin.h"
#include "platform/UserDefaults.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// This key holds the window's last top-left point in the defaults.
const QString kAutosaveKey = QStringLiteral("ZinnetSettings");

} // namespace

SettingsWindowController::SettingsWindowController(AppModel &model, UserDefaults &defaults,
    const std::function<QWidget *(QWidget *window)> &makeContent, QObject *parent)
    : QObject(parent)
    , m_model(model)
    , m_defaults(defaults)
    , m_window(new QWidget(nullptr, Qt::Window))
{
    m_window->setWindowTitle(QStringLiteral("Zinnet Settings"));
    m_window->setObjectName(QStringLiteral("ZinnetSettings"));
    m_window->setFixedSize(kWidth, kHeight);
    auto *layout = new QVBoxLayout(m_window);
    layout->setContentsMargins(0, 0, 0, 0);
    // An empty makeContent leaves the window without content.
    if (makeContent)
        layout->addWidget(makeContent(m_window));

    // Centred, unless a position was saved; the size is always the fixed one.
    const QScreen *screen = QGuiApplication::primaryScreen();
    // Without a primary screen, the window is centred on a window-sized rect at the origin, so it
    // starts near the top-left corner.
    const QRect available = screen ? screen->availableGeometry() : QRect(0, 0, kWidth, kHeight);
    QPoint origin = available.center() - QPoint(kWidth / 2, kHeight / 2);
    // When a "testDefaultsSuite" string exists in the defaults, the position is neither read nor
    // saved.
    m_autosave = !m_defaults.stringValue(QStringLiteral("testDefaultsSuite")).has_value();
    if (m_autosave) {
        const QVariant saved = m_defaults.object(kAutosaveKey);
        // Only a stored QPoint is used; any other type keeps the centred origin.
        if (saved.typeId() == QMetaType::QPoint) {
            // Any overlap of the window's rect with a screen's available area is enough, even a
            // thin strip.
            const QPoint at = saved.toPoint();
            // Keep a saved position only while it still lies on a screen.
            for (const QScreen *s : QGuiApplication::screens())
                if (s->availableGeometry().intersects(QRect(at, QSize(kWidth, kHeight))))
                    origin = at;
        }
    }
    m_window->move(origin);
    // The filter receives the window's activate, move and close events without subclassing the
    // window.
    m_window->installEventFilter(this);
    m_saveSoon.setSingleShot(true);
    // Each Move restarts the timer, so the position is saved 500 ms after the last move.
    m_saveSoon.setInterval(500);
    connect(&m_saveSoon, &QTimer::timeout, this, &SettingsWindowController::savePosition);
}

SettingsWindowController::~SettingsWindowController()
{
    // A save still waiting on the timer is written now, so the last move is not lost.
    if (m_saveSoon.isActive())
        savePosition();
    // deleteLater is used because the controller may be destroyed while the window is still
    // handling an event.
    if (m_window)
        m_window->deleteLater();
}

bool SettingsWindowController::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_window) {
        switch (event->type()) {
        case QEvent::WindowActivate:
            // The launch-at-login state is refreshed on every activation, so changes made outside
            // the window show up.
            m_model.launchAtLogin().refresh();
            break;
        case QEvent::Move:
            m_saveSoon.start();
            break;
        case QEvent::Close:
            m_saveSoon.stop();
            // The position is saved here because savePosition needs the window visible, and the
            // close event arrives before Qt hides the window.
            savePosition();
            if (onClose) {
                // The owner usually drops this controller in onClose: never from inside our own filter.
                QTimer::singleShot(0, this, [fn = std::move(onClose)] { fn(); });
                // A moved-from std::function is left in an unspecified state, so it is cleared
                // explicitly. This guarantees a second Close does not call it again.
                onClose = nullptr;
            }
            break;
        default:
            break;
        }
    }
    // The base returns false, so the window still receives every event.
    return QObject::eventFilter(watched, event);
}

void SettingsWindowController::savePosition()
{
    if (m_autosave && m_window && m_window->isVisible())
        m_defaults.setValue(kAutosaveKey, m_window->pos());
}
