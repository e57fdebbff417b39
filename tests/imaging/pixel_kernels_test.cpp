/*
 * Checks kernels that rotate, reduce and edit pictures in place. Rotation and reduction are
 * compared byte for byte with a reference implementation on generated pictures, in packed and
 * padded buffers, with three and four channels and on several code paths; further tests hold
 * results worked out by hand. Generators build a picture from a seed, views wrap its bytes without
 * owning them, and the comparison helper takes the reference's result beside the kernel's. The
 * chosen code path is state shared by all tests in the process, so a test that changes it sets it
 * back to the fastest before it goes on.
 */
#include "imaging/pixel_kernels.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "pixel_kernels_reference.h"
#include "settings/contract.h"

using namespace pixel_kernels;

namespace {

// Its channels sum to 180. Where a pixel is dark when its sum is below three times the threshold,
// this colour counts as background up to threshold 60 and as dark from 61 on; several tests below
// are built around that edge.
constexpr RGB_TRIPLE lens_colour{40, 60, 80};

// A picture of random pixels: a third of them the lens colour, a third
// random dark ones and a third anything, so that every threshold meets dark,
// bright and excluded pixels.
reference::PICTURE random_picture(int width, int height, int channels, unsigned seed) {
    // The standard fixes the numbers this generator yields, and plain remainders are taken instead
    // of a library distribution, whose output may differ between platforms. A seed therefore gives
    // the same picture everywhere.
    std::mt19937 random(seed);
    reference::PICTURE p{width, height, channels, std::vector<std::uint8_t>(std::size_t(width) * height * channels)};
    for (std::size_t i = 0; i < p.bytes.size(); i += channels) {
        const unsigned kind = random() % 3;
        for (int ch = 0; ch < channels; ++ch) {
            // The value is drawn even when the lens colour then replaces it, so a pixel uses one
            // draw plus one per channel whatever its kind. The fourth byte keeps its full random
            // range, because both overrides below stop at the third channel.
            int value = static_cast<int>(random() % 256);
            if (kind == 0 && ch < 3) value = ch == 0 ? lens_colour.red : ch == 1 ? lens_colour.green : lens_colour.blue;
            // Leaves 0 to 89 per channel, a sum of at most 267. Such a pixel is dark at threshold
            // 90 (limit 270), but may fall on either side of the limit at 30 (90) or 43 (129).
            if (kind == 1 && ch < 3) value %= 90;
            p.bytes[i + ch] = static_cast<std::uint8_t>(value);
        }
    }
    return p;
}

// Random values, but 0 in a third of the 6 × 6 blocks: like the transparent
// background of a frame picture, where squares of four zeros are common.
std::string random_alpha(const reference::PICTURE& p, unsigned seed) {
    std::mt19937 random(seed);
    // Starts fully transparent; the loop writes only the blocks whose row and column numbers do
    // not add up to a multiple of three. Blocks (0, 0), (1, 2) and (0, 3) stay zero, for example,
    // which gives diagonal bands of transparent blocks.
    std::string alpha(std::size_t(p.width) * p.height, '\0');
    for (int r = 0; r < p.height; ++r)
        for (int c = 0; c < p.width; ++c)
            if ((r / 6 + c / 6) % 3 != 0) alpha[std::size_t(r) * p.width + c] = static_cast<char>(random() % 256);
    return alpha;
}

// The view points into the picture's own bytes, so the picture must outlive it. A temporary
// picture will do only if the kernel call is part of the same full expression.
PIXEL_VIEW view_of(const reference::PICTURE& p) {
    return packed_pixel_view(p.bytes.data(), p.width, p.height, p.channels);
}

// The same pixels in a buffer whose rows are longer than the picture, to
// check that the kernels follow the row stride.
struct PADDED {
    std::vector<std::uint8_t> bytes;
    // Points into the bytes member. Returning or moving the struct keeps the vector's buffer and
    // so the view; a copy would get a buffer of its own while its view still pointed into the
    // original's.
    PIXEL_VIEW view;
};

PADDED padded_copy(const reference::PICTURE& p) {
    PADDED padded;
    // Five is a multiple of neither three nor four, so a kernel that ignored the stride would read
    // shifted channels and not merely neighbouring pixels. With 3 × 3 pixels of three channels,
    // rows hold 9 bytes and start 14 apart.
    const std::ptrdiff_t stride = std::ptrdiff_t(p.width) * p.channels + 5;
    // The filler also follows the last row, since the buffer holds a whole stride for each row. A
    // filler byte read as a pixel shows up as a difference from the packed picture.
    padded.bytes.assign(stride * p.height, 0xAB);
    for (int r = 0; r < p.height; ++r)
        std::copy_n(p.bytes.begin() + std::ptrdiff_t(r) * p.width * p.channels, p.width * p.channels,
                    padded.bytes.begin() + r * stride);
    padded.view = {padded.bytes.data(), p.width, p.height, p.channels, stride};
    return padded;
}

// A failed ASSERT leaves only this helper, and the calling test runs on. The callers rely on that
// to reach the line that restores the code path. Sizes come first, since buffers of different
// shapes are not worth comparing, and the buffers are compared inside ASSERT_TRUE so that a
// failure prints the label and not their contents.
void expect_same(const reference::RESULT& expected, const KERNEL_RESULT& actual, const std::string& what) {
    ASSERT_EQ(expected.width, actual.width) << what;
    ASSERT_EQ(expected.height, actual.height) << what;
    ASSERT_TRUE(expected.rgb == actual.rgb) << what;
    ASSERT_TRUE(expected.alpha == actual.alpha) << what;
}

struct SIZE {
    int width, height;
};

// Sides of one and two pixels leave hardly any interior to work on. Widths such as 17 and 101
// leave a remainder after groups of four or eight pixels, while 40 and 64 divide evenly.
const std::vector<SIZE> odd_sizes = {{1, 1}, {1, 9}, {9, 1}, {2, 2}, {3, 5}, {17, 13}, {40, 31}, {64, 9}, {9, 70}, {101, 51}};

// Enough pixels for the kernels to share the rows among threads.
const SIZE shared_size{390, 230};

}  // namespace

