// Drawn catalogue photographs on a face: a frame photographed on a dark
// background paints the same rim and lens area as the same frame on white,
// with its stored analysis values and with values the program measures
// itself when the catalogue has none; a lens tint and a reflection reach
// the lenses of either and nothing else.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "fitting_test_support.h"
#include "frame_drawing.h"
#include "tryon/analysis/frame_measures.h"
#include "tryon/fittings/fitting_virtual.h"

using namespace frame_drawing;

namespace {

// A frame record of the drawn photograph as the catalogue holds it (JPEG
// bytes, lens 50 mm wide), with the analysis values the demo catalogue
// stores, or none.
std::shared_ptr<EXT_GLASSES> drawn_record(MYSQL_DB& db, const FRAME_PHOTO& photo, bool with_values) {
    auto record = EXT_GLASSES::make(db, std::make_shared<IMAGE_IN_FOX>());
    record->produkt().set_id(11);
    record->produkt().scheibenbreite = 50;
    record->kollektion().laengenmass_in_mm = 1.0f;
    record->modell().set_bild_string(std::make_shared<const std::string>(jpeg_bytes(photo.rgb, photo.width, photo.height)));
    if (with_values) {
        record->set_bg_is_dark(photo.style.dark_background);
        record->set_gray(photo.lower_threshold, photo.background_median, photo.background_upper);
        EXPECT_TRUE(frame_analysis::measure_frame(*record->proc_glasses(), photo.rim_thickness));
        record->delete_images();
    }
    return record;
}

// The positions where the portrait differs from plain skin.
using MASK = std::vector<bool>;

MASK changed(const IMAGE_PROCESSABLE& image) {
    MASK mask(static_cast<std::size_t>(image.width() * image.height()));
    for (int r = 0; r < image.height(); ++r)
        for (int c = 0; c < image.width(); ++c) {
            const PIXEL p = image.item(r, c);
            const PIXEL& s = fitting_test::skin;
            mask[static_cast<std::size_t>(r * image.width() + c)] =
                std::max({std::abs(p.red() - s.red()), std::abs(p.green() - s.green()), std::abs(p.blue() - s.blue())}) >
                30;
        }
    return mask;
}

// a and not b.
MASK minus(const MASK& a, const MASK& b) {
    MASK result(a.size());
    for (std::size_t i = 0; i < a.size(); ++i) result[i] = a[i] && !b[i];
    return result;
}

int count(const MASK& m) { return static_cast<int>(std::count(m.begin(), m.end(), true)); }

constexpr int width = 600, height = 400;

// Whether a position of the mask lies within d pixels of (r, c).
bool near(const MASK& m, int r, int c, int d) {
    for (int y = std::max(r - d, 0); y <= std::min(r + d, height - 1); ++y)
        for (int x = std::max(c - d, 0); x <= std::min(c + d, width - 1); ++x)
            if (m[static_cast<std::size_t>(y * width + x)]) return true;
    return false;
}

// The share of a's positions that lie within two pixels of one of b's.
double share_near(const MASK& a, const MASK& b) {
    int total = 0, close = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (!a[i]) continue;
        ++total;
        close += near(b, static_cast<int>(i) / width, static_cast<int>(i) % width, 2);
    }
    return total ? static_cast<double>(close) / total : 1.0;
}

struct BOX {
    int left = 1 << 30, right = -1, top = 1 << 30, bottom = -1;
};

BOX box_of(const MASK& m, int width) {
    BOX box;
    for (std::size_t i = 0; i < m.size(); ++i) {
        if (!m[i]) continue;
        const int r = static_cast<int>(i) / width, c = static_cast<int>(i) % width;
        box.left = std::min(box.left, c);
        box.right = std::max(box.right, c);
        box.top = std::min(box.top, r);
        box.bottom = std::max(box.bottom, r);
    }
    return box;
}

// What one frame paints: the rim (its own lens kept), the lens area a tint
// adds, and the pixels a reflection then changes inside and outside it.
struct PAINTED {
    MASK rim, lens;
    // The portrait with the frame, its own lens kept.
    std::vector<PIXEL> with_rim;
    int reflection_inside = 0, reflection_outside = 0;
};

