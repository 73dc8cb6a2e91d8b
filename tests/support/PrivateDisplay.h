// PrivateDisplay.h: an X server of a test's own (Xvfb, white root window), optionally with the xcompmgr
// compositing manager, for tests that need a desktop unlike the shared test desktop (for example one
// without a compositing manager). Stopped when the object goes.
#pragma once

#include <QProcess>
#include <QProcessEnvironment>
#include <QSize>
#include <QString>

#include <memory>

class PrivateDisplay
{
public:
    explicit PrivateDisplay(QSize size = QSize(1280, 800));
    ~PrivateDisplay();

    // Whether the server runs; when not, error() says why.
    bool isRunning() const { return !m_name.isEmpty(); }
    QString error() const { return m_error; }
    // ":<n>", for DISPLAY.
    QString name() const { return m_name; }
    // The calling process's environment with DISPLAY pointing here.
    QProcessEnvironment environment() const;

    // Starts or stops xcompmgr on this display; startCompositor() answers whether it started.
    bool startCompositor();
    void stopCompositor();

private:
    QProcess m_server;
    std::unique_ptr<QProcess> m_compositor;
    QString m_name;
    QString m_error;
};
