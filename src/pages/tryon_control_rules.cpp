/*
 * Turns plain values into decisions, texts and scaled picture copies for the try-on controls. No
 * function keeps state between calls, so whatever must be remembered, such as the previous grey or
 * the alpha of the last full put-on, comes in as an argument. The larger functions build on the
 * smaller: fitted_copy scales by fit_factor, frame_info_text ends with stock_text, and
 * print_file_name uses time_base and cut_to_bytes.
 */
#include "pages/tryon_control_rules.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "imaging/image_processable.h"
#include "settings/gui_const_repos.h"
#include "settings/gui_dictionary.h"
#include "settings/string_helper.h"
#include "settings/text_encoding.h"
#include "shell/page.h"

// ---- frame panel

bool TRYON_CONTROL_RULES::is_fast_transmission(int seconds) {
    return seconds < GUI_CONST_REPOS::big_image_time_limit;
}

double TRYON_CONTROL_RULES::fit_factor(int w, int h, int box_w, int box_h) {
    const double width = w < 2 ? 1.0 : w;
    const double height = h < 2 ? 1.0 : h;
    // The smaller ratio wins so that both sides fit: 400 x 200 in a 100 x 100 box gives min(0.25,
    // 0.5) = 0.25. A small picture gets a factor above 1 and is enlarged.
    return std::min(box_w / width, box_h / height);
}

std::shared_ptr<IMAGE_PROCESSABLE> TRYON_CONTROL_RULES::fitted_copy(const IMAGE_PROCESSABLE& picture, int box_w,
                                                                    int box_h) {
    const int w = picture.width();
    const int h = picture.height();
    if (w < 1 || h < 1 || box_w < 1 || box_h < 1) return nullptr;
    const double factor = fit_factor(w, h, box_w, box_h);
    std::shared_ptr<IMAGE_PROCESSABLE> copy = picture.clone_image();
    // A very thin picture keeps at least one pixel across.
    const double sx = std::max(factor, 1.0 / w);
    // The floor gives up the aspect where needed: 1000 x 2 in a 100 x 100 box has factor 0.1, but
    // sy becomes 0.5, so the height ends at 1 and not at 0.2.
    const double sy = std::max(factor, 1.0 / h);
    if (sx != 1.0 || sy != 1.0) copy->scale_non_conform(sx, sy);
    return copy;
}

std::string TRYON_CONTROL_RULES::stock_text(const FRAME_INFO& info) {
    if (!info.stock_first || info.stock <= 0) return {};
    if (info.outlet.empty() || info.outlet == info.shop) return GUI_DICTIONARY::word_in_stock();
    if (!info.shop.empty()) return GUI_DICTIONARY::word_shop() + ": " + info.shop;
    // Stock whose shop is unnamed while an outlet is configured cannot be placed, so it gives no
    // text.
    return {};
}

std::string TRYON_CONTROL_RULES::frame_info_text(const FRAME_INFO& info) {
    const auto measure = [](int value) { return PAGE::real_out(static_cast<float>(value), 0); };
    std::string text = info.collection;
    text += "\n\n";
    text += GUI_DICTIONARY::lbl_model() + ":" + info.prod_id;
    text += "\n" + GUI_DICTIONARY::lbl_lens_size() + ": " + measure(info.lens_width) + "x" +
            measure(info.lens_height) + info.unit;
    text += "\n" + GUI_DICTIONARY::lbl_bridge_width() + ": " + measure(info.bridge) + info.unit;
    text += "\n" + GUI_DICTIONARY::lbl_temple_length() + ": " + measure(info.temple) + info.unit;
    text += "\n\n";
    if (info.price) text += *info.price;
    text += stock_text(info);
    return text;
}

// ---- lens controls

bool TRYON_CONTROL_RULES::needs_full_put_on(const TINT_CHANGE& change) {
    // A stored lens colour decides alone; alpha, the other greys and the combo are then ignored. A
    // stored grey equal to the threshold needs no full put-on.
    if (change.has_stored_lens) return change.stored_grey > change.background_lower_threshold;
    // The previous grey counts as well as the new one, so going from grey 140 to 200 still needs a
    // full put-on. Alpha 130 does not force one, 131 does.
    return !change.active_confirmed || change.new_grey < dark_grey || change.previous_grey < dark_grey ||
           change.alpha > full_put_on_alpha || change.from_combo;
}

