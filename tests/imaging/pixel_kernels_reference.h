/*
 * Computes rotated and reduced pictures by walking over the output pixels and mapping each back
 * into the source. Rotation blends the four source pixels around the mapped point; reduction
 * averages the dark pixels of a window and turns their share into alpha. Both read a PICTURE and
 * return a RESULT whose unmapped pixels stay white with alpha 0. Since results are compared byte
 * for byte, the order of the floating-point steps and each truncation are part of the definition.
 */
#pragma once
// Plain versions of the rotation and reduction kernels, written pixel by
// pixel as the algorithms read, with no attention to speed. The fast kernels
// must give exactly the same bytes.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace reference {

// A packed picture: rows from the top, channels bytes a pixel.
struct PICTURE {
    int width = 0;
    int height = 0;
    int channels = 3;
    std::vector<std::uint8_t> bytes;

    // Does no range check, so callers test the position first. With width 4 and 3 channels, (1, 2,
    // 1) reads byte 3 * 6 + 1 = 19. Returning int keeps sums from wrapping at 255.
    int at(int r, int c, int ch) const { return bytes[static_cast<std::size_t>(channels) * (r * width + c) + ch]; }
};

// The colour plane has three bytes a pixel whatever the source's channel count. The alpha plane
// has one byte a pixel, or is empty when a rotation got no alpha.
struct RESULT {
    int width = 0;
    int height = 0;
    std::string rgb;
    std::string alpha;
};

// The angle is in radians. A null alpha means no alpha plane; otherwise it must hold width *
// height bytes.
inline RESULT rotate(const PICTURE& picture, const std::string* alpha, double angle) {
    const int W = picture.width;
    const int H = picture.height;
    const double S = std::sin(angle);
    const double C = std::cos(angle);
    const long M = std::max(W, H);
    // Each side is the truncated extent of the turned picture plus 1, capped at the longer source
    // side. A 4 x 2 picture at angle 0 becomes 4 x 3; a 100 x 100 one at 45 degrees would need 142
    // but stays at 100, losing its corners.
    const int Wr = static_cast<int>(std::min(static_cast<long>(std::trunc(std::fabs(C) * W + std::fabs(S) * H)) + 1, M));
    const int Hr = static_cast<int>(std::min(static_cast<long>(std::trunc(std::fabs(C) * H + std::fabs(S) * W)) + 1, M));
    const double cx = W / 2.0 - 1;
    const double cy = H / 2.0 - 1;
    const double cxr = Wr / 2.0 - 1;
    const double cyr = Hr / 2.0 - 1;
    RESULT result{Wr, Hr, std::string(3 * Wr * Hr, '\xff'), alpha ? std::string(Wr * Hr, '\0') : std::string()};
    for (int i = 0; i < Hr; ++i) {
        for (int j = 0; j < Wr; ++j) {
            // Rotates the output position back around the two centres, so no output pixel is left
            // as a hole.
            const double x = (j - cxr) * C + (i - cyr) * S + cx;
            const double y = -(j - cxr) * S + (i - cyr) * C + cy;
            const int xi = static_cast<int>(std::trunc(x));
            const int yi = static_cast<int>(std::trunc(y));
            // Leaves xi in 1..W - 2 and yi in 1..H - 2, so the reads at xi + 1 and yi + 1 stay
            // inside.
            if (yi <= 0 || yi >= H - 1 || xi <= 0 || xi >= W - 1) continue;
            const double fx = x - xi;
            const double fy = y - yi;
            auto interpolate = [&](double p00, double p01, double p10, double p11) {
                const double top = (1 - fx) * p00 + fx * p01;
                const double bottom = (1 - fx) * p10 + fx * p11;
                // Truncates rather than rounds: halfway between 10 and 13 gives 11.
                return static_cast<char>(static_cast<int>(std::trunc((1 - fy) * top + fy * bottom)));
            };
            for (int ch = 0; ch < 3; ++ch)
                result.rgb[3 * (i * Wr + j) + ch] = interpolate(picture.at(yi, xi, ch), picture.at(yi, xi + 1, ch),
                                                                picture.at(yi + 1, xi, ch), picture.at(yi + 1, xi + 1, ch));
            if (alpha) {
                // Through the unsigned cast a byte of 200 reads as 200 even where char is signed.
                auto a = [&](int r, int c) { return static_cast<std::uint8_t>((*alpha)[r * W + c]); };
                result.alpha[i * Wr + j] = interpolate(a(yi, xi), a(yi, xi + 1), a(yi + 1, xi), a(yi + 1, xi + 1));
            }
        }
    }
    return result;
}

// A colour whose dark pixels are counted apart, with the alpha that a window holding such pixels
// gets at least.
struct EXCLUSION {
    int red = 0, green = 0, blue = 0;
    int minimum_alpha = 0;
};

// g counts ordinary dark pixels, x excluded ones. If both occur, the share g / area is applied
// twice, with a0 as floor: g = 8, x = 4, area = 16 gives h = 127, then 127 * 8 / 16 = 63, or a0 if
// that is larger.
inline int coverage_with_exclusion(long g, long x, long area, int a0) {
    if (g + x == 0) return 0;
    const long h = 255 * g / area;
    if (x == 0) return static_cast<int>(h);
    if (x >= area) return a0;
    return static_cast<int>(std::max<long>(a0, h * g / area));
}

