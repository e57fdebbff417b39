#pragma once
// CANVAS_PAGE: a page without controls that shows the intro picture: a
// canvas in the page colour covering the whole page (the left column is
// one pixel wide) and painted with the intro picture centred on it, cut
// equally on both sides when the canvas is smaller. The intro page, the
// audio-help page and the program-switch page are such pages.
#include "shell/page.h"

class CANVAS_PAGE : public PAGE {
public:
    enum : FX::FXuint {
        // The canvas's messages.
        id_canvas = PAGE::id_last + 1,
    };

    FX::FXCanvas* canvas() const { return canvas_; }

protected:
    // The page in the tab book with its canvas; paint messages of the
    // canvas go to on_paint. Contract "not_void" (a tab book is given).
    explicit CANVAS_PAGE(FX::FXComposite* tabbook);

    // The canvas was exposed; contract "event_exists". Paints the picture.
    virtual void on_paint(const FX::FXEvent* event);
    // The page colour over the whole canvas and the intro picture centred.
    // Contract "intro_screen_exist".
    void paint_intro();
    // The picture painted: the intro picture the pages share.
    virtual const std::shared_ptr<IMAGE_IN_FOX>& intro_picture();

private:
    static FX::FXComposite* checked_tabbook(FX::FXComposite* tabbook);

    FX::FXCanvas* canvas_ = nullptr;
};