// The same expected result has to come from a packed and a padded buffer, from the different
// values of the last argument and from the slower code paths. Exact equality is asked for, so a
// kernel may not round differently from the reference even by one.
TEST(PixelKernelsRotation, EqualsReferenceOnRandomPictures) {
    // Covers no turn, small turns both ways, a quarter turn, angles close to a half turn and to a
    // full one, and with -7.0 an angle beyond a full turn (about 6.283).
    const std::vector<double> angles = {0.0, 0.1, -0.25, std::numbers::pi / 2, 1.0, 3.0, -2.5, 6.2, -7.0};
    unsigned seed = 1;
    std::vector<SIZE> sizes = odd_sizes;
    sizes.push_back(shared_size);
    for (SIZE size : sizes)
        for (int channels : {3, 4}) {
            // The seed moves on for the picture and again for its alpha plane, so no two of them
            // in this test come from the same random sequence.
            const reference::PICTURE picture = random_picture(size.width, size.height, channels, seed++);
            const std::string alpha = random_alpha(picture, seed++);
            const PADDED padded = padded_copy(picture);
            for (double angle : angles) {
                const std::string what = std::to_string(size.width) + "x" + std::to_string(size.height) + "x" +
                                         std::to_string(channels) + " angle " + std::to_string(angle);
                const reference::RESULT plain = reference::rotate(picture, nullptr, angle);
                expect_same(plain, rotate_bilinear(view_of(picture), angle), what);
                expect_same(plain, rotate_bilinear(padded.view, angle, 1), what + " padded");
                const reference::RESULT with_alpha = reference::rotate(picture, &alpha, angle);
                expect_same(with_alpha, rotate_bilinear_with_alpha(view_of(picture), alpha, angle, 1), what + " alpha");
                expect_same(with_alpha, rotate_bilinear_with_alpha(padded.view, alpha, angle, 4), what + " alpha padded");
                // The calls above ran on the fastest path. These two rounds repeat them on the
                // slower paths, with the buffers swapped: here the plain rotation takes the padded
                // view and the one with alpha the packed view.
                for (CODE_PATH path : {CODE_PATH::at_most_avx2, CODE_PATH::portable}) {
                    use_code_path(path);
                    const std::string slower = what + " path " + std::to_string(int(path));
                    expect_same(plain, rotate_bilinear(padded.view, angle), slower);
                    expect_same(with_alpha, rotate_bilinear_with_alpha(view_of(picture), alpha, angle), slower + " alpha");
                }
                // Without this the remaining angles, and the tests that run afterwards in the same
                // process, would stay on the portable path and no longer exercise the fastest one.
                use_code_path(CODE_PATH::fastest);
            }
        }
}

namespace {

// A picture of flat patches like a frame picture: white, greys, one tint and
// random colours in blocks of 7 × 5 pixels times scale, with an alpha plane of
// transparent, opaque and random blocks (4 × 6 times scale) that do not line
// up with the colours.
struct PATCHED {
    reference::PICTURE picture;
    std::string alpha;
};

// Draws the colours and alphas of all blocks first, then looks up each pixel's block by integer
// division. A greater scale enlarges both kinds of block alike: scale 6 gives colour blocks of 42
// × 30 and alpha blocks of 24 × 36 pixels.
PATCHED patched_picture(int width, int height, int channels, unsigned seed, int scale = 1) {
    std::mt19937 random(seed);
    PATCHED p{{width, height, channels, std::vector<std::uint8_t>(std::size_t(width) * height * channels)},
              std::string(std::size_t(width) * height, '\0')};
    const std::uint8_t tint[3] = {215, 228, 236};
    const int colour_width = 7 * scale, colour_height = 5 * scale;
    // At scale 1 the edges of the two grids coincide only every 28 columns (7 and 4) and every 30
    // rows (5 and 6), so colour changes inside even alpha and alpha changes inside even colour
    // both occur.
    const int alpha_width = 4 * scale, alpha_height = 6 * scale;
    std::vector<std::uint8_t> colours;  // three bytes per colour block
    std::vector<char> alphas;           // one per alpha block
    // The added one makes room for a block cut off at the right or bottom edge. Width 23 with
    // blocks of 7 gives 23 / 7 + 1 = 4 block columns, and the last pixel column, 22, falls in
    // block 3. Where the width divides evenly, one block column stays unused.
    for (int i = 0; i < (width / colour_width + 1) * (height / colour_height + 1); ++i) {
        const unsigned kind = random() % 4;
        // Kinds 0 and 1 give all three channels this one value, kind 2 takes the tint and kind 3
        // draws each channel on its own. About half of the blocks are therefore white or grey.
        const std::uint8_t grey = kind == 0 ? 255 : static_cast<std::uint8_t>(random() % 256);
        for (int ch = 0; ch < 3; ++ch)
            colours.push_back(kind < 2 ? grey : kind == 2 ? tint[ch] : static_cast<std::uint8_t>(random() % 256));
    }
    for (int i = 0; i < (width / alpha_width + 1) * (height / alpha_height + 1); ++i) {
        const unsigned kind = random() % 3;
        // A random alpha is drawn once for the whole block, so partly transparent areas are even
        // as well. The plane does not vary from pixel to pixel as the one from random_alpha does.
        alphas.push_back(kind == 0 ? '\0' : kind == 1 ? '\xff' : static_cast<char>(random() % 256));
    }
    for (int r = 0; r < height; ++r)
        for (int c = 0; c < width; ++c) {
            // Blocks are numbered row by row. At width 23 and scale 1, pixel (7, 15) lies in block
            // row 1 and block column 2, so its block is 1 × 4 + 2 = 6 and its colour starts at
            // byte 18. The block count per row must match the one used when the colours were
            // drawn.
            const std::size_t block = std::size_t(r / colour_height) * (width / colour_width + 1) + c / colour_width;
            std::uint8_t* px = &p.picture.bytes[(std::size_t(r) * width + c) * channels];
            // The fourth byte is noise that changes with every pixel, even within a flat block.
            // The alpha plane is kept apart from it and handed to the kernel separately.
            for (int ch = 0; ch < channels; ++ch)
                px[ch] = ch < 3 ? colours[3 * block + ch] : static_cast<std::uint8_t>(random() % 256);
            p.alpha[std::size_t(r) * width + c] =
                alphas[std::size_t(r / alpha_height) * (width / alpha_width + 1) + c / alpha_width];
        }
    return p;
}

}  // namespace

// In the random pictures four equal neighbours are rare outside the lens colour. Here most source
// squares lie within one patch, so that handling of even squares, and the change to uneven ones at
// patch edges, is compared with the reference too.
TEST(PixelKernelsRotation, EqualsReferenceOnFlatPatches) {
    // Small turns either way and near a half turn, as used on tilted eye
    // lines, and one steeper turn.
    const std::vector<double> angles = {0.02, 0.12, -0.12, 0.14, std::numbers::pi - 0.1, -std::numbers::pi + 0.05, 0.6};
    // Small patches; and large ones, where most squares of a window are
    // even, on both sides of the source positions 128.
    struct PATCHES {
        SIZE size;
        int scale;
    };
    unsigned seed = 50;
    for (PATCHES patches : {PATCHES{{300, 200}, 1}, PATCHES{{23, 41}, 1}, PATCHES{shared_size, 1},
                            PATCHES{{420, 330}, 6}})
        for (int channels : {3, 4}) {
            const SIZE size = patches.size;
            const PATCHED p = patched_picture(size.width, size.height, channels, seed++, patches.scale);
            const PADDED padded = padded_copy(p.picture);
            for (double angle : angles) {
                const std::string what = std::to_string(size.width) + "x" + std::to_string(size.height) + "x" +
                                         std::to_string(channels) + " angle " + std::to_string(angle);
                expect_same(reference::rotate(p.picture, nullptr, angle), rotate_bilinear(padded.view, angle, 1), what);
                const reference::RESULT with_alpha = reference::rotate(p.picture, &p.alpha, angle);
                expect_same(with_alpha, rotate_bilinear_with_alpha(view_of(p.picture), p.alpha, angle, 1),
                            what + " alpha");
                expect_same(with_alpha, rotate_bilinear_with_alpha(padded.view, p.alpha, angle), what + " alpha padded");
            }
        }
}

