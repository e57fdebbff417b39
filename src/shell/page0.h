#pragma once
// PAGE0: the intro page, page 0 of the tab book ("Nächster Kunde hier
// klicken"). A click on its tab starts the next customer: the main window
// restarts with page 0 (the leaving customer's visit is stored, every page
// made anew), the intro prompt is spoken to its end, the intro picture is
// painted, and two seconds after each painting the page moves on to the
// portrait page by itself. The page has no controls.
//
// Painting blocks the GUI thread: no message is handled during the two
// seconds, so the picture stays as drawn and no click is taken. The page
// with its picture is drawn before the intro prompt, which blocks as well,
// so that the leaving customer's page is off the screen while it is spoken;
// after the prompt the picture is painted again, and the portrait page is
// drawn at once when the page moves on: the whole change needs no input.
#include <memory>
#include <string_view>

#include "shell/canvas_page.h"

class PAGE0 final : public CANVAS_PAGE {
public:
    enum : FX::FXuint { id_last = PAGE::id_last + 5 };
    static constexpr std::string_view wave_intro = "00_intro.wav";
    // Named here; nothing plays it.
    static constexpr std::string_view wave_howto_help = "00_howto_get_help.wav";
    // Seconds the picture stays after painting.
    static constexpr double seconds_shown = 2.0;

    explicit PAGE0(FX::FXComposite* tabbook) : CANVAS_PAGE(tabbook) {}

    int page_no() const override { return 0; }
    // From page p (1 to 5): the next customer, with the intro prompt heard
    // even when prompts play only on demand. From 0 (the main window's
    // restart): the base's start. Contracts "valid_previous" and
    // "start_condition".
    void start(int previous) override;
    // The page shown when the intro tab was last clicked; 0 before.
    int previous() const { return previous_; }

    // Fits the intro picture to the page: a copy scaled by the smaller of
    // the page's width and height over the picture's, at most twice its
    // size, which this page paints from then on. The picture the pages
    // share is never scaled. A page too small to hold one pixel of the
    // picture keeps the copy at the picture's size. Contract "exists" (the
    // page's window is made).
    void make_intro_screen();
    // The copy made by make_intro_screen; none before.
    const std::shared_ptr<IMAGE_IN_FOX>& intro_screen() const { return intro_screen_; }
    // The largest enlargement of the intro picture.
    static constexpr double max_intro_scale = 2.0;

protected:
    // The picture, the display flushed, two seconds, then page 1; while the
    // intro prompt is spoken only the picture. Before any click on the tab,
    // a visit still open is stored and ended first.
    void on_paint(const FX::FXEvent* event) override;
    // The copy of make_intro_screen once made, else the shared picture.
    const std::shared_ptr<IMAGE_IN_FOX>& intro_picture() override;

private:
    int previous_ = 0;
    // The intro prompt is being spoken: the picture is painted, the page
    // stays.
    bool is_intro_playing_ = false;
    std::shared_ptr<IMAGE_IN_FOX> intro_screen_;
};
