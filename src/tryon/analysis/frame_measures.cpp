#include "tryon/analysis/frame_measures.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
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
// The threshold stays this far below the darkest of the backdrop about the
// frame (its soft shadow), where the shadow's grain lies.
constexpr int shadow_margin = 4;
// The threshold lies this many tenths of the way from the frame's level to
// the background: high enough for the thin grey edge of a rimless lens.
constexpr int threshold_tenths = 7;
// Pixels between the frame and the background that cover this share of the
// picture (in per cent) are a tinted lens, and the threshold stays this far
// below its darkest part.
constexpr int tint_share_percent = 3;
constexpr int tint_margin = 8;
// The backdrop's grain reaches this many times its spread from its median
// (a pixel's own grain, which the spread of the border's greys shows in
// part only).
constexpr int grain_spreads = 4;
// A rim's colour stays within this many grey levels along it, grain and
// JPEG included: a lens nearer to its level cannot be told from it by grey.
constexpr int rim_evenness = 12;

// The smallest side of a picture the measuring works on: a border of two
// pixels all round, and between the frame's outer edge and its axis a
// column inside the picture on which the rim is measured.
constexpr int smallest_side = 8;

bool is_too_small(const IMAGE_PROCESSABLE& photo) {
    return photo.width() < smallest_side || photo.height() < smallest_side;
}

// The backdrop as the picture's border shows it (the outer fiftieth of each
// side, at least two pixels): each channel's median over the border, and
// how much it changes from the left strip to the right one and from the
// top strip to the bottom one (their medians): a gradient paper or a light
// that falls off across the backdrop. A change under gradient_least is
// none: a plain backdrop, or one where the light falls off faintly (as in
// the demo catalogue's photographs, whose tinted lenses carry one exact
// colour), stays exactly as photographed, its faint fall within the
// border's spread.
constexpr int gradient_least = 16;

struct BACKDROP {
    int w = 0, h = 0;
    double level[3] = {0, 0, 0}, across[3] = {0, 0, 0}, down[3] = {0, 0, 0};
    // The backdrop's grey at the picture's middle, and how far it lies
    // from there at the picture's corner where it is darkest (lightest).
    int grey = 0, reach = 0;
    bool even = true;

    double at(int k, int r, int c) const {
        return level[k] + across[k] * (c / (w - 1.0) - 0.5) + down[k] * (r / (h - 1.0) - 0.5);
    }
};

int border_width_of(int w, int h) { return std::max(2, std::min(w, h) / 50); }

BACKDROP backdrop_of(const unsigned char* rgb, int w, int h) {
    const int b = border_width_of(w, h);
    // Per channel: the whole border, and its left, right, top and bottom strips.
    enum { whole, left, right, top, bottom, strips };
    std::vector<HISTOGRAM> counts(3 * strips, HISTOGRAM{});
    std::int64_t totals[strips] = {};
    const auto count = [&](int strip, const unsigned char* p) {
        for (int k = 0; k < 3; ++k) ++counts[static_cast<std::size_t>(k * strips + strip)][p[k]];
        ++totals[strip];
    };
    for (int r = 0; r < h; ++r) {
        const bool border_row = r < b || r >= h - b;
        const unsigned char* row = rgb + static_cast<std::size_t>(r) * static_cast<std::size_t>(w) * 3;
        for (int c = 0; c < w; ++c) {
            const bool side = c < b || c >= w - b;
            if (!border_row && !side) {
                c = w - b - 1;
                continue;
            }
            const unsigned char* p = row + static_cast<std::size_t>(c) * 3;
            count(whole, p);
            if (c < b) count(left, p);
            if (c >= w - b) count(right, p);
            if (r < b) count(top, p);
            if (r >= h - b) count(bottom, p);
        }
    }
    const auto median = [&](int k, int strip) {
        return percentile(counts[static_cast<std::size_t>(k * strips + strip)], totals[strip], 0.5);
    };
    BACKDROP backdrop;
    backdrop.w = w;
    backdrop.h = h;
    int change = 0;
    for (int k = 0; k < 3; ++k) {
        backdrop.level[k] = median(k, whole);
        backdrop.across[k] = median(k, right) - median(k, left);
        backdrop.down[k] = median(k, bottom) - median(k, top);
        change = std::max({change, std::abs(median(k, right) - median(k, left)),
                           std::abs(median(k, bottom) - median(k, top))});
    }
    backdrop.even = change < gradient_least;
    for (int k = 0; k < 3; ++k) {
        if (backdrop.even) backdrop.across[k] = backdrop.down[k] = 0;
    }
    backdrop.grey = static_cast<int>(std::lround((backdrop.level[0] + backdrop.level[1] + backdrop.level[2]) / 3));
    const double across = (backdrop.across[0] + backdrop.across[1] + backdrop.across[2]) / 3;
    const double down = (backdrop.down[0] + backdrop.down[1] + backdrop.down[2]) / 3;
    backdrop.reach = static_cast<int>(std::lround((std::abs(across) + std::abs(down)) / 2));
    return backdrop;
}

// A rim stands out from the backdrop around it in grey, or, as a gold rim
// on grey does, in one of its colour channels by colour_stand_out or more.
// In a photograph whose frame stands out so (see READING::by_colour), such
// a pixel counts as far from the backdrop as that channel, up to
// colour_most, on the frame's side; a pixel clearly on the backdrop's other
// side (a light reflection about a dark frame) stays as it is.
constexpr int colour_stand_out = 25;
constexpr int colour_most = 40;
constexpr int rim_most = 12;

