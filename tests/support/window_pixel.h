#pragma once
// The colour of one pixel of a realised window as the X server holds it,
// for tests that check what a window painted. Include it after every other
// header: it brings in Xlib, whose macros clash with names in other headers
// (None, Bool and Status are undefined again here).
#include <fx.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#undef Bool
#undef None
#undef Status

inline FX::FXColor window_pixel(FX::FXWindow& window, int x, int y) {
    auto* display = static_cast<Display*>(window.getApp()->getDisplay());
    XImage* image = XGetImage(display, window.id(), x, y, 1, 1, AllPlanes, ZPixmap);
    const unsigned long value = XGetPixel(image, 0, 0);
    XDestroyImage(image);
    return FXRGB((value >> 16) & 0xFF, (value >> 8) & 0xFF, value & 0xFF);
}
