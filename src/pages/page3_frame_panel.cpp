// The try-on page's frame panel below the single view: the frame's picture
// (its large catalogue picture, its colour variants, or the slow-
// transmission logo after a slow put-on), a right click on it to switch
// between the two pictures, and the frame data text.
//
// Every picture is shown as a copy fitted into the panel's box when it is
// chosen: the frame record's picture is shared with the frame search's zoom
// and the closing page, and must keep its size and sharpness.
#include <fx.h>

#include <algorithm>

#include "imaging/image_in_fox.h"
#include "pages/page3.h"
#include "pages/tryon_control_rules.h"
#include "settings/contract.h"
#include "settings/gui_const_repos.h"
#include "shell/page_data.h"
#include "tryon/fittings/fitting.h"
#include "tryon/records/ext_glasses.h"

namespace {

// The catalogue frame of a try-on; none for a comparison photo or no try-on.
EXT_GLASSES* catalogue_frame(const std::shared_ptr<FITTING>& f) {
    return f ? dynamic_cast<EXT_GLASSES*>(f->fg_layer().get()) : nullptr;
}

// The lines of every frame's data text: collection, a blank line, number,
// lens size, bridge, temples, a blank line, price and stock.
int frame_info_lines() {
    const std::string sample = TRYON_CONTROL_RULES::frame_info_text({});
    return static_cast<int>(std::count(sample.begin(), sample.end(), '\n')) + 1;
}

// Only toolkit-backed pictures can be drawn.
std::shared_ptr<IMAGE_PROCESSABLE> drawable(std::shared_ptr<IMAGE_PROCESSABLE> picture) {
    if (!dynamic_cast<IMAGE_IN_FOX*>(picture.get())) return nullptr;
    return picture;
}

}  // namespace

void PAGE3::make_large_glasses(FX::FXComposite* parent) {
    require(parent != nullptr, "PAGE3.make_large_glasses: parent_exists");
    const FX::FXColor background = const_().bg_color();
    large_frame_ = new FX::FXHorizontalFrame(parent, FX::LAYOUT_FILL_X | FX::LAYOUT_FIX_HEIGHT);
    large_frame_->setBackColor(background);
    canvas_of_large_ = new FX::FXCanvas(large_frame_, this, id_large, FX::LAYOUT_FIX_WIDTH | FX::LAYOUT_FIX_HEIGHT);
    canvas_of_large_->setBackColor(background);
    handlers().add(FX::SEL_PAINT, id_large, [this](FX::FXObject*, FX::FXSelector, void* ptr) {
        on_paint_large_glasses(static_cast<const FX::FXEvent*>(ptr));
        return 1L;
    });
    handlers().add(FX::SEL_RIGHTBUTTONPRESS, id_large, [this](FX::FXObject*, FX::FXSelector, void* ptr) {
        on_toggle_large(static_cast<const FX::FXEvent*>(ptr));
        return 1L;
    });
    auto* text_row = new FX::FXHorizontalFrame(large_frame_, FX::LAYOUT_FILL_X | FX::LAYOUT_FILL_Y);
    text_row->setBackColor(background);
    infotext_ = new FX::FXText(text_row, nullptr, 0,
                               FX::LAYOUT_FILL_X | FX::LAYOUT_FILL_Y | FX::HSCROLLER_NEVER | FX::VSCROLLER_NEVER);
    infotext_->setBackColor(background);
    infotext_->setEditable(FALSE);
    infotext_->setCursorColor(background);
    infotext_->setFont(&const_().text_font());
    auto* column = new FX::FXVerticalFrame(text_row, FX::LAYOUT_FILL_Y);
    column->setBackColor(background);
    make_glass_controls(column);
}

void PAGE3::set_transmission_time(int seconds) { PAGE::set_transmission_time(seconds); }

std::shared_ptr<IMAGE_PROCESSABLE> PAGE3::fit_into_box(const std::shared_ptr<IMAGE_PROCESSABLE>& picture) {
    if (!picture) return nullptr;
    std::shared_ptr<IMAGE_PROCESSABLE> fitted = TRYON_CONTROL_RULES::fitted_copy(*picture, canvas_w_, canvas_h_);
    if (fitted) {
        canvas_of_large_->setWidth(fitted->width());
        canvas_of_large_->setHeight(fitted->height());
    }
    return fitted;
}

IMAGE_PROCESSABLE* PAGE3::picture_to_paint() const {
    if (!slot(0)) return nullptr;
    if (!TRYON_CONTROL_RULES::is_fast_transmission(transmission_time())) return fitted_logo_.get();
    return is_zoom_shown_ ? fitted_large_.get() : fitted_variants_.get();
}

void PAGE3::show_large() {
    const std::shared_ptr<FITTING>& f = slot(0);
    // The pictures of a frame shown before are not this frame's.
    fitted_large_.reset();
    fitted_variants_.reset();
    // The frame data first: the picture's box is what the text leaves.
    show_glasses_info();
    if (f) {
        if (TRYON_CONTROL_RULES::is_fast_transmission(transmission_time())) {
            fitted_large_ = fit_into_box(drawable(f->raw_image()));
            is_zoom_shown_ = fitted_large_ != nullptr;
        } else {
            fitted_logo_ = fit_into_box(drawable(const_().slow_transmission_logo()));
            is_zoom_shown_ = false;
        }
        is_color_variant_shown_ = false;
        if (f->is_lens_color_exchange_possible())
            show_selection_glass_pixels();
        else
            show_glass_controls(false);
        f->set_zoom_shown(is_zoom_shown_);
        f->set_color_variant_shown(is_color_variant_shown_);
    } else {
        show_glass_controls(false);
    }
    large_frame_->recalc();
    repaint(canvas_of_large_);
}

