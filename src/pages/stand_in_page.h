#pragma once
// A page of the tab book whose own page class is not part of the program
// yet: an empty page in the page colour that may always be entered and
// follows the page protocol of the base.
#include "shell/page.h"

class STAND_IN_PAGE final : public PAGE {
public:
    // The page of that number in the tab book. Contract "page_number"
    // (−1 to 5).
    STAND_IN_PAGE(FX::FXComposite* tabbook, int number);

    int page_no() const override { return number_; }

private:
    int number_;
};
