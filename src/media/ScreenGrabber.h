// ScreenGrabber.h: grabs a rectangle of the X display at a steady frame rate through FFmpeg's x11grab
// (XCB shared memory, the cursor drawn in). Made on one thread and then used by one grab thread.
#pragma once

#include "media/FfmpegOwners.h"

#include <QByteArray>
#include <QRect>

#include <memory>

class ScreenGrabber
{
public:
    // One grabbed picture: packed pixels of pixelFormat(), and when it was grabbed on the monotonic clock
    // (SystemClock), in seconds.
    struct Grab
    {
        AvPacketPtr packet;
        double time = 0;
    };

    // Opens the display (empty: $DISPLAY) for grabbing `physical`, in the X server's pixels, `perSecond`
    // times a second. Fails with the reason when the display can't be reached or the rectangle is not on it.
    static Expected<std::unique_ptr<ScreenGrabber>> open(
        const QByteArray &display, const QRect &physical, int perSecond);
    // Whether a one-pixel grab of the display works. [main]
    static Expected<void> probe(const QByteArray &display = {});
    ScreenGrabber(const ScreenGrabber &) = delete;
    ScreenGrabber &operator=(const ScreenGrabber &) = delete;
    ~ScreenGrabber();

    QSize size() const { return m_size; }
    // The pixels' AVPixelFormat (BGR0 on a 24-bit display).
    int pixelFormat() const { return m_pixelFormat; }
    // Waits until the next frame is due, then grabs it.
    Expected<Grab> grab();

private:
    ScreenGrabber() = default;

    AvInputPtr m_input;
    QSize m_size;
    int m_pixelFormat = -1;
};
