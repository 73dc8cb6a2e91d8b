// FifoTrap.cpp: the pipe, and a writer that looks for a waiting reader every few milliseconds.
#include "support/FifoTrap.h"

#include <QDir>
#include <QFile>

#include <chrono>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

FifoTrap::FifoTrap(const QString &name)
    : m_path(m_folder.filePath(name))
{
    m_valid = m_folder.isValid();
    start();
}

FifoTrap::FifoTrap(const QString &folder, const QString &name)
    : m_path(QDir(folder).filePath(name))
    , m_placed(true)
{
    m_valid = QDir().mkpath(folder);
    start();
}

void FifoTrap::start()
{
    const QByteArray path = QFile::encodeName(m_path);
    m_valid = m_valid && ::mkfifo(path.constData(), 0600) == 0;
    if (!m_valid)
        return;
    m_writer = std::thread([this, path] {
        while (!m_stop.load()) {
            // Without a reader a non-blocking open for writing fails at once; with one waiting in its open,
            // it succeeds and wakes that reader, and the close gives it the end of the stream.
            const int fd = ::open(path.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (fd >= 0) {
                m_opened.store(true);
                ::close(fd);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    });
}

FifoTrap::~FifoTrap()
{
    m_stop.store(true);
    if (m_writer.joinable())
        m_writer.join();
    if (m_placed && m_valid)
        QFile::remove(m_path);
}
