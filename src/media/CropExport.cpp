// CropExport.cpp: the decoding thread hands frames (converted to YUV 4:2:0 when stored otherwise) to the
// calling thread, which crops and scales them into the encoder's frames, which the encoding thread encodes
// and writes with the sound. Small bounded queues between them keep memory flat and let a failure or a
// cancel anywhere stop the others.
#include "media/CropExport.h"

#include "media/MovieReader.h"
#include "media/YuvCropScaler.h"

extern "C" {
#include <libavutil/frame.h>
#include <libswscale/swscale.h>
}

#include <cmath>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace {

constexpr std::size_t kQueueDepth = 4; // frames waiting between two threads

// A queue between two threads. Once closed, pushes fail and pops give what is left, then nothing.
template <class T> class Handover
{
public:
    bool push(T item)
    {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [this] { return m_closed || m_items.size() < kQueueDepth; });
        if (m_closed)
            return false;
        m_items.push_back(std::move(item));
        m_changed.notify_all();
        return true;
    }
    std::optional<T> pop()
    {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [this] { return m_closed || !m_items.empty(); });
        if (m_items.empty())
            return std::nullopt;
        T item = std::move(m_items.front());
        m_items.pop_front();
        m_changed.notify_all();
        return item;
    }
    void close()
    {
        const std::lock_guard lock(m_mutex);
        m_closed = true;
        m_changed.notify_all();
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<T> m_items;
    bool m_closed = false;
};

struct Decoded
{
    AvFramePtr frame;
    double time = 0;
};

// The decoded frame itself when it is YUV 4:2:0 in video range, else a converted copy; null when it
// can't be converted.
AvFramePtr asYuv420(AvFramePtr frame, SwsPtr &converter)
{
    if (frame->format == AV_PIX_FMT_YUV420P && frame->color_range != AVCOL_RANGE_JPEG)
        return frame;
    AvFramePtr converted(av_frame_alloc());
    if (!converted)
        return nullptr;
    converted->format = AV_PIX_FMT_YUV420P;
    converted->width = frame->width;
    converted->height = frame->height;
    if (av_frame_get_buffer(converted.get(), 0) < 0)
        return nullptr;
    converter.reset(sws_getCachedContext(converter.release(), frame->width, frame->height,
        AVPixelFormat(frame->format), frame->width, frame->height, AV_PIX_FMT_YUV420P, SWS_BILINEAR, nullptr, nullptr,
        nullptr));
    if (!converter)
        return nullptr;
    if (sws_scale(converter.get(), frame->data, frame->linesize, 0, frame->height, converted->data,
            converted->linesize)
        <= 0)
        return nullptr;
    return converted;
}

} // namespace

namespace CropExport {

Expected<void> run(MovieReader &reader, const Job &job, const std::atomic<bool> &cancelled,
    std::atomic<double> &progress)
{
    Expected<std::unique_ptr<FrameMovieWriter>> opened = FrameMovieWriter::open(job.output);
    if (!opened)
        return opened.error();
    FrameMovieWriter &writer = **opened;
    const double rate = job.output.framesPerSecond;
    const long long count = std::max(1LL, (long long)(std::ceil(job.duration * rate - 1e-6)));

    Handover<Decoded> decoded;
    Handover<AvFramePtr> rendered;
    std::mutex spareMutex;
    std::vector<AvFramePtr> spare; // [spareMutex] encoded frames to fill again

    std::thread decoding([&] {
        SwsPtr converter;
        while (!cancelled.load()) {
            AvFramePtr frame(av_frame_alloc());
            double time = 0;
            reader.allowTime(job.readAllowance);
            if (!frame || !reader.nextDecodedFrame(frame.get(), time))
                break;
            frame = asYuv420(std::move(frame), converter);
            if (!frame || !decoded.push({std::move(frame), time}))
                break;
        }
        decoded.close();
    });

    Expected<void> encoded;
    std::thread encoding([&] {
        while (std::optional<AvFramePtr> frame = rendered.pop()) {
            if (cancelled.load())
                break;
            encoded = writer.add(frame->get());
            if (!encoded)
                break;
            progress.store(double(writer.frames()) / double(count) * 0.99);
            const std::lock_guard lock(spareMutex);
            spare.push_back(std::move(*frame));
        }
        rendered.close();
    });

    // Renders every output frame; on a failure, says why.
    const auto render = [&]() -> Expected<void> {
        YuvCropScaler scaler;
        std::optional<Decoded> onScreen;
        std::optional<Decoded> next;
        bool ended = false;
        for (long long k = 0; k < count; ++k) {
            const double time = double(k) / rate;
            while (!ended && (!next || next->time <= time + 1e-6)) {
                if (cancelled.load())
                    return {};
                if (next)
                    onScreen = std::move(next);
                next = decoded.pop();
                ended = !next;
            }
            if (cancelled.load())
                return {};
            const Decoded *frame = onScreen ? &*onScreen : next ? &*next : nullptr;
            if (!frame)
                return job.noPicture;
            if (ended && k > 0 && job.sourceFrame > 0 && time >= frame->time + job.sourceFrame - 1e-6)
                break;
            AvFramePtr out;
            {
                const std::lock_guard lock(spareMutex);
                if (!spare.empty()) {
                    out = std::move(spare.back());
                    spare.pop_back();
                }
            }
            if (!out)
                out = writer.newFrame();
            if (!out || av_frame_make_writable(out.get()) < 0)
                return Error {QStringLiteral("Out of memory for the movie's frames.")};
            scaler.scale(frame->frame.get(), job.crop(time), out.get());
            if (!rendered.push(std::move(out)))
                return {}; // the encoding stopped: its failure is the outcome
        }
        return {};
    };
    const Expected<void> made = render();
    decoded.close();
    rendered.close();
    decoding.join();
    encoding.join();
    if (!made)
        return made;
    if (!encoded)
        return encoded;
    if (cancelled.load())
        return {};
    return writer.finish();
}

} // namespace CropExport
