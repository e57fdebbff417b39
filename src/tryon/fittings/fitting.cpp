/*
 * Holds the steps both kinds of try-on share: tying a foreground record to an id that the heir's
 * range check accepts, swapping the portrait underneath, and cutting subtitles to length.
 */
#include "tryon/fittings/fitting.h"

#include "settings/contract.h"
#include "settings/text_encoding.h"

void FITTING::make_with_explicit_id(std::shared_ptr<EXT_IMAGE> record, int i) {
    require(record != nullptr, "FITTING.make_with_explicit_id: image_non_void");
    require(within_range(i), "FITTING.make_with_explicit_id: identifier_ok");
    fg_layer_ = std::move(record);
    set_id(i);
}

void FITTING::set_id(int i) {
    require(within_range(i), "FITTING.set_id: identifier_ok");
    id_ = i;
}

// Null is accepted and takes the background away; is_analyze_condition_satisfied is then false.
void FITTING::set_background(std::shared_ptr<EXT_PORTRAIT> portrait) {
    bg_layer_ = std::move(portrait);
}

void FITTING::require_background(const char* where_and_tag) const {
    require(bg_layer_ != nullptr, where_and_tag);
}

std::string FITTING::bounded_subtitle(std::string text, bool with_ellipsis, const char* where_and_tag) {
    // 30 characters become 24, or 27 with the ellipsis, hence the 3 extra allowed below.
    if (text::char_count(text) > static_cast<std::size_t>(max_length_subtitle)) {
        text = text::first_chars(text, max_length_subtitle);
        if (with_ellipsis) text += "...";
    }
    require(text::char_count(text) <= static_cast<std::size_t>(max_length_subtitle) + 3, where_and_tag);
    return text;
}
