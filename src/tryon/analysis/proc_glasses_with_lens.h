#pragma once
// The analysis image of a frame photograph whose lenses carry one exact lens
// colour. Pixels of that colour are lens, never frame or background, and a
// reduction with alpha gives them a partial opacity: the lighter the lens
// colour, the more of the portrait shows through it.
//
// Invariant "lens_is_visible": the lens colour is never white.
#include "tryon/analysis/proc_glasses.h"

class PROC_GLASSES_WITH_LENS : public PROC_GLASSES {
public:
    PROC_GLASSES_WITH_LENS() = default;
    ~PROC_GLASSES_WITH_LENS() override = default;

    void make_with_ext_info(EXT_IMAGE& record) override;

    bool is_frame(const PIXEL& p) const override;
    bool is_glass(const PIXEL& p) const override;
    bool is_background(const PIXEL& p) const override;

    // The opacity of the lens colour as the photograph shows it (on a
    // negative the lighter the inverted colour, the darker the lens).
    int lens_alpha() const { return lens_alpha_from(shown_lens_pixel()); }
    // min(255 - grey + 35, 240): at most 240, never opaque.
    static int lens_alpha_from(const PIXEL& p);

    // A lens colour without alpha takes lens_alpha first; then the inherited
    // reduction, which counts the lens colour apart. Contract "is_reduction":
    // 0 < factor < 1.
    void reduce_with_alpha(double factor) override;

protected:
    PROC_GLASSES_WITH_LENS(const PROC_GLASSES_WITH_LENS&) = default;
    std::shared_ptr<IMAGE_PROCESSABLE> shallow_copy() const override;

private:
    void check_lens_visible(const char* where) const;
};
