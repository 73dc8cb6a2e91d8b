// OnboardingModel.h: the state of one open first-run tour: its pages in order, which one shows and which way
// the last change went, where the input-access request stands, where the tray icon is, whether the last
// try-pad press went unheard, and the launch-at-login choice. Every view of the tour reads it; the tour
// controller owns it and fills its callbacks. Pure logic on QtCore; main thread only.
#pragma once

#include "model/Button.h"

#include <QList>
#include <QObject>
#include <QRect>
#include <QString>

#include <functional>
#include <optional>

class OnboardingModel : public QObject
{
    Q_OBJECT

public:
    // How the tour was opened; only the page-list rule reads it.
    enum class Mode {
        ResumeTour, // relaunched from the tour to resume at the try-it page; the tour never completed
        Resume, // the same relaunch after the tour was completed once
        Tour, // first run, or asked for from a menu
        PermissionCheck, // clicks turned out not to be heard, or the user asked for help with it
    };
    enum class Step { Welcome, Permission, TryIt, Finish };
    // Where the request for input access stands.
    enum class PermissionPhase { Explain, Waiting, NeedsRestart, Granted };

    // An empty list becomes [tryIt]. `startAt` is shown first when the list holds it, else the first page.
    explicit OnboardingModel(QList<Step> steps, std::optional<Step> startAt = std::nullopt, QObject *parent = nullptr);

    // The stored form of a step ("welcome", "permission", "tryIt", "finish") and back; none for other text.
    static QString rawValue(Step step);
    static std::optional<Step> stepFromRawValue(const QString &raw);

    const QList<Step> &steps() const { return m_steps; }
    int index() const { return m_index; }
    Step current() const { return m_steps.at(m_index); }
    bool isLast() const { return m_index == m_steps.size() - 1; }
    bool movingForward() const { return m_movingForward; }
    PermissionPhase permissionPhase() const { return m_permissionPhase; }
    std::optional<QRect> iconFrame() const { return m_iconFrame; }
    bool missedClick() const { return m_missedClick; }
    bool launchAtLogin() const { return m_launchAtLogin; }

    // To a page position; the current position or one outside the list changes nothing at all.
    void move(int target);
    // One page back; nothing on the first page.
    void back();
    // Finish on the last page, else the next page: what the bottom bar's main button does.
    void advance();
    // To a step, inserting it before the try-it page (or at the end when there is none) when it is missing.
    void go(Step step);

    void setPermissionPhase(PermissionPhase phase);
    void setIconFrame(std::optional<QRect> frame);
    void setMissedClick(bool missed);
    void setLaunchAtLogin(bool on);

    // Filled by the controller; no-ops until then.
    std::function<void()> allowPermission;
    std::function<void()> restart;
    std::function<void()> finish;
    std::function<void()> skip;
    std::function<void(Button)> padPressed;

    // Calls a callback when it is set.
    static void call(const std::function<void()> &fn)
    {
        if (fn)
            fn();
    }

Q_SIGNALS:
    void stepsChanged();
    // The page changed; movingForward() already tells the direction. `animated` is false for the shift that
    // keeps the same page current when a page is inserted before it.
    void indexChanged(bool animated);
    void permissionPhaseChanged();
    void iconFrameChanged();
    void missedClickChanged();
    void launchAtLoginChanged();

private:
    QList<Step> m_steps;
    int m_index = 0;
    bool m_movingForward = true;
    PermissionPhase m_permissionPhase = PermissionPhase::Explain;
    std::optional<QRect> m_iconFrame;
    bool m_missedClick = false;
    bool m_launchAtLogin = true;
};
