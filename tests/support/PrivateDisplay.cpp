// PrivateDisplay.cpp: starting Xvfb on a free display (it names the display it took) and xcompmgr.
#include "support/PrivateDisplay.h"

PrivateDisplay::PrivateDisplay(QSize size)
{
    const QString screen = QStringLiteral("%1x%2x24").arg(size.width()).arg(size.height());
    // -displayfd 1: Xvfb picks a free display and writes its number to standard output. -noreset: without it the
    // server resets when its last client leaves, and refuses connections meanwhile, so a client started right after
    // a test's program has ended (a window manager, a tool) could fail to open the display.
    m_server.start(QStringLiteral("Xvfb"),
        {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"), QStringLiteral("0"), screen,
            QStringLiteral("-nolisten"), QStringLiteral("tcp"), QStringLiteral("-wr"), QStringLiteral("-noreset")});
    if (!m_server.waitForStarted(5000)) {
        m_error = QStringLiteral("Xvfb did not start: ") + m_server.errorString();
        return;
    }
    QByteArray out;
    while (!out.contains('\n') && m_server.waitForReadyRead(10000))
        out += m_server.readAllStandardOutput();
    const QByteArray number = out.trimmed();
    if (number.isEmpty()) {
        m_error = QStringLiteral("Xvfb named no display: ") + QString::fromLocal8Bit(m_server.readAllStandardError());
        return;
    }
    m_name = QLatin1Char(':') + QString::fromLatin1(number);
}

PrivateDisplay::~PrivateDisplay()
{
    stopCompositor();
    if (m_server.state() != QProcess::NotRunning) {
        m_server.terminate();
        if (!m_server.waitForFinished(5000))
            m_server.kill();
        m_server.waitForFinished(5000);
    }
}

QProcessEnvironment PrivateDisplay::environment() const
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), m_name);
    return env;
}

bool PrivateDisplay::startCompositor()
{
    if (m_compositor)
        return true;
    m_compositor = std::make_unique<QProcess>();
    m_compositor->setProcessEnvironment(environment());
    m_compositor->start(QStringLiteral("xcompmgr"), {});
    if (!m_compositor->waitForStarted(5000)) {
        m_compositor.reset();
        return false;
    }
    return true;
}

void PrivateDisplay::stopCompositor()
{
    if (!m_compositor)
        return;
    m_compositor->terminate();
    if (!m_compositor->waitForFinished(5000))
        m_compositor->kill();
    m_compositor->waitForFinished(5000);
    m_compositor.reset();
}
