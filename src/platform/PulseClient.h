// PulseClient.h: one libpulse connection on its own loop thread (a threaded main loop and a context),
// shared by the sound-server layers AudioStream, AudioOutput and MicrophoneActivity. Internal to
// src/platform: the libpulse types are only declared here, their .cpp files include libpulse itself.
// Rules: the loop thread runs every libpulse callback with the loop locked; any other thread locks the
// loop (Locker) before touching the context or a stream, and never waits for the server without a bound.
#pragma once

#include <QString>

#include <functional>
#include <memory>

struct pa_threaded_mainloop;
struct pa_context;
struct pa_stream;
struct pa_operation;

struct PulseLoopDeleter {
    void operator()(pa_threaded_mainloop *loop) const;
};
struct PulseContextDeleter {
    void operator()(pa_context *context) const;
};
struct PulseStreamDeleter {
    void operator()(pa_stream *stream) const;
};
struct PulseOperationDeleter {
    void operator()(pa_operation *operation) const;
};
using PulseStreamPtr = std::unique_ptr<pa_stream, PulseStreamDeleter>;
using PulseOperationPtr = std::unique_ptr<pa_operation, PulseOperationDeleter>;

class PulseClient
{
public:
    // The state of the connection as the users of this class care about it.
    enum class Link {
        Down, // not connected: never asked to, or dropped by disconnect()
        Connecting,
        Ready,
        Lost, // the connection failed or the server went away; reason() says why
    };

    // Holds the loop lock for a scope. [any thread but the loop's]
    class Locker
    {
    public:
        explicit Locker(const PulseClient &client);
        ~Locker();
        Locker(const Locker &) = delete;
        Locker &operator=(const Locker &) = delete;

    private:
        pa_threaded_mainloop *m_loop;
    };

    // Starts the loop thread; `name` is the name the server shows for this connection.
    explicit PulseClient(const char *name);
    // Drops the connection and stops the loop thread. Call it without the lock held.
    ~PulseClient();
    PulseClient(const PulseClient &) = delete;
    PulseClient &operator=(const PulseClient &) = delete;

    // Called on the loop thread, loop locked, after every change of link(). Set it before connect().
    std::function<void(Link)> onLinkChanged;

    // [locked] The live context while connecting or ready, else null.
    pa_context *context() const { return m_context.get(); }
    pa_threaded_mainloop *loop() const { return m_loop.get(); }
    // [locked]
    Link link() const { return m_link; }
    // [locked] The library's words for the last failure ("Connection refused", "Timeout", ...).
    QString reason() const { return m_reason; }

    // [locked] Drops any old context and starts connecting to the session's sound server without
    // waiting and without spawning one. A connection that cannot even start is Lost at once.
    void connect();
    // [locked] connect(), then waits up to `seconds` for the outcome; false (Lost, with the reason) on
    // failure or when the server does not answer in time.
    bool connectAndWait(double seconds);
    // [locked] Drops the context; link() becomes Down.
    void disconnect();

    // [locked] Waits until `done` answers true or `seconds` have passed; gives `done`'s last answer.
    // Callbacks that can make it true must call signal().
    bool waitUntil(const std::function<bool()> &done, double seconds) const;
    // [loop thread] Wakes waitUntil().
    void signal() const;
    // [locked] Lets an operation run on without waiting for it (null is fine).
    static void forget(pa_operation *operation);
    // [locked] Takes the operation and waits up to `seconds` for it to finish (its callback has run
    // then); false on failure, a null operation, or timeout (the operation is cancelled then, so its
    // callback never runs).
    bool waitFor(pa_operation *operation, double seconds) const;

private:
    static void contextStateChanged(pa_context *context, void *self);
    void setLink(Link link);

    const char *m_name;
    std::unique_ptr<pa_threaded_mainloop, PulseLoopDeleter> m_loop;
    std::unique_ptr<pa_context, PulseContextDeleter> m_context;
    Link m_link = Link::Down;
    QString m_reason;
};
