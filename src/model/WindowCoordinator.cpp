// WindowCoordinator.cpp: presenting, tracking and hiding the regular windows.
#include "model/WindowCoordinator.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QEvent>
#include <QTimer>

WindowCoordinator::WindowCoordinator(QObject *parent)
    : QObject(parent)
{
}

WindowCoordinator::~WindowCoordinator()
{
    for (const QPointer<QWidget> &window : std::as_const(m_windows))
        if (window)
            window->removeEventFilter(this);
}

QList<QWidget *> WindowCoordinator::windows() const
{
    QList<QWidget *> out;
    for (const QPointer<QWidget> &window : m_windows)
        if (window)
            out.append(window.data());
    return out;
}

void WindowCoordinator::present(QWidget *window)
{
    if (!window)
        return;
    track(window);
    setRegular(true);
    if (m_hiddenFromCapture)
        return; // shown again when the recording ends
    if (window->isMinimized())
        window->showNormal();
    window->show();
    window->raise();
    window->activateWindow();
    // Window managers sometimes refuse the first activation of a window that was just mapped.
    QPointer<QWidget> guard(window);
    QTimer::singleShot(0, this, [guard] {
        if (guard && guard->isVisible()) {
            guard->raise();
            guard->activateWindow();
        }
    });
}

void WindowCoordinator::track(QWidget *window)
{
    if (windows().contains(window))
        return;
    m_windows.append(window);
    window->installEventFilter(this);
    connect(window, &QObject::destroyed, this, [this, window] { untrack(window); });
    if (m_hiddenFromCapture)
        applyCaptureVisibility(window);
    if (onTrack)
        onTrack(window);
    Q_EMIT windowsChanged();
}

void WindowCoordinator::untrack(QWidget *window)
{
    const qsizetype before = m_windows.size();
    m_windows.removeIf([window](const QPointer<QWidget> &w) { return !w || w.data() == window; });
    m_hiddenByUs.remove(window);
    if (m_windows.size() == before)
        return;
    Q_EMIT windowsChanged();
    if (m_windows.isEmpty()) {
        // A window that opens right after another closed keeps the program regular.
        QTimer::singleShot(0, this, [this] {
            if (m_windows.isEmpty())
                setRegular(false);
        });
    }
}

bool WindowCoordinator::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Close && watched->isWidgetType() && !m_closing
        && m_hiddenByUs.contains(static_cast<QWidget *>(watched))) {
        // A window hidden for a recording looks the same whether it accepts its close or not: hand it the close
        // here to learn the answer, and forget an accepted one, so that the recording's end does not bring a
        // closed window back.
        auto *window = static_cast<QWidget *>(watched);
        QCloseEvent close;
        m_closing = true;
        QCoreApplication::sendEvent(window, &close);
        m_closing = false;
        event->setAccepted(close.isAccepted());
        if (close.isAccepted()) {
            m_hiddenByUs.remove(window);
            window->removeEventFilter(this);
            QTimer::singleShot(0, this, [this, guard = QPointer<QWidget>(window)] {
                if (guard)
                    untrack(guard.data());
            });
        }
        return true;
    }
    if (event->type() == QEvent::Close && watched->isWidgetType()) {
        auto *window = static_cast<QWidget *>(watched);
        // A close that the window refuses (event ignored) keeps it open; only an accepted close untracks.
        QTimer::singleShot(0, this, [this, guard = QPointer<QWidget>(window)] {
            if (guard && !guard->isVisible() && !m_hiddenByUs.contains(guard.data())) {
                guard->removeEventFilter(this);
                untrack(guard.data());
            }
        });
    }
    return QObject::eventFilter(watched, event);
}

void WindowCoordinator::setHiddenFromCapture(bool hidden)
{
    if (hidden == m_hiddenFromCapture)
        return;
    m_hiddenFromCapture = hidden;
    for (QWidget *window : windows())
        applyCaptureVisibility(window);
}

void WindowCoordinator::applyCaptureVisibility(QWidget *window)
{
    if (m_hiddenFromCapture) {
        if (window->isVisible()) {
            m_hiddenByUs.insert(window);
            window->hide();
        } else {
            m_hiddenByUs.insert(window); // presented during the recording: shown when it ends
        }
    } else if (m_hiddenByUs.remove(window)) {
        window->show();
        window->raise();
    }
}

void WindowCoordinator::setRegular(bool regular)
{
    if (regular == m_regular)
        return;
    m_regular = regular;
    Q_EMIT regularChanged(regular);
}
