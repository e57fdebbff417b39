#pragma once
// The rules behind the try-on page's controls, as plain functions of plain
// values, so that every boundary can be checked without a window:
// - the frame panel: fast or slow transmission, fitting a frame picture
//   into the panel's box (always on a copy), the frame data text;
// - the lens controls: the alpha a slider value gives, when a new tint or a
//   slider move needs a full put-on, which tint list a lens gets, the text
//   colour of a tinted button;
// - the keys: the name of a saved try-on picture;
// - the comparison photo: the button text on one or two lines.
//
// Fitting works on a copy because the frame record's picture is shared: the
// frame search shows the same object as its zoom picture and the closing
// page as its frame picture, and repeated fits in place would blur it more
// with every toggle.
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "imaging/pixel.h"

class IMAGE_PROCESSABLE;

struct TRYON_CONTROL_RULES {
    // ---- frame panel
    // Pictures are shown for put-ons faster than the settings' limit
    // (10 s); -1 (after a right click) counts as fast.
    static bool is_fast_transmission(int seconds);
    // The factor that fits a w x h picture into the box, aspect kept; sides
    // below 2 count as 1.
    static double fit_factor(int w, int h, int box_w, int box_h);
    // A copy of the picture scaled into the box; the picture given is not
    // touched. None for a picture or a box without area.
    static std::shared_ptr<IMAGE_PROCESSABLE> fitted_copy(const IMAGE_PROCESSABLE& picture, int box_w, int box_h);

    // What the frame data text is made of.
    struct FRAME_INFO {
        std::string collection;
        std::string prod_id;
        int lens_width = 0, lens_height = 0, bridge = 0, temple = 0;
        std::string unit;
        // The selling price text when prices are shown.
        std::optional<std::string> price;
        bool stock_first = false;
        int stock = 0;
        std::string shop;
        std::string outlet;
    };
    // "vorrätig !" for stock in this shop (no outlet configured, or the
    // product's shop equal to it, exactly); "Laden: <shop>" for another
    // shop; empty without stock or when stock does not come first.
    static std::string stock_text(const FRAME_INFO& info);
    static std::string frame_info_text(const FRAME_INFO& info);

    // ---- lens controls
    static constexpr int full_put_on_alpha = 130;
    static constexpr int dark_grey = 150;
    static constexpr int quick_slide_distance = 50;
    static constexpr int black_text_grey = 128;

    // The slider's value as lens alpha: 0 and 1 give 1.
    static int lens_alpha(int slider_value) { return slider_value <= 1 ? 1 : slider_value; }

    // What decides between re-tinting in place and a full put-on.
    struct TINT_CHANGE {
        // The frame record stores a lens colour, and its grey.
        bool has_stored_lens = false;
        int stored_grey = 0;
        // The frame analysis's background lower threshold.
        int background_lower_threshold = 0;
        // The active lens colour's grey is below 250.
        bool active_confirmed = false;
        int new_grey = 0;
        // The grey of the colour of the previous change.
        int previous_grey = 0;
        int alpha = 0;
        bool from_combo = false;
    };
    static bool needs_full_put_on(const TINT_CHANGE& change);
    // The slider re-tints in place: a stored lens colour darker than the
    // threshold, or a move of less than 50 from the last full put-on.
    static bool is_quick_slide(bool has_stored_lens, int stored_grey, int background_lower_threshold,
                               int last_quality_alpha, int slider_value);
    // A lens of grey 150 and above steps through the bright tints.
    static bool is_bright_lens(int grey) { return grey >= dark_grey; }
    // Black text on a button of grey 128 and above, else white.
    static PIXEL button_text_pixel(int grey);

    // ---- saved try-on picture
    // Longest file name the file systems take, in bytes.
    static constexpr std::size_t max_file_name_bytes = 255;
    // The base of the name without a surname: the visit's start on the
    // 12-hour clock, "2_05_09_500_PM".
    static std::string time_base(int hour, int minute, int second, int millisecond);
    // Base (surname, else the time base) with blanks and dots as "_", "-",
    // the frame's product identification, ".jpg"; the whole made safe as one
    // file name and cut to 255 bytes in the base, on a character boundary.
    // A further print of the same name (number 2, 3, ...) has "_" and its
    // number before ".jpg", so that no print overwrites another.
    static std::string print_file_name(std::string_view surname, int hour, int minute, int second, int millisecond,
                                       std::string_view prod_id, int number = 1);
    // The first characters of the text that fit into that many bytes.
    static std::string cut_to_bytes(std::string_view text, std::size_t bytes);

    // ---- comparison photo button
    // The text on two lines of about half its length when the column is
    // narrow for it: 0 < width / characters / font size < 0.85.
    static std::string photo_button_text(std::string_view text, int column_width, int font_size);
};
