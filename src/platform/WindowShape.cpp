// WindowShape.cpp: the bounding shape through Xlib on Qt's own X connection, so the request is ordered
// after Qt's requests for the same window.
#include "platform/WindowShape.h"

#include "platform/QtXDisplay.h"

#include <QWindow>

#include <limits>
#include <vector>

// X11 last: its macros collide with Qt names.
#include <X11/Xlib.h>
#include <X11/extensions/shape.h>

namespace {

bool hasShape(Display *display)
{
    int event = 0;
    int error = 0;
    return XShapeQueryExtension(display, &event, &error);
}

void combine(QWindow *window, int kind, const QRegion &region)
{
    Display *display = QtXDisplay::get();
    if (!display || !window || !hasShape(display))
        return;
    std::vector<XRectangle> rects;
    rects.reserve(std::size_t(region.rectCount()));
    constexpr int kMax = std::numeric_limits<short>::max();
    for (const QRect &r : region) {
        const QRect clipped = r & QRect(0, 0, kMax, kMax);
        if (!clipped.isEmpty())
            rects.push_back({short(clipped.x()), short(clipped.y()), static_cast<unsigned short>(clipped.width()),
                static_cast<unsigned short>(clipped.height())});
    }
    XShapeCombineRectangles(
        display, Window(window->winId()), kind, 0, 0, rects.data(), int(rects.size()), ShapeSet, YXBanded);
    XFlush(display);
}

} // namespace

namespace WindowShape {

void set(QWindow *window, const QRegion &region)
{
    combine(window, ShapeBounding, region);
}

void setInput(QWindow *window, const QRegion &region)
{
    combine(window, ShapeInput, region);
}

void renewInput(QWindow *window)
{
    Display *display = QtXDisplay::get();
    if (!display || !window || !hasShape(display))
        return;
    const Window id = Window(window->winId());
    int count = 0;
    int ordering = Unsorted;
    XRectangle *rects = XShapeGetRectangles(display, id, ShapeInput, &count, &ordering);
    XWindowAttributes attributes {};
    const bool whole = count == 1 && XGetWindowAttributes(display, id, &attributes) && rects[0].x == 0
        && rects[0].y == 0 && rects[0].width == attributes.width && rects[0].height == attributes.height;
    // A window that takes the mouse everywhere is left alone: its frame does too, and a shape set now would
    // not grow with the window. Otherwise the same rectangles again, and the server tells the manager.
    if (!whole) {
        XShapeCombineRectangles(display, id, ShapeInput, 0, 0, rects, count, ShapeSet, ordering);
        XFlush(display);
    }
    if (rects)
        XFree(rects);
}

void clear(QWindow *window)
{
    Display *display = QtXDisplay::get();
    if (!display || !window || !hasShape(display))
        return;
    XShapeCombineMask(display, Window(window->winId()), ShapeBounding, 0, 0, 0 /* None */, ShapeSet);
    XFlush(display);
}

} // namespace WindowShape