// A pixel as the cut sees it, against the backdrop around it.
struct LOOK {
    // The grey it has on the even backdrop.
    int even_grey = 0;
    // How far its most distant channel lies from the backdrop's (0 when
    // under colour_stand_out).
    int colour = 0;
    // Its own grey, and the backdrop's grey around it.
    int grey = 0;
    float around = 0;
};

// The pixel's look against the backdrop's channels around it.
LOOK look_of(const BACKDROP& backdrop, const unsigned char* p, const double around[3]) {
    const int g = (p[0] + p[1] + p[2]) / 3;
    LOOK look;
    look.grey = g;
    look.around = static_cast<float>((around[0] + around[1] + around[2]) / 3);
    look.even_grey = backdrop.even ? g : g + static_cast<int>(std::lround(backdrop.grey - look.around));
    double colour = 0;
    for (int k = 0; k < 3; ++k) colour = std::max(colour, std::abs(p[k] - around[k]));
    if (colour >= colour_stand_out) look.colour = std::min(static_cast<int>(colour), colour_most);
    return look;
}

// Calls look(i, r, c, around) for every pixel i (row r, column c) of the
// picture with the backdrop's channels around it, row by row.
template <typename LOOK_AT>
void for_each_pixel(const BACKDROP& backdrop, LOOK_AT look) {
    std::size_t i = 0;
    double around[3], step[3];
    for (int k = 0; k < 3; ++k) step[k] = backdrop.w > 1 ? backdrop.across[k] / (backdrop.w - 1.0) : 0.0;
    for (int r = 0; r < backdrop.h; ++r) {
        for (int k = 0; k < 3; ++k) around[k] = backdrop.at(k, r, 0);
        for (int c = 0; c < backdrop.w; ++c, ++i) {
            look(i, r, c, around);
            for (int k = 0; k < 3; ++k) around[k] += step[k];
        }
    }
}

// What a walk along a row, in from the picture's left or right side, meets
// first of what stands out from the backdrop around it (in grey by more
// than the margin, or in a colour channel): where, and whether it is darker
// or lighter there, and whether by its colour alone across a rim's width
// (at most rim_most pixels: a tinted lens met by its colour behind a rim
// lost in the backdrop goes on beyond).
struct MET {
    std::size_t at = 0;
    int step = 1;
    bool darker = true, by_colour = false;
};

// The photograph read against its backdrop: the backdrop, each pixel's
// look, the even border's greys, and what the walks meet first.
struct READING {
    int w = 0, h = 0;
    BACKDROP backdrop;
    std::vector<LOOK> looks;
    HISTOGRAM border{};
    std::int64_t border_total = 0;
    int spread = 0, median = 0, margin = 0;
    std::vector<MET> first;
    // The frame stands out by its colour: a quarter of the walks meet it by
    // its colour alone. Only then does colour move a pixel's grey, so that
    // a frame that stands out in grey (the lenses in it tinted however
    // they are) is cut as photographed.
    bool by_colour = false;

    // The grey the frame is cut at, in the working polarity (the
    // negative's on a dark background): the grey on the backdrop made even
    // at the grey of its end nearest the frame's (its darkest corner, the
    // lightest on a dark background), so that every pixel moves towards
    // the frame's side, if at all, and a threshold below that end (as every
    // threshold stored before backdrops were evened out lies) cuts the
    // frame as it did; or, where colour counts, the backdrop's grey less
    // the colour's distance when that is further.
    //
    // A light backdrop lit unevenly (a gradient) is made even by the
    // light's share: each pixel is darkened as much as the backdrop around
    // it is lighter than that end, so that a tinted lens, which shows the
    // backdrop through it, and a coloured rim keep their colour across the
    // frame (a shift by the backdrop's difference would take a dark lens's
    // top to black and a navy rim's red and green with it).
    int working_grey(std::size_t i, bool dark_background) const {
        const LOOK& look = looks[i];
        const int end = dark_background ? backdrop.reach : -backdrop.reach;
        const int even = look.even_grey + end;
        const double share = lit_share(look, dark_background);
        const int g = std::clamp(dark_background ? 255 - even : share < 1.0 ? lit_grey(look, share) : even, 0, 255);
        const int around = dark_background ? 255 - (backdrop.grey + end) : backdrop.grey + end;
        const int darker = around - g;
        if (by_colour && look.colour > darker && darker > -colour_stand_out) return std::clamp(around - look.colour, 0, 255);
        return g;
    }

    // What a light, uneven backdrop's pixel is darkened by: the grey of the
    // backdrop's darkest end over the backdrop's grey around it; 1 on an
    // even or a dark backdrop.
    double lit_share(const LOOK& look, bool dark_background) const {
        if (dark_background || backdrop.even || look.around <= 0) return 1.0;
        return std::min(1.0, (backdrop.grey - backdrop.reach) / double{look.around});
    }

    // The pixel's grey darkened by that share.
    static int lit_grey(const LOOK& look, double share) { return static_cast<int>(std::lround(look.grey * share)); }
};

bool is_border(int r, int c, int w, int h, int b) { return r < b || r >= h - b || c < b || c >= w - b; }

std::vector<MET> first_met(const READING& reading) {
    std::vector<MET> met;
    const int w = reading.w;
    for (int r = 0; r < reading.h; ++r) {
        const std::size_t row = static_cast<std::size_t>(r) * static_cast<std::size_t>(w);
        for (const int step : {1, -1}) {
            int c = step > 0 ? 0 : w - 1;
            const auto in_grey = [&](const LOOK& l) { return std::abs(l.even_grey - reading.median) > reading.margin; };
            while (c >= 0 && c < w) {
                const LOOK& l = reading.looks[row + static_cast<std::size_t>(c)];
                if (l.colour > 0 || in_grey(l)) break;
                c += step;
            }
            if (c < 0 || c >= w) continue;
            const std::size_t at = row + static_cast<std::size_t>(c);
            const LOOK& l = reading.looks[at];
            // Past a rim's width, fewer than half the next pixels stand out
            // by their colour (grain breaks a lens's colour up here and there).
            int beyond = 0, coloured = 0;
            for (int k = c + (rim_most + 1) * step; k >= 0 && k < w && beyond < rim_most; k += step, ++beyond)
                coloured += reading.looks[row + static_cast<std::size_t>(k)].colour > 0;
            met.push_back(MET{at, step, l.even_grey < reading.median, !in_grey(l) && 2 * coloured < beyond});
        }
    }
    return met;
}

