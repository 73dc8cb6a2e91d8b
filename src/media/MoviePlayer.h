// MoviePlayer.h: plays one movie in a loop for the preview. It decodes on a thread of its own through the
// movie reader, shows each frame at its time on the clock, repeats without a gap, seeks exactly, passes
// every frame through a composition (the zoom or clip crop) that can change while it plays, and plays the
// movie's sound through a libpulse stream of its own, opened only while unmuted. It never keeps the
// display awake. Owned by the view's owner; every method is [main] and frames reach the main thread
// through frameChanged(). The decoding and sound threads stay inside this class.
#pragma once

#include "base/Clock.h"

#include <QImage>
#include <QObject>
#include <QSize>
#include <QString>

#include <functional>
#include <memory>

class MoviePlayer final : public QObject
{
    Q_OBJECT
public:
    // Turns a decoded frame as stored (its rotation not applied) at its movie time into the picture to
    // show. [decoding thread, and main once per change] It must only read state that never changes.
    using Composition = std::function<QImage(const QImage &frame, double time)>;

    // Opens `path`; isValid() tells whether it has a video stream to show. The player starts paused on
    // the first frame, muted. `clock` (any thread may read it) must outlive the player; null: the
    // system's monotonic clock.
    explicit MoviePlayer(const QString &path, const Clock *clock = nullptr, QObject *parent = nullptr);
    ~MoviePlayer() override;
    MoviePlayer(const MoviePlayer &) = delete;
    MoviePlayer &operator=(const MoviePlayer &) = delete;

    bool isValid() const;
    QString path() const;
    // The picture's size as shown (its rotation applied); empty when there is no video.
    QSize shownSize() const;
    // The length of one turn of the loop, in seconds; 0 while unknown.
    double duration() const;
    // The playhead's movie time, in [0, duration()).
    double position() const;
    bool isPlaying() const;
    bool isMuted() const;
    bool hasComposition() const;
    // The picture shown now: upright, or what the composition made of it; null before the first frame.
    QImage currentFrame() const;
    // The movie time of the frame shown now; -1 before the first frame.
    double currentFrameTime() const;

    void play();
    void pause();
    // Shows the frame of movie time `seconds` (the one on screen at that time; the time is held to the
    // movie) and plays on from there when playing.
    void seek(double seconds);
    // Passes frames through `composition` from the frame shown now on, without restarting playback;
    // null shows the movie as it is.
    void setComposition(std::shared_ptr<const Composition> composition);
    // Unmuted and playing, the movie's sound plays on the default output; muted, no sound stream exists.
    void setMuted(bool muted);
    // The movie's file now has this name (it was renamed): the sound, which opens the file each time it
    // starts, opens it there. The picture reads on from the file it has open.
    void setPath(const QString &path);

Q_SIGNALS:
    // A new frame is shown (or the shown one was drawn again through a new composition).
    void frameChanged();
    // The sound was wanted but can't play (the file can't be read, the sound server refused the stream);
    // logged already. The player stays unmuted: muting and unmuting tries again.
    void soundFailed(const QString &reason);

private:
    struct Impl;

    void tick();
    void scheduleTick(double seconds);
    void updateSound();
    void soundFailure(const QString &reason);

    std::unique_ptr<Impl> m_impl;
};