// A result pixel depends on the factor, the threshold and, in the excluding kernel, on a colour
// and a least alpha. The loops combine them over all sizes. As each factor is below one, a side of
// one pixel truncates to zero, so empty results are compared as well.
TEST(PixelKernelsReduction, EqualsReferenceOnRandomPictures) {
    const double third = 1.0 / 3.0;
    // The factor after 0.37 is the smallest double above a third, so together with a third itself
    // it tests both sides of that value with nothing in between. The factor 2 / 2.4 puts result
    // column 2 at source position 2.4, where the rounding of positions changes.
    const std::vector<double> factors = {0.999, 0.9, 2 / 2.4, 0.6, 0.5, 0.415, 0.37, std::nextafter(third, 1.0), third,
                                         0.3, 0.25, 0.23, 0.2, 0.1, 0.05};
    // The lens colour makes up about a third of the random pixels, so windows often hold some of
    // it. The second colour turns up only by chance and stands for an exclusion that rarely finds
    // a pixel.
    const reference::EXCLUSION lens{lens_colour.red, lens_colour.green, lens_colour.blue, 100};
    const reference::EXCLUSION bright{250, 250, 250, 30};
    unsigned seed = 100;
    std::vector<SIZE> sizes = odd_sizes;
    sizes.push_back(shared_size);
    for (SIZE size : sizes)
        for (int channels : {3, 4}) {
            const reference::PICTURE picture = random_picture(size.width, size.height, channels, seed++);
            const PADDED padded = padded_copy(picture);
            for (double s : factors)
                for (int t : {0, 128, 255}) {
                    const std::string what = std::to_string(size.width) + "x" + std::to_string(size.height) + "x" +
                                             std::to_string(channels) + " s " + std::to_string(s) + " t " +
                                             std::to_string(t);
                    const reference::RESULT plain = reference::reduce(picture, t, s, nullptr);
                    expect_same(plain, reduce_with_coverage(view_of(picture), t, s), what);
                    expect_same(plain, reduce_with_coverage(padded.view, t, s, 3), what + " padded");
                    for (const reference::EXCLUSION& e : {lens, bright}) {
                        // The reference's fields are narrowed to bytes for the kernel. All the
                        // values used here fit, 250 being the largest.
                        const RGB_TRIPLE colour{std::uint8_t(e.red), std::uint8_t(e.green), std::uint8_t(e.blue)};
                        const reference::RESULT expected = reference::reduce(picture, t, s, &e);
                        expect_same(expected,
                                    reduce_with_coverage_excluding(view_of(picture), t, s, colour, e.minimum_alpha, 1),
                                    what + " excluding");
                        expect_same(expected,
                                    reduce_with_coverage_excluding(padded.view, t, s, colour, e.minimum_alpha),
                                    what + " excluding padded");
                        // Switched for this one comparison and set back below, so that the next
                        // exclusion starts on the fastest path again. The expected result does not
                        // depend on the path and is not computed anew.
                        use_code_path(CODE_PATH::portable);
                        expect_same(expected,
                                    reduce_with_coverage_excluding(view_of(picture), t, s, colour, e.minimum_alpha),
                                    what + " excluding portable");
                        use_code_path(CODE_PATH::fastest);
                    }
                    use_code_path(CODE_PATH::portable);
                    expect_same(plain, reduce_with_coverage(padded.view, t, s), what + " padded portable");
                    use_code_path(CODE_PATH::fastest);
                }
        }
}

// --- rotation: worked values --------------------------------------------------

namespace {

// Each pixel's red is 7 × row + column (mod 256), green its column, blue its row.
reference::PICTURE graded_picture(int width, int height, int channels) {
    // The 9 stays as the fourth byte of four-channel pictures, since the loop sets only the first
    // three. The access test below looks for it to see that a write spared that byte.
    reference::PICTURE p{width, height, channels, std::vector<std::uint8_t>(std::size_t(width) * height * channels, 9)};
    for (int r = 0; r < height; ++r)
        for (int c = 0; c < width; ++c) {
            std::uint8_t* px = &p.bytes[std::size_t(channels) * (r * width + c)];
            // Going down a row changes red by 7 and going right changes it by 1, so a swap of rows
            // and columns shows in red alone. The pictures built here stay below 256: the greatest
            // value, at 30 × 20, is 7 × 19 + 29 = 162.
            px[0] = static_cast<std::uint8_t>(7 * r + c);
            px[1] = static_cast<std::uint8_t>(c);
            px[2] = static_cast<std::uint8_t>(r);
        }
    return p;
}

RGB_TRIPLE rgb_at(const KERNEL_RESULT& result, int r, int c) {
    // Result rows are packed, three bytes a pixel without a gap, even if the source view had
    // padding. The result's own width sets the row length, which after a rotation may differ from
    // the source's.
    const std::size_t at = 3 * (std::size_t(r) * result.width + c);
    return {result.rgb[at], result.rgb[at + 1], result.rgb[at + 2]};
}

// Returns an int so that comparisons with 127 or 255 are made on numbers and a failure prints a
// number, not a character.
int alpha_at(const KERNEL_RESULT& result, int r, int c) {
    return result.alpha[std::size_t(r) * result.width + c];
}

constexpr RGB_TRIPLE white{255, 255, 255};

}  // namespace