READING read_photo(const unsigned char* rgb, int w, int h) {
    READING reading;
    reading.w = w;
    reading.h = h;
    reading.backdrop = backdrop_of(rgb, w, h);
    reading.looks.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
    const int b = border_width_of(w, h);
    for_each_pixel(reading.backdrop, [&](std::size_t i, int r, int c, const double around[3]) {
        LOOK& look = reading.looks[i];
        look = look_of(reading.backdrop, rgb + 3 * i, around);
        if (!is_border(r, c, w, h, b)) return;
        ++reading.border[std::clamp(look.even_grey, 0, 255)];
        ++reading.border_total;
    });
    // The middle half of the border's greys about the backdrop made even:
    // a frame touching the border (temples cut off, a rim at the top)
    // leaves it as it is, and a gradient is the backdrop, not its noise.
    reading.spread = percentile(reading.border, reading.border_total, 0.75) -
                     percentile(reading.border, reading.border_total, 0.25);
    reading.margin = std::max(stand_out, reading.spread + spread_margin);
    reading.median = percentile(reading.border, reading.border_total, 0.5);
    reading.first = first_met(reading);
    const auto by_colour = std::count_if(reading.first.begin(), reading.first.end(), [](const MET& m) { return m.by_colour; });
    reading.by_colour = by_colour > 0 && 4 * by_colour >= static_cast<std::ptrdiff_t>(reading.first.size());
    return reading;
}

// The darkest the backdrop about the frame gets, in the working polarity:
// over the pixels reached from the picture's border through soft pixels
// (no darker than the cut, and differing from none of their four
// neighbours by more than soft_step), each pixel's grey the mean of its
// 3 x 3 neighbours (grain averaged out). A frame's soft shadow falls off
// so, however dark it gets; the frame's edge is a sharp step (also a rim
// lighter than the cut about darker lenses), and its lenses lie behind it.
// 255 when nothing is reached, or no soft pixel is as dark as deep.
constexpr int soft_step = 8;

int darkest_backdrop(const std::vector<unsigned char>& working, int w, int h, int cut, int deep) {
    const auto index = [w](int r, int c) {
        return static_cast<std::size_t>(r) * static_cast<std::size_t>(w) + static_cast<std::size_t>(c);
    };
    // The 3 x 3 means, the picture's outermost pixels of their inner neighbours.
    std::vector<int> rows(working.size());
    for (int r = 0; r < h; ++r)
        for (int c = 0; c < w; ++c) {
            const int left = std::max(c - 1, 0), right = std::min(c + 1, w - 1);
            rows[index(r, c)] = working[index(r, left)] + working[index(r, c)] + working[index(r, right)];
        }
    std::vector<unsigned char> mean(working.size());
    for (int r = 0; r < h; ++r)
        for (int c = 0; c < w; ++c) {
            const int up = std::max(r - 1, 0), down = std::min(r + 1, h - 1);
            mean[index(r, c)] = static_cast<unsigned char>((rows[index(up, c)] + rows[index(r, c)] + rows[index(down, c)]) / 9);
        }
    // Soft pixels can be reached (each once): no darker than the cut, and
    // within a soft step of each of their four neighbours (a rim met at a
    // slant falls off softly along a row, never across the rim).
    std::vector<unsigned char> open(working.size(), 0);
    bool any_deep = false;
    for (int r = 0; r < h; ++r)
        for (int c = 0; c < w; ++c) {
            const int m = mean[index(r, c)];
            if (m < cut) continue;
            const auto step = [&](int nr, int nc) { return std::abs(mean[index(nr, nc)] - m); };
            open[index(r, c)] = (r == 0 || step(r - 1, c) <= soft_step) && (r == h - 1 || step(r + 1, c) <= soft_step) &&
                                (c == 0 || step(r, c - 1) <= soft_step) && (c == w - 1 || step(r, c + 1) <= soft_step);
            any_deep = any_deep || (open[index(r, c)] && m <= deep);
        }
    // Without a soft pixel as dark as a shadow, none is reached.
    if (!any_deep) return 255;
    std::vector<std::size_t> next;
    for (int r = 0; r < h; ++r)
        for (int c = 0; c < w; ++c) {
            if ((r > 0 && r < h - 1 && c > 0 && c < w - 1) || !open[index(r, c)]) continue;
            open[index(r, c)] = 0;
            next.push_back(index(r, c));
        }
    int darkest = 255;
    while (!next.empty()) {
        const std::size_t i = next.back();
        next.pop_back();
        darkest = std::min<int>(darkest, mean[i]);
        const int r = static_cast<int>(i / static_cast<std::size_t>(w)), c = static_cast<int>(i % static_cast<std::size_t>(w));
        for (const auto& [nr, nc] : {std::pair{r - 1, c}, std::pair{r + 1, c}, std::pair{r, c - 1}, std::pair{r, c + 1}}) {
            if (nr < 0 || nr >= h || nc < 0 || nc >= w) continue;
            const std::size_t n = index(nr, nc);
            if (!open[n]) continue;
            open[n] = 0;
            next.push_back(n);
        }
    }
    return darkest;
}

}  // namespace

