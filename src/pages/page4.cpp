#include "pages/page4.h"

#include "shell/page_data.h"

PAGE4::PAGE4(FX::FXComposite* tabbook) : PAGE(tabbook, FX::LAYOUT_FIX_WIDTH | FX::LAYOUT_FILL_Y, 0) {}

bool PAGE4::start_condition() const { return data().selection() != nullptr || data().sel4_count() > 0; }