// With no turn, result row i still lies halfway between source rows i - 1 and i, which is why
// seven rows become eight. The white rows agree with this: row 1 would need source row 0, which
// the rotation does not read, and row 7 would need a source row 7 that does not exist.
TEST(PixelKernelsRotation, AngleZeroAveragesNeighbouringRows) {
    const int W = 12, H = 7;
    const reference::PICTURE picture = graded_picture(W, H, 4);
    const KERNEL_RESULT result = rotate_bilinear(view_of(picture), 0.0);
    ASSERT_EQ(W, result.width);
    ASSERT_EQ(H + 1, result.height);
    for (int i = 0; i <= H; ++i)
        for (int j = 0; j < W; ++j) {
            if (i < 2 || i == H || j == 0 || j == W - 1) {
                EXPECT_EQ(white, rgb_at(result, i, j)) << i << "," << j;
                continue;
            }
            RGB_TRIPLE expected;
            // Halves are cut off. At (2, 3) the source reds are 10 and 17, and 27 / 2 gives 13;
            // blue there is (1 + 2) / 2 = 1.
            expected.red = static_cast<std::uint8_t>((picture.at(i - 1, j, 0) + picture.at(i, j, 0)) / 2);
            expected.green = static_cast<std::uint8_t>(j);
            expected.blue = static_cast<std::uint8_t>((2 * i - 1) / 2);
            EXPECT_EQ(expected, rgb_at(result, i, j)) << i << "," << j;
        }
}

// The short side gains one, from 7 to 8, as it does at angle zero, while the long side stays at
// 12. At 0.8 the turned picture would span about 12 × 0.70 + 7 × 0.72 = 13.4 columns, so the limit
// of 12 cuts its corners off.
TEST(PixelKernelsRotation, QuarterTurnSwapsSidesAndNeverExceedsLongerSide) {
    const reference::PICTURE picture = graded_picture(12, 7, 3);
    const KERNEL_RESULT quarter = rotate_bilinear(view_of(picture), std::numbers::pi / 2);
    EXPECT_EQ(8, quarter.width);
    EXPECT_EQ(12, quarter.height);
    EXPECT_TRUE(quarter.alpha.empty());
    for (double angle : {0.3, 0.8, 2.0, -1.1}) {
        const KERNEL_RESULT r = rotate_bilinear(view_of(picture), angle);
        EXPECT_LE(r.width, 12);
        EXPECT_LE(r.height, 12);
        EXPECT_EQ(std::size_t(3) * r.width * r.height, r.rgb.size());
    }
}

// Interpolating between four opaque values has to give exactly 255, and a result pixel without
// source pixels has to be white with alpha 0. Nothing in between is accepted, so the picture's
// edge is not blended with the surroundings.
TEST(PixelKernelsRotation, OpaqueAlphaStaysOpaqueInsideAndWhiteIsTransparent) {
    const reference::PICTURE picture = graded_picture(30, 20, 4);
    const std::string opaque(30 * 20, '\xff');
    const KERNEL_RESULT result = rotate_bilinear_with_alpha(view_of(picture), opaque, 0.2);
    ASSERT_EQ(std::size_t(result.width) * result.height, result.alpha.size());
    int inside = 0;
    for (int i = 0; i < result.height; ++i)
        for (int j = 0; j < result.width; ++j) {
            const int a = alpha_at(result, i, j);
            EXPECT_TRUE(a == 0 || a == 255) << a;
            if (a == 0) {
                EXPECT_EQ(white, rgb_at(result, i, j));
            }
            inside += a == 255;
        }
    // Keeps the loop from passing on a result that is transparent throughout; more than half as
    // many pixels as the 600 of the source must be opaque.
    EXPECT_GT(inside, 300);
}

// Blackens the first row and the first column after the first rotation and expects the same
// colours again. Apart from the corner, which was black already, each of these pixels changes, so
// reading one with any weight that matters would show.
TEST(PixelKernelsRotation, NeverReadsSourceRowZeroOrColumnZero) {
    reference::PICTURE picture = graded_picture(15, 11, 3);
    const KERNEL_RESULT before = rotate_bilinear(view_of(picture), 0.4);
    for (int c = 0; c < 15; ++c) picture.bytes[3 * c] = 0;
    for (int r = 0; r < 11; ++r) picture.bytes[3 * (r * 15)] = 0;
    EXPECT_EQ(before.rgb, rotate_bilinear(view_of(picture), 0.4).rgb);
}

// The alpha plane must hold one byte per pixel, 20 here, and gets 19. An angle that is not a
// number and a picture of two channels are refused as well, by an exception and not by an empty
// result.
TEST(PixelKernelsRotation, BrokenArgumentsAreRejected) {
    const reference::PICTURE picture = graded_picture(5, 4, 3);
    EXPECT_THROW(rotate_bilinear_with_alpha(view_of(picture), std::string(19, '\0'), 0.1), CONTRACT_VIOLATION);
    EXPECT_THROW(rotate_bilinear(view_of(picture), std::nan("")), CONTRACT_VIOLATION);
    EXPECT_THROW(rotate_bilinear(packed_pixel_view(picture.bytes.data(), 5, 4, 2), 0.1), CONTRACT_VIOLATION);
}

// --- reduction: worked values ---------------------------------------------------

namespace {

// Every pixel dark for t = 255: red is twice its column, green its row.
reference::PICTURE column_marked_picture(int width, int height) {
    reference::PICTURE p{width, height, 3, std::vector<std::uint8_t>(std::size_t(width) * height * 3)};
    for (int r = 0; r < height; ++r)
        for (int c = 0; c < width; ++c) {
            // Doubling keeps the source column readable as red / 2 and fits a byte up to column
            // 127; the test that uses it has 40 columns.
            p.bytes[3 * (r * width + c)] = static_cast<std::uint8_t>(2 * c);
            p.bytes[3 * (r * width + c) + 1] = static_cast<std::uint8_t>(r);
        }
    return p;
}

reference::PICTURE uniform_picture(int width, int height, RGB_TRIPLE colour) {
    reference::PICTURE p{width, height, 3, std::vector<std::uint8_t>(std::size_t(width) * height * 3)};
    for (std::size_t i = 0; i < p.bytes.size(); i += 3) {
        p.bytes[i] = colour.red;
        p.bytes[i + 1] = colour.green;
        p.bytes[i + 2] = colour.blue;
    }
    return p;
}

void paint(reference::PICTURE& p, int r, int c, RGB_TRIPLE colour) {
    std::uint8_t* px = &p.bytes[std::size_t(p.channels) * (r * p.width + c)];
    px[0] = colour.red;
    px[1] = colour.green;
    px[2] = colour.blue;
}

}  // namespace

// Result sides are cut, not rounded: 101 × 0.5 = 50.5 gives 50 and 51 × 0.5 = 25.5 gives 25. The
// size is worked out from the factor for each side separately.
TEST(PixelKernelsReduction, SizesAndRegimes) {
    const reference::PICTURE picture = uniform_picture(100, 80, {10, 10, 10});
    const KERNEL_RESULT half = reduce_with_coverage(view_of(picture), 128, 0.5);
    EXPECT_EQ(50, half.width);
    EXPECT_EQ(40, half.height);
    EXPECT_EQ(std::size_t(50 * 40), half.alpha.size());
    const KERNEL_RESULT odd = reduce_with_coverage(view_of(uniform_picture(101, 51, {0, 0, 0})), 128, 0.5);
    EXPECT_EQ(50, odd.width);
    EXPECT_EQ(25, odd.height);

    // Inside an all-dark picture: the fine regime averages 4 × 4 estimates
    // of 255, the coarse regime counts k × k dark pixels: both give 255.
    for (double s : {0.5, 0.25, 1.0 / 3.0}) {
        const KERNEL_RESULT r = reduce_with_coverage(view_of(picture), 128, s);
        EXPECT_EQ(255, alpha_at(r, r.height / 2, r.width / 2)) << s;
        EXPECT_EQ((RGB_TRIPLE{10, 10, 10}), rgb_at(r, r.height / 2, r.width / 2)) << s;
    }
}

