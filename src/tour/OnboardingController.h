// OnboardingController.h: owns one open first-run tour: its "Welcome to Zinnet" window, its model, what each
// page does when it comes up (the try-it page clears the heard counts, the finish page looks for the tray
// icon and points at it), the check that a try-pad press was really heard, the launch-at-login choice and
// the report back when the tour closes. The application holds at most one while the tour is open and fills
// its callbacks. Main thread only.
#pragma once

#include "model/Button.h"
#include "tour/OnboardingModel.h"

#include <QObject>
#include <QPointer>
#include <QRect>

#include <functional>
#include <memory>
#include <optional>

class AppModel;
class OnboardingView;
class PointerPanel;
class QWidget;
class WindowCoordinator;

class OnboardingController : public QObject
{
    Q_OBJECT

public:
    using Mode = OnboardingModel::Mode;
    using Step = OnboardingModel::Step;

    static constexpr int kWidth = 560;
    static constexpr int kHeight = 440;
    // After a try-pad press, how long the heard count of its kind has to move.
    static constexpr double kHeardCheckDelay = 0.5;
    // The finish page looks for the tray icon again this long after it appears (trays place icons late).
    static constexpr double kPointerRetryDelay = 0.6;

    // `iconLocator` tells where the tray icon is on screen (none when unknown); `flashIcon` blinks it.
    OnboardingController(Mode mode, AppModel &appModel, WindowCoordinator &coordinator,
        std::function<std::optional<QRect>()> iconLocator, std::function<void()> flashIcon, QObject *parent = nullptr);
    ~OnboardingController() override;

    // The tour's pages for a way of opening it, with input access missing or not.
    static QList<Step> steps(Mode mode, bool permissionMissing);

    OnboardingModel &model() { return m_model; }
    QWidget *window() const;
    OnboardingView *view() const { return m_view; }
    // The panel pointing at the tray icon while it shows, else null.
    PointerPanel *pointerPanel() const { return m_pointerPanel.get(); }

    // Brings the tour window to the front (also for a tour that is already open).
    void show();

    // Input access, from the application: each poll of its permission timer that did not get the tap working,
    // and the start of listening after access was missing.
    void permissionPoll();
    void permissionGranted();
    // Consecutive polls that found access while the tap still did not work.
    int grantedButRefusedPolls() const { return m_grantedPolls; }
    // Whether input access is there now; EventTap::checkAccess() unless a test replaces it.
    std::function<bool()> checkAccess;
    static constexpr double kGrantedOnPageDelay = 0.9;
    static constexpr double kGrantedAfterWaitDelay = 1.1;

    // Set by the application right after creation. onClose runs at most once, when the window closes.
    std::function<void()> onClose;
    std::function<void()> playSuccess;
    std::function<void()> onPermissionRequested;
    // Starts a fresh copy of the program at the try-it page; Permissions::relaunch unless a test replaces it.
    std::function<void()> relaunch;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void wire();
    void allowPermission();
    void stepChanged();
    void applyLaunchAtLogin();
    void checkHeard(Button button);
    void showPointer();
    void dropPointer();
    void windowWillClose();
    bool windowVisible() const;

    OnboardingModel m_model;
    AppModel &m_appModel;
    WindowCoordinator &m_coordinator;
    std::function<std::optional<QRect>()> m_iconLocator;
    std::function<void()> m_flashIcon;
    QPointer<QWidget> m_window;
    OnboardingView *m_view = nullptr;
    std::unique_ptr<PointerPanel> m_pointerPanel;
    int m_grantedPolls = 0;
    bool m_quitting = false; // the program quits: Qt closes every window, which does not end the tour
};
