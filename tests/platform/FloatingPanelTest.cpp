// A floating panel under a window manager that frames it the way openbox does: the panel is put into a frame at
// the screen's corner and mapped there, and only then is the frame moved where the panel asked and shown,
// without a configure event telling the panel so. Whether the manager gets there at once or a while later (a
// busy machine), the panel ends where it was put, and the program knows it is there.
#include "support/BuildTree.h"
#include "support/PrivateDisplay.h"

#include <QProcess>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include <poll.h>
#include <xcb/xcb.h>

namespace {

// A window manager of the least kind on a display of its own, on a thread of its own: it frames each window
// that asks to be mapped, maps it inside the still hidden frame at the screen's corner, and `delay` later moves
// the frame to where the window lay and shows it. Moves the windows ask for later move their frame.
class LateFramingWindowManager
{
public:
    LateFramingWindowManager(const QString &display, std::chrono::milliseconds delay)
        : m_delay(delay)
    {
        m_connection = xcb_connect(display.toLatin1().constData(), nullptr);
        if (xcb_connection_has_error(m_connection))
            return;
        m_root = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data;
        const uint32_t events = XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT;
        xcb_generic_error_t *error = xcb_request_check(m_connection,
            xcb_change_window_attributes_checked(m_connection, m_root->root, XCB_CW_EVENT_MASK, &events));
        m_started = !error;
        free(error);
        if (m_started)
            m_thread = std::thread([this] { run(); });
    }

    ~LateFramingWindowManager()
    {
        m_stop = true;
        if (m_thread.joinable())
            m_thread.join();
        xcb_disconnect(m_connection);
    }

    bool started() const { return m_started; }
    // Where the last framed window's frame lies on the screen, once it is shown.
    QPoint framePlace() const { return QPoint(m_frameX, m_frameY); }
    bool frameShown() const { return m_frameShown; }

private:
    void run()
    {
        using Clock = std::chrono::steady_clock;
        Clock::time_point placeAt {};
        bool placing = false;
        while (!m_stop) {
            pollfd fd {xcb_get_file_descriptor(m_connection), POLLIN, 0};
            poll(&fd, 1, 10);
            while (xcb_generic_event_t *event = xcb_poll_for_event(m_connection)) {
                const auto type = event->response_type & 0x7f;
                if (type == XCB_MAP_REQUEST) {
                    const auto *request = reinterpret_cast<xcb_map_request_event_t *>(event);
                    frame(request->window);
                    placeAt = Clock::now() + m_delay;
                    placing = true;
                } else if (type == XCB_CONFIGURE_REQUEST) {
                    configure(reinterpret_cast<xcb_configure_request_event_t *>(event));
                }
                free(event);
            }
            if (placing && Clock::now() >= placeAt) {
                placing = false;
                const uint32_t place[] = {uint32_t(m_askedX), uint32_t(m_askedY)};
                xcb_configure_window(m_connection, m_frame, XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y, place);
                xcb_map_window(m_connection, m_frame);
                xcb_flush(m_connection);
                m_frameX = m_askedX;
                m_frameY = m_askedY;
                m_frameShown = true;
            }
        }
    }

    void frame(xcb_window_t window)
    {
        xcb_get_geometry_reply_t *geometry
            = xcb_get_geometry_reply(m_connection, xcb_get_geometry(m_connection, window), nullptr);
        if (!geometry)
            return;
        m_askedX = geometry->x;
        m_askedY = geometry->y;
        m_client = window;
        m_frame = xcb_generate_id(m_connection);
        xcb_create_window(m_connection, XCB_COPY_FROM_PARENT, m_frame, m_root->root, 0, 0, geometry->width,
            geometry->height, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, 0, nullptr);
        free(geometry);
        m_frameX = 0;
        m_frameY = 0;
        m_frameShown = false;
        xcb_reparent_window(m_connection, window, m_frame, 0, 0);
        xcb_map_window(m_connection, window);
        xcb_flush(m_connection);
    }

    void configure(const xcb_configure_request_event_t *request)
    {
        uint32_t values[7];
        int count = 0;
        if (request->window == m_client) {
            // The frame goes where the window asks to go; the window keeps the frame's corner.
            uint16_t mask = 0;
            if (request->value_mask & XCB_CONFIG_WINDOW_X) {
                mask |= XCB_CONFIG_WINDOW_X;
                values[count++] = uint32_t(request->x);
                m_frameX = request->x;
            }
            if (request->value_mask & XCB_CONFIG_WINDOW_Y) {
                mask |= XCB_CONFIG_WINDOW_Y;
                values[count++] = uint32_t(request->y);
                m_frameY = request->y;
            }
            if (mask)
                xcb_configure_window(m_connection, m_frame, mask, values);
            const uint16_t sizeMask = request->value_mask & (XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT);
            count = 0;
            if (sizeMask & XCB_CONFIG_WINDOW_WIDTH)
                values[count++] = request->width;
            if (sizeMask & XCB_CONFIG_WINDOW_HEIGHT)
                values[count++] = request->height;
            if (sizeMask) {
                xcb_configure_window(m_connection, m_frame, sizeMask, values);
                xcb_configure_window(m_connection, m_client, sizeMask, values);
            }
        } else {
            const uint16_t mask = request->value_mask
                & (XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y | XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT);
            if (mask & XCB_CONFIG_WINDOW_X)
                values[count++] = uint32_t(request->x);
            if (mask & XCB_CONFIG_WINDOW_Y)
                values[count++] = uint32_t(request->y);
            if (mask & XCB_CONFIG_WINDOW_WIDTH)
                values[count++] = request->width;
            if (mask & XCB_CONFIG_WINDOW_HEIGHT)
                values[count++] = request->height;
            xcb_configure_window(m_connection, request->window, mask, values);
        }
        xcb_flush(m_connection);
    }

    std::chrono::milliseconds m_delay;
    xcb_connection_t *m_connection = nullptr;
    xcb_screen_t *m_root = nullptr;
    bool m_started = false;
    std::atomic<bool> m_stop = false;
    std::thread m_thread;
    xcb_window_t m_client = 0;
    xcb_window_t m_frame = 0;
    int m_askedX = 0;
    int m_askedY = 0;
    std::atomic<int> m_frameX = 0;
    std::atomic<int> m_frameY = 0;
    std::atomic<bool> m_frameShown = false;
};

} // namespace

TEST(FloatingPanel, EndsWhereItWasPutUnderAWindowManagerThatPlacesItsFrameLate)
{
    for (const int delay : {0, 400}) {
        SCOPED_TRACE(testing::Message() << "the frame placed " << delay << " ms after the panel was mapped");
        PrivateDisplay display;
        ASSERT_TRUE(display.isRunning()) << qPrintable(display.error());
        LateFramingWindowManager windowManager(display.name(), std::chrono::milliseconds(delay));
        ASSERT_TRUE(windowManager.started());

        QProcess probe;
        probe.setProcessEnvironment(display.environment());
        probe.start(BuildTree::path(FLOATING_PANEL_PROBE), {QStringLiteral("300"), QStringLiteral("200"),
                                                             QString::number(delay + 1000)});
        ASSERT_TRUE(probe.waitForFinished(20000)) << "the probe ran";
        EXPECT_EQ(probe.exitCode(), 0) << probe.readAllStandardError().constData();
        EXPECT_TRUE(windowManager.frameShown());
        EXPECT_EQ(windowManager.framePlace(), QPoint(300, 200)) << "where the panel is on the screen";
        EXPECT_EQ(probe.readAllStandardOutput().trimmed().toStdString(), "300,200") << "where the program has it";
    }
}