std::optional<BACKGROUND_GREYS> background_greys(const IMAGE_PROCESSABLE& photo) {
    if (is_too_small(photo)) return std::nullopt;
    const int w = photo.width(), h = photo.height();
    const int border_width = border_width_of(w, h);
    // The pixels read at once: a catalogue photograph has half a million.
    const std::string rgb = photo.pix_string();
    if (rgb.size() != static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 3) return std::nullopt;
    const READING reading = read_photo(reinterpret_cast<const unsigned char*>(rgb.data()), w, h);
    const std::int64_t total = static_cast<std::int64_t>(w) * h;
    BACKGROUND_GREYS greys;
    greys.spread = reading.spread;
    greys.as_photographed = reading.backdrop.even && !reading.by_colour;
    const int margin = reading.margin;
    // What stands out darker and lighter.
    std::int64_t darker = 0, lighter = 0;
    for (const LOOK& l : reading.looks) {
        const bool colour = reading.by_colour && l.colour > 0;
        if (l.even_grey < reading.median - margin || (colour && l.even_grey <= reading.median)) ++darker;
        else if (l.even_grey > reading.median + margin || colour) ++lighter;
    }
    if (std::max(darker, lighter) * 1000 < total) return std::nullopt;
    // The frame is what a walk in from the picture's sides meets first: it
    // encloses its lenses, which may stand out more (tinted lenses in a thin
    // metal rim), and on the backdrop's other side (a light rim about dark
    // lenses). Without such walks, the frame is what stands out most.
    const std::vector<MET>& first = reading.first;
    const auto met_darker = std::count_if(first.begin(), first.end(), [](const MET& m) { return m.darker; });
    const auto met_lighter = static_cast<std::ptrdiff_t>(first.size()) - met_darker;
    greys.dark_background = !first.empty() ? met_lighter > met_darker : lighter > darker;
    // From here on in the working polarity: the frame darker than its backdrop.
    HISTOGRAM all{}, border{};
    std::int64_t border_total = 0;
    std::vector<unsigned char> working(reading.looks.size());
    for (int r = 0, i = 0; r < h; ++r)
        for (int c = 0; c < w; ++c, ++i) {
            const int g = reading.working_grey(static_cast<std::size_t>(i), greys.dark_background);
            working[static_cast<std::size_t>(i)] = static_cast<unsigned char>(g);
            ++all[g];
            if (!is_border(r, c, w, h, border_width)) continue;
            ++border[g];
            ++border_total;
        }
    // For each walk that met the frame's side, the darkest of the first
    // three pixels met: the rim's grey where the walk crossed its blended
    // outer edge.
    std::vector<int> rim;
    for (const MET& m : first) {
        if (m.darker == greys.dark_background) continue;
        const int c = static_cast<int>(m.at % static_cast<std::size_t>(w));
        int darkest = 255;
        for (int k = 0; k < 3 && c + k * m.step >= 0 && c + k * m.step < w; ++k) {
            const auto at = static_cast<std::size_t>(static_cast<std::ptrdiff_t>(m.at) + k * m.step);
            darkest = std::min(darkest, reading.working_grey(at, greys.dark_background));
        }
        rim.push_back(darkest);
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
    // The frame's soft shadow on the backdrop (and whatever else of the
    // backdrop is darker) stays background: no threshold reaches it.
    // A darkest backdrop near the highest threshold is the soft blend of a
    // thin rim seen through the grain's averaging, not a shadow.
    const int deep = highest_threshold(greys) - soft_step;
    const int darkest = darkest_backdrop(working, w, h, std::clamp(std::min(lower, highest_threshold(greys)), 1, 255), deep);
    if (darkest <= deep) greys.shadow = darkest;
    greys.lower = std::clamp(std::min(lower, highest_cut(greys)), 1, 255);
    greys.frame = frame_level;
    return greys;
}

int highest_threshold(const BACKGROUND_GREYS& greys) {
    return greys.median - std::max(background_margin, greys.spread + gradient_margin);
}

int highest_cut(const BACKGROUND_GREYS& greys) { return std::min(highest_threshold(greys), greys.shadow - shadow_margin); }

int nearest_cut(const BACKGROUND_GREYS& greys) {
    return std::min(greys.median - std::max(rim_evenness, grain_spreads * greys.spread), greys.shadow - shadow_margin);
}

bool even_out_backdrop(IMAGE_PROCESSABLE& photo, bool dark_background, bool colours_kept) {
    if (is_too_small(photo)) return false;
    const int w = photo.width(), h = photo.height();
    std::string rgb = photo.pix_string();
    if (rgb.size() != static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 3) return false;
    auto* pixels = reinterpret_cast<unsigned char*>(rgb.data());
    READING reading = read_photo(pixels, w, h);
    if (colours_kept) reading.by_colour = false;
    // Nothing to do on a plain backdrop about a frame that stands out in grey.
    if (reading.backdrop.even && !reading.by_colour) return false;
    bool changed = false;
    for (std::size_t i = 0; i < reading.looks.size(); ++i, pixels += 3) {
        const int cut = reading.working_grey(i, dark_background);
        const LOOK& look = reading.looks[i];
        const double share = reading.lit_share(look, dark_background);
        // Darkened by the light's share, each channel alike, unless its
        // colour moved it further.
        if (share < 1.0 && cut == std::clamp(READING::lit_grey(look, share), 0, 255)) {
            for (int k = 0; k < 3; ++k) pixels[k] = static_cast<unsigned char>(std::lround(pixels[k] * share));
            changed = true;
            continue;
        }
        const int shift = (dark_background ? 255 - cut : cut) - (pixels[0] + pixels[1] + pixels[2]) / 3;
        if (shift == 0) continue;
        for (int k = 0; k < 3; ++k) pixels[k] = static_cast<unsigned char>(std::clamp(pixels[k] + shift, 0, 255));
        changed = true;
    }
    if (changed) photo.make_from_rawdata(rgb, w, h);
    return changed;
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
// the counts of frame pixels per column (over the rows first..last) are
// most alike on both sides. For a frame cut at the picture's sides, whose
// outermost columns are the picture's, and to check an axis found between
// the outer edges.
int mirror_axis(const PROC_GLASSES& glasses, int first_row, int last_row) {
    const int w = glasses.width();
    std::vector<int> count(static_cast<std::size_t>(w), 0);
    for (int r = std::max(first_row, 1); r <= std::min(last_row, glasses.height() - 2); ++r)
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
    glasses.set_symmetry(cut ? mirror_axis(glasses, 0, glasses.height() - 1)
                             : (glasses.left_edge() + glasses.right_edge() + 1) / 2);
    return glasses.is_symmetry_analyzed();
}

// Whether the frame's own mirror symmetry bears out an axis found between
// its outer edges, within half a percent of its width (three pixels at
// least): a side lost in the backdrop (a light rim at the dark end of a
// gradient), or a lens whose tint fades into it, moves an outer edge and
// would lay the frame on beside the pupils. A frame cut at the picture's
// sides has its axis from the mirror symmetry already. The rows between the
// frame's upper and lower edge are compared.
bool mirror_bears_out_axis(const PROC_GLASSES& glasses) {
    if (glasses.left_edge() <= 1 || glasses.right_edge() >= glasses.width() - 2) return true;
    const int tolerance = std::max(3, (glasses.right_edge() - glasses.left_edge()) / 200);
    const int mirrored = mirror_axis(glasses, glasses.upper_edge(), glasses.lower_edge());
    return std::abs(mirrored - glasses.symmetry_axis()) <= tolerance;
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
    // The longer of the two runs of frame the walks passed: a rim's
    // thickness where both met the lens's rims alone.
    int crossed = 0;
    int width() const { return last - first + 1; }
};

std::optional<OPENING> opening_on_row(const PROC_GLASSES& glasses, int row) {
    const auto frame = [&](int c) { return glasses.is_frame(glasses.item(row, c)); };
    int c = glasses.symmetry_axis() - 1;
    while (c >= 0 && !frame(c)) --c;
    const int inner_rim = c;
    while (c >= 0 && frame(c)) --c;
    const int last = c;
    c = std::max(glasses.left_edge(), 0);
    while (c < last && !frame(c)) ++c;
    const int outer_rim = c;
    while (c < last && frame(c)) ++c;
    if (last - c < 2) return std::nullopt;
    return OPENING{row, c, last, std::max(inner_rim - last, c - outer_rim)};
}

// The left lens's opening on one column as its rims show it: from the
// first row inside the upper rim, walking down from the picture's top past
// the backdrop and the rim, to the last inside the lower rim, walking up
// from the picture's bottom. Neither walk crosses the lens. A walk passes
// at most rim_at_most pixels of a rim: a lens that fades into a rim of its
// own grey (a tint fading to a light metal's grey at the lens's bottom) is
// counted as frame, and would make the rim seem thicker and the lens
// shorter than they are. None when the column shows no lens between two
// rims.
std::optional<std::pair<int, int>> opening_on_column(const PROC_GLASSES& glasses, int column, int rim_at_most) {
    const auto frame = [&](int r) { return glasses.is_frame(glasses.item(r, column)); };
    const int h = glasses.height();
    int r = 0;
    while (r < h && !frame(r)) ++r;
    for (const int rim = r; r < h && frame(r) && r - rim < rim_at_most;) ++r;
    const int top = r;
    r = h - 1;
    while (r > top && !frame(r)) --r;
    for (const int rim = r; r > top && frame(r) && rim - r < rim_at_most;) --r;
    if (r - top < 2) return std::nullopt;
    return std::pair<int, int>{top, r};
}

// The sides of the left lens's opening on the rows about the given one
// (its own first), from its row up and down as long as both rims run on
// smoothly (by at most two columns a row): a rim that breaks off, the
// lens's top and bottom, a bridge that joins the rim, and something beside
// the rim (a nose pad between the lenses) end the rows. A reflection band
// across the lens, which the threshold keeps with the frame on a dark
// backdrop, leaves no opening on the rows it crosses from rim to rim and
// joins a rim on the rows it crosses in part: rows that show no opening or
// whose walks passed more of the frame than a rim (rim_at_most pixels) are
// passed over, up to a third of the frame's height, and the rims run on
// beyond them by two columns for every row passed.
struct OPENING_ROWS {
    std::vector<int> lefts, rights;
};

OPENING_ROWS rows_running_on(const PROC_GLASSES& glasses, const OPENING& middle, int rim_at_most) {
    constexpr int row_step = 2;
    const int most_passed = (glasses.lower_edge() - glasses.upper_edge()) / 3;
    OPENING_ROWS rows{{middle.first}, {middle.last}};
    for (const int d : {-1, 1}) {
        OPENING previous = middle;
        int passed = 0;
        for (int r = middle.row + d; r >= glasses.upper_edge() && r <= glasses.lower_edge(); r += d) {
            const std::optional<OPENING> o = opening_on_row(glasses, r);
            if (!o || o->crossed > rim_at_most) {
                if (++passed > most_passed) break;
                continue;
            }
            const int step = row_step * (passed + 1);
            if (std::abs(o->first - previous.first) > step || std::abs(o->last - previous.last) > step) break;
            rows.lefts.push_back(o->first);
            rows.rights.push_back(o->last);
            previous = *o;
            passed = 0;
        }
    }
    return rows;
}

// The left lens's opening on one of the rows at each tenth of the height
// between the upper and the lower edge: the widest of those whose walks
// passed a rim alone (rim_at_most pixels of frame) and whose rims run on
// over three rows or more (rows_running_on), the middle row first where two
// are as wide. A reflection band across the lens joins a rim on the rows it
// crosses in part and leaves no opening on those it crosses from rim to
// rim, and a slanted band may cross the middle row and those a fifth off
// it; a nose pad on its arm joins the inner rim; an opening on a row
// through the bridge's arch, or found through a gap in a thin rim, runs on
// for a row or two. Where no opening runs on so far (a small photograph's
// grain breaks its thin rims), the first whose walks passed a rim alone,
// and where none did, the first. An opening less than half as wide as the
// widest is a sliver that a band leaves beside the rim, and is passed over.
std::optional<OPENING> opening_about_middle(const PROC_GLASSES& glasses, int rim_at_most) {
    const int top = glasses.upper_edge(), height = glasses.lower_edge() - glasses.upper_edge();
    std::vector<OPENING> openings;
    int widest = 0;
    for (const int tenth : {5, 3, 7, 4, 6, 2, 8, 1, 9}) {
        const std::optional<OPENING> opening = opening_on_row(glasses, top + height * tenth / 10);
        if (!opening) continue;
        openings.push_back(*opening);
        widest = std::max(widest, opening->width());
    }
    std::optional<OPENING> first, rimmed, widest_running;
    for (const OPENING& opening : openings) {
        if (2 * opening.width() < widest) continue;
        if (!first) first = opening;
        if (opening.crossed > rim_at_most) continue;
        if (!rimmed) rimmed = opening;
        if ((!widest_running || opening.width() > widest_running->width()) &&
            rows_running_on(glasses, opening, rim_at_most).lefts.size() >= 3)
            widest_running = opening;
    }
    return widest_running ? widest_running : rimmed ? rimmed : first;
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
// outermost of the openings on the rows that run on with the middle one
// (rows_running_on). Its top and bottom are the outermost of the
// openings on the columns of the middle row's opening, followed from its
// middle out to both sides: a column whose opening does not hold the
// middle row, or whose top lies lower (bottom higher) than the rim ran on
// the column before, shows something joined to the rim inside the lens (a
// pad's arm) and is passed over; a top that rises (bottom that drops) by
// more than a rim can from one column to the next met something beyond the
// rim (the bridge above the lens, a temple) and ends that side. The column
// walks pass at most rim_at_most pixels of a rim.
LENS_OPENING whole_opening(const PROC_GLASSES& glasses, const OPENING& middle, int rim_at_most) {
    constexpr int column_step = 4;
    OPENING_ROWS rows = rows_running_on(glasses, middle, rim_at_most);
    LENS_OPENING box{outermost_thrice(rows.lefts, true), outermost_thrice(rows.rights, false), middle.row, middle.row};
    const int centre = (middle.first + middle.last) / 2;
    const std::optional<std::pair<int, int>> at_centre = opening_on_column(glasses, centre, rim_at_most);
    if (!at_centre || at_centre->first > middle.row || at_centre->second < middle.row) return box;
    std::vector<int> tops{at_centre->first}, bottoms{at_centre->second};
    for (const int d : {-1, 1}) {
        std::pair<int, int> previous = *at_centre;
        for (int c = centre + d; c >= middle.first && c <= middle.last; c += d) {
            const std::optional<std::pair<int, int>> o = opening_on_column(glasses, c, rim_at_most);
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

// The frame's thickness at its bridge: the run of frame pixels down the
// symmetry axis from the first one met, the least of the axis and the
// columns two to either side of it (a nose pad's arm may meet one).
int bridge_thickness(const PROC_GLASSES& glasses) {
    int least = glasses.height();
    for (const int c : {glasses.symmetry_axis() - 2, glasses.symmetry_axis(), glasses.symmetry_axis() + 2}) {
        if (c < 0 || c >= glasses.width()) continue;
        int r = 0;
        while (r < glasses.height() && !glasses.is_frame(glasses.item(r, c))) ++r;
        const int first = r;
        while (r < glasses.height() && glasses.is_frame(glasses.item(r, c))) ++r;
        least = std::min(least, r - first);
    }
    return least;
}

// Whether a tinted lens hides its rim's inner edge so that a box taken as
// the opening would be too large: on the middle row the lens's area (its
// exact colour) reaches to a pixel of the backdrop outside the rim. The
// area found then holds the rim (a lens as dark as its rim, or of a colour
// the rim's blends lie near), and the opening the walks find is the rim's
// outside, too large by the rim's width on each side. The rim is taken as
// thick as the bridge: a thin metal rim (a few pixels on each side) leaves
// the box within a twentieth, a plastic rim does not.
bool lens_hides_rim(const PROC_GLASSES& glasses, const OPENING& opening) {
    const PIXEL lens = glasses.lens_pixel();
    if (!glasses.is_lens_visible() || !glasses.item(opening.row, opening.first).has_same_rgb(lens)) return false;
    int c = opening.first - 1;
    while (c >= 0 && glasses.is_frame(glasses.item(opening.row, c))) --c;
    if (opening.first - 1 - c > 1) return false;
    return 2 * bridge_thickness(glasses) * 20 > opening.width();
}

// The opening inside a rim that a lens of its darkness and colour hides,
// from the lens and rim's outside (the whole opening as the walks found it
// there): the distance between the middles of the two lenses, which the
// hidden rim leaves as it is, gives the scale by the catalogue's lens width
// and bridge, and the rim is as thick as the outside is wider than the
// lens width at that scale, all round. None where the catalogue does not
// state both sizes, or the outside is narrower than the lens or wider by
// more than the rim can be (half as thick again as the bridge, which is of
// the rim's plastic): nothing else tells the lens from its rim, and a
// bridge stated a few percent off would move the size as much.
std::optional<LENS_OPENING> inside_hidden_rim(const LENS_OPENING& outside, double symmetry_axis,
                                              const STATED_SIZES& stated, int bridge_thickness, double& rim) {
    if (stated.lens_width <= 0.0 || stated.bridge <= 0.0 || outside.width() <= 0 || outside.height() <= 0)
        return std::nullopt;
    const double between_middles = 2.0 * (symmetry_axis - outside.middle_column()) - 1.0;
    const double lens_width = between_middles * stated.lens_width / (stated.lens_width + stated.bridge);
    rim = (outside.width() - lens_width) / 2.0;
    if (rim < 0.0 || rim > 1.5 * bridge_thickness) return std::nullopt;
    const int in = static_cast<int>(std::lround(rim));
    LENS_OPENING inside{outside.left + in, outside.right - in, outside.top + in, outside.bottom - in};
    if (inside.width() <= 0 || inside.height() <= 0) return std::nullopt;
    return inside;
}

// Whether the rim that the left lens's area took in (on the given row,
// from its outside to the lens's first column) has the lens's colour, as
// the right lens, which the lens finding leaves as photographed, shows it:
// each channel's median of its mirrored pixels, the blended edges left
// aside, within colour_stand_out of the lens's colour. A rim of another
// colour (a navy rim about a black lens) was taken in by a growth that
// would paint it as lens on the face.
bool rim_of_lens_colour(const PROC_GLASSES& glasses, int row, int outside, int inside) {
    CHANNEL_MEDIANS ring;
    for (int c = outside + 1; c <= inside - 2; ++c) {
        const int mirrored = 2 * glasses.symmetry_axis() - 1 - c;
        if (mirrored >= 0 && mirrored < glasses.width()) ring.add(glasses.item(row, mirrored));
    }
    const std::optional<PIXEL> colour = ring.median();
    return colour && channel_gap(*colour, glasses.lens_pixel()) < colour_stand_out;
}

// The longest run of the tinted lens's exact colour on the opening's rows,
// left of the symmetry axis: how wide the lens's area shows the opening.
int widest_lens_run(const PROC_GLASSES& glasses, const LENS_OPENING& opening) {
    const PIXEL lens = glasses.lens_pixel();
    int widest = 0;
    for (int r = std::max(opening.top, 0); r <= std::min(opening.bottom, glasses.height() - 1); ++r)
        for (int c = 0, run = 0; c < std::min(glasses.symmetry_axis(), glasses.width()); ++c) {
            run = glasses.item(r, c).has_same_rgb(lens) ? run + 1 : 0;
            widest = std::max(widest, run);
        }
    return widest;
}

// Whether the lens is darkest at its top (a tint fading downward, whose
// dark top joins the upper rim): on the five columns about the opening's
// middle, from an eighth of its height above its bottom (where the lower
// rim's blend lies) up to the top of the opening on the middle column
// (which lies lower than the box's top in a cat-eye, whose top lies at its
// outer corner), the rows in eight parts, the topmost part's grey is the
// darkest of them and lies a tint's step below the lowest part's. A
// reflection band across the lens makes a part in between lighter, and a
// lens of one tint is as dark at its bottom as at its top. The walk in from
// above passes at most rim_at_most pixels of the rim.
bool darkens_upward(const PROC_GLASSES& glasses, const LENS_OPENING& opening, int rim_at_most) {
    constexpr int parts = 8, darker_by = 16, as_dark = 4;
    const int middle = static_cast<int>(opening.middle_column());
    if (middle - 2 < 0 || middle + 2 >= glasses.width()) return false;
    const std::optional<std::pair<int, int>> on_column = opening_on_column(glasses, middle, rim_at_most);
    const int top = std::max({opening.top, on_column ? on_column->first : 0, 0});
    const int bottom = std::min(opening.bottom - opening.height() / 8, glasses.height() - 1);
    if (bottom - top + 1 < parts) return false;
    std::array<int, parts> grey{}, rows{};
    for (int r = top; r <= bottom; ++r) {
        const std::size_t part = static_cast<std::size_t>((r - top) * parts / (bottom - top + 1));
        for (int c = middle - 2; c <= middle + 2; ++c) grey[part] += glasses.item(r, c).gray();
        rows[part] += 5;
    }
    for (std::size_t k = 0; k < parts; ++k) grey[k] /= rows[k];
    const int darkest_below = *std::min_element(grey.begin() + 1, grey.end());
    return grey[0] <= darkest_below + as_dark && grey[0] + darker_by <= grey[parts - 1];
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
    if (glasses.lower_edge() <= glasses.upper_edge() || !mirror_bears_out_axis(glasses)) return std::nullopt;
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
    // between the upper and the lower edge, or a row past a reflection band
    // across it, shows one: no walk crosses the lens. Else it is measured from the picture's point (height div 2,
    // width div 4), and then nothing tells how wide the lens is.
    // The rim above the lens, as the lenses found leave it. The rims about
    // the lens are taken as at most two pixels thicker than it measures.
    double rim = rim_thickness(glasses);
    const int rim_at_most = rim > 0 ? static_cast<int>(std::lround(rim)) + 2 : glasses.height();
    const std::optional<OPENING> opening = opening_about_middle(glasses, rim_at_most);
    std::optional<LENS_OPENING> whole;
    const bool rim_hidden = opening && lens_colour && lens_hides_rim(glasses, *opening);
    if (opening) {
        whole = whole_opening(glasses, *opening, rim_at_most);
        // A lens that hides its rim leaves the rim's outside to measure.
        if (rim_hidden) {
            const LENS_OPENING outside = *whole;
            whole = inside_hidden_rim(outside, glasses.symmetry_axis(), stated, bridge_thickness(glasses), rim);
            if (!whole || !rim_of_lens_colour(glasses, opening->row, outside.left, whole->left)) return std::nullopt;
        } else if (!agrees_with_catalogue(*whole, glasses.symmetry_axis(), stated)) {
            // A lens whose dark top joins the upper rim (a gradient tint as
            // dark as the rim there) makes that rim seem thicker, and the
            // walks stop short of the opening's top and bottom: where the
            // lower rim is thinner, the walks pass at most as much of a rim
            // as it is thick, if the opening then agrees with the catalogue.
            // Only about a tint that darkens steadily up the lens (whose
            // dark top it is; a band across the lens parts the lens finding's
            // area), below a rim of two pixels or more (a thinner one is a
            // rim broken up in grain), and where the tint's area, which shows
            // the opening's width itself, is no wider than the opening: a
            // width measured short (a light rim fading into the backdrop at
            // its sides) is not laid on because its height was made to agree.
            const double lower = lower_rim_thickness(glasses);
            if (lens_colour && lower >= 2 && lower + 1 < rim) {
                const int lower_at_most = static_cast<int>(std::lround(lower)) + 2;
                const LENS_OPENING by_lower_rim = whole_opening(glasses, *opening, lower_at_most);
                if (agrees_with_catalogue(by_lower_rim, glasses.symmetry_axis(), stated) &&
                    widest_lens_run(glasses, by_lower_rim) <= by_lower_rim.width() &&
                    darkens_upward(glasses, by_lower_rim, lower_at_most)) {
                    whole = by_lower_rim;
                    rim = lower;
                    // The frame's edges as a rim that thin shows them: the
                    // dark top taken for rim asked for a run as thick as
                    // both, which the thin rim above it is not.
                    n = analysis_thickness(rim);
                    glasses.compute_upper_edge(n);
                    glasses.compute_lower_edge(n);
                }
            }
        }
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
    m.rim = rim;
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
    if (!greys.as_photographed) even_out_backdrop(glasses, greys.dark_background);
    glasses.set_bg_darker_than_fg(greys.dark_background);
    glasses.set_background_lower_threshold(greys.lower);
    glasses.bring_into_polarity();
    const int highest = threshold_stored ? greys.lower : std::max(highest_cut(greys), greys.lower);
    std::optional<PIXEL> lens_colour;
    std::optional<MEASURES> found;
    int found_at = 0;
    // Then thresholds between the frame and its lenses: a dark lens that
    // joins its rim at the others, or whose tint was found on part of it
    // alone (a reflection across it from rim to rim), is no frame there.
    std::vector<int> thresholds{greys.lower, (greys.lower + highest + 1) / 2, highest};
    if (!threshold_stored) thresholds.push_back((greys.frame + greys.lower) / 2);
    // Last, on an even backdrop, a threshold just beyond the backdrop's
    // grain: a thin rim that stands out from it by less than the margins
    // above (gunmetal on mid-grey) breaks up below it.
    const int nearest = threshold_stored ? highest : std::max(nearest_cut(greys), highest);
    bool nearest_tried = threshold_stored;
    for (std::size_t k = 0; !(found && found->agrees); ++k) {
        if (k == thresholds.size()) {
            if (nearest_tried) break;
            thresholds.push_back(nearest);
            nearest_tried = true;
        }
        const int t = thresholds[k];
        // A threshold tried already would measure the same again; one above
        // the nearest would keep the backdrop with the frame.
        if (t < 1 || t > nearest || std::find(thresholds.begin(), thresholds.begin() + k, t) != thresholds.begin() + k)
            continue;
        glasses.set_background_lower_threshold(t);
        // Tinted lenses are looked for until found: a threshold below a
        // metal rim lighter than its sunglass lenses hides the rim around them.
        const bool tint_known = lens_colour.has_value();
        const std::string unpainted = tint_known ? std::string() : glasses.pix_string();
        const PIXEL lens_before = glasses.lens_pixel();
        std::optional<MEASURES> m = measure_at_threshold(glasses, greys, stated, lens_colour, !tint_known);
        const bool agreed = m && m->agrees;
        if (m && (!found || m->agrees)) {
            found = std::move(m);
            found_at = t;
        }
        // A tint found between the frame and the background, told from the
        // frame by its grey: the frame is also cut halfway between its level
        // and the lens's.
        const int lens_grey = lens_colour ? glasses.lens_pixel().gray() : 0;
        if (!threshold_stored && !tint_known && lens_colour && lens_grey > greys.frame + rim_evenness &&
            lens_grey < greys.median)
            thresholds.push_back((greys.frame + lens_grey) / 2);
        // A tint found at a threshold whose measure does not agree (one at
        // which the rim breaks up) is looked for again at the next, on the
        // picture as it was: the left lens painted alone would break the
        // frame's symmetry there.
        if (!tint_known && lens_colour && !agreed) {
            glasses.make_from_rawdata(unpainted, glasses.width(), glasses.height());
            glasses.set_excluded_pix(lens_before);
            lens_colour.reset();
        }
    }
    // A tinted lens lighter than the threshold raised it above the lens;
    // never into the frame's shadow, where the lens stays above it (the
    // try-on keeps such a lens below a threshold of its own).
    if (found && !threshold_stored)
        found->lower_threshold = std::min(found->lower_threshold, std::max(found_at, highest_cut(greys)));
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