void PAGE3::show_color_variants() {
    const std::shared_ptr<FITTING>& f = slot(0);
    std::shared_ptr<IMAGE_PROCESSABLE> fitted;
    if (f) {
        if (TRYON_CONTROL_RULES::is_fast_transmission(transmission_time()))
            fitted = fitted_variants_ = fit_into_box(drawable(f->variants_image()));
        else
            fitted = fitted_logo_ = fit_into_box(drawable(const_().slow_transmission_logo()));
    }
    is_color_variant_shown_ = fitted != nullptr;
    if (is_color_variant_shown_) is_zoom_shown_ = false;
    if (f) {
        f->set_zoom_shown(is_zoom_shown_);
        f->set_color_variant_shown(is_color_variant_shown_);
    }
    large_frame_->recalc();
    repaint(canvas_of_large_);
}

void PAGE3::on_toggle_large(const FX::FXEvent* event) {
    require(event != nullptr, "PAGE3.on_toggle_large: event_exists");
    begin_on();
    const int failed_before = failed_statements();
    set_transmission_time(-1);
    if (is_zoom_shown_ && !const_().is_stockonly())
        show_color_variants();
    else
        show_large();
    getApp()->forceRefresh();
    end_on();
    tell_if_db_failed(failed_before, msg_frame_pictures_not_read());
}

void PAGE3::on_paint_large_glasses(const FX::FXEvent* event) {
    require(event != nullptr, "PAGE3.on_paint_large_glasses: event_exists");
    begin_on();
    FX::FXDCWindow dc(canvas_of_large_);
    std::shared_ptr<FX::FXImage> content;
    if (const auto* picture = dynamic_cast<const IMAGE_IN_FOX*>(picture_to_paint())) content = picture->content();
    if (content) {
        // The toolkit draws only images it has created.
        if (content->id() == 0) content->create();
        dc.drawImage(content.get(), 0, 0);
    } else {
        dc.setForeground(const_().bg_color());
        dc.fillRectangle(0, 0, canvas_of_large_->getWidth(), canvas_of_large_->getHeight());
    }
    end_on();
}

void PAGE3::show_glasses_info() {
    const EXT_GLASSES* frame = catalogue_frame(slot(0));
    GUI_CONST_REPOS& settings = const_();
    if (frame) {
        const B_PRODUKT& product = frame->produkt();
        TRYON_CONTROL_RULES::FRAME_INFO info;
        info.collection = frame->kollektion().name.value_or("");
        info.prod_id = PAGE_DATA::prod_id(frame);
        info.lens_width = product.scheibenbreite;
        info.lens_height = product.scheibenhoehe;
        info.bridge = product.stegweite;
        info.temple = product.buegellaenge;
        info.unit = frame->length_unit();
        if (settings.is_with_price()) info.price = data().selling_price_formatted(frame);
        info.stock_first = settings.is_stockfirst();
        info.stock = product.anzahl_lager;
        info.shop = product.filiale.value_or("");
        info.outlet = settings.outlet();
        infotext_->setTextColor(settings.text_color());
        infotext_->setText(TRYON_CONTROL_RULES::frame_info_text(info).c_str());
    } else {
        infotext_->setTextColor(settings.text_color_alert());
        infotext_->setText(hint_click_frame().c_str());
    }
    size_frame_panel();
    large_frame_->recalc();
}

FX::FXSize PAGE3::frame_data_size() const {
    const auto* row = static_cast<const FX::FXPacker*>(infotext_->getParent());
    const auto* column = static_cast<const FX::FXPacker*>(infotext_->getNext());
    // The lens controls count as shown: the room stays the same whether a
    // frame's controls are shown or not.
    int column_w = 0, column_h = 0, controls = 0;
    for (FX::FXWindow* control = column->getFirst(); control != nullptr; control = control->getNext(), ++controls) {
        column_w = std::max(column_w, control->getDefaultWidth());
        column_h += control->getDefaultHeight();
    }
    column_w += column->getPadLeft() + column->getPadRight();
    column_h += column->getPadTop() + column->getPadBottom() + std::max(controls - 1, 0) * column->getVSpacing();
    const int w = row->getPadLeft() + row->getPadRight() + row->getHSpacing() +
                  infotext_->getContentWidth() + column_w;
    // The hint shown without a frame is shorter than a frame's data: the
    // room stays the same whether a frame is on or not.
    const int text_h = std::max(infotext_->getContentHeight(),
                                frame_info_lines() * infotext_->getFont()->getFontHeight() +
                                    infotext_->getMarginTop() + infotext_->getMarginBottom());
    const int h = row->getPadTop() + row->getPadBottom() + std::max(text_h, column_h);
    return FX::FXSize(w, h);
}
