#pragma once
// What the X server shows at this moment, seen through a connection of the
// test's own. The toolkit sends its requests (map, unmap, paint) through its
// connection's buffer, and the server sees them only once the toolkit
// flushes it; asking through the toolkit's connection would flush it first.
// A second connection sees what a person at the screen sees: a window the
// program has hidden but whose request still waits in the buffer is there.
//
// Include it after every other header: it brings in Xlib, whose macros
// clash with names in other headers (None, Bool and Status are undefined
// again here).
#include <fx.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

class X_SCREEN {
public:
    X_SCREEN() : display_(XOpenDisplay(nullptr)) {}
    ~X_SCREEN() {
        if (display_ != nullptr) XCloseDisplay(display_);
    }
    X_SCREEN(const X_SCREEN&) = delete;
    X_SCREEN& operator=(const X_SCREEN&) = delete;

    bool is_open() const { return display_ != nullptr; }

    // Whether the window (its X id) is mapped and on the screen; false for a
    // window the server no longer has.
    bool is_viewable(unsigned long window) const {
        XErrorHandler previous = XSetErrorHandler(&ignore_error);
        XWindowAttributes attributes{};
        const bool known = XGetWindowAttributes(display_, window, &attributes) != 0;
        XSync(display_, False);
        XSetErrorHandler(previous);
        return known && attributes.map_state == IsViewable;
    }

    // The position of a window's point on the screen.
    FX::FXPoint on_screen(unsigned long window, int x, int y) const {
        int root_x = 0, root_y = 0;
        ::Window child = 0;
        XTranslateCoordinates(display_, window, DefaultRootWindow(display_), x, y, &root_x, &root_y, &child);
        return FX::FXPoint(static_cast<FX::FXshort>(root_x), static_cast<FX::FXshort>(root_y));
    }

    // The colour the screen shows at the point.
    FX::FXColor pixel(FX::FXPoint at) const {
        XImage* image = XGetImage(display_, DefaultRootWindow(display_), at.x, at.y, 1, 1, AllPlanes, ZPixmap);
        if (image == nullptr) return 0;
        const unsigned long value = XGetPixel(image, 0, 0);
        XDestroyImage(image);
        return FXRGB((value >> 16) & 0xFF, (value >> 8) & 0xFF, value & 0xFF);
    }

private:
    static int ignore_error(Display*, XErrorEvent*) { return 0; }

    Display* display_;
};

#undef Bool
#undef None
#undef Status
