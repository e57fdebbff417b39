/*
 * Builds a page whose one canvas sends its paint messages back to the page, where the bound
 * handler runs on_paint and from there paint_intro. The picture is fetched through the virtual
 * intro_picture at each paint, so a derived page can show another one without changing the
 * drawing.
 */
#include "shell/canvas_page.h"

#include "imaging/image_in_fox.h"
#include "settings/contract.h"

// Called in the base-class initialiser, so the contract is checked before PAGE is constructed with
// the tab book.
FX::FXComposite* CANVAS_PAGE::checked_tabbook(FX::FXComposite* tabbook) {
    require(tabbook != nullptr, "CANVAS_PAGE.make: not_void");
    return tabbook;
}

CANVAS_PAGE::CANVAS_PAGE(FX::FXComposite* tabbook)
    : PAGE(checked_tabbook(tabbook), FX::LAYOUT_FIX_WIDTH | FX::LAYOUT_FILL_Y, 0) {
    canvas_ = new FX::FXCanvas(this, this, id_canvas, FX::LAYOUT_FILL_X | FX::LAYOUT_FILL_Y);
    canvas_->setBackColor(const_().bg_color());
    handlers().add(FX::SEL_PAINT, id_canvas, [this](FX::FXObject*, FX::FXSelector, void* ptr) {
        on_paint(static_cast<const FX::FXEvent*>(ptr));
        return 1L;
    });
    left_frame()->setWidth(1);
}

void CANVAS_PAGE::on_paint(const FX::FXEvent* event) {
    require(event != nullptr, "CANVAS_PAGE.on_paint: event_exists");
    paint_intro();
}

const std::shared_ptr<IMAGE_IN_FOX>& CANVAS_PAGE::intro_picture() { return const_().intro_screen(); }

void CANVAS_PAGE::paint_intro() {
    const std::shared_ptr<IMAGE_IN_FOX>& picture = intro_picture();
    require(picture != nullptr, "CANVAS_PAGE.on_paint: intro_screen_exist");
    draw_centred(canvas_, picture.get());
}