PAINTED paint(const std::shared_ptr<EXT_GLASSES>& record) {
    const int w = width, h = height;
    const auto portrait = fitting_test::portrait_record(w, h, {235, 200, 365, 200});
    const auto fitting = FITTING_VIRTUAL::make(record);
    fitting->set_background(portrait);
    const auto put_on = [&](bool keep_original_lens) {
        fitting->restore_bg();
        fitting->analyse_and_merge(keep_original_lens);
        fitting->move_to(fitting->ref_point_x(), fitting->ref_point_y());
    };
    PAINTED painted;
    put_on(true);
    EXPECT_FALSE(fitting->is_photo_unusable());
    const IMAGE_PROCESSABLE& merged = *fitting->merged_image();
    painted.rim = changed(merged);
    for (int r = 0; r < h; ++r)
        for (int c = 0; c < w; ++c) painted.with_rim.push_back(merged.item(r, c));
    PIXEL tint(40, 90, 200);
    tint.put_alpha(160);
    fitting->set_new_lens_color(tint);
    put_on(false);
    EXPECT_FALSE(fitting->has_error_occurred());
    painted.lens = minus(changed(merged), painted.rim);

    std::vector<PIXEL> tinted;
    for (int r = 0; r < h; ++r)
        for (int c = 0; c < w; ++c) tinted.push_back(merged.item(r, c));
    const auto texture = image_test::fox_image(24, 24, [](int r, int c) {
        return (r + c) % 8 < 3 ? PIXEL(230, 230, 230) : PIXEL(255, 255, 255);
    });
    fitting->replace_lens_color_by(*texture);
    for (int r = 0; r < h; ++r)
        for (int c = 0; c < w; ++c) {
            const std::size_t i = static_cast<std::size_t>(r * w + c);
            if (merged.item(r, c).has_same_rgb(tinted[i])) continue;
            // The rim's softened inner edge may hold lens pixels.
            ++(near(painted.lens, r, c, 2) ? painted.reflection_inside : painted.reflection_outside);
        }
    return painted;
}

// The largest channel difference of the mean colours the two show where
// both painted their rim.
int rim_colour_difference(const PAINTED& a, const PAINTED& b) {
    long sum[2][3] = {};
    long n = 0;
    for (std::size_t i = 0; i < a.rim.size(); ++i) {
        if (!a.rim[i] || !b.rim[i]) continue;
        ++n;
        for (int k = 0; k < 2; ++k) {
            const PIXEL& p = (k == 0 ? a : b).with_rim[i];
            sum[k][0] += p.red();
            sum[k][1] += p.green();
            sum[k][2] += p.blue();
        }
    }
    if (n == 0) return 255;
    long largest = 0;
    for (int channel = 0; channel < 3; ++channel)
        largest = std::max(largest, std::abs(sum[0][channel] - sum[1][channel]) / n);
    return static_cast<int>(largest);
}

}  // namespace

TEST(DrawnFramesOnAFace, ADarkBackgroundPaintsWhatWhiteDoes) {
    MYSQL_DB db;
    int compared = 0;
    for (int index = 5; compared < 3 && index < 60; index += 7) {
        FRAME_STYLE dark = random_style(1, index);
        // A white frame cannot be drawn on white.
        if (!dark.dark_background || dark.colour_word == "weiß") continue;
        SCOPED_TRACE(index);
        FRAME_STYLE light = dark;
        light.dark_background = false;
        light.background = PIXEL(242, 242, 240);
        const FRAME_PHOTO on_dark = draw(dark), on_white = draw(light);

        const PAINTED white = paint(drawn_record(db, on_white, true));
        const PAINTED stored = paint(drawn_record(db, on_dark, true));
        const PAINTED measured = paint(drawn_record(db, on_dark, false));
        ASSERT_GT(count(white.rim), 200);
        ASSERT_GT(count(white.lens), 2000);
        for (const PAINTED* p : {&stored, &measured}) {
            SCOPED_TRACE(p == &stored ? "stored values" : "measured values");
            EXPECT_GT(share_near(p->rim, white.rim), 0.85);
            EXPECT_GT(share_near(white.rim, p->rim), 0.85);
            EXPECT_LE(rim_colour_difference(*p, white), 20) << "the rim in its own colour";
            EXPECT_GT(share_near(p->lens, white.lens), 0.97);
            EXPECT_GT(share_near(white.lens, p->lens), 0.97);
            // The measured lens box may differ by a pixel or two, which
            // scales the whole frame by a per cent.
            const BOX a = box_of(p->rim, width), b = box_of(white.rim, width);
            EXPECT_NEAR(a.left, b.left, 6);
            EXPECT_NEAR(a.right, b.right, 6);
            EXPECT_NEAR(a.top, b.top, 3);
            EXPECT_NEAR(a.bottom, b.bottom, 3);
        }
        for (const PAINTED* p : {&white, &stored, &measured}) {
            EXPECT_GT(p->reflection_inside, count(p->lens) / 10) << "the reflection shows in the lenses";
            EXPECT_EQ(p->reflection_outside, 0) << "and nowhere else";
        }
        ++compared;
    }
    EXPECT_EQ(compared, 3);
}
