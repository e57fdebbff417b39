#pragma once
// PAGE_SWITCH: the program-switch page, page 5 ("Linsen"), for changing
// over to the sibling contact-lens program. Nothing is started and nothing
// is exchanged: a click on its tab sends the main window straight back to
// the page that was shown and lowers it behind the other windows, so that
// the sibling program's window comes to the front. The tab is shown only
// when the settings switch it on.
#include "shell/canvas_page.h"

class PAGE_SWITCH final : public CANVAS_PAGE {
public:
    enum : FX::FXuint { id_last = PAGE::id_last + 2 };

    explicit PAGE_SWITCH(FX::FXComposite* tabbook) : CANVAS_PAGE(tabbook) {}

    int page_no() const override { return 5; }
    // Back to `previous` (started again with 5 as the page before), then the
    // main window lowered. Contracts "valid_previous" and "start_condition".
    void start(int previous) override;
};
