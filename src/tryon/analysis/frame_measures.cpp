#include "tryon/analysis/frame_measures.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "tryon/records/ext_glasses.h"

namespace frame_analysis {

namespace {

using HISTOGRAM = std::array<std::int64_t, 256>;

// The grey at which the count from the dark end reaches the share (0..1).
int percentile(const HISTOGRAM& counts, std::int64_t total, double share) {
    const auto wanted = static_cast<std::int64_t>(std::ceil(share * static_cast<double>(total)));
    std::int64_t seen = 0;
    for (int g = 0; g < 256; ++g) {
        seen += counts[g];
        if (seen >= std::max<std::int64_t>(wanted, 1)) return g;
    }
    return 255;
}

// The counts of the greys first..last - 1 alone, and their sum.
HISTOGRAM slice(const HISTOGRAM& counts, int first, int last, std::int64_t& total) {
    HISTOGRAM part{};
    total = 0;
    for (int g = std::max(first, 0); g < std::min(last, 256); ++g) {
        part[g] = counts[g];
        total += counts[g];
    }
    return part;
}

// A frame stands out from the background's grey by more than the
// background's spread and this margin, and at least by stand_out.
constexpr int stand_out = 25;
constexpr int spread_margin = 12;
// The threshold stays this far below the background (and below it by its
// spread and ten): a soft shadow, the lenses and a gradient stay background.
constexpr int background_margin = 20;
constexpr int gradient_margin = 10;
// The threshold lies this many tenths of the way from the frame's level to
// the background: high enough for the thin grey edge of a rimless lens.
constexpr int threshold_tenths = 7;
// Pixels between the frame and the background that cover this share of the
// picture (in per cent) are a tinted lens, and the threshold stays this far
// below its darkest part.
constexpr int tint_share_percent = 3;
constexpr int tint_margin = 8;
// The smallest side of a picture the measuring works on: a border of two
// pixels all round, and between the frame's outer edge and its axis a
// column inside the picture on which the rim is measured.
constexpr int smallest_side = 8;

bool is_too_small(const IMAGE_PROCESSABLE& photo) {
    return photo.width() < smallest_side || photo.height() < smallest_side;
}

// What walks along each row, in from the picture's left and right sides,
// meet first of what stands out from the backdrop's grey by more than the
// margin: for each walk that meets something darker (lighter), the
// darkest (lightest) of the first three pixels met, the rim's grey where
// the walk crossed its blended outer edge.
struct FIRST_MET {
    std::vector<int> darker_rim, lighter_rim;
};

FIRST_MET first_met(const std::vector<unsigned char>& grey, int w, int h, int median, int margin) {
    FIRST_MET met;
    for (int r = 0; r < h; ++r) {
        const unsigned char* row = grey.data() + static_cast<std::size_t>(r) * static_cast<std::size_t>(w);
        for (const int step : {1, -1}) {
            int c = step > 0 ? 0 : w - 1;
            while (c >= 0 && c < w && std::abs(row[c] - median) <= margin) c += step;
            if (c < 0 || c >= w) continue;
            const bool dark = row[c] < median;
            int extreme = row[c];
            for (int k = 1; k < 3 && c + k * step >= 0 && c + k * step < w; ++k)
                extreme = dark ? std::min<int>(extreme, row[c + k * step]) : std::max<int>(extreme, row[c + k * step]);
            (dark ? met.darker_rim : met.lighter_rim).push_back(extreme);
        }
    }
    return met;
}

}  // namespace

std::optional<BACKGROUND_GREYS> background_greys(const IMAGE_PROCESSABLE& photo) {
    if (is_too_small(photo)) return std::nullopt;
    const int w = photo.width(), h = photo.height();
    const int border_width = std::max(2, std::min(w, h) / 50);
    HISTOGRAM border{}, all{};
    std::int64_t border_total = 0;
    // The pixels read at once: a catalogue photograph has half a million.
    const std::string rgb = photo.pix_string();
    if (rgb.size() != static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 3) return std::nullopt;
    std::vector<unsigned char> grey(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
    const auto* pixel = reinterpret_cast<const unsigned char*>(rgb.data());
    for (int r = 0, i = 0; r < h; ++r) {
        const bool border_row = r < border_width || r >= h - border_width;
        for (int c = 0; c < w; ++c, ++i, pixel += 3) {
            const int g = (pixel[0] + pixel[1] + pixel[2]) / 3;
            grey[static_cast<std::size_t>(i)] = static_cast<unsigned char>(g);
            ++all[g];
            if (border_row || c < border_width || c >= w - border_width) {
                ++border[g];
                ++border_total;
            }
        }
    }
    const std::int64_t total = static_cast<std::int64_t>(w) * h;
    BACKGROUND_GREYS greys;
    // The middle half of the border's greys: a frame touching the border
    // (temples cut off, a rim at the top) leaves it as it is.
    greys.spread = percentile(border, border_total, 0.75) - percentile(border, border_total, 0.25);
    const int margin = std::max(stand_out, greys.spread + spread_margin);
    // What stands out darker and lighter.
    const int median = percentile(border, border_total, 0.5);
    std::int64_t darker = 0, lighter = 0;
    for (int g = 0; g < 256; ++g) {
        if (g < median - margin) darker += all[g];
        if (g > median + margin) lighter += all[g];
    }
    if (std::max(darker, lighter) * 1000 < total) return std::nullopt;
    const FIRST_MET first = first_met(grey, w, h, median, margin);
    // The frame is what a walk in from the picture's sides meets first: it
    // encloses its lenses, which may stand out more (tinted lenses in a thin
    // metal rim), and on the backdrop's other side (a light rim about dark
    // lenses). Without such walks, the frame is what stands out most.
    const std::size_t met_darker = first.darker_rim.size(), met_lighter = first.lighter_rim.size();
    greys.dark_background = met_darker + met_lighter > 0 ? met_lighter > met_darker : lighter > darker;
    std::vector<int> rim = greys.dark_background ? first.lighter_rim : first.darker_rim;
    if (greys.dark_background) {
        std::reverse(border.begin(), border.end());
        std::reverse(all.begin(), all.end());
        for (int& g : rim) g = 255 - g;
    }
    greys.median = percentile(border, border_total, 0.5);
    greys.upper = percentile(border, border_total, 1.0);
    // The pixels that stand out: the frame, its anti-aliased edges and
    // perhaps tinted lenses. The frame's level is the darkest of them, or
    // the rim's as the walks met it where tinted lenses lighter than their
    // rim are nearly all that stands out.
    std::int64_t darker_total = 0;
    const HISTOGRAM standing_out = slice(all, 0, greys.median - margin, darker_total);
    int frame_level = percentile(standing_out, darker_total, 0.05);
    if (!rim.empty()) {
        const auto middle = rim.begin() + static_cast<std::ptrdiff_t>(rim.size() / 2);
        std::nth_element(rim.begin(), middle, rim.end());
        frame_level = std::min(frame_level, *middle);
    }
    int lower = frame_level + (threshold_tenths * (greys.median - frame_level) + 5) / 10;
    // Many pixels between the frame and the background are a tinted lens:
    // the threshold stays below its darkest part.
    std::int64_t band_total = 0;
    const HISTOGRAM band = slice(all, frame_level + 2 * (greys.median - frame_level) / 5,
                                 highest_threshold(greys), band_total);
    if (band_total * 100 > tint_share_percent * total)
        lower = std::min(lower, percentile(band, band_total, 0.02) - tint_margin);
    greys.lower = std::clamp(std::min(lower, highest_threshold(greys)), 1, 255);
    greys.frame = frame_level;
    return greys;
}

int highest_threshold(const BACKGROUND_GREYS& greys) {
    return greys.median - std::max(background_margin, greys.spread + gradient_margin);
}

int analysis_thickness(double rim_thickness) {
    return std::clamp(static_cast<int>(std::lround(rim_thickness / 2)), 2, 8);
}

bool measure_box(PROC_GLASSES& glasses, double rim_thickness) {
    glasses.bring_into_polarity();
    const int n = analysis_thickness(rim_thickness);
    // The edge searches need an axis; without one there is no frame to measure.
    glasses.compute_symmetry(n);
    if (!glasses.is_symmetry_analyzed()) return false;
    glasses.compute_upper_edge(n);
    glasses.compute_lower_edge(n);
    glasses.compute_box_measures(n);
    return !glasses.has_error_occurred();
}

bool measure_frame(PROC_GLASSES& glasses, double rim_thickness) {
    if (!measure_box(glasses, rim_thickness)) return false;
    glasses.compute_noisy_scale_vertical(analysis_thickness(rim_thickness));
    return glasses.is_scheibenbreite_ok() && glasses.is_scheibenhoehe_ok();
}

STATED_SIZES stated_sizes(const EXT_GLASSES& record) {
    return STATED_SIZES{record.scheibenbreite_in_mm(), record.scheibenhoehe_in_mm(),
                        record.produkt().stegweite * double{record.length_unit_in_mm()},
                        double{record.length_unit_in_mm()}};
}

bool agrees_with_catalogue(const LENS_OPENING& opening, double symmetry_axis, const STATED_SIZES& stated) {
    if (stated.lens_width <= 0.0) return true;
    // An opening the walks did not close is no measure.
    if (opening.width() <= 0 || opening.height() <= 0) return false;
    // Each stated size may lie half its unit off the true one.
    const double half_unit = stated.unit / 2;
    const auto agree = [&](double measured, double stated_ratio, double first, double second) {
        const double rounding = half_unit / first + half_unit / second;
        return std::abs(measured / stated_ratio - 1.0) <= std::max(0.1, rounding);
    };
    bool agrees = true;
    if (stated.lens_height > 0.0)
        agrees = agree(double(opening.width()) / opening.height(), stated.lens_width / stated.lens_height,
                       stated.lens_width, stated.lens_height);
    if (stated.bridge > 0.0) {
        // The right lens's column c mirrors the left one's 2 * axis - 1 - c.
        const double between_middles = 2.0 * (symmetry_axis - opening.middle_column()) - 1.0;
        agrees = agrees && agree(between_middles / opening.width(), (stated.lens_width + stated.bridge) / stated.lens_width,
                                 stated.lens_width, stated.lens_width + stated.bridge);
    }
    return agrees;
}

bool has_tryon_values(const B_ZUSATZINFO& stored) {
    // An upper edge of 0 is the picture's top row, where a rim may lie.
    return stored.bg_mingray > 0 && stored.symmetry_axis > 0 &&
           (stored.scheibenbreite_in_pixel > 0 || stored.scheibenhoehe_in_pixel > 0);
}

namespace {

// What the measuring of a frame without values found.
struct MEASURES {
    int lower_threshold = 0;
    int symmetry_axis = 0, upper_edge = 0;
    int box_width = 0, box_height = 0;
    std::pair<int, int> base_point{0, 0};
    double rim = 0.0;
    std::optional<PIXEL> lens_colour, frame_colour;
    // The measure agrees with the sizes the catalogue states.
    bool agrees = true;
};

// The frame's middle from its own mirror symmetry: the column about which
// the counts of frame pixels per column are most alike on both sides. For a
// frame cut at the picture's sides, whose outermost columns are the picture's.
int mirror_axis(const PROC_GLASSES& glasses) {
    const int w = glasses.width();
    std::vector<int> count(static_cast<std::size_t>(w), 0);
    for (int r = 1; r < glasses.height() - 1; ++r)
        for (int c = 0; c < w; ++c) count[static_cast<std::size_t>(c)] += glasses.is_frame(glasses.item(r, c));
    int best = w / 2;
    double best_mismatch = 2.0;
    for (int x = w / 4; x <= 3 * w / 4; ++x) {
        long mismatch = 0, mass = 0;
        for (int d = 1; d <= std::min(x, w - 1 - x); ++d) {
            const int a = count[static_cast<std::size_t>(x - d)], b = count[static_cast<std::size_t>(x + d)];
            mismatch += std::abs(a - b);
            mass += a + b;
        }
        if (mass == 0) continue;
        const double share = static_cast<double>(mismatch) / static_cast<double>(mass);
        if (share < best_mismatch) {
            best_mismatch = share;
            best = x;
        }
    }
    return best;
}

// The symmetry axis with the left and right edges: the middle between the
// edges, or the mirror axis when the frame runs out of the picture's side.
bool find_axis(PROC_GLASSES& glasses, int n) {
    glasses.compute_left_edge(n);
    glasses.compute_right_edge(n);
    if (glasses.left_edge() >= glasses.right_edge()) return false;
    const bool cut = glasses.left_edge() <= 1 || glasses.right_edge() >= glasses.width() - 2;
    glasses.set_symmetry(cut ? mirror_axis(glasses) : (glasses.left_edge() + glasses.right_edge() + 1) / 2);
    return glasses.is_symmetry_analyzed();
}

// The left lens's opening on one row as its rims show it: from the first
// column inside the outer rim, walking in from the frame's left edge past
// the backdrop and the rim, to the last inside the inner rim, walking out
// from the symmetry axis past the gap between the lenses and the rim.
// Neither walk crosses the lens, so nothing seen through it (a nose pad on
// its arm, a reflection, a speck of grain) narrows the opening, and a gap in
// a thin rim can only narrow it. None when the row shows no lens between
// two rims.
struct OPENING {
    int row = 0, first = 0, last = 0;
    int width() const { return last - first + 1; }
};

std::optional<OPENING> opening_on_row(const PROC_GLASSES& glasses, int row) {
    const auto frame = [&](int c) { return glasses.is_frame(glasses.item(row, c)); };
    int c = glasses.symmetry_axis() - 1;
    while (c >= 0 && !frame(c)) --c;
    while (c >= 0 && frame(c)) --c;
    const int last = c;
    c = std::max(glasses.left_edge(), 0);
    while (c < last && !frame(c)) ++c;
    while (c < last && frame(c)) ++c;
    if (last - c < 2) return std::nullopt;
    return OPENING{row, c, last};
}

// The left lens's opening on one column as its rims show it: from the
// first row inside the upper rim, walking down from the picture's top past
// the backdrop and the rim, to the last inside the lower rim, walking up
// from the picture's bottom. Neither walk crosses the lens. None when the
// column shows no lens between two rims.
std::optional<std::pair<int, int>> opening_on_column(const PROC_GLASSES& glasses, int column) {
    const auto frame = [&](int r) { return glasses.is_frame(glasses.item(r, column)); };
    const int h = glasses.height();
    int r = 0;
    while (r < h && !frame(r)) ++r;
    while (r < h && frame(r)) ++r;
    const int top = r;
    r = h - 1;
    while (r > top && !frame(r)) --r;
    while (r > top && frame(r)) --r;
    if (r - top < 2) return std::nullopt;
    return std::pair<int, int>{top, r};
}

// The outermost of the places where the rim was met that two more rows (or
// columns) reach as well: the extreme of a rim's curve spans several rows,
// while a row or two on which the grain or the JPEG let the walk a pixel
// farther do not widen the opening.
int outermost_thrice(std::vector<int> met, bool least) {
    std::sort(met.begin(), met.end());
    if (!least) std::reverse(met.begin(), met.end());
    return met[std::min<std::size_t>(2, met.size() - 1)];
}

// The whole opening of the left lens inside its rims. Its sides are the
// outermost of the openings on the rows about the middle one, from its row
// up and down as long as both rims run on smoothly (by at most two columns
// a row): a rim that breaks off, the lens's top and bottom, a bridge that
// joins the rim, and something beside the rim (a nose pad between the
// lenses) end the rows. Its top and bottom are the outermost of the
// openings on the columns of the middle row's opening, followed from its
// middle out to both sides: a column whose opening does not hold the
// middle row, or whose top lies lower (bottom higher) than the rim ran on
// the column before, shows something joined to the rim inside the lens (a
// pad's arm) and is passed over; a top that rises (bottom that drops) by
// more than a rim can from one column to the next met something beyond the
// rim (the bridge above the lens, a temple) and ends that side.
LENS_OPENING whole_opening(const PROC_GLASSES& glasses, const OPENING& middle) {
    constexpr int row_step = 2, column_step = 4;
    std::vector<int> lefts{middle.first}, rights{middle.last};
    for (const int d : {-1, 1}) {
        OPENING previous = middle;
        for (int r = middle.row + d; r >= glasses.upper_edge() && r <= glasses.lower_edge(); r += d) {
            const std::optional<OPENING> o = opening_on_row(glasses, r);
            if (!o || std::abs(o->first - previous.first) > row_step || std::abs(o->last - previous.last) > row_step)
                break;
            lefts.push_back(o->first);
            rights.push_back(o->last);
            previous = *o;
        }
    }
    LENS_OPENING box{outermost_thrice(lefts, true), outermost_thrice(rights, false), middle.row, middle.row};
    const int centre = (middle.first + middle.last) / 2;
    const std::optional<std::pair<int, int>> at_centre = opening_on_column(glasses, centre);
    if (!at_centre || at_centre->first > middle.row || at_centre->second < middle.row) return box;
    std::vector<int> tops{at_centre->first}, bottoms{at_centre->second};
    for (const int d : {-1, 1}) {
        std::pair<int, int> previous = *at_centre;
        for (int c = centre + d; c >= middle.first && c <= middle.last; c += d) {
            const std::optional<std::pair<int, int>> o = opening_on_column(glasses, c);
            if (!o || o->first > middle.row || o->second < middle.row) continue;
            if (previous.first - o->first > column_step || o->second - previous.second > column_step) break;
            if (o->first > previous.first + column_step || o->second < previous.second - column_step) continue;
            tops.push_back(o->first);
            bottoms.push_back(o->second);
            previous = *o;
        }
    }
    box.top = outermost_thrice(tops, true);
    box.bottom = outermost_thrice(bottoms, false);
    return box;
}

// The opening as the walks from the picture's point (height div 2, width
// div 4) out to the rims found it (compute_box_measures), counted as the
// box counts it: what the catalogue's sizes are compared with where the
// middle row shows no opening between two rims.
LENS_OPENING box_from_the_centre(const PROC_GLASSES& glasses, int n) {
    const int row = glasses.height() / 2, column = glasses.width() / 4;
    const int x1 = glasses.side_x_of_glass(row, column, -1, n), x2 = glasses.side_x_of_glass(row, column, 1, n);
    const int y1 = glasses.side_y_of_glass(row, column, -1, n), y2 = glasses.side_y_of_glass(row, column, 1, n);
    // A walk that met no rim gives 0: no opening.
    if (x1 == 0 || x2 == 0 || y1 == 0 || y2 == 0) return LENS_OPENING{};
    return LENS_OPENING{x1 + 2, x2 - 2, y1 + 1, y2 - 1};
}

// Whether the lens box fits the frame: the left lens lies between the
// frame's left edge and its axis and between its upper and lower edge.
bool box_fits(const PROC_GLASSES& glasses) {
    const int half = glasses.symmetry_axis() - glasses.left_edge();
    const int tall = glasses.lower_edge() - glasses.upper_edge() + 1;
    const int w = glasses.scheibenbreite_in_pixel(), h = glasses.scheibenhoehe_in_pixel();
    return w >= 8 && w <= half + 2 && 4 * w >= half && h >= 4 && h <= tall + 2 && 5 * h >= tall;
}

// One measuring at the analysis image's present threshold, the picture in
// its working polarity; the tinted lenses are looked for when asked.
std::optional<MEASURES> measure_at_threshold(PROC_GLASSES& glasses, const BACKGROUND_GREYS& greys,
                                             const STATED_SIZES& stated, std::optional<PIXEL>& lens_colour,
                                             bool look_for_tint) {
    // The outer edges with the thinnest test give a first axis, and with it
    // the left lens in which the rim is measured.
    if (!find_axis(glasses, analysis_thickness(0))) return std::nullopt;
    int n = analysis_thickness(rim_thickness(glasses));
    if (!find_axis(glasses, n)) return std::nullopt;
    glasses.compute_upper_edge(n);
    glasses.compute_lower_edge(n);
    if (glasses.lower_edge() <= glasses.upper_edge()) return std::nullopt;
    if (look_for_tint) {
        lens_colour = take_tinted_lenses(glasses, greys);
        // A dark lens counted as frame until now: the rim and the edges again.
        if (lens_colour) {
            n = analysis_thickness(rim_thickness(glasses));
            glasses.compute_upper_edge(n);
            glasses.compute_lower_edge(n);
        }
    }
    // Nothing of a box measured at another threshold stays.
    glasses.set_scheibenbreite_in_pixel(0);
    glasses.set_scheibenhoehe_in_pixel(0);
    // The box is the whole opening inside the rims where the middle row
    // between the upper and the lower edge shows one: no walk crosses the
    // lens. Else it is measured from the picture's point (height div 2,
    // width div 4), and then nothing tells how wide the lens is.
    const std::optional<OPENING> opening = opening_on_row(glasses, (glasses.upper_edge() + glasses.lower_edge()) / 2);
    std::optional<LENS_OPENING> whole;
    if (opening) {
        whole = whole_opening(glasses, *opening);
        glasses.set_error(whole->bottom <= whole->top);
    } else {
        glasses.compute_box_measures(n);
        if (!glasses.has_error_occurred()) whole = box_from_the_centre(glasses, n);
    }
    if (glasses.has_error_occurred()) return std::nullopt;
    // The tallest lens column gives the base point.
    glasses.compute_noisy_scale_vertical(n);
    if (opening) {
        // The box counts one pixel beyond the first rim pixel on either side,
        // and from the first rim pixel above the opening to the first below.
        glasses.set_scheibenbreite_in_pixel(whole->width() + 3);
        glasses.set_scheibenhoehe_in_pixel(whole->height() + 1);
    }
    if (!box_fits(glasses)) return std::nullopt;
    MEASURES m;
    m.agrees = agrees_with_catalogue(*whole, glasses.symmetry_axis(), stated);
    m.lower_threshold = glasses.background_lower_threshold();
    // A lens colour at or above the threshold would count as background
    // when the frame is reduced for the face: the threshold lies above it,
    // unless the lens lies on the backdrop's other side, where its colour
    // alone tells it.
    if (lens_colour && glasses.lens_pixel().gray() < greys.median)
        m.lower_threshold = std::clamp(glasses.lens_pixel().gray() + 1, m.lower_threshold, 255);
    m.symmetry_axis = glasses.symmetry_axis();
    m.upper_edge = glasses.upper_edge();
    m.box_width = glasses.scheibenbreite_in_pixel();
    m.box_height = glasses.scheibenhoehe_in_pixel();
    m.base_point = glasses.base_point();
    m.rim = rim_thickness(glasses);
    m.lens_colour = lens_colour;
    m.frame_colour = frame_colour(glasses);
    return m;
}

// The measures of a frame photograph whose thresholds are known. The
// analysis image is detached from its record meanwhile, so that nothing
// reaches the record before the whole fits. A lens box that does not fit
// a measured threshold, or disagrees with the catalogue's sizes, is
// measured again with thresholds nearer the background, where a thin rim
// lost in a small picture shows again; a stored threshold is the one the
// frame is cut at, and is kept. The first measure that agrees, else the
// first that fits (marked as disagreeing).
std::optional<MEASURES> measure_without_values(PROC_GLASSES& glasses, const BACKGROUND_GREYS& greys,
                                               const STATED_SIZES& stated, bool threshold_stored) {
    // Also with a stored threshold, which spares the reading of the border.
    if (is_too_small(glasses)) return std::nullopt;
    EXT_IMAGE* record = glasses.ext_image();
    glasses.set_ext_image(nullptr);
    glasses.set_bg_darker_than_fg(greys.dark_background);
    glasses.set_background_lower_threshold(greys.lower);
    glasses.bring_into_polarity();
    const int highest = threshold_stored ? greys.lower : std::max(highest_threshold(greys), greys.lower);
    std::optional<PIXEL> lens_colour;
    std::optional<MEASURES> found;
    // Then thresholds between the frame and its lenses: a dark lens that
    // joins its rim at the others, or whose tint was found on part of it
    // alone (a reflection across it from rim to rim), is no frame there.
    std::vector<int> thresholds{greys.lower, (greys.lower + highest + 1) / 2, highest};
    if (!threshold_stored) thresholds.push_back((greys.frame + greys.lower) / 2);
    for (std::size_t k = 0; k < thresholds.size() && !(found && found->agrees); ++k) {
        const int t = thresholds[k];
        // A threshold tried already would measure the same again.
        if (t < 1 || t > 255 || std::find(thresholds.begin(), thresholds.begin() + k, t) != thresholds.begin() + k) continue;
        glasses.set_background_lower_threshold(t);
        // Tinted lenses are looked for until found: a threshold below a
        // metal rim lighter than its sunglass lenses hides the rim around them.
        const bool tint_known = lens_colour.has_value();
        std::optional<MEASURES> m = measure_at_threshold(glasses, greys, stated, lens_colour, !tint_known);
        if (m && (!found || m->agrees)) found = std::move(m);
        // A tint found darker than the background: the frame is also cut
        // halfway between its level and the lens's.
        if (!threshold_stored && !tint_known && lens_colour && glasses.lens_pixel().gray() > greys.frame)
            thresholds.push_back((greys.frame + glasses.lens_pixel().gray()) / 2);
    }
    glasses.set_ext_image(record);
    return found;
}

// The grey levels the record stores, completed from the picture: a row
// that holds a lower threshold but no background grey (as the threshold
// keys store it) keeps its threshold and polarity, and takes the
// background's greys from the photograph, so that a lens showing the
// background is seen as clear. None without a stored threshold.
std::optional<BACKGROUND_GREYS> stored_greys(const B_ZUSATZINFO& stored, const IMAGE_PROCESSABLE& photo) {
    if (stored.bg_mingray <= 0) return std::nullopt;
    BACKGROUND_GREYS greys{stored.bg_dark, stored.bg_mingray, std::max(stored.bg_medgray, stored.bg_mingray),
                           std::max(stored.bg_maxgray, stored.bg_mingray), 0};
    if (stored.bg_medgray > 0) return greys;
    if (const std::optional<BACKGROUND_GREYS> seen = background_greys(photo)) {
        // Measured in the other polarity, the background's grey is that of
        // the negative.
        const bool same = seen->dark_background == stored.bg_dark;
        greys.median = same ? seen->median : 255 - seen->median;
        greys.upper = std::max({greys.upper, greys.median, same ? seen->upper : greys.median});
        greys.spread = seen->spread;
    }
    return greys;
}

}  // namespace

COMPLETION complete_values(EXT_GLASSES& record) {
    if (has_tryon_values(record.zusatzinfo())) return COMPLETION::stored;
    const std::shared_ptr<EXT_GLASSES> work = record.copy();
    const std::shared_ptr<PROC_GLASSES> glasses = work->proc_glasses();
    record.set_bild_string_like(*work);
    COMPLETION result = COMPLETION::unusable;
    if (work->is_image_ok()) {
        const B_ZUSATZINFO& stored = record.zusatzinfo();
        const bool threshold_stored = stored.bg_mingray > 0;
        const std::optional<BACKGROUND_GREYS> greys =
            threshold_stored ? stored_greys(stored, *glasses) : background_greys(*glasses);
        const std::optional<MEASURES> m =
            greys ? measure_without_values(*glasses, *greys, stated_sizes(record), threshold_stored) : std::nullopt;
        // A measure that disagrees with the catalogue's sizes would lay the
        // frame on at a size it does not have: nothing of it is kept.
        if (m && !m->agrees) result = COMPLETION::disagrees;
        if (m && m->agrees) {
            // The working copy shares the extra-information row: the record
            // learns what was measured, through its guarded writers.
            record.set_bg_is_dark(greys->dark_background);
            record.set_gray(m->lower_threshold, greys->median, std::max(greys->upper, m->lower_threshold));
            record.set_symmetry(m->symmetry_axis);
            record.set_upper_edge(m->upper_edge);
            record.set_lens_box_in_pixel(m->box_width, m->box_height);
            record.set_height_base(m->base_point.first, m->base_point.second);
            if (m->lens_colour) record.set_lens_rgb(m->lens_colour->red(), m->lens_colour->green(), m->lens_colour->blue());
            if (m->frame_colour) store_rim_and_colour(record, m->rim, *m->frame_colour);
            result = COMPLETION::measured;
        }
    }
    work->delete_images();
    return result;
}

}  // namespace frame_analysis
