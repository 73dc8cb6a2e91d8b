// X11PointerSource.h: the pointer source of an X11 desktop: an XInput 2.2 raw-event listener on a
// connection of its own, woken by a QSocketNotifier. Raw events reach it whatever window has the
// pointer or a grab, and events made with XTEST count like any other. Main thread only.
#pragma once

#include "base/Expected.h"
#include "platform/PointerSource.h"

#include <QByteArray>

#include <memory>

class X11PointerSource final : public PointerSource
{
public:
    // Connects to `displayName` (empty: the environment's DISPLAY) and checks XInput 2.2. The source
    // starts with the selection Nothing. The error is a sentence for the user that says clicks can't be
    // heard in this session, and why.
    static Expected<std::unique_ptr<X11PointerSource>> open(const QByteArray &displayName = {});
    // Whether clicks can be heard at all: an X11 display with XInput 2.2 is reachable. Connects and
    // disconnects at once; the error is the same sentence as open() gives.
    static Expected<void> checkAccess(const QByteArray &displayName = {});

    ~X11PointerSource() override;

    unsigned selection() const override;
    void select(unsigned selection) override;
    QPointF pointer() override;
    unsigned buttonsDown() override;
    void poll() override;
    Health check() override;

    // The connection's marker: an unmapped input-only window named "Zinnet event tap". It tells the
    // connection apart in tools such as xlsclients, and XKillClient on it ends the connection.
    quint64 markerWindow() const;

private:
    struct Private;
    explicit X11PointerSource(std::unique_ptr<Private> d);

    std::unique_ptr<Private> d;
};