bool TRYON_CONTROL_RULES::is_quick_slide(bool has_stored_lens, int stored_grey, int background_lower_threshold,
                                         int last_quality_alpha, int slider_value) {
    if (has_stored_lens && stored_grey < background_lower_threshold) return true;
    // The distance is strict and works in both directions: from 100, a slider at 149 is still
    // quick, one at 150 is not.
    return std::abs(last_quality_alpha - slider_value) < quick_slide_distance;
}

PIXEL TRYON_CONTROL_RULES::button_text_pixel(int grey) {
    return grey >= black_text_grey ? PIXEL(0, 0, 0) : PIXEL(255, 255, 255);
}

// ---- saved try-on picture

std::string TRYON_CONTROL_RULES::time_base(int hour, int minute, int second, int millisecond) {
    // Hours 0 and 12 both read 12, and hour 14 reads 2.
    const int hour12 = hour % 12 == 0 ? 12 : hour % 12;
    // Appended piece by piece: a literal + a temporary makes GCC 12 warn
    // -Wrestrict about an overlap that cannot happen.
    const auto append_two_digits = [](std::string& text, int value) {
        if (value < 10) text += '0';
        text += std::to_string(value);
    };
    // The clock's "h:mm:ss.ms AM" with every ":" as "_".
    std::string base = std::to_string(hour12);
    base += '_';
    append_two_digits(base, minute);
    base += '_';
    append_two_digits(base, second);
    base += '.';
    base += std::to_string(millisecond);
    base += hour < 12 ? " AM" : " PM";
    return base;
}

std::string TRYON_CONTROL_RULES::cut_to_bytes(std::string_view text, std::size_t bytes) {
    // Whole characters are dropped from the end until the rest fits, so none is split: three
    // two-byte characters cut to 5 bytes leave two.
    std::size_t chars = text::char_count(text);
    while (chars > 0 && text::byte_offset_of_char(text, chars) > bytes) --chars;
    return text::first_chars(text, chars);
}

std::string TRYON_CONTROL_RULES::print_file_name(std::string_view surname, int hour, int minute, int second,
                                                 int millisecond, std::string_view prod_id, int number) {
    std::string base = surname.empty() ? time_base(hour, minute, second, millisecond) : std::string(surname);
    // Dots are replaced before the tail is joined, which keeps the dot of ".jpg".
    std::replace(base.begin(), base.end(), ' ', '_');
    std::replace(base.begin(), base.end(), '.', '_');
    // The base holds no dot any more and the tail starts with "-", so making
    // both safe apart equals making the whole name safe.
    base = STRING_HELPER::safe_file_name(base);
    // Built from the front by appending: GCC 12 warns falsely (-Wrestrict)
    // about "_" + std::to_string(number), an insert at position 0.
    std::string extension;
    if (number > 1) {
        extension += '_';
        extension += std::to_string(number);
    }
    extension += ".jpg";
    std::string tail = STRING_HELPER::safe_file_name(std::string(STRING_HELPER::dash) + std::string(prod_id) + extension);
    // Only an overlong identification gets here. It is shortened in front of the extension, so the
    // print number and ".jpg" survive: "_2.jpg" leaves it 249 bytes with the dash.
    if (tail.size() > max_file_name_bytes) {
        tail = cut_to_bytes(tail.substr(0, tail.size() - extension.size()), max_file_name_bytes - extension.size()) +
               extension;
    }
    // The tail is at most 255 bytes by now, so the subtraction cannot wrap; a tail of 20 bytes
    // leaves the base 235.
    return cut_to_bytes(base, max_file_name_bytes - tail.size()) + tail;
}

// ---- comparison photo button

std::string TRYON_CONTROL_RULES::photo_button_text(std::string_view text, int column_width, int font_size) {
    const auto characters = static_cast<int>(text::char_count(text));
    if (characters == 0 || font_size == 0) return std::string(text);
    const double ratio = static_cast<double>(column_width) / characters / font_size;
    // With 20 characters, a column of 120 and font size 10 the ratio is 0.6, so the text is broken
    // at 10 characters. A single character has no half and stays as it is.
    if (ratio > 0 && ratio < 0.85 && characters / 2 != 0)
        return STRING_HELPER::formatted(text, "\n", characters / 2);
    return std::string(text);
}
