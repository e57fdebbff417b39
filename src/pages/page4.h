#pragma once
// PAGE4: the closing page, page 4 of the tab book: the customer form, the
// order and the booking. It may only be entered when a try-on was chosen:
// in the single view or in a place of the four-frame view.
#include "shell/page.h"

class PAGE4 final : public PAGE {
public:
    // The page in the main window's tab book.
    explicit PAGE4(FX::FXComposite* tabbook);

    int page_no() const override { return 4; }
    // The single view holds a try-on, or a place of the four-frame view does.
    bool start_condition() const override;
};
