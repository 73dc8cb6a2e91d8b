// ScreenGrabber.cpp: libavdevice's x11grab input, opened with the rectangle and rate as options.
#include "media/ScreenGrabber.h"

#include "base/Clock.h"

#include <mutex>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavdevice/avdevice.h>
#include <libavformat/avformat.h>
#include <libavutil/dict.h>
}

namespace {

// An empty `display` falls back to $DISPLAY; when that is unset too the result is empty, which
// open() turns into an error.
QByteArray displayName(const QByteArray &display)
{
    if (!display.isEmpty())
        return display;
    return qgetenv("DISPLAY");
}

} // namespace

Expected<std::unique_ptr<ScreenGrabber>> ScreenGrabber::open(
    const QByteArray &display, const QRect &physical, int perSecond)
{
    // Devices are registered once per process, and call_once makes that hold when several threads
    // open grabbers at once; av_find_input_format only finds x11grab after registration.
    static std::once_flag registered;
    std::call_once(registered, [] { avdevice_register_all(); });
    const QByteArray name = displayName(display);
    if (name.isEmpty())
        return Error {QStringLiteral("There is no X11 display to record.")};
    const AVInputFormat *x11grab = av_find_input_format("x11grab");
    if (!x11grab)
        return Error {QStringLiteral("Screen grabbing (x11grab) is missing from this FFmpeg.")};

    AVDictionary *raw = nullptr;
    // The size option is "WIDTHxHEIGHT", e.g. a 1920 by 1080 rectangle gives "1920x1080"; the
    // origin goes separately as grab_x and grab_y.
    const QByteArray size = QByteArray::number(physical.width()) + 'x' + QByteArray::number(physical.height());
    av_dict_set(&raw, "video_size", size.constData(), 0);
    av_dict_set_int(&raw, "grab_x", physical.x(), 0);
    av_dict_set_int(&raw, "grab_y", physical.y(), 0);
    av_dict_set_int(&raw, "framerate", perSecond, 0);
    av_dict_set_int(&raw, "draw_mouse", 1, 0);
    AvDictionaryPtr options(raw);
    AVFormatContext *context = nullptr;
    // avformat_open_input replaces the dictionary with the options it did not use, so it gets a
    // raw pointer and the owner takes back whatever comes out.
    raw = options.release();
    const int opened = avformat_open_input(&context, name.constData(), x11grab, &raw);
    options.reset(raw);
    if (opened < 0)
        return Error {QStringLiteral("Can't record the display %1 at %2×%3+%4+%5: %6")
                          .arg(QString::fromLocal8Bit(name))
                          .arg(physical.width())
                          .arg(physical.height())
                          .arg(physical.x())
                          .arg(physical.y())
                          .arg(Ffmpeg::errorText(opened))};
    // The grabber owns the context before the stream check, so returning the error below still
    // closes the input.
    std::unique_ptr<ScreenGrabber> grabber(new ScreenGrabber);
    grabber->m_input.reset(context);
    if (context->nb_streams < 1)
        return Error {QStringLiteral("The display %1 gave no picture.").arg(QString::fromLocal8Bit(name))};
    const AVCodecParameters *parameters = context->streams[0]->codecpar;
    // Size and format come from the stream that x11grab opened, not from `physical`; they are what
    // size() and pixelFormat() report.
    grabber->m_size = QSize(parameters->width, parameters->height);
    grabber->m_pixelFormat = parameters->format;
    return grabber;
}

Expected<void> ScreenGrabber::probe(const QByteArray &display)
{
    // A 1×1 rectangle at the origin proves the display can be opened and read at almost no cost;
    // the grabber closes its input when it goes out of scope here.
    Expected<std::unique_ptr<ScreenGrabber>> grabber = open(display, QRect(0, 0, 1, 1), 60);
    if (!grabber)
        return grabber.error();
    Expected<Grab> grab = (*grabber)->grab();
    if (!grab)
        return grab.error();
    return {};
}

ScreenGrabber::~ScreenGrabber() = default;

Expected<ScreenGrabber::Grab> ScreenGrabber::grab()
{
    Grab grab;
    // Each grab gets a packet of its own, so the caller can keep it while the next one is grabbed.
    grab.packet.reset(av_packet_alloc());
    if (!grab.packet)
        return Error {Ffmpeg::errorText(AVERROR(ENOMEM))};
    const int read = av_read_frame(m_input.get(), grab.packet.get());
    // x11grab stamps frames with the wall clock; the recording runs on the monotonic one.
    grab.time = SystemClock().now();
    if (read < 0)
        return Error {QStringLiteral("The screen can't be grabbed: %1").arg(Ffmpeg::errorText(read))};
    return grab;
}