// Result column 2 lies at source position 2 / s. The cases give 2.4, 2.41, 2.5 and about 2.22, of
// which only the second and third are rounded up to 3: a fraction has to exceed 0.4. Row 1 is read
// because row 0 falls on the edge and stays white.
TEST(PixelKernelsReduction, SourcePositionsRoundUpOnlyAboveFourTenths) {
    // red / 2 of a result pixel tells the source column (window 1 × 1).
    const reference::PICTURE picture = column_marked_picture(40, 6);
    struct CASE {
        double s;
        int column;  // source column of result column 2
    } cases[] = {{2 / 2.4, 2}, {2 / 2.41, 3}, {0.8, 3}, {0.9, 2}};
    for (const CASE& c : cases) {
        const KERNEL_RESULT r = reduce_with_coverage(view_of(picture), 255, c.s);
        EXPECT_EQ(2 * c.column, rgb_at(r, 1, 2).red) << c.s;
    }
}

TEST(PixelKernelsReduction, CoarseWindowCountsDarkPixelsOverFullArea) {
    // 16 × 16, columns 0 … 3 dark: result column 1 (source column 4, window
    // columns 2 … 5) is half dark.
    reference::PICTURE picture = uniform_picture(16, 16, white);
    for (int r = 0; r < 16; ++r)
        for (int c = 0; c < 4; ++c) paint(picture, r, c, {20, 30, 40});
    // Result pixel (1, 1) has 8 dark pixels in its window of 16, and 255 × 8 / 16 = 127.5 is cut
    // to 127. Its colour is the mean of the dark pixels alone, so the white half lowers the alpha
    // but does not lighten the colour.
    const KERNEL_RESULT r = reduce_with_coverage(view_of(picture), 100, 0.25);
    ASSERT_EQ(4, r.width);
    EXPECT_EQ(127, alpha_at(r, 1, 1));
    EXPECT_EQ((RGB_TRIPLE{20, 30, 40}), rgb_at(r, 1, 1));
    // No dark pixel: colour (t, t, t), transparent.
    EXPECT_EQ(0, alpha_at(r, 1, 2));
    EXPECT_EQ((RGB_TRIPLE{100, 100, 100}), rgb_at(r, 1, 2));
    // Row 0 and column 0 map to the picture's edge and stay white.
    EXPECT_EQ(white, rgb_at(r, 0, 1));
    EXPECT_EQ(0, alpha_at(r, 0, 1));
    EXPECT_EQ(white, rgb_at(r, 1, 0));
}

TEST(PixelKernelsReduction, FineWindowWithoutDarkPixelKeepsEstimate) {
    // Column 5 dark; result column 3 at s = 0.5 looks at columns 5 … 6 for
    // colour but its estimates see the dark column.
    reference::PICTURE picture = uniform_picture(20, 20, white);
    for (int r = 0; r < 20; ++r) paint(picture, r, 5, {0, 0, 0});
    // The estimate at a source column covers that column, two to its left and one to its right.
    // Those at columns 5 and 6 see columns 3 … 6 and 4 … 7, both with the dark column 5, and 255 ×
    // 4 / 16 = 63.75 is cut to 63.
    const KERNEL_RESULT r = reduce_with_coverage(view_of(picture), 128, 0.5);
    // Estimates at columns 5 and 6 (rows inside): 4 dark of 16 each → 63.
    EXPECT_EQ(63, alpha_at(r, 3, 3));
    // The colour comes from the dark pixels among rows and columns 5 … 6, here the two black ones,
    // and is not mixed with white.
    EXPECT_EQ((RGB_TRIPLE{0, 0, 0}), rgb_at(r, 3, 3));
    // Result column 4 covers columns 7 … 8: only column 7's estimate sees
    // column 5 (window 5 … 8): (63 + 0 + 63 + 0) div 4 = 31, no dark pixel.
    EXPECT_EQ(31, alpha_at(r, 3, 4));
    // Colour and alpha look at different areas. The colour window holds no dark pixel, so the
    // colour falls back to the threshold, although the alpha of 31 is not zero.
    EXPECT_EQ((RGB_TRIPLE{128, 128, 128}), rgb_at(r, 3, 4));
}

// Where excluded pixels lie in the window, a0 is the least alpha: 50 gives way to the computed 63,
// while 100 replaces it. Eight excluded pixels beside eight dark ones give 63, less than the 127
// that eight dark ones beside white gave above. Without excluded pixels the window is full at 255.
TEST(PixelKernelsReduction, ExcludedColourCoverage) {
    const RGB_TRIPLE frame{10, 10, 10};
    // Coarse, 4 × 4 window at result (1, 1) = rows and columns 2 … 5.
    struct CASE {
        const char* what;
        int excluded_pixels;  // of the window, the rest frame-dark
        int a0;
        int alpha;
    } cases[] = {
        {"all excluded", 16, 77, 77},
        {"half and half, a0 low", 8, 50, 63},
        {"half and half, a0 high", 8, 100, 100},
        {"none excluded", 0, 200, 255},
    };
    for (const CASE& c : cases) {
        reference::PICTURE picture = uniform_picture(16, 16, white);
        // Counts the painted pixels row by row, so the first ones get the lens colour. With 8
        // excluded pixels, rows 2 and 3 are lens and rows 4 and 5 frame. Both colours are dark at
        // 128, with sums of 180 and 30 below 384.
        int painted = 0;
        for (int r = 2; r <= 5; ++r)
            for (int col = 2; col <= 5; ++col) paint(picture, r, col, painted++ < c.excluded_pixels ? lens_colour : frame);
        const KERNEL_RESULT r = reduce_with_coverage_excluding(view_of(picture), 128, 0.25, lens_colour, c.a0);
        EXPECT_EQ(c.alpha, alpha_at(r, 1, 1)) << c.what;
    }
}

