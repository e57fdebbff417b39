#include "frame_photo_table.h"

#include <set>
#include <tuple>

namespace frame_photo_table {

using shop_frame_photos::SHOP_FRAME;
using SHAPE = SHOP_FRAME::SHAPE;

namespace {

// A pair of kinds of two groups (the first group before the second).
using PAIR = std::tuple<int, int, int, int>;

std::set<PAIR> all_pairs() {
    std::set<PAIR> pairs;
    for (int g = 0; g < groups; ++g)
        for (int h = g + 1; h < groups; ++h)
            for (int a = 0; a < kinds_in[g]; ++a)
                for (int b = 0; b < kinds_in[h]; ++b) pairs.insert({g, a, h, b});
    return pairs;
}

// The rows of an all-pairs cover, built greedily and so always the same:
// each row starts from the first pair still missing and takes, group by
// group, the kind that completes most missing pairs with the kinds chosen
// so far (on a tie, the kind used least so far, then the first).
std::vector<KINDS> all_pairs_cover() {
    std::set<PAIR> missing = all_pairs();
    std::array<std::vector<int>, groups> used;
    for (int g = 0; g < groups; ++g) used[g].assign(kinds_in[g], 0);
    std::vector<KINDS> cover;
    while (!missing.empty()) {
        KINDS row;
        row.fill(-1);
        const auto [g0, a0, h0, b0] = *missing.begin();
        row[g0] = a0;
        row[h0] = b0;
        for (int g = 0; g < groups; ++g) {
            if (row[g] >= 0) continue;
            int best = 0, best_gain = -1;
            for (int a = 0; a < kinds_in[g]; ++a) {
                int gain = 0;
                for (int h = 0; h < groups; ++h) {
                    if (h == g || row[h] < 0) continue;
                    gain += missing.count(h < g ? PAIR{h, row[h], g, a} : PAIR{g, a, h, row[h]}) ? 1 : 0;
                }
                if (gain > best_gain || (gain == best_gain && used[g][a] < used[g][best])) {
                    best = a;
                    best_gain = gain;
                }
            }
            row[g] = best;
        }
        for (int g = 0; g < groups; ++g) {
            ++used[g][row[g]];
            for (int h = g + 1; h < groups; ++h) missing.erase({g, row[g], h, row[h]});
        }
        cover.push_back(row);
    }
    return cover;
}

const char* const shape_names[] = {"round", "oval", "rectangle", "teardrop", "cateye"};
const SHAPE shapes[] = {SHAPE::round, SHAPE::oval, SHAPE::rounded_rectangle, SHAPE::teardrop, SHAPE::cat_eye};

struct PLASTIC {
    const char* name;
    PIXEL colour;
};
const PLASTIC plastics[] = {
    {"black", PIXEL(20, 20, 22)}, {"havana", PIXEL(96, 58, 34)}, {"navy", PIXEL(30, 40, 92)}, {"burgundy", PIXEL(112, 30, 42)}};

struct TINT {
    int percent;
    const char* name;
    PIXEL colour;
};
const TINT light_tints[] = {{10, "brown", PIXEL(150, 100, 40)}, {25, "green", PIXEL(60, 110, 70)}, {45, "grey", PIXEL(40, 40, 40)}};
const TINT dark_tints[] = {{60, "blue", PIXEL(40, 60, 110)}, {85, "brown", PIXEL(60, 35, 15)}, {70, "grey", PIXEL(20, 20, 20)}};
const TINT gradient_tints[] = {{85, "grey", PIXEL(10, 10, 10)}, {80, "brown", PIXEL(60, 35, 15)}};
// The lens behind a reflection band: 0 % for a clear one.
const TINT banded_tints[] = {{85, "brown", PIXEL(60, 35, 15)}, {45, "grey", PIXEL(40, 40, 40)}, {0, "clear", PIXEL(0, 0, 0)}};
const int dark_greys[] = {90, 110, 125}, light_greys[] = {150, 170, 190};
const double scales[] = {5.6, 6.0, 6.4, 6.8};

const PIXEL white_backdrop(244, 244, 242), black_backdrop(12, 12, 12);

void tint(SHOP_FRAME& f, const TINT& t) {
    if (t.percent == 0) return;
    f.tint = t.colour;
    f.tint_dark = t.percent / 100.0;
}

// A photograph of the kinds, each kind at its level (its how-manieth use
// in the table), and what it shows in words.
class ROW_MAKER {
public:
    ROW make(const KINDS& k, const std::string& prefix) {
        ROW row;
        row.kinds = k;
        std::string name = prefix + "_" + shape_names[k[shape]];
        SHOP_FRAME& f = row.frame;
        const int level = next(rim, k[rim]);
        if (k[rim] == plastic) {
            // No black plastic on a black backdrop: it would be lost there.
            const PLASTIC& p = plastics[(level + (k[backdrop] == black && level % 4 == 0)) % 4];
            const int thickness = 8 + 2 * (level % 3);
            f = shop_frame_photos::plastic(shapes[k[shape]], p.colour, thickness);
            name += std::string("_") + p.name + std::to_string(thickness);
        } else {
            const PIXEL metal[] = {shop_frame_photos::gold, shop_frame_photos::silver, shop_frame_photos::gunmetal};
            const char* metal_names[] = {"gold", "silver", "gunmetal"};
            const int thickness = 2 + level % 2;
            f = shop_frame_photos::thin_metal(shapes[k[shape]], metal[k[rim]], thickness);
            name += std::string("_") + metal_names[k[rim]] + std::to_string(thickness);
        }
        name += "_" + put_backdrop(f, k[backdrop]);
        name += "_" + put_lens(f, k[lens]);
        if (k[grain] != no_grain) {
            f.grain_sigma = k[grain] == sigma_3 ? 3.0 : 6.0;
            name += k[grain] == sigma_3 ? "_sigma3" : "_sigma6";
        }
        f.jpeg_quality = 85 + (5 * made_) % 8;
        name += "_q" + std::to_string(f.jpeg_quality);
        if (k[shadow]) {
            f.shadow = 0.08;
            name += "_shadow";
        }
        f.pixels_per_mm = scales[made_ % 4];
        ++made_;
        row.name = name;
        return row;
    }

private:
    std::string put_backdrop(SHOP_FRAME& f, int kind) {
        const int level = next(backdrop, kind);
        switch (kind) {
            case white: f.background = white_backdrop; return "white";
            case light_gradient:
                f.background = PIXEL(250, 250, 250);
                f.background_end = PIXEL(196, 196, 196);
                f.gradient_downward = true;
                return "lightgradient";
            case dark_grey:
            case light_grey: {
                const int g = (kind == dark_grey ? dark_greys : light_greys)[level % 3];
                f.background = PIXEL(g, g, g);
                return "grey" + std::to_string(g);
            }
            default: f.background = black_backdrop; return "black";
        }
    }

