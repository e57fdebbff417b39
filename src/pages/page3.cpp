#include "pages/page3.h"

#include "shell/page_data.h"
#include "tryon/analysis/proc_portrait.h"
#include "tryon/records/ext_portrait.h"

PAGE3::PAGE3(FX::FXComposite* tabbook) : PAGE(tabbook, FX::LAYOUT_FIX_WIDTH | FX::LAYOUT_FILL_Y, 0) {}

bool PAGE3::start_condition() const {
    const PAGE_DATA& session = data();
    if (session.pre_selection().is_empty() || !session.portrait()) return false;
    const std::shared_ptr<PROC_PORTRAIT> analysis = session.portrait()->cached_portrait();
    return analysis && analysis->eye_distance_in_pixel() > 0 && analysis->scale_in_pixels_per_mm() > 0;
}