TEST(PixelKernelsReduction, ExcludedColourAbsentOrBrightBehavesAsPlainReduction) {
    // Absent, or present but not dark at the threshold: the lens colour
    // (sum 180) is bright below threshold 60, where many other pixels are dark.
    struct CASE {
        RGB_TRIPLE colour;
        int threshold;
    };
    const reference::PICTURE picture = random_picture(60, 45, 4, 7);
    for (double s : {0.6, 0.37, 0.2})
        for (CASE c : {CASE{{1, 2, 3}, 128}, CASE{{250, 250, 250}, 128}, CASE{lens_colour, 50}}) {
            const KERNEL_RESULT plain = reduce_with_coverage(view_of(picture), c.threshold, s);
            // The least alpha of 90 must have no effect here, even on pixels whose plain alpha is
            // lower. It applies only where the window holds dark pixels of the excluded colour. At
            // threshold 50 the lens colour, 180 against a limit of 150, is plentiful but not dark.
            const KERNEL_RESULT other = reduce_with_coverage_excluding(view_of(picture), c.threshold, s, c.colour, 90);
            EXPECT_EQ(plain.rgb, other.rgb) << s << " " << c.threshold;
            EXPECT_EQ(plain.alpha, other.alpha) << s << " " << c.threshold;
        }
}

// Ten columns × 0.3 leave 3, but three rows × 0.3 = 0.9 are cut to 0. That is a valid call with
// empty buffers, not a broken contract, and the other side keeps its computed size.
TEST(PixelKernelsReduction, FactorTruncatingASideToZeroGivesEmptyResult) {
    const reference::PICTURE picture = uniform_picture(10, 3, {0, 0, 0});
    const KERNEL_RESULT r = reduce_with_coverage(view_of(picture), 128, 0.3);
    EXPECT_EQ(3, r.width);
    EXPECT_EQ(0, r.height);
    EXPECT_TRUE(r.rgb.empty());
    EXPECT_TRUE(r.alpha.empty());
    // The factor is above zero and so allowed, yet its reciprocal of 1e300 fits no integer type.
    // The empty size has to be found without converting such a position to an integer.
    EXPECT_EQ(0, reduce_with_coverage_excluding(view_of(picture), 128, 1e-300, lens_colour, 5).width);
}

TEST(PixelKernelsReduction, HugeWindowSumsDoNotOverflow) {
    // A window of 3000 × 3000 dark pixels: 255 × count exceeds 31 bits.
    const int side = 6002;
    const reference::PICTURE picture = uniform_picture(side, side, {200, 100, 50});
    const KERNEL_RESULT r = reduce_with_coverage(view_of(picture), 255, 1 / 3000.5);
    ASSERT_EQ(2, r.width);
    ASSERT_EQ(2, r.height);
    EXPECT_EQ(white, rgb_at(r, 0, 0));  // result row 0 lies on the edge
    // Source position 3001, window rows and columns 1501 … 4500, all dark.
    EXPECT_EQ((RGB_TRIPLE{200, 100, 50}), rgb_at(r, 1, 1));
    EXPECT_EQ(255, alpha_at(r, 1, 1));
}

// The factor must be above zero and 1.5 is too large; the threshold may not pass 255, and the
// least alpha may not be negative. The threshold and the alpha are tried just one step outside
// their range.
TEST(PixelKernelsReduction, BrokenArgumentsAreRejected) {
    const reference::PICTURE picture = uniform_picture(10, 10, {0, 0, 0});
    EXPECT_THROW(reduce_with_coverage(view_of(picture), 128, 0.0), CONTRACT_VIOLATION);
    EXPECT_THROW(reduce_with_coverage(view_of(picture), 128, 1.5), CONTRACT_VIOLATION);
    EXPECT_THROW(reduce_with_coverage(view_of(picture), 256, 0.5), CONTRACT_VIOLATION);
    EXPECT_THROW(reduce_with_coverage_excluding(view_of(picture), 128, 0.5, lens_colour, -1), CONTRACT_VIOLATION);
}

// --- in place, access and copies -----------------------------------------------

TEST(PixelKernelsInPlace, InvertTwiceRestoresAndSparesFourthByte) {
    reference::PICTURE picture = random_picture(13, 7, 4, 3);
    // A copy, since the kernel overwrites the picture's own bytes through the view. The first
    // check needs these values for the expected complement, the second for the restored picture.
    const std::vector<std::uint8_t> before = picture.bytes;
    const MUTABLE_PIXEL_VIEW view = packed_pixel_view(picture.bytes.data(), 13, 7, 4);
    invert_rgb(view);
    for (std::size_t i = 0; i < before.size(); ++i)
        EXPECT_EQ(i % 4 == 3 ? before[i] : 255 - before[i], picture.bytes[i]) << i;
    invert_rgb(view);
    EXPECT_EQ(before, picture.bytes);
}

// A pixel is background when its channel sum reaches three times the threshold, so equality
// already fills it. Only the sum counts: (200, 0, 0) is background at 43 although two of its
// channels are black. The spared colour must match exactly, and one step in blue is enough to lose
// the exception.
TEST(PixelKernelsInPlace, BackgroundFills) {
    const RGB_TRIPLE fill{1, 2, 3};
    struct CASE {
        RGB_TRIPLE pixel;
        bool except;
        RGB_TRIPLE expected;
    } cases[] = {
        {{10, 10, 10}, false, {10, 10, 10}},  // dark stays
        {{43, 43, 42}, false, {43, 43, 42}},  // 128 < 3 × 43: dark
        {{43, 43, 43}, false, fill},          // 129 ≥ 129: background
        {{200, 0, 0}, false, fill},
        {{200, 0, 0}, true, {200, 0, 0}},  // the excluded colour is spared
        {{200, 0, 1}, true, fill},
    };
    for (const CASE& c : cases) {
        std::uint8_t px[4] = {c.pixel.red, c.pixel.green, c.pixel.blue, 99};
        const MUTABLE_PIXEL_VIEW view = packed_pixel_view(px, 1, 1, 4);
        if (c.except)
            uniform_background_fill_except(view, fill, 43, {200, 0, 0});
        else
            uniform_background_fill(view, fill, 43);
        EXPECT_EQ(c.expected, get_rgb_triple(view, 0, 0));
        EXPECT_EQ(99, px[3]);
    }
}

