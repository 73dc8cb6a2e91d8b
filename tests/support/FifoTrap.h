// FifoTrap.h: a named pipe in a folder of its own that no program writes to, as a user may offer one where a
// file is expected. Opening it for reading waits for a writer, for ever without one; the trap notes any such
// open and lets the opener go at once (it then reads an empty pipe), so a test that should never open it
// fails instead of hanging.
#pragma once

#include <QString>
#include <QTemporaryDir>

#include <atomic>
#include <thread>

class FifoTrap
{
public:
    explicit FifoTrap(const QString &name = QStringLiteral("pipe.wav"));
    // The pipe at a given place instead, `folder` made when missing; the pipe goes with the trap.
    FifoTrap(const QString &folder, const QString &name);
    ~FifoTrap();

    bool isValid() const { return m_valid; }
    QString path() const { return m_path; }
    // Whether anything opened the pipe for reading since the trap was made.
    bool wasOpened() const { return m_opened.load(); }

private:
    void start();

    QTemporaryDir m_folder;
    QString m_path;
    bool m_valid = false;
    bool m_placed = false; // at a given place, removed with the trap
    std::atomic<bool> m_stop {false};
    std::atomic<bool> m_opened {false};
    std::thread m_writer;
};
