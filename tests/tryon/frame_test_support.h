#pragma once
// Shared by the frame analysis tests: a frame record that holds a picture and
// the stored analysis values and notes what is written back, and synthetic
// frame pictures (a dark rim around two lens openings on white) whose lens
// pixels are known.
#include <memory>
#include <string>
#include <vector>

#include "../imaging/image_test_support.h"
#include "imaging/ext_image.h"
#include "tryon/records/frame_analysis_store.h"
#include "tryon/analysis/proc_glasses_with_lens.h"

namespace frame_test {

class TEST_FRAME_RECORD : public EXT_IMAGE, public FRAME_ANALYSIS_STORE {
public:
    static std::shared_ptr<TEST_FRAME_RECORD> make(std::shared_ptr<IMAGE_PROCESSABLE> image) {
        std::shared_ptr<TEST_FRAME_RECORD> record(new TEST_FRAME_RECORD(std::move(image)));
        record->prepare_for_data(nullptr, nullptr);
        return record;
    }

    const B_ZUSATZINFO& zusatzinfo() const override { return stored; }
    double scheibenhoehe_in_mm() const override { return lens_height_mm; }
    double scheibenbreite_in_mm() const override { return lens_width_mm; }
    bool is_overwrite_on() const override { return overwrite; }
    void set_gray(int lower, int med, int upper) override { grays.push_back({lower, med, upper}); }
    std::string thumbnail_bytes() override { return thumbnail; }
    std::shared_ptr<IMAGE_PROCESSABLE> raw_image() override { return archive ? archive : image_; }
    void set_lens_rgb(int red, int green, int blue) override {
        if (overwrite || stored.is_trivial_lens()) stored.set_lens_rgb(red, green, blue);
    }
    void set_symmetry(int column) override { stored.symmetry_axis = column; }
    void set_upper_edge(int row) override { stored.upper_edge = row; }
    void set_scale_vertical(int h) override { stored.scheibenhoehe_in_pixel = h; }
    void set_scale_horizontal(int w) override { stored.scheibenbreite_in_pixel = w; }
    void set_height_base(int row, int column) override {
        stored.base_row = row;
        stored.base_column = column;
    }

    B_ZUSATZINFO stored;
    double lens_height_mm = 0.0;
    double lens_width_mm = 0.0;
    bool overwrite = true;
    std::vector<std::vector<int>> grays;
    std::string thumbnail;
    std::shared_ptr<IMAGE_PROCESSABLE> archive;

protected:
    std::shared_ptr<IMAGE_PROCESSABLE> held_server_image() override { return image_; }
    // A record with a lens colour analyses its picture with the lens class.
    std::shared_ptr<PROC_IMAGE> new_proc_image() const override {
        if (stored.is_there_lens_pixel()) return std::make_shared<PROC_GLASSES_WITH_LENS>();
        return std::make_shared<PROC_GLASSES>();
    }

private:
    explicit TEST_FRAME_RECORD(std::shared_ptr<IMAGE_PROCESSABLE> image) : image_(std::move(image)) {}

    std::shared_ptr<IMAGE_PROCESSABLE> image_;
};

inline const PIXEL rim(30, 30, 30);
inline const PIXEL paper(255, 255, 255);

// A frame picture of 200 x 120 pixels: two rectangular rims three pixels
// thick, rows 30..89, the left one columns 15..94, the right one 105..184,
// joined by a bridge in rows 40..43. Openings: rows 33..86, columns 18..91
// and 108..181. The symmetry axis is column 100. With open_below, the left
// rim ends at row 70 without its lower side: the left lens runs out.
struct FRAME_PICTURE {
    static constexpr int width = 200, height = 120;
    static constexpr int top = 30, bottom = 89, thickness = 3;
    static constexpr int left_outer = 15, left_inner_end = 94, right_outer = 105, right_inner_end = 184;
    // The left (right) lens's rim and its surroundings missing below row
    // 70, as a rim that fades into the backdrop.
    bool open_below = false, open_below_right = false;

    bool is_left_opening(int r, int c) const {
        return r >= top + thickness && r <= bottom - thickness && c >= left_outer + thickness &&
               c <= left_inner_end - thickness;
    }
    bool is_right_opening(int r, int c) const {
        return r >= top + thickness && r <= bottom - thickness && c >= right_outer + thickness &&
               c <= right_inner_end - thickness;
    }
    PIXEL operator()(int r, int c) const {
        const bool in_left = r >= top && r <= bottom && c >= left_outer && c <= left_inner_end;
        const bool in_right = r >= top && r <= bottom && c >= right_outer && c <= right_inner_end;
        const bool bridge = r >= 40 && r <= 43 && c > left_inner_end && c < right_outer;
        if (open_below && c < 100 && r > 70) return paper;
        if (open_below_right && c >= 100 && r > 70) return paper;
        if (bridge) return rim;
        if (in_left && !is_left_opening(r, c)) return rim;
        if (in_right && !is_right_opening(r, c)) return rim;
        return paper;
    }
};

// The stored analysis values of FRAME_PICTURE that make it 4 pixels per
// millimetre for a lens height of 15 mm: symmetry axis, upper edge, lens
// box height and the grey thresholds.
inline void put_stored_values(B_ZUSATZINFO& z) {
    z.symmetry_axis = 100;
    z.upper_edge = FRAME_PICTURE::top;
    z.scheibenhoehe_in_pixel = 60;
    z.bg_mingray = 128;
    z.bg_medgray = 255;
    z.bg_maxgray = 255;
}

inline std::shared_ptr<TEST_FRAME_RECORD> frame_record(const image_test::COLOUR_AT& colour, int w, int h) {
    return TEST_FRAME_RECORD::make(image_test::fox_image(w, h, colour));
}

// The record's analysis image as a frame analysis image.
inline std::shared_ptr<PROC_GLASSES> glasses_of(TEST_FRAME_RECORD& record) {
    return std::dynamic_pointer_cast<PROC_GLASSES>(record.proc_image());
}

// The same with the stored lower threshold 128, which parts the rim (grey
// 30) from the white paper and lenses.
inline std::shared_ptr<PROC_GLASSES> analysed(TEST_FRAME_RECORD& record) {
    record.stored.bg_mingray = 128;
    return glasses_of(record);
}

}  // namespace frame_test
