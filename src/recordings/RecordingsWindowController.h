// RecordingsWindowController.h: opens the "Recordings" window (720 × 500 centred the first time, at least
// 520 × 360), brings an open one forward, and keeps the library's folder watch running exactly while the
// window is open. The window's place and size are saved under "ZinnetRecordings" once it rests and come back
// at the next opening, also after a restart. A closed window is dropped with its cards; the next show() builds
// a new one. The application owns one and installs it as shared(); main thread only.
#pragma once

#include "recordings/RecordingActions.h"
#include "recordings/RecordingCardLoader.h"

#include <QObject>
#include <QPointer>
#include <QTimer>

#include <functional>

class RecordingLibrary;
class RecordingsView;
class Scheduler;
class UserDefaults;
class QWidget;

class RecordingsWindowController : public QObject
{
    Q_OBJECT

public:
    static constexpr int kWidth = 720;
    static constexpr int kHeight = 500;

    // `library`, `defaults` and `scheduler` must outlive the controller.
    RecordingsWindowController(
        RecordingLibrary &library, UserDefaults &defaults, Scheduler &scheduler, QObject *parent = nullptr);
    ~RecordingsWindowController() override;

    static RecordingsWindowController *shared();
    static void setShared(RecordingsWindowController *controller);

    // The open window and its view; null while closed.
    QWidget *window() const { return m_window; }
    RecordingsView *view() const;

    // Brings the open window forward; otherwise refreshes and watches the library and opens a new window.
    void show();

    // What the window's cards and empty state ask of the program.
    RecordingActions actions;
    // Brings a window to the front as a regular window of the program (the window coordinator); unset, the
    // window is shown, raised and activated.
    std::function<void(QWidget *)> present;
    // How cards read posters and facts (tests read them differently).
    RecordingCardLoader::Readers readers = RecordingCardLoader::movieReaders();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void restorePlace();
    void savePlace();
    void closed();

    RecordingLibrary &m_library;
    UserDefaults &m_defaults;
    Scheduler &m_scheduler;
    QPointer<QWidget> m_window;
    QPointer<RecordingsView> m_view;
    QTimer m_saveSoon; // a moving or resizing window is saved once it rests
};
