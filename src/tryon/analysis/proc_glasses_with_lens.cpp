/*
 * Sorts pixels by testing for the lens colour first and splitting the rest at a grey threshold, so
 * that frame, glass and background exclude each other, and gives the lens colour an opacity before
 * the inherited reduction runs.
 */
#include "tryon/analysis/proc_glasses_with_lens.h"

#include <algorithm>

#include "settings/contract.h"

void PROC_GLASSES_WITH_LENS::check_lens_visible(const char* where) const { require(is_lens_visible(), where); }

void PROC_GLASSES_WITH_LENS::make_with_ext_info(EXT_IMAGE& record) {
    PROC_GLASSES::make_with_ext_info(record);
    check_lens_visible("PROC_GLASSES_WITH_LENS: lens_is_visible");
}

std::shared_ptr<IMAGE_PROCESSABLE> PROC_GLASSES_WITH_LENS::shallow_copy() const {
    std::shared_ptr<PROC_GLASSES_WITH_LENS> copy(new PROC_GLASSES_WITH_LENS(*this));
    copy->take_own_copies();
    return copy;
}

bool PROC_GLASSES_WITH_LENS::is_frame(const PIXEL& p) const {
    return p.gray() < background_lower_threshold() && !is_lens_coloured(p);
}

bool PROC_GLASSES_WITH_LENS::is_glass(const PIXEL& p) const { return is_lens_coloured(p); }

bool PROC_GLASSES_WITH_LENS::is_background(const PIXEL& p) const {
    return p.gray() >= background_lower_threshold() && !is_lens_coloured(p);
}

// Grey 200 gives 90 and white gives 35; from grey 50 down the cap of 240 holds.
int PROC_GLASSES_WITH_LENS::lens_alpha_from(const PIXEL& p) { return std::min(255 - p.gray() + 35, 240); }

void PROC_GLASSES_WITH_LENS::reduce_with_alpha(double factor) {
    require(factor > 0 && factor < 1, "PROC_GLASSES_WITH_LENS.reduce_with_alpha: is_reduction");
    check_lens_visible("PROC_GLASSES_WITH_LENS: lens_is_visible");
    // Alpha 0 stands for not yet chosen; another value is kept. This has to precede the inherited
    // call, which would otherwise start with a lens colour of alpha 0.
    if (lens_pixel().alpha() == 0) {
        PIXEL lens = lens_pixel();
        lens.put_alpha(lens_alpha());
        set_lens_colour(lens);
    }
    PROC_GLASSES::reduce_with_alpha(factor);
}