    std::string put_lens(SHOP_FRAME& f, int kind) {
        const int level = next(lens, kind);
        switch (kind) {
            case clear: return "clear";
            case light_tint:
            case dark_tint: {
                const TINT& t = (kind == light_tint ? light_tints : dark_tints)[level % 3];
                tint(f, t);
                return t.name + std::to_string(t.percent);
            }
            case gradient_tint: {
                const TINT& t = gradient_tints[level % 2];
                tint(f, t);
                f.tint_fades = true;
                return t.name + std::to_string(t.percent) + "fading";
            }
            default: {
                const TINT& t = banded_tints[level % 3];
                tint(f, t);
                f.reflection = 0.85;
                f.reflection_even = true;
                f.reflection_rise = level % 2 ? 0.25 : 0.0;
                return std::string(t.name) + (t.percent ? std::to_string(t.percent) : "") + "band";
            }
        }
    }

    int next(GROUP g, int kind) { return used_[g][static_cast<std::size_t>(kind)]++; }

    std::array<std::array<int, 6>, groups> used_{};
    int made_ = 0;
};

}  // namespace

std::vector<ROW> rows() {
    std::vector<ROW> table;
    ROW_MAKER maker;
    int n = 0;
    for (const KINDS& k : all_pairs_cover()) {
        const std::string number = (n < 9 ? "0" : "") + std::to_string(n + 1);
        table.push_back(maker.make(k, "pair" + number));
        ++n;
    }
    // What a shop met, each row made of its kinds and then set as met.
    const auto named = [&](const std::string& name, KINDS k, auto&& set) {
        ROW row = maker.make(k, "shop");
        set(row.frame);
        row.name = "shop_" + name;
        table.push_back(row);
    };
    const auto metal = [](SHOP_FRAME& f, const PIXEL& m, double thickness) {
        f.rim_colour = m;
        f.rim_thickness = thickness;
    };
    const auto backdrop_grey = [](SHOP_FRAME& f, int g) { f.background = PIXEL(g, g, g); };
    // The light gradient backdrop, for a row whose frame was made anew.
    const auto lit_from_above = [](SHOP_FRAME& f) {
        f.background = PIXEL(250, 250, 250);
        f.background_end = PIXEL(196, 196, 196);
        f.gradient_downward = true;
    };
    // The picture the camera took: its scale, its size, and its JPEG
    // quality (0 keeps the row's).
    const auto taken = [](SHOP_FRAME& f, double pixels_per_mm, int width, int height, int quality) {
        f.pixels_per_mm = pixels_per_mm;
        f.width = width;
        f.height = height;
        if (quality > 0) f.jpeg_quality = quality;
    };
    // An even reflection band across the lens, rising by the given share
    // of its run.
    const auto band = [](SHOP_FRAME& f, double reflection, double rise) {
        f.reflection = reflection;
        f.reflection_even = true;
        f.reflection_rise = rise;
    };
    const auto lens_of = [](SHOP_FRAME& f, int percent, const PIXEL& colour, double sigma) {
        f.tint = colour;
        f.tint_dark = percent / 100.0;
        f.tint_fades = false;
        f.reflection = 0.0;
        f.grain_sigma = sigma;
    };
    // A tint fading downward from the given darkness at its top.
    const auto fading_lens = [&](SHOP_FRAME& f, double dark, const PIXEL& colour, double sigma) {
        lens_of(f, 0, colour, sigma);
        f.tint_dark = dark;
        f.tint_fades = true;
    };
    // The frame cut at the picture's sides, moved sideways by shift pixels.
    const auto cut = [](SHOP_FRAME& f, int shift) {
        f.cut_at_sides = true;
        f.frame_shift = shift;
    };
    named("round_gold3_white_brown85band_sigma3", {0, gold, white, reflection_band, sigma_3, 0}, [&](SHOP_FRAME& f) {
        metal(f, shop_frame_photos::gold, 3);
        lens_of(f, 85, PIXEL(60, 35, 15), 3);
        band(f, 0.85, 0.0);
    });
    named("teardrop_gunmetal3_white_grey85fading_sigma3", {3, gunmetal, white, gradient_tint, sigma_3, 0},
          [&](SHOP_FRAME& f) {
              metal(f, shop_frame_photos::gunmetal, 3);
              lens_of(f, 85, PIXEL(10, 10, 10), 3);
              f.tint_fades = true;
          });
    // A lens as dark as its gunmetal rim, in grain.
    for (const int sigma : {3, 6})
        named("round_gunmetal3_white_grey85_sigma" + std::to_string(sigma),
              {0, gunmetal, white, dark_tint, sigma == 3 ? sigma_3 : sigma_6, 0}, [&](SHOP_FRAME& f) {
                  metal(f, shop_frame_photos::gunmetal, 3);
                  lens_of(f, 85, PIXEL(40, 40, 40), sigma);
              });
    named("oval_black10_grey150_grey85_sigma6", {1, plastic, light_grey, dark_tint, sigma_6, 0}, [&](SHOP_FRAME& f) {
        f.rim_colour = plastics[0].colour;
        f.rim_thickness = 10;
        backdrop_grey(f, 150);
        lens_of(f, 85, PIXEL(0, 0, 0), 6);
    });
    // Light rims of 2 pixels on mid-grey and on the light gradient.
    named("teardrop_gold2_lightgradient_clear", {3, gold, light_gradient, clear, no_grain, 0},
          [&](SHOP_FRAME& f) { metal(f, shop_frame_photos::gold, 2); });
    named("oval_silver2_lightgradient_clear", {1, silver, light_gradient, clear, no_grain, 0},
          [&](SHOP_FRAME& f) { metal(f, shop_frame_photos::silver, 2); });
    for (const std::pair<int, int>& shape_and_grey : {std::pair{0, 125}, std::pair{4, 125}, std::pair{0, 90}}) {
        const int shape_kind = shape_and_grey.first, grey_level = shape_and_grey.second;
        named(std::string(shape_names[shape_kind]) + "_gold2_grey" + std::to_string(grey_level) + "_clear",
              {shape_kind, gold, dark_grey, clear, no_grain, 0}, [&](SHOP_FRAME& f) {
                  metal(f, shop_frame_photos::gold, 2);
                  backdrop_grey(f, grey_level);
              });
    }
    named("oval_silver2_grey150_clear", {1, silver, light_grey, clear, no_grain, 0}, [&](SHOP_FRAME& f) {
        metal(f, shop_frame_photos::silver, 2);
        backdrop_grey(f, 150);
    });
    // Light falling from the side: the gradient runs from the left border to
    // the right one, and a silver rim fades into its darker end.
    named("round_gold2_sidegradient_clear", {0, gold, light_gradient, clear, no_grain, 0}, [&](SHOP_FRAME& f) {
        metal(f, shop_frame_photos::gold, 2);
        f.gradient_downward = false;
    });
    // A silver teardrop whose lower outer rim fades into the dark end of
    // the gradient: the chosen tint's fill runs out of that lens there.
    named("teardrop_silver3_sidegradient_clear", {3, silver, light_gradient, clear, no_grain, 0},
          [&](SHOP_FRAME& f) {
              metal(f, shop_frame_photos::silver, 3);
              f.nose_pads = false;
              f.gradient_downward = false;
              taken(f, 5.878, 800, 363, 87);
          });
    named("rectangle_silver3_sidegradient_blue40_shadow", {2, silver, light_gradient, light_tint, no_grain, 1},
          [&](SHOP_FRAME& f) {
              metal(f, shop_frame_photos::silver, 3);
              lens_of(f, 40, PIXEL(40, 40, 140), 0);
              f.gradient_downward = false;
          });
    // A tint that fades into a light rim of its own grey at the lens's
    // bottom, so that the rim seems thicker there than it is.
    named("rectangle_silver3_white_black78fading_sigma3_shadow", {2, silver, white, gradient_tint, sigma_3, 1},
          [&](SHOP_FRAME& f) {
              metal(f, shop_frame_photos::silver, 3);
              lens_of(f, 78, PIXEL(0, 0, 0), 3);
              f.tint_fades = true;
              taken(f, 4.5, 900, 383, 86);
          });
    // A sunglass lens as dark as its navy rim, with a band across it, on a
    // backdrop lit from above: the lens seems to reach the backdrop.
    named("round_navy10_lightgradient_black82band_sigma3", {0, plastic, light_gradient, reflection_band, sigma_3, 0},
          [&](SHOP_FRAME& f) {
              f.rim_colour = PIXEL(30, 40, 90);
              f.rim_thickness = 10;
              lens_of(f, 82, PIXEL(0, 0, 0), 3);
              f.reflection = 0.66;
              f.reflection_even = true;
              f.reflection_rise = 0.12;
              taken(f, 7.2, 900, 369, 0);
          });
    // A clear lens crossed by an uneven band in a gold rim on mid-grey, the
    // rim's edges blended with the backdrop and the lens by the grain: the
    // openings the threshold finds run a little wider than the lens box.
    named("round_gold3_grey112_clearband_sigma3_shadow", {0, gold, dark_grey, reflection_band, sigma_3, 1},
          [&](SHOP_FRAME& f) {
              f = shop_frame_photos::thin_metal(SHOP_FRAME::SHAPE::round, shop_frame_photos::gold, 3);
              f.nose_pads = false;
              backdrop_grey(f, 112);
              f.reflection = 0.93;
              f.reflection_rise = 0.06;
              f.grain_sigma = 3;
              f.shadow = 0.25;
              taken(f, 5.084, 1200, 487, 91);
          });
    // A sloping band across a dark lens in a silver cat-eye on mid-grey: on
    // the lens's middle row the band leaves only a sliver of lens beside
    // the rim.
    named("cateye_silver4_grey137_black60band_sigma6_shadow", {4, silver, dark_grey, reflection_band, sigma_6, 1},
          [&](SHOP_FRAME& f) {
              f = shop_frame_photos::thin_metal(SHOP_FRAME::SHAPE::cat_eye, shop_frame_photos::silver, 4);
              backdrop_grey(f, 137);
              lens_of(f, 60, PIXEL(0, 0, 0), 6);
              band(f, 0.65, 0.149);
              f.shadow = 0.25;
              taken(f, 5.699, 1100, 559, 92);
          });
    // A studio lamp's soft reflection across a brown lens in a gold
    // teardrop with pads, on a backdrop lit from the side: the band's light
    // middle lies behind wide edges that pass through the frame's grey.
    named("teardrop_gold3_sidegradient_brown59softband", {3, gold, light_gradient, reflection_band, no_grain, 0},
          [&](SHOP_FRAME& f) {
              metal(f, shop_frame_photos::gold, 3);
              f.gradient_downward = false;
              lens_of(f, 59, PIXEL(110, 70, 40), 0);
              f.reflection = 0.87;
              f.reflection_even = false;
              taken(f, 4.534, 1200, 618, 92);
          });
    // A thin gunmetal rim about a blue lens with a band, on a backdrop lit
    // from above: made even there, the rim's one dark pixel, averaged with
    // the lens and the backdrop, lies near the lens's colour.
    named("cateye_gunmetal2_lightgradient_blue50band_sigma3", {4, gunmetal, light_gradient, reflection_band, sigma_3, 0},
          [&](SHOP_FRAME& f) {
              f = shop_frame_photos::thin_metal(SHOP_FRAME::SHAPE::cat_eye, shop_frame_photos::gunmetal, 2);
              f.nose_pads = false;
              lit_from_above(f);
              lens_of(f, 50, PIXEL(40, 40, 140), 3);
              f.tint_dark = 0.5005;
              f.reflection = 0.539;
              taken(f, 5.4401, 900, 352, 87);
          });
    // A thin silver rim on mid-grey about a brown lens whose grey lies near
    // the backdrop's: the lens stands out by its colour.
    named("teardrop_silver2_grey104_brown42_sigma3", {3, silver, dark_grey, dark_tint, sigma_3, 0}, [&](SHOP_FRAME& f) {
        f = shop_frame_photos::thin_metal(SHOP_FRAME::SHAPE::teardrop, shop_frame_photos::silver, 2);
        backdrop_grey(f, 104);
        lens_of(f, 42, PIXEL(110, 70, 40), 3);
        f.shadow = 0.0;
        taken(f, 7.3, 1200, 576, 92);
    });
    // A brown tint fading into a backdrop lit from above, in a 2 px gold
    // cat-eye cut at the picture's sides: at the lens's bottom the lens, the
    // rim and the backdrop meet in colour.
    named("cateye_gold2_lightgradient_brown76fading_cut", {4, gold, light_gradient, gradient_tint, no_grain, 0},
          [&](SHOP_FRAME& f) {
              f = shop_frame_photos::thin_metal(SHOP_FRAME::SHAPE::cat_eye, shop_frame_photos::gold, 2);
              f.nose_pads = false;
              lit_from_above(f);
              fading_lens(f, 0.758, PIXEL(110, 70, 40), 0);
              f.shadow = 0.0;
              cut(f, -12);
              taken(f, 5.259, 900, 466, 89);
          });
    // A green tint fading into a backdrop lit from above, in a 2 px gold
    // cat-eye with pads: the temple seen through the left lens parts its
    // tint's growth there.
    named("cateye_gold2_lightgradient_green63fading_pads", {4, gold, light_gradient, gradient_tint, no_grain, 0},
          [&](SHOP_FRAME& f) {
              f = shop_frame_photos::thin_metal(SHOP_FRAME::SHAPE::cat_eye, shop_frame_photos::gold, 2);
              lit_from_above(f);
              fading_lens(f, 0.6326, PIXEL(40, 90, 40), 0);
              f.shadow = 0.0;
              taken(f, 5.16087, 900, 347, 86);
          });
    // A steep band across a clear lens in a silver teardrop with pads on
    // black: the band, which the cut keeps with the frame there, crosses
    // the lens's middle row and the rows a fifth above and below it.
    named("teardrop_silver3_black_clearband_sigma3_shadow", {3, silver, black, reflection_band, sigma_3, 1},
          [&](SHOP_FRAME& f) {
              f = shop_frame_photos::thin_metal(SHOP_FRAME::SHAPE::teardrop, shop_frame_photos::silver, 3);
              f.background = PIXEL(8, 8, 10);
              f.tint.reset();
              f.grain_sigma = 3;
              band(f, 0.771, 0.1436);
              f.shadow = 0.25;
              taken(f, 6.209, 1100, 543, 90);
          });
    // A band across a dark grey lens in a brown plastic cat-eye on a
    // backdrop lit from above, cut at the picture's sides: the lens below
    // the band is narrower than the rows a fifth off the middle look for it.
    named("cateye_brown9_lightgradient_grey56band_cut_shadow", {4, plastic, light_gradient, reflection_band, no_grain, 1},
          [&](SHOP_FRAME& f) {
              f = SHOP_FRAME{};
              f.shape = SHOP_FRAME::SHAPE::cat_eye;
              f.rim_colour = PIXEL(90, 50, 30);
              f.rim_thickness = 9;
              lit_from_above(f);
              lens_of(f, 56, PIXEL(0, 0, 0), 0);
              f.tint_dark = 0.564;
              band(f, 0.695, 0.0);
              f.shadow = 0.25;
              cut(f, 22);
              taken(f, 5.497, 1100, 570, 91);
          });
    // A grey tint fading downward in a gunmetal cat-eye with pads, cut at
    // the picture's sides, on a backdrop lit from above: the tint's dark top
    // joins the upper rim, and the cat-eye's rim lies lower at the lens's
    // middle than at its outer corner.
    named("cateye_gunmetal4_lightgradient_grey76fading_cut", {4, gunmetal, light_gradient, gradient_tint, sigma_3, 0},
          [&](SHOP_FRAME& f) {
              f = shop_frame_photos::thin_metal(SHOP_FRAME::SHAPE::cat_eye, shop_frame_photos::gunmetal, 4);
              lit_from_above(f);
              fading_lens(f, 0.7552, PIXEL(0, 0, 0), 3);
              f.shadow = 0.0;
              cut(f, -27);
              taken(f, 4.786, 1200, 635, 87);
          });
    // A grey tint fading downward behind a reflection band, in a gunmetal
    // teardrop with pads on white: the tint's dark top joins the upper rim,
    // and the band makes the lens lighter about its middle.
    named("teardrop_gunmetal3_white_grey81fadingband_sigma3_shadow",
          {3, gunmetal, white, gradient_tint, sigma_3, 1}, [&](SHOP_FRAME& f) {
              f = shop_frame_photos::thin_metal(SHOP_FRAME::SHAPE::teardrop, shop_frame_photos::gunmetal, 3);
              f.background = white_backdrop;
              fading_lens(f, 0.8144, PIXEL(0, 0, 0), 3);
              band(f, 0.6295, 0.0);
              f.shadow = 0.25;
              taken(f, 7.0815, 1100, 516, 92);
          });
    // A brown tint fading downward in a 2 px gold cat-eye with pads, on a
    // backdrop lit from the side: the growth from the lens's light part is
    // held in by a wall below its grey, and the darker rows above it pass
    // no rim's colour.
    named("cateye_gold2_sidegradient_brown65fading_sigma3_shadow", {4, gold, light_gradient, gradient_tint, sigma_3, 1},
          [&](SHOP_FRAME& f) {
              f = shop_frame_photos::thin_metal(SHOP_FRAME::SHAPE::cat_eye, shop_frame_photos::gold, 2);
              lit_from_above(f);
              f.gradient_downward = false;
              fading_lens(f, 0.6487, PIXEL(110, 70, 40), 3);
              f.shadow = 0.25;
              taken(f, 7.4303, 1200, 489, 89);
          });
    // A blue lens behind a soft band, in a gunmetal cat-eye cut at the
    // picture's sides on black: the lens is found at a threshold at which
    // the thin rim breaks up, and the frame is measured at another.
    named("cateye_gunmetal4_black_blue60softband_cut_shadow", {4, gunmetal, black, reflection_band, no_grain, 1},
          [&](SHOP_FRAME& f) {
              f = shop_frame_photos::thin_metal(SHOP_FRAME::SHAPE::cat_eye, shop_frame_photos::gunmetal, 4);
              f.nose_pads = false;
              f.background = PIXEL(8, 8, 10);
              lens_of(f, 60, PIXEL(40, 40, 140), 0);
              f.tint_dark = 0.5956;
              band(f, 0.7544, 0.0);
              f.reflection_even = false;
              f.shadow = 0.25;
              cut(f, 21);
              taken(f, 6.1546, 1100, 460, 85);
          });
    // Soft shadows under clear and lightly tinted lenses.
    named("rectangle_black10_white_clear_sigma3_shadow", {2, plastic, white, clear, sigma_3, 1}, [&](SHOP_FRAME& f) {
        f.rim_colour = plastics[0].colour;
        f.rim_thickness = 10;
    });
    named("round_gunmetal3_white_brown10_sigma3_shadow", {0, gunmetal, white, light_tint, sigma_3, 1}, [&](SHOP_FRAME& f) {
        metal(f, shop_frame_photos::gunmetal, 3);
        lens_of(f, 10, PIXEL(150, 100, 40), 3);
    });
    return table;
}

std::vector<std::string> pairs_missing(const std::vector<ROW>& table) {
    std::set<PAIR> missing = all_pairs();
    for (const ROW& row : table)
        for (int g = 0; g < groups; ++g)
            for (int h = g + 1; h < groups; ++h) missing.erase({g, row.kinds[g], h, row.kinds[h]});
    const char* const group_names[] = {"shape", "rim", "backdrop", "lens", "grain", "shadow"};
    std::vector<std::string> words;
    for (const auto& [g, a, h, b] : missing)
        words.push_back(std::string(group_names[g]) + " " + std::to_string(a) + " with " + group_names[h] + " " +
                        std::to_string(b));
    return words;
}

}  // namespace frame_photo_table
