// LaunchAtLogin.h: whether the program starts at login, mirrored from its autostart entry and changed
// through it. One instance, owned by the application and shared by the settings window, the tray menu
// and the tour; main thread only.
#pragma once

#include <QObject>
#include <QString>

#include <functional>

class LaunchAtLogin : public QObject
{
    Q_OBJECT

public:
    // RequiresApproval never happens on Linux (no desktop asks to approve autostart entries); the case
    // stays so that every view handles the same states.
    enum class Status { NotRegistered, Enabled, RequiresApproval, NotFound };

    // `program` is what the entry starts: this program's own path.
    explicit LaunchAtLogin(QString program, QObject *parent = nullptr);

    Status status() const { return m_status; }
    bool isEnabled() const { return m_status == Status::Enabled; }

    // Re-reads the entry; statusChanged only when the status differs.
    void refresh();
    // Writes or removes the entry; a failure shows the alert. Refreshes in every case.
    void setEnabled(bool on);
    // The tray menu's item: off when enabled, on otherwise.
    void toggle();

    // Shows a failure; a modal alert unless a test replaces it.
    std::function<void(const QString &title, const QString &text)> showAlert;

Q_SIGNALS:
    void statusChanged(LaunchAtLogin::Status status);

private:
    QString m_program;
    Status m_status = Status::NotRegistered;
};
