// FakeRecordingSession.h: a recording session that films nothing: it counts starts and stops, writes what a
// test gives it as the movie and sends the answers a test asks for. For the engine's and the controller's tests.
#pragma once

#include "media/RecordingSession.h"

#include <QFile>

#include <gtest/gtest.h>

class FakeRecordingSession final : public RecordingSession
{
public:
    FakeRecordingSession(const Options &options, QSize size) : options(options), size(size) { }
    QSize videoSize() const override { return size; }
    void start() override { ++starts; }
    void stop() override { ++stops; }

    // The movie as the capture would leave it.
    void write(const QByteArray &bytes) const
    {
        QFile file(options.moviePath);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    void end(std::optional<Error> error = std::nullopt, bool heard = false)
    {
        Q_EMIT ended(End {std::move(error), heard});
    }

    Options options;
    QSize size;
    int starts = 0;
    int stops = 0;
};
