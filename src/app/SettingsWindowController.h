// SettingsWindowController.h: builds the "Zinnet Settings" window (720 x 500, fixed size) around the
// settings view and remembers where the user put it. A closed window is not reused: the application
// drops the controller in onClose and builds a fresh one next time. Main thread only.
#pragma once

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <functional>

class AppModel;
class UserDefaults;

class SettingsWindowController : public QObject
{
    Q_OBJECT

public:
    static constexpr int kWidth = 720;
    static constexpr int kHeight = 500;

    // `makeContent` builds the settings view inside the window it is given.
    SettingsWindowController(AppModel &model, UserDefaults &defaults,
        const std::function<QWidget *(QWidget *window)> &makeContent, QObject *parent = nullptr);
    ~SettingsWindowController() override;

    QWidget *window() const { return m_window; }

    // Called once when the window closes.
    std::function<void()> onClose;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void savePosition();

    AppModel &m_model;
    UserDefaults &m_defaults;
    QPointer<QWidget> m_window;
    bool m_autosave = true;
    QTimer m_saveSoon; // a moving window is saved once it rests, not at every step of the move
};
