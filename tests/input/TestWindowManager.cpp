// TestWindowManager.cpp: openbox names its check window on the root window once it manages the screen.
#include "TestWindowManager.h"

#include "XTestDisplay.h"

#include <QDeadlineTimer>
#include <QThread>

TestWindowManager::TestWindowManager()
{
    m_process.start(QStringLiteral("openbox"), {QStringLiteral("--sm-disable")});
    if (!m_process.waitForStarted())
        return;
    XTestDisplay x;
    const QDeadlineTimer deadline(10000);
    while (!(m_started = x.hasWindowManager()) && !deadline.hasExpired())
        QThread::msleep(20);
}

TestWindowManager::~TestWindowManager()
{
    m_process.terminate();
    if (!m_process.waitForFinished(5000))
        m_process.kill();
    m_process.waitForFinished();
}
