// FinishStep.h: the tour's last page: where Zinnet lives from now on. The tray drawing, a title and a sentence
// that depend on whether the desktop has a system tray at all, and the launch-at-login row whose choice the
// tour applies when it finishes. Where the tray can say where its icon is, the tour also points at it (the
// controller's pointer panel). Main thread only.
#pragma once

#include <QWidget>

#include <functional>

class LaunchAtLogin;
class LaunchRow;
class MenuBarIllustration;
class OnboardingModel;
class QSpacerItem;
class QVBoxLayout;
class StepBody;
class StepTitle;

class FinishStep : public QWidget
{
    Q_OBJECT

public:
    // `trayAvailable` tells whether the desktop shows a system tray; asked again whenever the tour looks
    // for the icon.
    FinishStep(OnboardingModel &model, LaunchAtLogin &launchAtLogin, std::function<bool()> trayAvailable,
        QWidget *parent = nullptr);

    static constexpr int kGroupWidth = 440;
    static constexpr int kTitleWidth = 480;

    bool iconFound() const { return m_found; }
    MenuBarIllustration *illustration() const { return m_illustration; }
    StepTitle *title() const { return m_title; }
    StepBody *body() const { return m_body; }
    LaunchRow *launchRow() const { return m_launchRow; }
    int topPadding() const;
    int groupSpacing() const;

private:
    void refresh();

    OnboardingModel &m_model;
    std::function<bool()> m_trayAvailable;
    bool m_found = false;
    QVBoxLayout *m_layout;
    QSpacerItem *m_top;
    QSpacerItem *m_beforeGroup;
    MenuBarIllustration *m_illustration;
    StepTitle *m_title;
    StepBody *m_body;
    LaunchRow *m_launchRow;
};
