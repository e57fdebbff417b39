#include "shell/page0.h"

#include <algorithm>

#include "imaging/image_in_fox.h"
#include "settings/contract.h"
#include "shell/main_window.h"
#include "shell/page_data.h"

void PAGE0::start(int previous) {
    require(data().valid_page(previous), "PAGE0.start: valid_previous");
    require(start_condition(), "PAGE0.start: start_condition");
    audio().stop();
    if (previous != 0) {
        previous_ = previous;
        // While the intro is spoken nothing is handled: the screen keeps what
        // was drawn before it. The intro page is drawn first, so that the
        // next customer never sees the leaving customer's page, and moves on
        // only once the prompt has ended.
        is_intro_playing_ = true;
        main_window()->restart(0);
        main_window()->draw_now();
        getApp()->flush(true);
        audio().set_play_next_audio_anyway();
        audio().play_wave_sync(fn_audio(wave_intro));
        is_intro_playing_ = false;
        // The picture is painted again now rather than when the event loop
        // gets round to it: the painting moves the page on.
        canvas()->update();
        main_window()->draw_now();
    } else {
        PAGE::start(previous);
    }
}

void PAGE0::on_paint(const FX::FXEvent* event) {
    require(event != nullptr, "PAGE0.on_paint: event_exists");
    paint_intro();
    getApp()->flush(true);
    if (is_intro_playing_) return;
    if (previous_ == 0) {
        // A visit still open here has not been written by a restart: write
        // it now rather than lose it.
        MAIN_WINDOW* window = main_window();
        if (window && window->is_session()) data().store_session_data();
        else data().wait_for_customer();
    }
    audio().wait(seconds_shown);
    main_window()->goto_page(1);
}

void PAGE0::make_intro_screen() {
    require(id() != 0, "PAGE0.make_intro_screen: exists");
    const std::shared_ptr<IMAGE_IN_FOX>& shared = const_().intro_screen();
    auto copy = std::dynamic_pointer_cast<IMAGE_IN_FOX>(shared->clone_image());
    require(copy != nullptr, "PAGE0.make_intro_screen: copy_made");
    const double w = copy->width(), h = copy->height();
    const double s = std::min(getWidth() / w, getHeight() / h);
    const double factor = std::min(s, max_intro_scale);
    if (factor * w >= 1 && factor * h >= 1) copy->scale(factor);
    intro_screen_ = std::move(copy);
}

const std::shared_ptr<IMAGE_IN_FOX>& PAGE0::intro_picture() {
    return intro_screen_ ? intro_screen_ : CANVAS_PAGE::intro_picture();
}
