#pragma once
// Drives a realised toolkit window as a user does, for whole-program tests
// under Xvfb: presses, releases and key strokes are synthetic toolkit
// events handed to the widget the user would touch, at points taken from
// the widget's real layout; choices in combo boxes and typed text go in as
// the widgets' own command messages; `real_click` goes through the X server
// instead. Nothing sleeps: `run_until` runs the
// event loop until a condition holds or a deadline of real time has passed,
// waking the loop with a short timer so that timeouts of the program fire.
//
// `save_screen` keeps a picture of the whole screen (the root window) as a
// PNG file, for people to see what the program showed.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fx.h>
#include <fxkeys.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "imaging/bitmap_intern.h"
#include "imaging/png_codec.h"
#include "settings/single_fox_application.h"

namespace gui_driver {

inline FX::FXApp& app() { return SINGLE_FOX_APPLICATION::app(); }

// Layout, painting and every pending event done: a few rounds of the
// toolkit's update pass (which lays out what changed), the exposures it
// causes, and the repaints.
inline void settle() {
    for (int round = 0; round < 3; ++round) {
        app().forceRefresh();
        app().flush(true);
        app().runWhileEvents();
        app().repaint();
        app().flush(true);
    }
}

// Runs the event loop until the condition holds; false when it still does
// not hold after `deadline` of real time.
inline bool run_until(const std::function<bool()>& condition,
                      std::chrono::milliseconds deadline = std::chrono::seconds(30)) {
    const auto end = std::chrono::steady_clock::now() + deadline;
    // A plain object as the target of a wake-up timer: the blocking wait
    // for the next event ends at the latest after a tick.
    static FX::FXObject waker;
    constexpr FX::FXuint tick_ms = 20;
    for (;;) {
        app().runWhileEvents();
        if (condition()) return true;
        if (std::chrono::steady_clock::now() >= end) return false;
        app().addTimeout(&waker, 0, tick_ms);
        app().runOneEvent(true);
        app().removeTimeout(&waker, 0);
    }
}

// A mouse event at a point of the widget (window coordinates of that widget).
inline FX::FXEvent mouse_event(FX::FXWindow* widget, FX::FXuint type, int x, int y, FX::FXuint button) {
    FX::FXEvent event{};
    event.type = type;
    event.win_x = x;
    event.win_y = y;
    FX::FXint root_x = 0, root_y = 0;
    widget->translateCoordinatesTo(root_x, root_y, widget->getRoot(), x, y);
    event.root_x = root_x;
    event.root_y = root_y;
    event.code = button;
    event.click_button = button;
    event.click_x = x;
    event.click_y = y;
    event.click_count = 1;
    return event;
}

// A press and release of a mouse button (LEFTBUTTON or RIGHTBUTTON) at a
// point of the widget.
inline void press_and_release(FX::FXWindow* widget, FX::FXuint button, int x, int y) {
    const bool left = button == FX::LEFTBUTTON;
    const FX::FXuint press_type = left ? FX::SEL_LEFTBUTTONPRESS : FX::SEL_RIGHTBUTTONPRESS;
    const FX::FXuint release_type = left ? FX::SEL_LEFTBUTTONRELEASE : FX::SEL_RIGHTBUTTONRELEASE;
    FX::FXEvent press = mouse_event(widget, press_type, x, y, button);
    widget->handle(widget, FXSEL(press_type, 0), &press);
    FX::FXEvent release = mouse_event(widget, release_type, x, y, button);
    release.state = left ? FX::LEFTBUTTONMASK : FX::RIGHTBUTTONMASK;
    widget->handle(widget, FXSEL(release_type, 0), &release);
}

// A left click at a point of the widget.
inline void click_at(FX::FXWindow* widget, int x, int y) { press_and_release(widget, FX::LEFTBUTTON, x, y); }

// A left click in the middle of the widget: buttons, radio buttons, check
// buttons and tabs.
inline void click(FX::FXWindow* widget) { click_at(widget, widget->getWidth() / 2, widget->getHeight() / 2); }

// A real left click in the middle of the realised widget: xdotool puts the
// pointer's move and the click into the X server of the test's display, so
// the click reaches the program as a user's does, queued while the program
// is busy and taken only by a widget that selects clicks (the toolkit does
// not let a disabled button select them). The X server first carries out
// what the program asked of it (a widget just enabled is then ready).
// Returns whether xdotool ran.
inline bool real_click(FX::FXWindow* widget) {
    app().flush(true);
    FX::FXint x = 0, y = 0;
    widget->translateCoordinatesTo(x, y, widget->getRoot(), widget->getWidth() / 2, widget->getHeight() / 2);
    return std::system(("xdotool mousemove " + std::to_string(x) + " " + std::to_string(y) + " click 1").c_str()) == 0;
}

// A right click at a point of the widget.
inline void right_click_at(FX::FXWindow* widget, int x, int y) { press_and_release(widget, FX::RIGHTBUTTON, x, y); }

// The pointer moves into the widget at a point of it.
inline void enter(FX::FXWindow* widget, int x, int y) {
    FX::FXEvent event = mouse_event(widget, FX::SEL_ENTER, x, y, 0);
    event.code = FX::CROSSINGNORMAL;
    widget->handle(widget, FXSEL(FX::SEL_ENTER, 0), &event);
}

// A left drag from one point of the widget to another in a few steps.
inline void drag(FX::FXWindow* widget, int from_x, int from_y, int to_x, int to_y) {
    FX::FXEvent press = mouse_event(widget, FX::SEL_LEFTBUTTONPRESS, from_x, from_y, FX::LEFTBUTTON);
    widget->handle(widget, FXSEL(FX::SEL_LEFTBUTTONPRESS, 0), &press);
    constexpr int steps = 4;
    for (int k = 1; k <= steps; ++k) {
        const int x = from_x + (to_x - from_x) * k / steps, y = from_y + (to_y - from_y) * k / steps;
        FX::FXEvent motion = mouse_event(widget, FX::SEL_MOTION, x, y, 0);
        motion.state = FX::LEFTBUTTONMASK;
        motion.last_x = from_x + (to_x - from_x) * (k - 1) / steps;
        motion.last_y = from_y + (to_y - from_y) * (k - 1) / steps;
        widget->handle(widget, FXSEL(FX::SEL_MOTION, 0), &motion);
    }
    FX::FXEvent release = mouse_event(widget, FX::SEL_LEFTBUTTONRELEASE, to_x, to_y, FX::LEFTBUTTON);
    release.state = FX::LEFTBUTTONMASK;
    widget->handle(widget, FXSEL(FX::SEL_LEFTBUTTONRELEASE, 0), &release);
}

// A key stroke (press and release) with modifier state (CONTROLMASK, ...)
// to the window that has the focus in the top-level window, as the toolkit
// delivers keys: to the top-level window, which hands it down the focus.
inline void key(FX::FXWindow* top, FX::FXuint code, FX::FXuint state = 0, const char* text = "") {
    FX::FXEvent press{};
    press.type = FX::SEL_KEYPRESS;
    press.code = code;
    press.state = state;
    press.text = text;
    top->handle(top, FXSEL(FX::SEL_KEYPRESS, 0), &press);
    FX::FXEvent release = press;
    release.type = FX::SEL_KEYRELEASE;
    top->handle(top, FXSEL(FX::SEL_KEYRELEASE, 0), &release);
}

// Picks the combo box's entry (counted from 0) as a user does in its
// list: the list's current item moves there and the list's click reaches
// the combo, which shows the entry and tells its target, also when the
// entry was shown already.
inline void choose(FX::FXComboBox* combo, int entry) {
    combo->setCurrentItem(entry, FALSE);
    void* clicked = reinterpret_cast<void*>(static_cast<FX::FXival>(entry));
    combo->handle(combo, FXSEL(FX::SEL_COMMAND, FX::FXComboBox::ID_LIST), clicked);
}

// Picks the combo box's entry whose text is `text`; false when there is none.
inline bool choose(FX::FXComboBox* combo, const std::string& text) {
    const FX::FXint entry = combo->findItem(text.c_str());
    if (entry < 0) return false;
    choose(combo, entry);
    return true;
}

// Empties the field and types the text into it key by key, as the
// keyboard does: each character (UTF-8) a key press and a key release to the
// field, so that the field inserts it and its target hears both.
inline void type(FX::FXTextField* field, const std::string& text) {
    field->setText("", FALSE);
    field->setCursorPos(0);
    for (std::size_t k = 0; k < text.size();) {
        std::size_t length = 1;
        const auto lead = static_cast<unsigned char>(text[k]);
        if (lead >= 0xF0) length = 4;
        else if (lead >= 0xE0) length = 3;
        else if (lead >= 0xC0) length = 2;
        const std::string character = text.substr(k, length);
        k += length;
        FX::FXEvent press{};
        press.type = FX::SEL_KEYPRESS;
        press.code = lead < 0x80 ? lead : 0;
        press.text = character.c_str();
        field->handle(field, FXSEL(FX::SEL_KEYPRESS, 0), &press);
        FX::FXEvent release = press;
        release.type = FX::SEL_KEYRELEASE;
        field->handle(field, FXSEL(FX::SEL_KEYRELEASE, 0), &release);
    }
}

// The pixels of the window's area as drawn now (what the X server holds),
// 0x00RRGGBB a pixel, row by row; empty when the window is not shown.
inline std::vector<std::uint32_t> grab(FX::FXWindow* window, int x, int y, int w, int h) {
    std::vector<std::uint32_t> pixels;
    if (!window->id() || w <= 0 || h <= 0) return pixels;
    auto* display = static_cast<Display*>(app().getDisplay());
    XImage* image = XGetImage(display, window->id(), x, y, static_cast<unsigned>(w), static_cast<unsigned>(h),
                              AllPlanes, ZPixmap);
    if (image == nullptr) return pixels;
    pixels.reserve(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
    for (int row = 0; row < h; ++row)
        for (int column = 0; column < w; ++column)
            pixels.push_back(static_cast<std::uint32_t>(XGetPixel(image, column, row) & 0xFFFFFF));
    XDestroyImage(image);
    return pixels;
}

// The size of the screen the application shows on, as "<width>x<height>".
inline std::string screen_size() {
    auto* display = static_cast<Display*>(app().getDisplay());
    const int screen = DefaultScreen(display);
    return std::to_string(DisplayWidth(display, screen)) + "x" + std::to_string(DisplayHeight(display, screen));
}

// The whole screen as a PNG file; false when it could not be grabbed or written.
inline bool save_screen(const std::filesystem::path& file) {
    FX::FXWindow* root = app().getRootWindow();
    const int w = root->getWidth(), h = root->getHeight();
    const std::vector<std::uint32_t> pixels = grab(root, 0, 0, w, h);
    if (pixels.empty()) return false;
    BITMAPINTERN bitmap = BITMAPINTERN::make_canvas(w, h);
    for (int row = 0; row < h; ++row) {
        std::uint8_t* out = bitmap.row(row);
        for (int column = 0; column < w; ++column) {
            const std::uint32_t pixel = pixels[static_cast<std::size_t>(row) * static_cast<std::size_t>(w) +
                                               static_cast<std::size_t>(column)];
            *out++ = static_cast<std::uint8_t>(pixel & 0xFF);
            *out++ = static_cast<std::uint8_t>((pixel >> 8) & 0xFF);
            *out++ = static_cast<std::uint8_t>((pixel >> 16) & 0xFF);
        }
    }
    std::string bytes;
    if (!codec::encode_png_string(bitmap, bytes)) return false;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << bytes;
    return true;
}

}  // namespace gui_driver
