// The closing page's order data: the chosen frame in the order form and its
// picture, emptying the form, and the sum of the prices.
#include <algorithm>
#include <cmath>

#include "pages/page4.h"
#include "settings/contract.h"
#include "settings/gui_const_repos.h"
#include "shell/main_window.h"
#include "shell/page_data.h"
#include "tryon/fittings/fitting.h"
#include "tryon/records/ext_glasses.h"

namespace {

// The field's font when it is on the display; a font not yet created
// measures nothing.
const FX::FXFont* font_on_display(const FX::FXTextField& field) {
    const FX::FXFont* font = field.getFont();
    return font != nullptr && font->id() != 0 ? font : nullptr;
}

// The text columns of a field (the toolkit's unit: the width of "8" in its
// font) that hold the given pixels, at least `least`.
int columns_for(const FX::FXFont& font, int pixels, int least) {
    const int digit = std::max(font.getTextWidth("8", 1), 1);
    return std::max(least, (pixels + digit - 1) / digit);
}

}  // namespace

void PAGE4::order_selection() {
    require(eg_produktnr_ && eg_hersteller_ && eg_farbkode_ && eg_price_ && eg_measures_,
            "PAGE4.order_selection: text_fields_non_void");
    begin_on();
    const std::shared_ptr<FITTING>& chosen = data().selection();
    require(chosen != nullptr, "PAGE4.order_selection: glasses_selected");
    // Another frame than the one in the form: the form takes it. The same
    // frame again keeps what the user typed.
    if (!ordered_glasses_ || !ordered_glasses_->is_equal(*chosen)) {
        if (ordered_glasses_) ordered_glasses_->delete_images();
        ordered_glasses_ = chosen->clone_nocover();
        if (const EXT_GLASSES* frame = chosen_frame())
            show_catalogue_frame(*frame);
        else
            show_other_try_on();
        fit_frame_row();
    }
    ordered_glasses_->set_zoom_shown(chosen->is_zoom_shown());
    ordered_glasses_->set_color_variant_shown(chosen->is_color_variant_shown());
    // The frame record's picture is shared with the try-on page: the page
    // scales a copy of its own.
    const FITTING::IMAGE picture =
        ordered_glasses_->is_color_variant_shown() ? ordered_glasses_->variants_image() : ordered_glasses_->zoom_image();
    ordered_image_ = picture && picture->width() > 0 && picture->height() > 0 ? picture->clone_image() : nullptr;
    fit_picture();
    if (visit_count() < 2) play_forced(wave_get_assistant, false);
    end_on();
    if (previous_page_ != MAIN_WINDOW::first_page) send_in_x_msec(bye_delay_ms);
}

EXT_GLASSES* PAGE4::chosen_frame() {
    const std::shared_ptr<FITTING>& chosen = data().selection();
    return chosen ? dynamic_cast<EXT_GLASSES*>(chosen->fg_layer().get()) : nullptr;
}

void PAGE4::show_catalogue_frame(const EXT_GLASSES& frame) {
    GUI_CONST_REPOS& look = const_();
    set_text(eg_hersteller_, frame.hersteller().kurzname.value_or(""));
    set_text(eg_produktnr_, frame.modell().produktnr_extern.value_or(""));
    set_text(eg_farbkode_, frame.modell().farbkode.value_or(""));
    eg_produktnr_->setTextColor(look.text_color());
    const B_PRODUKT& product = frame.produkt();
    set_text(eg_measures_, measures_text(product.scheibenbreite, product.scheibenhoehe, product.buegellaenge));
    set_text(eg_price_, look.is_with_price() ? data().selling_price(&frame) : std::string());
    set_frame_row_editable(false);
    set_text(f_sum_, "");
}

void PAGE4::show_other_try_on() {
    set_text(eg_hersteller_, lbl_manufacturer());
    set_text(eg_produktnr_, lbl_product_number());
    set_text(eg_farbkode_, lbl_frame_number());
    eg_produktnr_->setTextColor(const_().text_color_alert());
    set_text(eg_measures_, lbl_size_abbrev());
    set_text(eg_price_, "");
    set_frame_row_editable(true);
    set_text(f_sum_, "");
}

void PAGE4::fit_frame_row() {
    const std::array<FX::FXTextField*, 4> row{eg_hersteller_, eg_produktnr_, eg_farbkode_, eg_measures_};
    for (std::size_t i = 0; i < row.size(); ++i) {
        if (const FX::FXFont* font = font_on_display(*row[i]))
            row[i]->setNumColumns(columns_for(*font, font->getTextWidth(row[i]->getText()), frame_row_columns[i]));
    }
}

int PAGE4::widest_lens_value_width(const FX::FXFont& font) {
    const auto widest = [&font](std::string_view characters) {
        int width = 0;
        for (const char& c : characters) width = std::max(width, font.getTextWidth(&c, 1));
        return width;
    };
    return widest("+-") + 4 * widest("0123456789") + widest(",.");
}

void PAGE4::fit_lens_value_columns() {
    for (const EYE_FIELDS* row : {&optic_heads_, &right_eye_, &left_eye_}) {
        for (FX::FXTextField* field : *row) {
            if (const FX::FXFont* font = font_on_display(*field))
                field->setNumColumns(columns_for(*font, widest_lens_value_width(*font), optic_columns));
        }
    }
}

void PAGE4::set_frame_row_editable(bool editable) {
    for (FX::FXTextField* field : {eg_hersteller_, eg_produktnr_, eg_measures_}) field->setEditable(editable);
}

std::string PAGE4::measures_text(int width, int height, int temple) {
    return real_out(static_cast<float>(width), 0) + " x " + real_out(static_cast<float>(height), 0) + ", " +
           real_out(static_cast<float>(temple), 0);
}