// On four bytes a pixel the in-place kernels read and write each pixel as
// one word: the same red, green and blue as on three bytes a pixel, the
// fourth byte and the gap after each row untouched, on widths that leave a
// remainder to every vector loop.
TEST(PixelKernelsInPlace, FourBytePixelsChangeAsThreeBytePixels) {
    const RGB_TRIPLE other{1, 2, 3};
    // The thresholds include both ends: at 0 each pixel is filled, as no sum is below zero, and at
    // 255 only pure white is, since the sum must reach 765. At 60 the lens colour, with 180
    // against 180, is just background, so only the exception keeps it.
    const std::vector<std::pair<std::string, std::function<void(const MUTABLE_PIXEL_VIEW&)>>> kernels = {
        {"fill 43", [](const MUTABLE_PIXEL_VIEW& v) { uniform_background_fill(v, {9, 8, 7}, 43); }},
        {"fill 0", [](const MUTABLE_PIXEL_VIEW& v) { uniform_background_fill(v, {9, 8, 7}, 0); }},
        {"fill 255", [](const MUTABLE_PIXEL_VIEW& v) { uniform_background_fill(v, {9, 8, 7}, 255); }},
        {"fill except",
         [](const MUTABLE_PIXEL_VIEW& v) { uniform_background_fill_except(v, {9, 8, 7}, 60, lens_colour); }},
        {"invert", [](const MUTABLE_PIXEL_VIEW& v) { invert_rgb(v); }},
        {"replace",
         [&](const MUTABLE_PIXEL_VIEW& v) { replace_colours(v, {lens_colour, other}, {{0, 0, 0}, {5, 5, 5}}); }},
    };
    std::vector<SIZE> sizes = odd_sizes;
    sizes.push_back(shared_size);
    for (const SIZE size : sizes) {
        const reference::PICTURE four = random_picture(size.width, size.height, 4, 11);
        for (const auto& [name, kernel] : kernels) {
            const std::string what = name + " " + std::to_string(size.width) + "x" + std::to_string(size.height);
            // Four bytes a pixel in rows with a gap of 8 bytes after each.
            const std::ptrdiff_t stride = 4 * std::ptrdiff_t(size.width) + 8;
            // Built anew for each kernel from the untouched picture, so that one kernel's changes
            // are not the next one's input. The gap has room for two more pixels, and a loop that
            // writes past the row's end changes its filler.
            std::vector<std::uint8_t> padded(stride * size.height, 0xAB);
            std::vector<std::uint8_t> three;
            for (int r = 0; r < size.height; ++r)
                for (int c = 0; c < size.width; ++c)
                    for (int ch = 0; ch < 4; ++ch) {
                        padded[r * stride + 4 * c + ch] = static_cast<std::uint8_t>(four.at(r, c, ch));
                        if (ch < 3) three.push_back(static_cast<std::uint8_t>(four.at(r, c, ch)));
                    }
            kernel({padded.data(), size.width, size.height, 4, stride});
            kernel(packed_pixel_view(three.data(), size.width, size.height, 3));
            // Differences are counted and judged once per picture. With nearly 90,000 pixels in
            // the largest one, an expectation per byte could flood the output.
            int wrong = 0;
            for (int r = 0; r < size.height; ++r) {
                for (int c = 0; c < size.width; ++c)
                    for (int ch = 0; ch < 4; ++ch) {
                        // The first three channels are expected to equal the kernel's own result
                        // on three-byte pixels, the fourth the byte from before the call. This
                        // tests that the two layouts agree; what the kernels compute is checked by
                        // the tests with worked values.
                        const int expected =
                            ch < 3 ? three[3 * (std::size_t(r) * size.width + c) + ch] : four.at(r, c, 3);
                        if (padded[r * stride + 4 * c + ch] != expected) ++wrong;
                    }
                for (std::ptrdiff_t gap = 4 * size.width; gap < stride; ++gap)
                    if (padded[r * stride + gap] != 0xAB) ++wrong;
            }
            EXPECT_EQ(wrong, 0) << what;
        }
    }
}

// One pass: a pixel takes the first replacement of its colour, and the
// second never sees what the first wrote; replacing a colour by itself
// keeps it from the second.
TEST(PixelKernelsInPlace, ReplaceColoursFirstThenSecond) {
    // The colour d differs from a by one in blue and must stay, so the match is exact. In the
    // first case a becomes b and must not go on to c, as it would if the second replacement ran
    // over the finished result of the first.
    const RGB_TRIPLE a{10, 20, 30}, b{40, 50, 60}, c{70, 80, 90}, d{10, 20, 31};
    struct CASE {
        COLOUR_REPLACEMENT first, second;
        RGB_TRIPLE pixel, expected;
    } cases[] = {
        {{a, b}, {b, c}, a, b},
        {{a, b}, {b, c}, b, c},
        {{a, b}, {b, c}, d, d},
        {{a, a}, {a, c}, a, a},
        {{a, b}, {a, c}, a, b},
    };
    for (const int channels : {3, 4}) {
        for (const CASE& k : cases) {
            std::uint8_t px[4] = {k.pixel.red, k.pixel.green, k.pixel.blue, 99};
            replace_colours(packed_pixel_view(px, 1, 1, channels), k.first, k.second);
            EXPECT_EQ(k.expected, (RGB_TRIPLE{px[0], px[1], px[2]})) << channels;
            // With four channels this is the pixel's own fourth byte; with three it lies just
            // behind the one-pixel picture and shows that nothing was written beyond it.
            EXPECT_EQ(99, px[3]);
        }
    }
}

// Groups of dark pixels joined through the eight neighbours: those of at
// most three pixels take the colour (at the corner and the border too),
// four joined only corner to corner stay, and a group holding the spared
// colour stays whole; without a spared colour that pixel is dark like any.
TEST(PixelKernelsInPlace, ClearSmallDarkGroups) {
    // The group that stays in the middle is (3, 3), (3, 4), (4, 5) and (5, 6). Joined through side
    // neighbours alone it would fall into groups of two, one and one, and all would be cleared.
    // The right-hand column, four in a row, stays under either rule.
    const std::vector<std::string> before = {
        "#.....##..#",  //
        "......#...#",  //
        ".#........#",  //
        ".#.##.....#",  //
        ".....#..L..",  //
        "..#...#.#..",
    };
    const std::vector<std::string> lens_spared = {
        "o.....oo..#",  //
        "......o...#",  //
        ".o........#",  //
        ".o.##.....#",  //
        ".....#..L..",  //
        "..o...#.#..",
    };
    std::vector<std::string> nothing_spared = lens_spared;
    // The pixel L and the dark one below it form a group of two. Without a spared colour it is
    // small enough to be cleared; with it the whole group stays, including the pixel that is not
    // of the spared colour.
    nothing_spared[4][8] = nothing_spared[5][8] = 'o';
    // Its sum of 300 is exactly three times the threshold of 100, so a cleared pixel is no longer
    // dark. It also differs from the background of 200, which shows that only group pixels were
    // painted and the surroundings left alone.
    const RGB_TRIPLE fill{100, 100, 100};
    const auto colour_of = [&](char kind) -> RGB_TRIPLE {
        switch (kind) {
            case '#': return {20, 20, 20};
            case 'L': return lens_colour;
            case 'o': return fill;
            default: return {200, 200, 200};
        }
    };
    const int width = static_cast<int>(before[0].size()), height = static_cast<int>(before.size());
    for (const bool with_lens : {true, false}) {
        for (const int channels : {3, 4}) {
            std::vector<std::uint8_t> bytes(std::size_t(width) * height * channels, 99);
            const MUTABLE_PIXEL_VIEW view = packed_pixel_view(bytes.data(), width, height, channels);
            for (int r = 0; r < height; ++r)
                for (int c = 0; c < width; ++c) put_rgb_triple(view, r, c, colour_of(before[r][c]));
            clear_small_dark_groups(view, fill, 100, 3, with_lens ? std::optional(lens_colour) : std::nullopt);
            const std::vector<std::string>& expected = with_lens ? lens_spared : nothing_spared;
            for (int r = 0; r < height; ++r)
                for (int c = 0; c < width; ++c)
                    EXPECT_EQ(colour_of(expected[r][c]), get_rgb_triple(view, r, c))
                        << r << "," << c << (with_lens ? " lens spared, " : " nothing spared, ") << channels;
            if (channels == 4) {
                for (std::size_t i = 3; i < bytes.size(); i += 4) EXPECT_EQ(99, bytes[i]);
            }
        }
    }
}