// Without an exclusion this is the plain reduction with coverage.
inline RESULT reduce(const PICTURE& picture, int t, double s, const EXCLUSION* exclusion) {
    const int W = picture.width;
    const int H = picture.height;
    RESULT result;
    result.width = static_cast<int>(std::trunc(W * s));
    result.height = static_cast<int>(std::trunc(H * s));
    const int Wr = result.width;
    const int Hr = result.height;
    // A side truncated to 0 ends here with empty planes: 10 x 3 at 0.2 gives 2 x 0.
    if (Wr == 0 || Hr == 0) return result;
    result.rgb.assign(3 * Wr * Hr, '\xff');
    result.alpha.assign(Wr * Hr, '\0');
    // Side of the source window, 4 for s = 0.25 and 2 for s = 0.4. The factor must be above 0 and
    // at most 1, since a larger one makes k and the area 0.
    const int k = static_cast<int>(std::trunc(1 / s));
    // Here k is at most 2, and four pixels allow just five coverage steps; wider 4 x 4 estimates
    // are averaged instead.
    const bool fine = s > 1.0 / 3.0;

    // The mean must lie strictly below t: for t = 128 a sum of 383 is dark, 384 is not.
    auto dark = [&](int r, int c) { return picture.at(r, c, 0) + picture.at(r, c, 1) + picture.at(r, c, 2) < 3 * t; };
    auto excluded = [&](int r, int c) {
        return exclusion && dark(r, c) && picture.at(r, c, 0) == exclusion->red &&
               picture.at(r, c, 1) == exclusion->green && picture.at(r, c, 2) == exclusion->blue;
    };
    // Dark pixels of the h × w window at (r, c), apart by excluded colour.
    auto count = [&](int r, int c, int side, long& others, long& excluded_count) {
        others = excluded_count = 0;
        // An even side reaches one further up and left: side 4 covers r - 2..r + 1.
        for (int rr = r - side / 2; rr <= r + (side - 1) / 2; ++rr)
            for (int cc = c - side / 2; cc <= c + (side - 1) / 2; ++cc) {
                // Outside positions count as not dark while the area stays full, so coverage falls
                // towards the edges.
                if (rr < 0 || rr >= H || cc < 0 || cc >= W || !dark(rr, cc)) continue;
                if (excluded(rr, cc))
                    ++excluded_count;
                else
                    ++others;
            }
    };
    std::vector<int> estimate;
    if (fine) {
        estimate.resize(W * H);
        for (int r = 0; r < H; ++r)
            for (int c = 0; c < W; ++c) {
                long g, x;
                count(r, c, 4, g, x);
                // At (0, 0) of a black picture 4 of the 16 positions lie inside, giving 255 * 4 /
                // 16 = 63.
                estimate[r * W + c] = exclusion ? coverage_with_exclusion(g, x, 16, exclusion->minimum_alpha)
                                                : static_cast<int>(255 * (g + x) / 16);
            }
    }
    auto position = [&](int i) {
        const double x = i / s;
        int p = static_cast<int>(std::trunc(x));
        // Rounds up from above 0.4, not 0.5: at s = 0.4, index 1 maps to 2.5 and becomes 3.
        if (x - p > 0.4) ++p;
        return p;
    };
    const long area = static_cast<long>(k) * k;
    for (int i = 0; i < Hr; ++i)
        for (int j = 0; j < Wr; ++j) {
            const int ys = position(i);
            const int xs = position(j);
            // Index 0 maps to 0, so the first output row and column keep their white, transparent
            // fill.
            if (ys <= 0 || ys >= H - 1 || xs <= 0 || xs >= W - 1) continue;
            long sums[3] = {0, 0, 0};
            long n = 0;
            long estimates = 0;
            for (int r = ys - k / 2; r <= ys + (k - 1) / 2; ++r)
                for (int c = xs - k / 2; c <= xs + (k - 1) / 2; ++c) {
                    if (r < 0 || r >= H || c < 0 || c >= W) continue;
                    if (fine) estimates += estimate[r * W + c];
                    // Light pixels are left out of the colour mean, so the background does not
                    // wash out thin strokes; excluded dark pixels still take part.
                    if (!dark(r, c)) continue;
                    ++n;
                    for (int ch = 0; ch < 3; ++ch) sums[ch] += picture.at(r, c, ch);
                }
            for (int ch = 0; ch < 3; ++ch)
                result.rgb[3 * (i * Wr + j) + ch] = static_cast<char>(n == 0 ? t : sums[ch] / n);
            int a;
            if (fine) {
                // Mean of the window's estimates: 63, 127, 127 and 255 give 572 / 4 = 143.
                a = static_cast<int>(estimates / area);
            } else if (exclusion) {
                long g, x;
                // Counts the same window again, because n does not tell excluded pixels from the
                // others.
                count(ys, xs, k, g, x);
                a = coverage_with_exclusion(g, x, area, exclusion->minimum_alpha);
            } else {
                a = static_cast<int>(255 * n / area);
            }
            result.alpha[i * Wr + j] = static_cast<char>(a);
        }
    return result;
}

}  // namespace reference