double PAGE4::picture_factor(int w, int h, int room_width, int room_height) {
    const double width = w < 2 ? 1 : w;
    const double height = h < 2 ? 1 : h;
    const double by_width = (room_width - picture_margin) / width;
    const double by_height = room_height * glasses_height_ratio / height;
    return by_width < by_height ? by_width : by_height;
}

void PAGE4::fit_picture() {
    if (!canvas_) return;
    int w = 0, h = 0;
    if (ordered_image_) {
        double f = picture_factor(ordered_image_->width(), ordered_image_->height(), right_frame_->getWidth(),
                                  right_frame_->getHeight());
        // The forms above and below keep their whole height: on a low screen
        // the picture takes no more than the height they leave.
        const int forms_height = right_frame_->getDefaultHeight() - canvas_->getHeight();
        const int free_height = right_frame_->getHeight() - forms_height;
        f = std::min(f, static_cast<double>(free_height) / std::max(ordered_image_->height(), 1));
        // A column with no room yet (not laid out) shows no picture rather
        // than one of no pixels.
        if (std::lround(f * ordered_image_->width()) >= 1 && std::lround(f * ordered_image_->height()) >= 1) {
            ordered_image_->scale(f);
            w = ordered_image_->width();
            h = ordered_image_->height();
        } else {
            ordered_image_.reset();
        }
    }
    canvas_->setWidth(w);
    canvas_->setHeight(h);
    recalc();
    canvas_->update();
}

void PAGE4::reset_order_fields() {
    for (FX::FXTextField* field : {eg_hersteller_, eg_produktnr_, eg_farbkode_, eg_measures_, eg_price_}) set_text(field, "");
    for (FX::FXTextField* field : {glass_, surface_, misc_, assistant_}) set_text(field, "");
    for (std::size_t i = 0; i < left_eye_.size(); ++i) {
        set_text(left_eye_[i], "");
        set_text(right_eye_[i], "");
    }
    for (FX::FXTextField* field : {glassl_price_, glassr_price_, misc_price_, f_sum_}) set_text(field, "");
    fit_frame_row();
}

void PAGE4::on_sum() {
    const std::array<FX::FXTextField*, 4> prices{eg_price_, glassl_price_, glassr_price_, misc_price_};
    std::vector<std::string> texts;
    for (FX::FXTextField* field : prices) {
        if (text_of(field).empty()) set_text(field, "0");
        set_text(field, number_text(field));
        texts.push_back(text_of(field));
    }
    // A price the sum cannot take is named, as the booking names it.
    if (const std::optional<REFUSED_NUMBER> refused = refused_number(true)) {
        set_text(f_sum_, word_error());
        refuse(msg_sum_not_made(), refused->field, refused->reason);
        return;
    }
    set_text(f_sum_, sum_of_prices(texts).value_or(word_error()));
}

std::optional<PAGE4::REFUSED_NUMBER> PAGE4::refused_number(bool prices_only) const {
    // The rows of the order form that hold numbers, top to bottom: the
    // frame's price, the lens values and price of each eye, the price of
    // the other items. Each is named by its caption, a lens value also by
    // its column head.
    struct NUMBER_ROW {
        const std::string& caption;
        const EYE_FIELDS* values;
        FX::FXTextField* price;
    };
    const NUMBER_ROW rows[] = {{lbl_model(), nullptr, eg_price_},
                               {lbl_right(), &right_eye_, glassr_price_},
                               {lbl_left(), &left_eye_, glassl_price_},
                               {lbl_other(), nullptr, misc_price_}};
    const auto quoted = [](const std::string& text) { return "\"" + text + "\""; };
    for (const NUMBER_ROW& row : rows) {
        const std::string where = word_in_row() + " " + quoted(row.caption) + " ";
        if (row.values && !prices_only) {
            for (std::size_t i = 0; i < row.values->size(); ++i) {
                FX::FXTextField* field = (*row.values)[i];
                const std::string text = text_of(field);
                if (!text.empty() && !is_real_text(number_text(field)))
                    return REFUSED_NUMBER{field, msg_the_field() + " " + quoted(text_of(optic_heads_[i])) + " " + where +
                                                     msg_holds_no_number() + " " + quoted(text) + "."};
            }
        }
        const std::string text = text_of(row.price);
        if (text.empty()) continue;
        const std::string field = msg_the_price_field() + " " + where;
        const std::string number = number_text(row.price);
        if (!is_real_text(number))
            return REFUSED_NUMBER{row.price, field + msg_holds_no_number() + " " + quoted(text) + "."};
        if (conv_to_real(number) < 0)
            return REFUSED_NUMBER{row.price, field + msg_holds_negative_price() + " " + quoted(text) + ". " +
                                                 msg_prices_not_negative()};
    }
    return std::nullopt;
}

void PAGE4::refuse(const std::string& what_failed, FX::FXTextField* field, const std::string& why) {
    show_error(what_failed + "\n" + why);
    field->setFocus();
}

std::optional<std::string> PAGE4::sum_of_prices(const std::vector<std::string>& prices) {
    float sum = 0.0F;
    for (const std::string& price : prices) {
        if (!is_real_text(price)) return std::nullopt;
        sum = sum + conv_to_real_safe(price);
    }
    // Two prices near the largest real add up to no number either.
    if (!std::isfinite(sum)) return std::nullopt;
    return to_price(general_text(sum));
}

std::string PAGE4::date_caption(std::chrono::year_month_day day) {
    return std::to_string(static_cast<unsigned>(day.day())) + "." + std::to_string(static_cast<unsigned>(day.month())) +
           "." + std::to_string(static_cast<int>(day.year()));
}