// On random pictures, wide enough for every vector loop, the processor's
// vector code clears the same pixels as the portable code.
TEST(PixelKernelsInPlace, ClearSmallDarkGroupsAlikeOnEveryCodePath) {
    // The lens colour is dark only at threshold 90 (180 against 270), so sparing it matters in
    // that round alone; at 30 and 43 it is background. The paths are compared just with each other
    // here, while the grid above fixes what the right result is.
    for (const SIZE size : {SIZE{101, 51}, SIZE{64, 9}, shared_size})
        for (const int channels : {3, 4})
            for (const int threshold : {30, 43, 90}) {
                reference::PICTURE fastest = random_picture(size.width, size.height, channels, 17);
                reference::PICTURE portable = fastest;
                clear_small_dark_groups(packed_pixel_view(fastest.bytes.data(), size.width, size.height, channels),
                                        {1, 2, 3}, threshold, 3, lens_colour);
                // The first call relies on the path being the fastest already, which holds as long
                // as earlier tests and rounds restored it. The second picture was copied before
                // that call, so both paths start from equal bytes.
                use_code_path(CODE_PATH::portable);
                clear_small_dark_groups(packed_pixel_view(portable.bytes.data(), size.width, size.height, channels),
                                        {1, 2, 3}, threshold, 3, lens_colour);
                use_code_path(CODE_PATH::fastest);
                EXPECT_EQ(fastest.bytes, portable.bytes)
                    << size.width << "x" << size.height << " " << channels << " threshold " << threshold;
            }
}

TEST(PixelKernelsInPlace, FillOutsideRectangle) {
    reference::PICTURE picture = random_picture(9, 6, 3, 5);
    const std::vector<std::uint8_t> before = picture.bytes;
    const MUTABLE_PIXEL_VIEW view = packed_pixel_view(picture.bytes.data(), 9, 6, 3);
    // The last two numbers are the last row and column kept, not a size. Rows 0 … 5 and columns 0
    // … 8 are the whole 9 × 6 picture, so nothing may change; read as a height of 5 and a width of
    // 8 they would lose the last row and column.
    fill_outside_rectangle(view, {7, 7, 7}, 0, 0, 5, 8);
    EXPECT_EQ(before, picture.bytes);
    fill_outside_rectangle(view, {7, 7, 7}, 1, 2, 3, 4);
    for (int r = 0; r < 6; ++r)
        for (int c = 0; c < 9; ++c) {
            const bool inside = r >= 1 && r <= 3 && c >= 2 && c <= 4;
            const RGB_TRIPLE was{before[3 * (r * 9 + c)], before[3 * (r * 9 + c) + 1], before[3 * (r * 9 + c) + 2]};
            const RGB_TRIPLE expected = inside ? was : RGB_TRIPLE{7, 7, 7};
            EXPECT_EQ(expected, get_rgb_triple(view, r, c)) << r << "," << c;
        }
}

TEST(PixelKernelsAccess, PutGetCopyAndConvert) {
    reference::PICTURE picture = graded_picture(6, 5, 4);
    const MUTABLE_PIXEL_VIEW view = packed_pixel_view(picture.bytes.data(), 6, 5, 4);
    put_rgb_triple(view, 2, 3, {10, 20, 30});
    EXPECT_EQ((RGB_TRIPLE{10, 20, 30}), get_rgb_triple(view, 2, 3));
    EXPECT_EQ(9, picture.bytes[4 * (2 * 6 + 3) + 3]);

    // The arguments are first row, first column, rows and columns. The string packs the rows
    // without a gap, so the second one starts at byte 3 × 4 = 12 with pixel (2, 2) and also holds
    // the pixel just written at (2, 3).
    const std::string part = subimage_to_string(view, 1, 2, 2, 3);
    ASSERT_EQ(std::size_t(2 * 3 * 4), part.size());
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(view.pixel(2, 2)), 12), part.substr(12));

    const std::string rgb = rgba_buffer_to_rgb_string(view);
    ASSERT_EQ(std::size_t(6 * 5 * 3), rgb.size());
    EXPECT_EQ(10, rgb[3 * (2 * 6 + 3)]);
    EXPECT_THROW(rgba_buffer_to_rgb_string(packed_pixel_view(picture.bytes.data(), 6, 5, 3)), CONTRACT_VIOLATION);

    std::vector<std::uint8_t> target(4 * 4 * 4, 0);
    const MUTABLE_PIXEL_VIEW target_view = packed_pixel_view(target.data(), 4, 4, 4);
    // Copies two rows and two columns from (2, 3) to (1, 1), so source pixel (3, 4) arrives at (2,
    // 2). Pixel (0, 0) lies outside and keeps its zeros. Placed at (3, 3), the same rectangle
    // would need a fifth row and column and is refused, not clipped.
    copy_pixel_rectangle(view, 2, 3, 2, 2, target_view, 1, 1);
    EXPECT_EQ((RGB_TRIPLE{10, 20, 30}), get_rgb_triple(target_view, 1, 1));
    EXPECT_EQ(get_rgb_triple(view, 3, 4), get_rgb_triple(target_view, 2, 2));
    EXPECT_EQ(RGB_TRIPLE{}, get_rgb_triple(target_view, 0, 0));
    EXPECT_THROW(copy_pixel_rectangle(view, 2, 3, 2, 2, target_view, 3, 3), CONTRACT_VIOLATION);

    EXPECT_TRUE(same_bytes(part.data(), part.data(), part.size()));
    // Shifted by one byte, the pixel (9, 2, 1, 9) is compared with bytes that begin 2, 1, 9, so
    // the ranges differ at once. A length of zero counts as equal, even with null pointers.
    EXPECT_FALSE(same_bytes(part.data(), part.data() + 1, 4));
    EXPECT_TRUE(same_bytes(nullptr, nullptr, 0));
}
