#pragma once
// PAGE3: the try-on page, page 3 of the tab book. It shows the chosen
// frames on the portrait. It may only be entered when there is something
// to try on: a frame in the pre-selection and a portrait whose eyes have
// been marked and whose real-size scale is known.
#include "shell/page.h"

class PAGE3 final : public PAGE {
public:
    // The page in the main window's tab book.
    explicit PAGE3(FX::FXComposite* tabbook);

    int page_no() const override { return 3; }
    // The pre-selection holds a try-on, and the session data holds a
    // portrait with its analysis, an eye distance above 0 pixels and a
    // scale above 0 pixels per millimetre; tested in this order.
    bool start_condition() const override;
};
