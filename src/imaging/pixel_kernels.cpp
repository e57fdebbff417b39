#include "imaging/pixel_kernels.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cmath>
#include <cstring>
#include <memory>
#include <optional>
#include <vector>

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#endif

#include "imaging/pixel_kernels_threads.h"
#include "settings/contract.h"

namespace pixel_kernels {
namespace {

std::uint8_t* bytes_of(std::string& s) { return reinterpret_cast<std::uint8_t*>(s.data()); }

// Result pixels whose source lies outside the picture: white, transparent.
void set_white(std::uint8_t* rgb, std::uint8_t* alpha, std::ptrdiff_t count) {
    std::memset(rgb, 255, static_cast<std::size_t>(3 * count));
    if (alpha) std::memset(alpha, 0, static_cast<std::size_t>(count));
}

void require_valid_view(const PIXEL_VIEW& view, const char* where_and_tag) {
    require(view.is_valid(), where_and_tag);
}

// ---------------------------------------------------------------------------
// Rotation. Each result pixel is a fixed sequence of double operations on its
// row and column, so the pixels can be computed in any order and several at
// once. The AVX-512 path computes eight result pixels in the eight lanes of
// its vectors (three-byte pixels only on small turns, and groups it cannot
// read from a short row window go to the AVX2 path); the AVX2 path computes
// four source positions side by side and interpolates red, green, blue and
// alpha of one pixel in the four lanes of one vector. Every lane performs exactly the scalar operations in the same
// order (the build turns off fused multiply-add contraction, and the fast
// paths enable no FMA instructions), so the bytes are those of the plain
// formula. Where the formula is known to give a square's value unchanged
// (see exact_from), the AVX-512 path takes the value without computing it.
//
// The result is worked in blocks of band_rows × tile_columns pixels, whose
// source pixels stay in the cache even when a turned row crosses many
// source rows.

constexpr int band_rows = 32;
constexpr int tile_columns = 256;

struct ROTATION {
    PIXEL_VIEW source;
    const std::uint8_t* alpha = nullptr;  // the source's alpha plane, or none
    int width = 0;                        // result size
    int height = 0;
    double sin = 0;
    double cos = 0;
    double centre_x = 0;  // source centre, W / 2 − 1
    double centre_y = 0;
    double result_centre_x = 0;  // result centre, W′ / 2 − 1
    double result_centre_y = 0;
    // The column's share of the source position, the same for every row:
    // (j − cx′) × C and −(j − cx′) × S for result column j, with 7 columns
    // past the last so that a group of eight can always be loaded.
    const double* column_x = nullptr;
    const double* column_y = nullptr;
    std::uint8_t* rgb = nullptr;  // result planes
    std::uint8_t* result_alpha = nullptr;
};

// Rows [i0, i1), columns [j0, j1) of the result.
using ROTATE_BLOCK = void (*)(const ROTATION&, int i0, int i1, int j0, int j1);

using DOUBLE4 = double __attribute__((vector_size(32)));
using INT4 = std::int32_t __attribute__((vector_size(16)));
using BYTE4 = std::uint8_t __attribute__((vector_size(4)));

template <int CHANNELS>
inline BYTE4 load_colour(const std::uint8_t* p) {
    BYTE4 v = {0, 0, 0, 0};
    std::memcpy(&v, p, CHANNELS == 4 ? 4 : 3);
    return v;
}

// Portable version, for processors without AVX2.
template <int CHANNELS, bool WITH_ALPHA>
void rotate_block_portable(const ROTATION& r, int i0, int i1, int j0, int j1) {
    const int source_width = r.source.width;
    const int source_height = r.source.height;
    const std::ptrdiff_t stride = r.source.row_stride;
    for (int i = i0; i < i1; ++i) {
        const double di = static_cast<double>(i) - r.result_centre_y;
        const double row_x = di * r.sin;  // (i − cy′) × S
        const double row_y = di * r.cos;  // (i − cy′) × C
        std::uint8_t* out = r.rgb + static_cast<std::ptrdiff_t>(i) * r.width * 3;
        std::uint8_t* out_alpha = WITH_ALPHA ? r.result_alpha + static_cast<std::ptrdiff_t>(i) * r.width : nullptr;
        for (int j = j0; j < j1; ++j) {
            const double x = (r.column_x[j] + row_x) + r.centre_x;
            const double y = (r.column_y[j] + row_y) + r.centre_y;
            const int xi = static_cast<int>(x);
            const int yi = static_cast<int>(y);
            if (yi <= 0 || yi >= source_height - 1 || xi <= 0 || xi >= source_width - 1) {
                set_white(out + 3 * j, WITH_ALPHA ? out_alpha + j : nullptr, 1);
                continue;
            }
            const double fx = x - xi;
            const double fy = y - yi;
            const double gx = 1.0 - fx;
            const double gy = 1.0 - fy;
            const std::uint8_t* p0 = r.source.data + yi * stride + static_cast<std::ptrdiff_t>(xi) * CHANNELS;
            const std::uint8_t* p1 = p0 + stride;
            BYTE4 b00 = load_colour<CHANNELS>(p0);
            BYTE4 b01 = load_colour<CHANNELS>(p0 + CHANNELS);
            BYTE4 b10 = load_colour<CHANNELS>(p1);
            BYTE4 b11 = load_colour<CHANNELS>(p1 + CHANNELS);
            if constexpr (WITH_ALPHA) {
                const std::uint8_t* a0 = r.alpha + static_cast<std::ptrdiff_t>(yi) * source_width + xi;
                const std::uint8_t* a1 = a0 + source_width;
                b00[3] = a0[0];
                b01[3] = a0[1];
                b10[3] = a1[0];
                b11[3] = a1[1];
            }
            const DOUBLE4 top = gx * __builtin_convertvector(b00, DOUBLE4) + fx * __builtin_convertvector(b01, DOUBLE4);
            const DOUBLE4 bottom = gx * __builtin_convertvector(b10, DOUBLE4) + fx * __builtin_convertvector(b11, DOUBLE4);
            const DOUBLE4 value = gy * top + fy * bottom;
            const BYTE4 q = __builtin_convertvector(__builtin_convertvector(value, INT4), BYTE4);
            std::memcpy(out + 3 * j, &q, 3);
            if constexpr (WITH_ALPHA) out_alpha[j] = q[3];
        }
    }
}

#if defined(__x86_64__) && defined(__GNUC__)
#define STUDIO_KERNELS_AVX2 1

template <int CHANNELS>
__attribute__((target("avx2"), always_inline)) inline __m256d sample(const std::uint8_t* p,
                                                                      std::uint32_t alpha_byte) {
    std::uint32_t v = 0;
    std::memcpy(&v, p, CHANNELS == 4 ? 4 : 3);
    v = (v & 0x00FFFFFFu) | (alpha_byte << 24);
    return _mm256_cvtepi32_pd(_mm_cvtepu8_epi32(_mm_cvtsi32_si128(static_cast<int>(v))));
}

template <int CHANNELS, bool WITH_ALPHA>
__attribute__((target("avx2"))) void rotate_block_avx2(const ROTATION& r, int i0, int i1, int j0, int j1) {
    const int source_width = r.source.width;
    const int source_height = r.source.height;
    const std::ptrdiff_t stride = r.source.row_stride;
    const __m256d centre_x4 = _mm256_set1_pd(r.centre_x);
    const __m256d centre_y4 = _mm256_set1_pd(r.centre_y);
    const __m256d one = _mm256_set1_pd(1.0);
    alignas(32) double fxs[4], fys[4], gxs[4], gys[4];
    alignas(16) std::int32_t xis[4], yis[4];
    for (int i = i0; i < i1; ++i) {
        const double di = static_cast<double>(i) - r.result_centre_y;
        const __m256d row_x = _mm256_set1_pd(di * r.sin);  // (i − cy′) × S
        const __m256d row_y = _mm256_set1_pd(di * r.cos);  // (i − cy′) × C
        std::uint8_t* out = r.rgb + static_cast<std::ptrdiff_t>(i) * r.width * 3;
        std::uint8_t* out_alpha = WITH_ALPHA ? r.result_alpha + static_cast<std::ptrdiff_t>(i) * r.width : nullptr;
        for (int j = j0; j < j1; j += 4) {
            const __m256d x = _mm256_add_pd(_mm256_add_pd(_mm256_loadu_pd(r.column_x + j), row_x), centre_x4);
            const __m256d y = _mm256_add_pd(_mm256_add_pd(_mm256_loadu_pd(r.column_y + j), row_y), centre_y4);
            const __m128i xi = _mm256_cvttpd_epi32(x);
            const __m128i yi = _mm256_cvttpd_epi32(y);
            const __m256d fx = _mm256_sub_pd(x, _mm256_cvtepi32_pd(xi));
            const __m256d fy = _mm256_sub_pd(y, _mm256_cvtepi32_pd(yi));
            _mm_store_si128(reinterpret_cast<__m128i*>(xis), xi);
            _mm_store_si128(reinterpret_cast<__m128i*>(yis), yi);
            _mm256_store_pd(fxs, fx);
            _mm256_store_pd(fys, fy);
            _mm256_store_pd(gxs, _mm256_sub_pd(one, fx));
            _mm256_store_pd(gys, _mm256_sub_pd(one, fy));
            const int lanes_here = std::min(4, j1 - j);
            for (int l = 0; l < lanes_here; ++l) {
                const int sx = xis[l];
                const int sy = yis[l];
                if (sy <= 0 || sy >= source_height - 1 || sx <= 0 || sx >= source_width - 1) {
                    set_white(out + 3 * (j + l), WITH_ALPHA ? out_alpha + j + l : nullptr, 1);
                    continue;
                }
                const std::uint8_t* p0 = r.source.data + sy * stride + static_cast<std::ptrdiff_t>(sx) * CHANNELS;
                const std::uint8_t* p1 = p0 + stride;
                std::uint32_t a00 = 0, a01 = 0, a10 = 0, a11 = 0;
                if constexpr (WITH_ALPHA) {
                    const std::uint8_t* a0 = r.alpha + static_cast<std::ptrdiff_t>(sy) * source_width + sx;
                    a00 = a0[0];
                    a01 = a0[1];
                    a10 = a0[source_width];
                    a11 = a0[source_width + 1];
                }
                const __m256d gx = _mm256_broadcast_sd(&gxs[l]);
                const __m256d fxl = _mm256_broadcast_sd(&fxs[l]);
                const __m256d top = _mm256_add_pd(_mm256_mul_pd(gx, sample<CHANNELS>(p0, a00)),
                                                  _mm256_mul_pd(fxl, sample<CHANNELS>(p0 + CHANNELS, a01)));
                const __m256d bottom = _mm256_add_pd(_mm256_mul_pd(gx, sample<CHANNELS>(p1, a10)),
                                                     _mm256_mul_pd(fxl, sample<CHANNELS>(p1 + CHANNELS, a11)));
                const __m256d value = _mm256_add_pd(_mm256_mul_pd(_mm256_broadcast_sd(&gys[l]), top),
                                                    _mm256_mul_pd(_mm256_broadcast_sd(&fys[l]), bottom));
                __m128i q = _mm256_cvttpd_epi32(value);
                q = _mm_packus_epi16(_mm_packus_epi32(q, q), q);
                const std::uint32_t bytes = static_cast<std::uint32_t>(_mm_cvtsi128_si32(q));
                std::memcpy(out + 3 * (j + l), &bytes, 3);
                if constexpr (WITH_ALPHA) out_alpha[j + l] = static_cast<std::uint8_t>(bytes >> 24);
            }
        }
    }
}

bool has_avx2() {
    static const bool yes = __builtin_cpu_supports("avx2");
    return yes;
}

// Eight result pixels side by side, one per lane: each lane runs the same
// double operations as the scalar formula. Four-byte pixels only, and
// buffers whose byte offsets fit 31 bits (offsets are computed in 32-bit
// lanes).
#define STUDIO_KERNELS_AVX512 "avx2,avx512f,avx512dq,avx512bw,avx512vl"
// GCC 12's AVX-512 headers start some results from an undefined vector and
// then warn about it.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"

// One channel of eight results: trunc((1 − fy) × top + fy × bottom), top and
// bottom interpolated along the rows, in the scalar formula's order.
__attribute__((target(STUDIO_KERNELS_AVX512), always_inline)) inline __m256i interpolate8(
    __m512d gx, __m512d fx, __m512d gy, __m512d fy, __m512d p00, __m512d p01, __m512d p10, __m512d p11) {
    const __m512d top = _mm512_add_pd(_mm512_mul_pd(gx, p00), _mm512_mul_pd(fx, p01));
    const __m512d bottom = _mm512_add_pd(_mm512_mul_pd(gx, p10), _mm512_mul_pd(fx, p11));
    return _mm512_cvttpd_epi32(_mm512_add_pd(_mm512_mul_pd(gy, top), _mm512_mul_pd(fy, bottom)));
}

// Red, green and blue of eight pixels (0..255 in 32-bit lanes) as the first
// three bytes of each lane.
__attribute__((target(STUDIO_KERNELS_AVX512), always_inline)) inline __m256i rgb_lanes(__m256i red, __m256i green,
                                                                                      __m256i blue) {
    return _mm256_or_si256(red, _mm256_or_si256(_mm256_slli_epi32(green, 8), _mm256_slli_epi32(blue, 16)));
}

// The same where the four neighbours agree (p00 = p01 = p10 = p11 = p): the
// very operations of interpolate8, with top and bottom being one value.
__attribute__((target(STUDIO_KERNELS_AVX512), always_inline)) inline __m256i interpolate8_even(__m512d gx, __m512d fx,
                                                                                              __m512d gy, __m512d fy,
                                                                                              __m512d p) {
    const __m512d top = _mm512_add_pd(_mm512_mul_pd(gx, p), _mm512_mul_pd(fx, p));
    return _mm512_cvttpd_epi32(_mm512_add_pd(_mm512_mul_pd(gy, top), _mm512_mul_pd(fy, top)));
}

// The byte at position k (0..7) of each of eight 64-bit lanes, as doubles:
// one byte shuffle moves it to the bottom of its lane and clears the rest.
template <int K>
__attribute__((target(STUDIO_KERNELS_AVX512), always_inline)) inline __m512d pair_channel(__m512i pairs) {
    constexpr char z = -1;  // a cleared byte
    const __m512i pick = _mm512_set_epi8(z, z, z, z, z, z, z, 8 + K, z, z, z, z, z, z, z, K, z, z, z, z, z, z, z, 8 + K,
                                         z, z, z, z, z, z, z, K, z, z, z, z, z, z, z, 8 + K, z, z, z, z, z, z, z, K, z,
                                         z, z, z, z, z, z, 8 + K, z, z, z, z, z, z, z, K);
    return _mm512_cvtepi64_pd(_mm512_shuffle_epi8(pairs, pick));
}

// The byte at position k (0..3) of each of eight 32-bit lanes, as doubles.
template <int K>
__attribute__((target(STUDIO_KERNELS_AVX512), always_inline)) inline __m512d byte_channel(__m256i fours) {
    constexpr char z = -1;  // a cleared byte
    const __m256i pick = _mm256_setr_epi8(K, z, z, z, 4 + K, z, z, z, 8 + K, z, z, z, 12 + K, z, z, z, K, z, z, z, 4 + K,
                                          z, z, z, 8 + K, z, z, z, 12 + K, z, z, z);
    return _mm512_cvtepi32_pd(_mm256_shuffle_epi8(fours, pick));
}

// The eight bytes at each of eight offsets (two neighbouring four-byte
// pixels), one per 64-bit lane. Plain loads: gathers are slower here.
__attribute__((target(STUDIO_KERNELS_AVX512), always_inline)) inline __m512i pixel_pairs(const std::uint8_t* base,
                                                                                        const std::int32_t* offsets) {
    long long pairs[8];
    for (int l = 0; l < 8; ++l) std::memcpy(&pairs[l], base + offsets[l], 8);
    return _mm512_loadu_si512(pairs);
}

// The alpha values of the row at the offsets of the plane (2 and 3 of each
// 32-bit lane: the value at the offset and its right neighbour) and of the
// row below (the same in a second vector); 0 in the lanes left out. Each
// lane holds the four bytes that end with the two values: the squares never
// lie in the plane's first row or column, so these bytes lie inside the
// plane, and never beyond its last byte.
struct ALPHA_ROWS {
    __m256i upper, lower;
};

__attribute__((target(STUDIO_KERNELS_AVX512), always_inline)) inline ALPHA_ROWS alpha_rows(const std::uint8_t* alpha,
                                                                                          int width, __m256i offsets,
                                                                                          __mmask8 valid) {
    const __m256i ends = _mm256_sub_epi32(offsets, _mm256_set1_epi32(2));
    const __m256i none = _mm256_setzero_si256();
    return {_mm256_mmask_i32gather_epi32(none, valid, ends, alpha, 1),
            _mm256_mmask_i32gather_epi32(none, valid, _mm256_add_epi32(ends, _mm256_set1_epi32(width)), alpha, 1)};
}

// Where the eight source squares of a group lie within two neighbouring
// source rows (small turns, the usual case), the group's pixels come from
// three short row loads instead of one load per square: a window of sixteen
// pixels (and sixteen alpha values) starting at the group's leftmost column
// in each of the rows first, first + 1 and first + 2. Loads are masked at the
// right edge of the picture, so nothing beyond a row's last pixel is read.
constexpr int prefetch_rows = 8;

struct NEAR_WINDOW {
    int first_row = 0;
    int first_column = 0;
    bool two_rows = false;  // some squares start in first_row + 1
};

// Where a square's four values agree (value p), the formula gives p itself
// whenever the source position (x, y) has x ≥ 128 and y ≥ 128. With x in
// [2^e, 2^(e+1)), fx = x − trunc(x) and 1 − fx are whole multiples of x's
// unit in the last place 2^(e−52), at most 2^(52−e) of them; times p < 2^8
// that is below 2^53 for e ≥ 7, so both products are exact and their sum is
// exactly p (1 − fx and fx add up to 1 exactly). The same holds for the rows
// with y, so the outer sum is p again and its truncation p.
constexpr int exact_from = 128;

inline bool weights_exact(const NEAR_WINDOW& window) {
    return window.first_row >= exact_from && window.first_column >= exact_from;
}

// The window's pixels for the squares: lanes 0–7 the left pixel of each
// square, lanes 8–15 its right neighbour; `upper` from the square's top row,
// `lower` from the row below. `place` gives each square's column within the
// window plus 16 when it starts in the second row.
struct WINDOW_SQUARES {
    __m512i upper, lower;
};

// The first `pixels` (2..16) of sixteen pixels of one row from `row` on,
// each in a 32-bit lane (the fourth byte 0 for three-byte pixels); the
// others are 0.
template <int CHANNELS>
__attribute__((target(STUDIO_KERNELS_AVX512), always_inline)) inline __m512i window_row(const std::uint8_t* row,
                                                                                       int pixels) {
    if constexpr (CHANNELS == 4) {
        return _mm512_maskz_loadu_epi32(static_cast<__mmask16>((1u << pixels) - 1), row);
    } else {
        // 48 bytes; each 128-bit lane takes the twelve bytes of its four
        // pixels, then spreads them to four bytes each.
        const __m512i packed = _mm512_maskz_loadu_epi8((std::uint64_t{1} << (3 * pixels)) - 1, row);
        const __m512i lanes = _mm512_permutexvar_epi32(
            _mm512_setr_epi32(0, 1, 2, 3, 3, 4, 5, 6, 6, 7, 8, 9, 9, 10, 11, 12), packed);
        return _mm512_shuffle_epi8(lanes, _mm512_set4_epi32(static_cast<int>(0x800B0A09u), static_cast<int>(0x80080706u),
                                                            static_cast<int>(0x80050403u), static_cast<int>(0x80020100u)));
    }
}

template <int CHANNELS>
__attribute__((target(STUDIO_KERNELS_AVX512), always_inline)) inline WINDOW_SQUARES window_squares(
    const std::uint8_t* row, std::ptrdiff_t stride, int pixels, bool two_rows, __m256i place) {
    const __m512i row0 = window_row<CHANNELS>(row, pixels);
    const __m512i row1 = window_row<CHANNELS>(row + stride, pixels);
    const __m512i row2 = two_rows ? window_row<CHANNELS>(row + 2 * stride, pixels) : row1;
    const __m512i index = _mm512_inserti64x4(_mm512_castsi256_si512(place),
                                             _mm256_add_epi32(place, _mm256_set1_epi32(1)), 1);
    return {_mm512_permutex2var_epi32(row0, index, row1), _mm512_permutex2var_epi32(row1, index, row2)};
}

// Channel k (0..2) of the left (lanes 0–7) and right (lanes 8–15) pixels.
template <int K>
__attribute__((target(STUDIO_KERNELS_AVX512), always_inline)) inline __m512i window_channel(__m512i pixels) {
    return _mm512_and_si512(K == 0 ? pixels : _mm512_srli_epi32(pixels, 8 * K), _mm512_set1_epi32(0xFF));
}

__attribute__((target(STUDIO_KERNELS_AVX512), always_inline)) inline __m512d left_half(__m512i values) {
    return _mm512_cvtepi32_pd(_mm512_castsi512_si256(values));
}

__attribute__((target(STUDIO_KERNELS_AVX512), always_inline)) inline __m512d right_half(__m512i values) {
    return _mm512_cvtepi32_pd(_mm512_extracti64x4_epi64(values, 1));
}

template <int K>
__attribute__((target(STUDIO_KERNELS_AVX512), always_inline)) inline __m256i window_interpolate(
    __m512d gx, __m512d fx, __m512d gy, __m512d fy, const WINDOW_SQUARES& squares) {
    const __m512i upper = window_channel<K>(squares.upper);
    const __m512i lower = window_channel<K>(squares.lower);
    return interpolate8(gx, fx, gy, fy, left_half(upper), right_half(upper), left_half(lower), right_half(lower));
}

// Eight bytes (0–7 or 8–15) of a vector as doubles.
__attribute__((target(STUDIO_KERNELS_AVX512), always_inline)) inline __m512d low_bytes(__m128i v) {
    return _mm512_cvtepi32_pd(_mm256_cvtepu8_epi32(v));
}

__attribute__((target(STUDIO_KERNELS_AVX512), always_inline)) inline __m512d high_bytes(__m128i v) {
    return _mm512_cvtepi32_pd(_mm256_cvtepu8_epi32(_mm_srli_si128(v, 8)));
}

template <int CHANNELS, bool WITH_ALPHA>
__attribute__((target(STUDIO_KERNELS_AVX512))) void rotate_block_avx512(const ROTATION& r, int i0, int i1, int j0,
                                                                       int j1) {
    const int source_width = r.source.width;
    const int stride = static_cast<int>(r.source.row_stride);
    const __m512d centre_x8 = _mm512_set1_pd(r.centre_x);
    const __m512d centre_y8 = _mm512_set1_pd(r.centre_y);
    const __m512d one = _mm512_set1_pd(1.0);
    const __m256i last_row = _mm256_set1_epi32(r.source.height - 1);
    const __m256i last_column = _mm256_set1_epi32(source_width - 1);
    const __m256i zero = _mm256_setzero_si256();
    const __m256i stride8 = _mm256_set1_epi32(stride);
    const __m256i width8 = _mm256_set1_epi32(source_width);
    const __m256i white = _mm256_set1_epi32(0x00FFFFFF);
    const __m256i square_values = _mm256_set1_epi32(static_cast<std::int32_t>(0xFFFF0000u));  // see alpha_rows
    const __m256i low_byte = _mm256_set1_epi32(0xFF);
    const __m512i rgb_of_pair = _mm512_set1_epi64(0x00FFFFFF00FFFFFF);  // red, green, blue of both pixels
    const __m512i two_bytes = _mm512_set1_epi64(0xFFFF);
    const __m512i rgb_of_pixel = _mm512_set1_epi32(0x00FFFFFF);
    // Red, green, blue of eight four-byte pixels packed into 24 bytes: each
    // half packs its four pixels into its first 12 bytes, then the two
    // halves' words are joined.
    const __m256i pack_halves = _mm256_setr_epi8(0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14, -1, -1, -1, -1, 0, 1, 2, 4, 5,
                                                 6, 8, 9, 10, 12, 13, 14, -1, -1, -1, -1);
    const __m256i join_halves = _mm256_setr_epi32(0, 1, 2, 4, 5, 6, 7, 7);

    for (int i = i0; i < i1; ++i) {
        const double di = static_cast<double>(i) - r.result_centre_y;
        const __m512d row_x = _mm512_set1_pd(di * r.sin);  // (i − cy′) × S
        const __m512d row_y = _mm512_set1_pd(di * r.cos);  // (i − cy′) × C
        std::uint8_t* out = r.rgb + static_cast<std::ptrdiff_t>(i) * r.width * 3;
        std::uint8_t* out_alpha = WITH_ALPHA ? r.result_alpha + static_cast<std::ptrdiff_t>(i) * r.width : nullptr;
        for (int j = j0; j < j1; j += 8) {
            const int n = std::min(8, j1 - j);
            const __m512d x = _mm512_add_pd(_mm512_add_pd(_mm512_loadu_pd(r.column_x + j), row_x), centre_x8);
            const __m512d y = _mm512_add_pd(_mm512_add_pd(_mm512_loadu_pd(r.column_y + j), row_y), centre_y8);
            const __m256i xi = _mm512_cvttpd_epi32(x);
            const __m256i yi = _mm512_cvttpd_epi32(y);
            const __mmask8 valid = static_cast<__mmask8>(
                _mm256_cmpgt_epi32_mask(xi, zero) & _mm256_cmpgt_epi32_mask(last_column, xi) &
                _mm256_cmpgt_epi32_mask(yi, zero) & _mm256_cmpgt_epi32_mask(last_row, yi) & ((1u << n) - 1));
            const __mmask32 rgb_bytes = static_cast<__mmask32>((1ull << (3 * n)) - 1);
            if (valid == 0) {  // all eight stay white and transparent
                _mm256_mask_storeu_epi8(out + 3 * j, rgb_bytes, _mm256_set1_epi8(-1));
                if constexpr (WITH_ALPHA)
                    _mm_mask_storeu_epi8(out_alpha + j, static_cast<__mmask16>((1u << n) - 1), _mm_setzero_si128());
                continue;
            }
            const __m512d fx = _mm512_sub_pd(x, _mm512_cvtepi32_pd(xi));
            const __m512d fy = _mm512_sub_pd(y, _mm512_cvtepi32_pd(yi));
            const __m512d gx = _mm512_sub_pd(one, fx);
            const __m512d gy = _mm512_sub_pd(one, fy);

            // The squares of a full group lie between the squares of its
            // first and last lanes: x and y change monotonically along a row
            // (rounding and truncation keep the order of the exact values).
            if (valid == 0xFF) {
                const int x_first = _mm256_extract_epi32(xi, 0);
                const int x_last = _mm256_extract_epi32(xi, 7);
                const int y_first = _mm256_extract_epi32(yi, 0);
                const int y_last = _mm256_extract_epi32(yi, 7);
                NEAR_WINDOW window{std::min(y_first, y_last), std::min(x_first, x_last), y_first != y_last};
                if (std::abs(y_last - y_first) <= 1 && std::abs(x_last - x_first) <= 14) {
                    // Pixels of the window inside the picture: at least 2.
                    const int room = std::min(16, source_width - window.first_column);
                    const __mmask16 inside = static_cast<__mmask16>((1u << room) - 1);
                    const __m256i column = _mm256_sub_epi32(xi, _mm256_set1_epi32(window.first_column));
                    const __m256i second_row = _mm256_sub_epi32(yi, _mm256_set1_epi32(window.first_row));
                    const std::uint8_t* window_start = r.source.data +
                                                     static_cast<std::ptrdiff_t>(window.first_row) * stride +
                                                     static_cast<std::ptrdiff_t>(window.first_column) * CHANNELS;
                    // The rows below are first needed a few result rows
                    // later: fetch them now, both cache lines a window of
                    // 64 bytes may span, so that the loads then do not wait
                    // for memory (a prefetch never faults).
                    const std::uint8_t* ahead = window_start + prefetch_rows * stride;
                    _mm_prefetch(reinterpret_cast<const char*>(ahead), _MM_HINT_T0);
                    _mm_prefetch(reinterpret_cast<const char*>(ahead + 63), _MM_HINT_T0);
                    if constexpr (WITH_ALPHA)
                        _mm_prefetch(reinterpret_cast<const char*>(
                                         r.alpha + static_cast<std::ptrdiff_t>(window.first_row + prefetch_rows) *
                                                       source_width + window.first_column),
                                     _MM_HINT_T0);
                    const WINDOW_SQUARES squares =
                        window_squares<CHANNELS>(window_start, stride, room, window.two_rows,
                                       _mm256_add_epi32(column, _mm256_slli_epi32(second_row, 4)));
                    const __m512i u = _mm512_and_si512(squares.upper, rgb_of_pixel);
                    const __m512i l = _mm512_and_si512(squares.lower, rgb_of_pixel);
                    const __mmask16 same = _mm512_cmpeq_epi32_mask(u, l) &
                                           _mm512_cmpeq_epi32_mask(u, _mm512_shuffle_i64x2(u, u, 0x4E));
                    __m256i colour;
                    // Even squares far enough from the picture's top-left
                    // corner: the formula gives their colour exactly.
                    const bool exact = weights_exact(window);
                    if (same == 0xFFFF && exact) {
                        colour = _mm512_castsi512_si256(u);
                    } else if (same == 0xFFFF) {
                        const __m512i red = window_channel<0>(squares.upper);
                        const __m256i r8 = interpolate8_even(gx, fx, gy, fy, left_half(red));
                        const __mmask16 grey = _mm512_testn_epi32_mask(_mm512_xor_si512(u, _mm512_srli_epi32(u, 8)),
                                                                       _mm512_set1_epi32(0xFFFF));
                        if ((grey & 0xFF) == 0xFF) {
                            colour = rgb_lanes(r8, r8, r8);
                        } else {
                            const __m256i g8 =
                                interpolate8_even(gx, fx, gy, fy, left_half(window_channel<1>(squares.upper)));
                            const __m256i b8 =
                                interpolate8_even(gx, fx, gy, fy, left_half(window_channel<2>(squares.upper)));
                            colour = rgb_lanes(r8, g8, b8);
                        }
                    } else {
                        const __m256i r8 = window_interpolate<0>(gx, fx, gy, fy, squares);
                        const __m256i g8 = window_interpolate<1>(gx, fx, gy, fy, squares);
                        const __m256i b8 = window_interpolate<2>(gx, fx, gy, fy, squares);
                        colour = rgb_lanes(r8, g8, b8);
                    }
                    _mm256_mask_storeu_epi8(out + 3 * j, rgb_bytes,
                                            _mm256_permutevar8x32_epi32(_mm256_shuffle_epi8(colour, pack_halves),
                                                                        join_halves));
                    if constexpr (WITH_ALPHA) {
                        // The same window of the alpha plane: bytes 0–7 the
                        // squares' left values, 8–15 their right ones.
                        const std::uint8_t* plane = r.alpha +
                                                    static_cast<std::ptrdiff_t>(window.first_row) * source_width +
                                                    window.first_column;
                        const __m128i a0 = _mm_maskz_loadu_epi8(inside, plane);
                        const __m128i a1 = _mm_maskz_loadu_epi8(inside, plane + source_width);
                        const __m128i a2 = window.two_rows ? _mm_maskz_loadu_epi8(inside, plane + 2 * source_width) : a1;
                        const __m128i left = _mm256_cvtepi32_epi8(column);
                        const __m128i place = _mm_unpacklo_epi64(left, _mm_add_epi8(left, _mm_set1_epi8(1)));
                        const __mmask8 below = _mm256_cmpgt_epi32_mask(second_row, zero);
                        const __mmask16 below16 = static_cast<__mmask16>(below | (below << 8));
                        const __m128i upper_a =
                            _mm_mask_blend_epi8(below16, _mm_shuffle_epi8(a0, place), _mm_shuffle_epi8(a1, place));
                        const __m128i lower_a =
                            _mm_mask_blend_epi8(below16, _mm_shuffle_epi8(a1, place), _mm_shuffle_epi8(a2, place));
                        const __m128i differ =
                            _mm_or_si128(_mm_xor_si128(upper_a, lower_a),
                                         _mm_xor_si128(upper_a, _mm_shuffle_epi32(upper_a, 0x4E)));
                        const bool even_alpha = _mm_testz_si128(differ, differ);
                        __m128i a;  // bytes 0–7: the eight results
                        if (even_alpha && (exact || _mm_testz_si128(upper_a, upper_a)))
                            a = upper_a;  // four values 0 give exactly 0 anywhere
                        else if (even_alpha)
                            a = _mm256_cvtepi32_epi8(interpolate8_even(gx, fx, gy, fy, low_bytes(upper_a)));
                        else
                            a = _mm256_cvtepi32_epi8(interpolate8(gx, fx, gy, fy, low_bytes(upper_a),
                                                                  high_bytes(upper_a), low_bytes(lower_a),
                                                                  high_bytes(lower_a)));
                        _mm_mask_storeu_epi8(out_alpha + j, static_cast<__mmask16>((1u << n) - 1), a);
                    }
                    continue;
                }
            }

            if constexpr (CHANNELS == 3) {  // the others one by one
                rotate_block_avx2<3, WITH_ALPHA>(r, i, i + 1, j, j + n);
                continue;
            }

            // The two pixels of the upper and of the lower row, eight bytes each.
            const __m256i offset = _mm256_add_epi32(_mm256_mullo_epi32(yi, stride8), _mm256_slli_epi32(xi, 2));
            // The two pixels of the upper and of the lower row, eight bytes
            // each; lanes left out read the picture's first row.
            alignas(32) std::int32_t offsets[8];
            _mm256_store_si256(reinterpret_cast<__m256i*>(offsets), _mm256_maskz_mov_epi32(valid, offset));
            const __m512i upper = pixel_pairs(r.source.data, offsets);
            const __m512i lower = pixel_pairs(r.source.data + stride, offsets);

            // Most of a frame picture is even ground (the white background,
            // the tinted lenses): where each lane's four neighbours have one
            // colour, each channel needs one conversion and no bottom row,
            // and a grey needs one channel for all three.
            const __m512i u = _mm512_and_si512(upper, rgb_of_pair);
            const __m512i l = _mm512_and_si512(lower, rgb_of_pair);
            const __mmask8 even =
                _mm512_cmpeq_epi64_mask(u, l) & _mm512_cmpeq_epi64_mask(u, _mm512_ror_epi64(u, 32));
            __m256i colour;
            if (static_cast<__mmask8>(even | ~valid) == 0xFF) {
                const __mmask8 grey =
                    _mm512_testn_epi64_mask(_mm512_xor_si512(u, _mm512_srli_epi64(u, 8)), two_bytes);
                const __m256i red = interpolate8_even(gx, fx, gy, fy, pair_channel<0>(upper));
                if (static_cast<__mmask8>(grey | ~valid) == 0xFF) {
                    colour = rgb_lanes(red, red, red);
                } else {
                    const __m256i green = interpolate8_even(gx, fx, gy, fy, pair_channel<1>(upper));
                    const __m256i blue = interpolate8_even(gx, fx, gy, fy, pair_channel<2>(upper));
                    colour = rgb_lanes(red, green, blue);
                }
            } else {
                const __m256i red = interpolate8(gx, fx, gy, fy, pair_channel<0>(upper), pair_channel<4>(upper),
                                                 pair_channel<0>(lower), pair_channel<4>(lower));
                const __m256i green = interpolate8(gx, fx, gy, fy, pair_channel<1>(upper), pair_channel<5>(upper),
                                                   pair_channel<1>(lower), pair_channel<5>(lower));
                const __m256i blue = interpolate8(gx, fx, gy, fy, pair_channel<2>(upper), pair_channel<6>(upper),
                                                  pair_channel<2>(lower), pair_channel<6>(lower));
                colour = rgb_lanes(red, green, blue);
            }
            colour = _mm256_mask_blend_epi32(valid, white, colour);
            _mm256_mask_storeu_epi8(out + 3 * j, rgb_bytes,
                                    _mm256_permutevar8x32_epi32(_mm256_shuffle_epi8(colour, pack_halves), join_halves));

            if constexpr (WITH_ALPHA) {
                const __m256i alpha_offset = _mm256_add_epi32(_mm256_mullo_epi32(yi, width8), xi);
                const ALPHA_ROWS rows = alpha_rows(r.alpha, source_width, alpha_offset, valid);
                // Where all four values are 0 (the transparent background of
                // a frame picture) the formula gives exactly 0: each product
                // of 0 with a finite weight is 0.
                // Where the four values agree in every lane (the opaque
                // frame), one conversion does.
                __m256i a = zero;
                if (!_mm256_testz_si256(_mm256_or_si256(rows.upper, rows.lower), square_values)) {
                    const __m256i top = _mm256_srli_epi32(rows.upper, 16);
                    const __m256i even_alpha = _mm256_or_si256(
                        _mm256_xor_si256(top, _mm256_srli_epi32(rows.lower, 16)),
                        _mm256_and_si256(_mm256_xor_si256(top, _mm256_srli_epi32(top, 8)), low_byte));
                    if (_mm256_testz_si256(even_alpha, even_alpha))
                        a = interpolate8_even(gx, fx, gy, fy, byte_channel<2>(rows.upper));
                    else
                        a = interpolate8(gx, fx, gy, fy, byte_channel<2>(rows.upper), byte_channel<3>(rows.upper),
                                         byte_channel<2>(rows.lower), byte_channel<3>(rows.lower));
                }
                _mm_mask_storeu_epi8(out_alpha + j, static_cast<__mmask16>((1u << n) - 1),
                                     _mm256_cvtepi32_epi8(_mm256_maskz_mov_epi32(valid, a)));
            }
        }
    }
}

#pragma GCC diagnostic pop

bool has_avx512() {
    static const bool yes = __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512dq") &&
                            __builtin_cpu_supports("avx512bw") && __builtin_cpu_supports("avx512vl");
    return yes;
}
#endif

std::atomic<CODE_PATH> code_path{CODE_PATH::fastest};

// Three-byte pixels take the AVX-512 path only for small turns (about 8°
// either way of a row), where nearly every group is read from a window.
template <int CHANNELS, bool WITH_ALPHA>
ROTATE_BLOCK rotate_block_for_this_cpu(const PIXEL_VIEW& source, double sin) {
#ifdef STUDIO_KERNELS_AVX2
    const bool small_offsets = source.height * source.row_stride < (std::ptrdiff_t{1} << 31);
    const bool small_turn = 7 * std::fabs(sin) < 1;
    if ((CHANNELS == 4 || small_turn) && small_offsets && has_avx512() && code_path == CODE_PATH::fastest)
        return &rotate_block_avx512<CHANNELS, WITH_ALPHA>;
    if (has_avx2() && code_path != CODE_PATH::portable) return &rotate_block_avx2<CHANNELS, WITH_ALPHA>;
#endif
    return &rotate_block_portable<CHANNELS, WITH_ALPHA>;
}

KERNEL_RESULT rotate(const PIXEL_VIEW& source, const std::uint8_t* alpha, double angle, unsigned threads) {
    ROTATION r;
    r.source = source;
    r.alpha = alpha;
    r.sin = std::sin(angle);
    r.cos = std::cos(angle);
    const int w = source.width;
    const int h = source.height;
    const std::int64_t longer = std::max(w, h);
    const double abs_sin = std::fabs(r.sin);
    const double abs_cos = std::fabs(r.cos);
    r.width = static_cast<int>(std::min(static_cast<std::int64_t>(abs_cos * w + abs_sin * h) + 1, longer));
    r.height = static_cast<int>(std::min(static_cast<std::int64_t>(abs_cos * h + abs_sin * w) + 1, longer));
    r.centre_x = w / 2.0 - 1;
    r.centre_y = h / 2.0 - 1;
    r.result_centre_x = r.width / 2.0 - 1;
    r.result_centre_y = r.height / 2.0 - 1;
    std::vector<double> column_terms(2 * (static_cast<std::size_t>(r.width) + 7));
    double* const column_x = column_terms.data();
    double* const column_y = column_x + r.width + 7;
    for (int j = 0; j < r.width + 7; ++j) {
        const double dj = static_cast<double>(j) - r.result_centre_x;
        column_x[j] = dj * r.cos;
        column_y[j] = -dj * r.sin;
    }
    r.column_x = column_x;
    r.column_y = column_y;

    KERNEL_RESULT result;
    result.width = r.width;
    result.height = r.height;
    const std::int64_t pixels = static_cast<std::int64_t>(r.width) * r.height;
    // Every result pixel is written by the block that computes it.
    result.rgb = RESULT_BYTES(static_cast<std::size_t>(3 * pixels));
    if (alpha) result.alpha = RESULT_BYTES(static_cast<std::size_t>(pixels));
    r.rgb = result.rgb.data();
    r.result_alpha = alpha ? result.alpha.data() : nullptr;

    ROTATE_BLOCK block;
    if (source.channels == 4)
        block = alpha ? rotate_block_for_this_cpu<4, true>(source, r.sin)
                      : rotate_block_for_this_cpu<4, false>(source, r.sin);
    else
        block = alpha ? rotate_block_for_this_cpu<3, true>(source, r.sin)
                      : rotate_block_for_this_cpu<3, false>(source, r.sin);
    for_row_chunks(r.height, pixels, threads, [&](int first, int last) {
        for (int i0 = first; i0 < last; i0 += band_rows) {
            const int i1 = std::min(last, i0 + band_rows);
            for (int j0 = 0; j0 < r.width; j0 += tile_columns) block(r, i0, i1, j0, std::min(r.width, j0 + tile_columns));
        }
    });
    return result;
}

// ---------------------------------------------------------------------------
// Reduction. Result pixel (i, j) looks at the k × k window (k = trunc(1/s))
// around its source position (row of i, column of j). Window positions
// outside the picture are skipped, but every average and coverage divides by
// the full k × k.

// Marks of the dark plane: which source pixels are dark, and which of those
// have the excluded colour. The sum of sixteen marks keeps both counts apart.
constexpr std::uint8_t dark_mark = 1;
constexpr std::uint8_t excluded_mark = 32;
constexpr int counts_shift = 5;  // dark_mark counts stay below excluded_mark

struct REDUCTION {
    PIXEL_VIEW source;
    int threshold = 0;
    int width = 0;  // result size
    int height = 0;
    int k = 1;
    bool fine = true;
    bool excluding = false;
    RGB_TRIPLE excluded;
    int minimum_alpha = 0;
    std::vector<int> source_rows;     // per result row; 0 when the row stays white
    std::vector<int> source_columns;  // per result column; 0 when the column stays white
};

// Source position of result position i: i / s, rounded up only above a
// fraction of 0.4.
int source_position(int i, double s) {
    const double x = i / s;
    int position = static_cast<int>(x);
    if (x - position > 0.4) ++position;
    return position;
}

// Coverage of a window of the given area holding `other` dark pixels and
// `excluded` dark pixels of the excluded colour.
int coverage_excluding(std::int64_t other, std::int64_t excluded, std::int64_t area, int minimum_alpha) {
    if (other + excluded == 0) return 0;
    const std::int64_t h = 255 * other / area;
    if (excluded == 0) return static_cast<int>(h);
    if (excluded >= area) return minimum_alpha;
    return std::max<int>(minimum_alpha, static_cast<int>(h * other / area));
}

// The excluded colour as red, green and blue bytes of one number, compared
// with a pixel's bytes put together the same way.
std::uint32_t packed_colour(std::uint32_t red, std::uint32_t green, std::uint32_t blue) {
    return red | green << 8 | blue << 16;
}

// What the row loops compare each pixel with: a pixel is dark when its red,
// green and blue add up to less than dark_below.
struct PIXEL_TEST {
    std::uint32_t dark_below = 0;
    std::uint32_t excluded_colour = 0;
};

PIXEL_TEST pixel_test_of(const REDUCTION& red) {
    return {3 * static_cast<std::uint32_t>(red.threshold),
            packed_colour(red.excluded.red, red.excluded.green, red.excluded.blue)};
}

// The loops over a source row are compiled twice: for the processor's AVX2
// instructions (wider vectors; three-byte pixels are vectorized only with its
// byte shuffles) and for any x86-64 processor. Both are integer arithmetic
// and give the same bytes. The pixel size and whether a colour is excluded
// are fixed per instance, so the compiler turns each loop into vector code.

// The marks of the n pixels at p.
template <int CHANNELS, bool EXCLUDING>
[[gnu::always_inline]] inline void mark_row(const std::uint8_t* __restrict p, int n, std::uint32_t dark_below,
                                            std::uint32_t excluded_colour, std::uint8_t* __restrict m) {
    for (int c = 0; c < n; ++c) {
        const std::uint32_t pr = p[CHANNELS * c];
        const std::uint32_t pg = p[CHANNELS * c + 1];
        const std::uint32_t pb = p[CHANNELS * c + 2];
        const std::uint32_t is_dark = pr + pg + pb < dark_below;
        const std::uint32_t kind =
            EXCLUDING && packed_colour(pr, pg, pb) == excluded_colour ? excluded_mark : dark_mark;
        m[c] = static_cast<std::uint8_t>(is_dark * kind);
    }
}

// The dark plane of the rows [first, last), one mark per source pixel.
template <int CHANNELS, bool EXCLUDING>
[[gnu::always_inline]] inline void mark_dark_rows(const REDUCTION& red, int first, int last, std::uint8_t* marks) {
    const int w = red.source.width;
    const PIXEL_TEST test = pixel_test_of(red);
    for (int r = first; r < last; ++r)
        mark_row<CHANNELS, EXCLUDING>(red.source.row(r), w, test.dark_below, test.excluded_colour,
                                      marks + static_cast<std::ptrdiff_t>(r) * w);
}

// The coarse reduction's sums per column over a window's rows: red, green
// and blue of the dark pixels, the dark pixels, the dark pixels of the
// excluded colour. They are made in blocks of columns small enough to stay
// in the first-level cache while all window rows are added to them.
constexpr int column_block = 512;

struct COLUMN_SUMS {
    // A column sum is at most 255 × k, and k² never exceeds the pixel
    // count, so 32 bits hold it.
    std::vector<std::uint32_t> red, green, blue, dark, excluded;
    explicit COLUMN_SUMS(int width) : red(width), green(width), blue(width), dark(width), excluded(width) {}
};

// Adds the n pixels at p to the column sums.
template <int CHANNELS, bool EXCLUDING>
[[gnu::always_inline]] inline void add_row(const std::uint8_t* __restrict p, int n, std::uint32_t dark_below,
                                           std::uint32_t excluded_colour, std::uint32_t* __restrict sum_red,
                                           std::uint32_t* __restrict sum_green, std::uint32_t* __restrict sum_blue,
                                           std::uint32_t* __restrict dark, std::uint32_t* __restrict excluded) {
    for (int c = 0; c < n; ++c) {
        const std::uint32_t pr = p[CHANNELS * c];
        const std::uint32_t pg = p[CHANNELS * c + 1];
        const std::uint32_t pb = p[CHANNELS * c + 2];
        const std::uint32_t is_dark = pr + pg + pb < dark_below;
        const std::uint32_t mask = 0u - is_dark;
        sum_red[c] += pr & mask;
        sum_green[c] += pg & mask;
        sum_blue[c] += pb & mask;
        dark[c] += is_dark;
        if constexpr (EXCLUDING) excluded[c] += is_dark & (packed_colour(pr, pg, pb) == excluded_colour);
    }
}

// The column sums of the columns [c0, c1) over the rows [r0, r1].
template <int CHANNELS, bool EXCLUDING>
[[gnu::always_inline]] inline void add_window_rows(const REDUCTION& red, int r0, int r1, int c0, int c1,
                                                   COLUMN_SUMS& sums) {
    const PIXEL_TEST test = pixel_test_of(red);
    const int n = c1 - c0;
    for (std::vector<std::uint32_t>* v : {&sums.red, &sums.green, &sums.blue, &sums.dark, &sums.excluded})
        std::fill_n(v->begin() + c0, n, 0);
    for (int r = r0; r <= r1; ++r)
        add_row<CHANNELS, EXCLUDING>(red.source.row(r) + static_cast<std::ptrdiff_t>(c0) * CHANNELS, n,
                                     test.dark_below, test.excluded_colour, &sums.red[c0], &sums.green[c0],
                                     &sums.blue[c0], &sums.dark[c0], &sums.excluded[c0]);
}

// Both row loops of one reduction, for its pixel size and exclusion, in the
// code this processor runs best.
struct ROW_LOOPS {
    void (*mark_dark_rows)(const REDUCTION&, int first, int last, std::uint8_t* marks);
    void (*add_window_rows)(const REDUCTION&, int r0, int r1, int c0, int c1, COLUMN_SUMS&);
};

template <int CHANNELS, bool EXCLUDING>
struct PORTABLE_LOOPS {
    static void mark(const REDUCTION& red, int first, int last, std::uint8_t* marks) {
        mark_dark_rows<CHANNELS, EXCLUDING>(red, first, last, marks);
    }
    static void add(const REDUCTION& red, int r0, int r1, int c0, int c1, COLUMN_SUMS& sums) {
        add_window_rows<CHANNELS, EXCLUDING>(red, r0, r1, c0, c1, sums);
    }
};

#ifdef STUDIO_KERNELS_AVX2
template <int CHANNELS, bool EXCLUDING>
struct AVX2_LOOPS {
    __attribute__((target("avx2"))) static void mark(const REDUCTION& red, int first, int last,
                                                     std::uint8_t* marks) {
        mark_dark_rows<CHANNELS, EXCLUDING>(red, first, last, marks);
    }
    __attribute__((target("avx2"))) static void add(const REDUCTION& red, int r0, int r1, int c0, int c1,
                                                    COLUMN_SUMS& sums) {
        add_window_rows<CHANNELS, EXCLUDING>(red, r0, r1, c0, c1, sums);
    }
};
#endif

template <int CHANNELS, bool EXCLUDING>
ROW_LOOPS row_loops_for_this_cpu() {
#ifdef STUDIO_KERNELS_AVX2
    if (has_avx2() && code_path != CODE_PATH::portable)
        return {&AVX2_LOOPS<CHANNELS, EXCLUDING>::mark, &AVX2_LOOPS<CHANNELS, EXCLUDING>::add};
#endif
    return {&PORTABLE_LOOPS<CHANNELS, EXCLUDING>::mark, &PORTABLE_LOOPS<CHANNELS, EXCLUDING>::add};
}

ROW_LOOPS row_loops_for_this_cpu(const REDUCTION& red) {
    if (red.source.channels == 4)
        return red.excluding ? row_loops_for_this_cpu<4, true>() : row_loops_for_this_cpu<4, false>();
    return red.excluding ? row_loops_for_this_cpu<3, true>() : row_loops_for_this_cpu<3, false>();
}

// The mean colour of `count` dark pixels, or grey at the threshold when the
// window has none. SUM is wide enough for 255 × count.
template <typename SUM>
void store_colour(std::uint8_t* out, const SUM sums[3], SUM count, int threshold) {
    if (count == 0) {
        out[0] = out[1] = out[2] = static_cast<std::uint8_t>(threshold);
        return;
    }
    for (int ch = 0; ch < 3; ++ch) out[ch] = static_cast<std::uint8_t>(sums[ch] / count);
}

// Fine reduction (s > 1/3): the colour is the mean of the dark pixels of the
// window; the alpha is the mean over the window of each pixel's estimate,
// the coverage of the 4 × 4 window at that pixel.
void reduce_fine_rows(const REDUCTION& red, const std::uint8_t* marks, const std::uint8_t* estimate_of,
                      int first, int last, std::uint8_t* rgb, std::uint8_t* alpha) {
    const int w = red.source.width;
    const int h = red.source.height;
    const int k = red.k;
    // Here k is 1 or 2: the mean of the window's estimates is a shift, and
    // every sum fits 32 bits (divisions on 32 bits are much faster).
    const int area_shift = k == 2 ? 2 : 0;
    std::vector<std::uint8_t> column_marks(static_cast<std::size_t>(w) + 3, 0);  // 2 left, 1 right
    std::vector<std::uint32_t> estimate_sums(red.width);
    std::vector<std::uint32_t> colour_sums(3 * static_cast<std::size_t>(red.width));
    std::vector<std::uint32_t> counts(red.width);
    for (int i = first; i < last; ++i) {
        std::uint8_t* out = rgb + static_cast<std::ptrdiff_t>(i) * red.width * 3;
        std::uint8_t* out_alpha = alpha + static_cast<std::ptrdiff_t>(i) * red.width;
        const int ys = red.source_rows[i];
        if (ys == 0) {
            set_white(out, out_alpha, red.width);
            continue;
        }
        std::fill(estimate_sums.begin(), estimate_sums.end(), 0);
        std::fill(colour_sums.begin(), colour_sums.end(), 0);
        std::fill(counts.begin(), counts.end(), 0);
        const int r0 = std::max(ys - k / 2, 0);
        const int r1 = std::min(ys + (k - 1) / 2, h - 1);
        for (int r = r0; r <= r1; ++r) {
            // Marks of the four rows r − 2 … r + 1 added per column.
            std::uint8_t* v = column_marks.data() + 2;
            std::fill(column_marks.begin(), column_marks.end(), 0);
            for (int rr = std::max(r - 2, 0); rr <= std::min(r + 1, h - 1); ++rr) {
                const std::uint8_t* m = marks + static_cast<std::ptrdiff_t>(rr) * w;
                for (int c = 0; c < w; ++c) v[c] = static_cast<std::uint8_t>(v[c] + m[c]);
            }
            const std::uint8_t* row_marks = marks + static_cast<std::ptrdiff_t>(r) * w;
            const std::uint8_t* row_pixels = red.source.row(r);
            for (int j = 0; j < red.width; ++j) {
                const int xs = red.source_columns[j];
                if (xs == 0) continue;
                const int c0 = std::max(xs - k / 2, 0);
                const int c1 = std::min(xs + (k - 1) / 2, w - 1);
                for (int c = c0; c <= c1; ++c) {
                    estimate_sums[j] += estimate_of[v[c - 2] + v[c - 1] + v[c] + v[c + 1]];
                    if (row_marks[c]) {
                        const std::uint8_t* p = row_pixels + static_cast<std::ptrdiff_t>(c) * red.source.channels;
                        colour_sums[3 * j] += p[0];
                        colour_sums[3 * j + 1] += p[1];
                        colour_sums[3 * j + 2] += p[2];
                        ++counts[j];
                    }
                }
            }
        }
        for (int j = 0; j < red.width; ++j) {
            if (red.source_columns[j] == 0) {
                set_white(out + 3 * j, out_alpha + j, 1);
                continue;
            }
            store_colour(out + 3 * j, &colour_sums[3 * j], counts[j], red.threshold);
            out_alpha[j] = static_cast<std::uint8_t>(estimate_sums[j] >> area_shift);
        }
    }
}

// Coarse reduction (s ≤ 1/3): colour as in the fine reduction, alpha the
// coverage of the window itself. The window's rows are added per column
// first, then each result pixel adds its window's columns.
void reduce_coarse_rows(const REDUCTION& red, const ROW_LOOPS& loops, int first, int last, std::uint8_t* rgb,
                        std::uint8_t* alpha) {
    const int w = red.source.width;
    const int h = red.source.height;
    const int k = red.k;
    const std::int64_t area = static_cast<std::int64_t>(k) * k;
    COLUMN_SUMS column(w);
    for (int i = first; i < last; ++i) {
        std::uint8_t* out = rgb + static_cast<std::ptrdiff_t>(i) * red.width * 3;
        std::uint8_t* out_alpha = alpha + static_cast<std::ptrdiff_t>(i) * red.width;
        const int ys = red.source_rows[i];
        if (ys == 0) {
            set_white(out, out_alpha, red.width);
            continue;
        }
        const int r0 = std::max(ys - k / 2, 0);
        const int r1 = std::min(ys + (k - 1) / 2, h - 1);
        for (int c = 0; c < w; c += column_block)
            loops.add_window_rows(red, r0, r1, c, std::min(w, c + column_block), column);
        for (int j = 0; j < red.width; ++j) {
            const int xs = red.source_columns[j];
            if (xs == 0) {
                set_white(out + 3 * j, out_alpha + j, 1);
                continue;
            }
            const int c0 = std::max(xs - k / 2, 0);
            const int c1 = std::min(xs + (k - 1) / 2, w - 1);
            std::int64_t sums[3] = {0, 0, 0};
            std::int64_t n = 0;
            std::int64_t x = 0;
            for (int c = c0; c <= c1; ++c) {
                sums[0] += column.red[c];
                sums[1] += column.green[c];
                sums[2] += column.blue[c];
                n += column.dark[c];
                x += column.excluded[c];
            }
            store_colour(out + 3 * j, sums, n, red.threshold);
            out_alpha[j] = static_cast<std::uint8_t>(
                red.excluding ? coverage_excluding(n - x, x, area, red.minimum_alpha) : 255 * n / area);
        }
    }
}

KERNEL_RESULT reduce(REDUCTION red, double s, unsigned threads) {
    const PIXEL_VIEW& source = red.source;
    KERNEL_RESULT result;
    result.width = static_cast<int>(source.width * s);
    result.height = static_cast<int>(source.height * s);
    if (result.width == 0 || result.height == 0) return result;
    red.width = result.width;
    red.height = result.height;
    red.k = static_cast<int>(1 / s);
    red.fine = s > 1.0 / 3.0;

    // Source positions; 0 marks a result row or column that stays white
    // (its source lies on the outermost rows or columns or outside).
    red.source_rows.resize(red.height);
    for (int i = 0; i < red.height; ++i) {
        const int ys = source_position(i, s);
        red.source_rows[i] = ys <= 0 || ys >= source.height - 1 ? 0 : ys;
    }
    red.source_columns.resize(red.width);
    for (int j = 0; j < red.width; ++j) {
        const int xs = source_position(j, s);
        red.source_columns[j] = xs <= 0 || xs >= source.width - 1 ? 0 : xs;
    }

    const std::int64_t pixels = static_cast<std::int64_t>(red.width) * red.height;
    // Every result pixel is written by the rows that compute it.
    result.rgb = RESULT_BYTES(static_cast<std::size_t>(3 * pixels));
    result.alpha = RESULT_BYTES(static_cast<std::size_t>(pixels));
    std::uint8_t* rgb = result.rgb.data();
    std::uint8_t* alpha = result.alpha.data();
    const ROW_LOOPS loops = row_loops_for_this_cpu(red);

    if (!red.fine) {
        for_row_chunks(red.height, source.pixel_count(), threads,
                       [&](int first, int last) { reduce_coarse_rows(red, loops, first, last, rgb, alpha); });
        return result;
    }

    // The estimate of every possible sum of sixteen marks.
    std::uint8_t estimate_of[16 * excluded_mark + 17] = {};
    for (int x = 0; x <= 16; ++x)
        for (int g = 0; g + x <= 16; ++g)
            estimate_of[(x << counts_shift) + g] =
                static_cast<std::uint8_t>(coverage_excluding(g, x, 16, red.minimum_alpha));
    // Every mark is written by the first pass before the second reads it.
    const auto marks = std::make_unique_for_overwrite<std::uint8_t[]>(static_cast<std::size_t>(source.pixel_count()));
    for_row_chunks(source.height, source.pixel_count(), threads,
                   [&](int first, int last) { loops.mark_dark_rows(red, first, last, marks.get()); });
    for_row_chunks(red.height, source.pixel_count(), threads, [&](int first, int last) {
        reduce_fine_rows(red, marks.get(), estimate_of, first, last, rgb, alpha);
    });
    return result;
}

REDUCTION reduction_of(const PIXEL_VIEW& source, int threshold, double s, const char* where) {
    require_valid_view(source, where);
    require(threshold >= 0 && threshold <= 255, where);
    require(s > 0 && s <= 1, where);
    REDUCTION red;
    red.source = source;
    red.threshold = threshold;
    return red;
}

bool is_dark(const std::uint8_t* p, int threshold) { return p[0] + p[1] + p[2] < 3 * threshold; }

bool has_colour(const std::uint8_t* p, RGB_TRIPLE colour) {
    return p[0] == colour.red && p[1] == colour.green && p[2] == colour.blue;
}

void set_colour(std::uint8_t* p, RGB_TRIPLE colour) {
    p[0] = colour.red;
    p[1] = colour.green;
    p[2] = colour.blue;
}

// ---------------------------------------------------------------------------
// Four-byte pixels as words: on a little-endian machine a pixel read as one
// 32-bit word holds red in its lowest byte, then green, blue and the fourth
// byte, which the fills keep.

constexpr std::uint32_t rgb_bits = 0x00FFFFFFu;

// Red, green and blue as such a word, the fourth byte 0.
std::uint32_t word_of(RGB_TRIPLE colour) {
    return std::uint32_t{colour.red} | std::uint32_t{colour.green} << 8 | std::uint32_t{colour.blue} << 16;
}

// The pixel's red + green + blue lies below dark_below (3 × threshold).
bool is_dark_word(std::uint32_t word, std::uint32_t dark_below) {
    return (word & 0xFFu) + (word >> 8 & 0xFFu) + (word >> 16 & 0xFFu) < dark_below;
}

// Every pixel of a four-byte view becomes map(pixel word), in loops over
// local bounds that the compiler turns into vector code. False, with
// nothing done, for a three-byte view or on a big-endian machine.
template <typename MAP>
bool map_pixel_words(const MUTABLE_PIXEL_VIEW& view, MAP map) {
    if (view.channels != 4 || std::endian::native != std::endian::little) return false;
    const int width = view.width, height = view.height;
    for (int r = 0; r < height; ++r) {
        std::uint8_t* const row = view.row(r);
        for (int c = 0; c < width; ++c) {
            std::uint32_t word;
            std::memcpy(&word, row + 4 * static_cast<std::ptrdiff_t>(c), 4);
            word = map(word);
            std::memcpy(row + 4 * static_cast<std::ptrdiff_t>(c), &word, 4);
        }
    }
    return true;
}

// Runs visit(pixel) on every pixel of the view, row by row.
template <typename VISIT>
void for_each_pixel(const MUTABLE_PIXEL_VIEW& view, VISIT visit) {
    for (int r = 0; r < view.height; ++r) {
        std::uint8_t* p = view.row(r);
        for (int c = 0; c < view.width; ++c, p += view.channels) visit(p);
    }
}

// The row loops of the grain's specks, compiled twice as the reduction's:
// the dark marks (1) of the n pixels at p, and of those the pixels with
// fewer than `most` dark neighbours on the rows up, at and down (marks at
// 1..n, a light mark at 0 and n + 1 of each), with whether there is one.
template <int CHANNELS>
[[gnu::always_inline]] inline void mark_dark_row(const std::uint8_t* __restrict p, int n, std::uint32_t dark_below,
                                                 std::uint8_t* __restrict marks) {
    for (int c = 0; c < n; ++c) {
        bool dark;
        if constexpr (CHANNELS == 4 && std::endian::native == std::endian::little) {
            std::uint32_t word;
            std::memcpy(&word, p + 4 * static_cast<std::ptrdiff_t>(c), 4);
            dark = is_dark_word(word, dark_below);
        } else {
            const std::uint8_t* q = p + CHANNELS * static_cast<std::ptrdiff_t>(c);
            dark = std::uint32_t{q[0]} + q[1] + q[2] < dark_below;
        }
        marks[c] = static_cast<std::uint8_t>(dark);
    }
}

[[gnu::always_inline]] inline bool mark_lone_row(const std::uint8_t* __restrict up, const std::uint8_t* __restrict at,
                                                 const std::uint8_t* __restrict down, int n, int most,
                                                 std::uint8_t* __restrict lone) {
    // Eight marks add up to at most 8: bytes hold the sums, 32 to a vector.
    const auto fewer_than = static_cast<std::uint8_t>(std::clamp(most, 0, 9));
    std::uint8_t any = 0;
    for (int c = 1; c <= n; ++c) {
        const auto neighbours = static_cast<std::uint8_t>(up[c - 1] + up[c] + up[c + 1] + at[c - 1] + at[c + 1] +
                                                          down[c - 1] + down[c] + down[c + 1]);
        lone[c] = static_cast<std::uint8_t>(at[c] & (neighbours < fewer_than));
        any |= lone[c];
    }
    return any != 0;
}

struct SPECK_LOOPS {
    void (*mark_dark)(const std::uint8_t* p, int n, std::uint32_t dark_below, std::uint8_t* marks);
    bool (*mark_lone)(const std::uint8_t* up, const std::uint8_t* at, const std::uint8_t* down, int n, int most,
                      std::uint8_t* lone);
};

template <int CHANNELS>
struct PORTABLE_SPECK_LOOPS {
    static void dark(const std::uint8_t* p, int n, std::uint32_t dark_below, std::uint8_t* marks) {
        mark_dark_row<CHANNELS>(p, n, dark_below, marks);
    }
    static bool lone(const std::uint8_t* up, const std::uint8_t* at, const std::uint8_t* down, int n, int most,
                     std::uint8_t* lone) {
        return mark_lone_row(up, at, down, n, most, lone);
    }
};

#ifdef STUDIO_KERNELS_AVX2
template <int CHANNELS>
struct AVX2_SPECK_LOOPS {
    __attribute__((target("avx2"))) static void dark(const std::uint8_t* p, int n, std::uint32_t dark_below,
                                                     std::uint8_t* marks) {
        mark_dark_row<CHANNELS>(p, n, dark_below, marks);
    }
    __attribute__((target("avx2"))) static bool lone(const std::uint8_t* up, const std::uint8_t* at,
                                                     const std::uint8_t* down, int n, int most, std::uint8_t* lone) {
        return mark_lone_row(up, at, down, n, most, lone);
    }
};
#endif

template <int CHANNELS>
SPECK_LOOPS speck_loops_for_this_cpu() {
#ifdef STUDIO_KERNELS_AVX2
    if (has_avx2() && code_path != CODE_PATH::portable)
        return {&AVX2_SPECK_LOOPS<CHANNELS>::dark, &AVX2_SPECK_LOOPS<CHANNELS>::lone};
#endif
    return {&PORTABLE_SPECK_LOOPS<CHANNELS>::dark, &PORTABLE_SPECK_LOOPS<CHANNELS>::lone};
}

SPECK_LOOPS speck_loops_for_this_cpu(int channels) {
    return channels == 4 ? speck_loops_for_this_cpu<4>() : speck_loops_for_this_cpu<3>();
}

}  // namespace

RESULT_BYTES::RESULT_BYTES(std::size_t count)
    : bytes_(std::make_unique_for_overwrite<std::uint8_t[]>(count)), size_(count) {}

void RESULT_BYTES::clear() {
    bytes_.reset();
    size_ = 0;
}

void copy_pixel_rectangle(const PIXEL_VIEW& source, int first_row, int first_column, int rows,
                          int columns, const MUTABLE_PIXEL_VIEW& target, int target_row,
                          int target_column) {
    constexpr const char* where = "pixel_kernels.copy_pixel_rectangle: rectangle_inside";
    require_valid_view(source, where);
    require_valid_view(target, where);
    require(source.channels == target.channels, where);
    require(rows >= 0 && columns >= 0 && first_row >= 0 && first_column >= 0 && target_row >= 0 &&
                target_column >= 0,
            where);
    require(first_row + static_cast<std::int64_t>(rows) <= source.height &&
                first_column + static_cast<std::int64_t>(columns) <= source.width &&
                target_row + static_cast<std::int64_t>(rows) <= target.height &&
                target_column + static_cast<std::int64_t>(columns) <= target.width,
            where);
    const std::size_t run = static_cast<std::size_t>(columns) * source.channels;
    for (int r = 0; r < rows; ++r)
        std::memmove(target.pixel(target_row + r, target_column), source.pixel(first_row + r, first_column), run);
}

std::string subimage_to_string(const PIXEL_VIEW& source, int first_row, int first_column, int rows,
                               int columns) {
    constexpr const char* where = "pixel_kernels.subimage_to_string: rectangle_inside";
    require_valid_view(source, where);
    require(rows >= 0 && columns >= 0 && first_row >= 0 && first_column >= 0, where);
    require(first_row + static_cast<std::int64_t>(rows) <= source.height &&
                first_column + static_cast<std::int64_t>(columns) <= source.width,
            where);
    const std::size_t run = static_cast<std::size_t>(columns) * source.channels;
    std::string result(run * rows, '\0');
    for (int r = 0; r < rows; ++r)
        std::memcpy(result.data() + r * run, source.pixel(first_row + r, first_column), run);
    return result;
}

std::string rgba_buffer_to_rgb_string(const PIXEL_VIEW& source) {
    require_valid_view(source, "pixel_kernels.rgba_buffer_to_rgb_string: four_channels");
    require(source.channels == 4, "pixel_kernels.rgba_buffer_to_rgb_string: four_channels");
    std::string result(static_cast<std::size_t>(3 * source.pixel_count()), '\0');
    std::uint8_t* out = bytes_of(result);
    for (int r = 0; r < source.height; ++r) {
        const std::uint8_t* p = source.row(r);
        for (int c = 0; c < source.width; ++c, p += 4, out += 3) std::memcpy(out, p, 3);
    }
    return result;
}

bool same_bytes(const void* first, const void* second, std::size_t count) {
    return count == 0 || std::memcmp(first, second, count) == 0;
}

KERNEL_RESULT rotate_bilinear(const PIXEL_VIEW& source, double angle, unsigned threads) {
    require_valid_view(source, "pixel_kernels.rotate_bilinear: valid_view");
    require(std::isfinite(angle), "pixel_kernels.rotate_bilinear: finite_angle");
    return rotate(source, nullptr, angle, threads);
}

KERNEL_RESULT rotate_bilinear_with_alpha(const PIXEL_VIEW& source, std::string_view alpha,
                                         double angle, unsigned threads) {
    require_valid_view(source, "pixel_kernels.rotate_bilinear_with_alpha: valid_view");
    require(std::isfinite(angle), "pixel_kernels.rotate_bilinear_with_alpha: finite_angle");
    require(static_cast<std::int64_t>(alpha.size()) == source.pixel_count(),
            "pixel_kernels.rotate_bilinear_with_alpha: alpha_of_picture_size");
    return rotate(source, reinterpret_cast<const std::uint8_t*>(alpha.data()), angle, threads);
}

KERNEL_RESULT reduce_with_coverage(const PIXEL_VIEW& source, int threshold, double s, unsigned threads) {
    REDUCTION red = reduction_of(source, threshold, s, "pixel_kernels.reduce_with_coverage: valid_arguments");
    return reduce(std::move(red), s, threads);
}

KERNEL_RESULT reduce_with_coverage_excluding(const PIXEL_VIEW& source, int threshold, double s,
                                             RGB_TRIPLE excluded, int minimum_alpha, unsigned threads) {
    constexpr const char* where = "pixel_kernels.reduce_with_coverage_excluding: valid_arguments";
    REDUCTION red = reduction_of(source, threshold, s, where);
    require(minimum_alpha >= 0 && minimum_alpha <= 255, where);
    red.excluding = true;
    red.excluded = excluded;
    red.minimum_alpha = minimum_alpha;
    return reduce(std::move(red), s, threads);
}

void uniform_background_fill(const MUTABLE_PIXEL_VIEW& view, RGB_TRIPLE colour, int threshold) {
    require_valid_view(view, "pixel_kernels.uniform_background_fill: valid_view");
    const std::uint32_t dark_below = 3 * static_cast<std::uint32_t>(threshold), fill = word_of(colour);
    if (map_pixel_words(view, [=](std::uint32_t word) {
            return is_dark_word(word, dark_below) ? word : (word & ~rgb_bits) | fill;
        }))
        return;
    for_each_pixel(view, [&](std::uint8_t* p) {
        if (!is_dark(p, threshold)) set_colour(p, colour);
    });
}

void uniform_background_fill_except(const MUTABLE_PIXEL_VIEW& view, RGB_TRIPLE colour, int threshold,
                                    RGB_TRIPLE excluded) {
    require_valid_view(view, "pixel_kernels.uniform_background_fill_except: valid_view");
    const std::uint32_t dark_below = 3 * static_cast<std::uint32_t>(threshold), fill = word_of(colour),
                        spared = word_of(excluded);
    if (map_pixel_words(view, [=](std::uint32_t word) {
            return is_dark_word(word, dark_below) || (word & rgb_bits) == spared ? word : (word & ~rgb_bits) | fill;
        }))
        return;
    for_each_pixel(view, [&](std::uint8_t* p) {
        if (!is_dark(p, threshold) && !has_colour(p, excluded)) set_colour(p, colour);
    });
}

void fill_outside_rectangle(const MUTABLE_PIXEL_VIEW& view, RGB_TRIPLE colour, int first_row,
                            int first_column, int last_row, int last_column) {
    require_valid_view(view, "pixel_kernels.fill_outside_rectangle: valid_view");
    for (int r = 0; r < view.height; ++r) {
        const bool row_outside = r < first_row || r > last_row;
        std::uint8_t* p = view.row(r);
        for (int c = 0; c < view.width; ++c, p += view.channels)
            if (row_outside || c < first_column || c > last_column) set_colour(p, colour);
    }
}

void fill_row_run(const MUTABLE_PIXEL_VIEW& view, int row, int first_column, int last_column, RGB_TRIPLE colour) {
    require_valid_view(view, "pixel_kernels.fill_row_run: valid_view");
    if (first_column > last_column) return;
    require(row >= 0 && row < view.height && first_column >= 0 && last_column < view.width,
            "pixel_kernels.fill_row_run: run_inside_view");
    std::uint8_t* p = view.pixel(row, first_column);
    for (int c = first_column; c <= last_column; ++c, p += view.channels) set_colour(p, colour);
}

void invert_rgb(const MUTABLE_PIXEL_VIEW& view) {
    require_valid_view(view, "pixel_kernels.invert_rgb: valid_view");
    // 255 − value is the value with every bit flipped.
    if (map_pixel_words(view, [](std::uint32_t word) { return word ^ rgb_bits; })) return;
    for_each_pixel(view, [](std::uint8_t* p) {
        p[0] = static_cast<std::uint8_t>(255 - p[0]);
        p[1] = static_cast<std::uint8_t>(255 - p[1]);
        p[2] = static_cast<std::uint8_t>(255 - p[2]);
    });
}

void replace_colours(const MUTABLE_PIXEL_VIEW& view, COLOUR_REPLACEMENT first, COLOUR_REPLACEMENT second) {
    require_valid_view(view, "pixel_kernels.replace_colours: valid_view");
    const std::uint32_t from_1 = word_of(first.from), to_1 = word_of(first.to);
    const std::uint32_t from_2 = word_of(second.from), to_2 = word_of(second.to);
    if (map_pixel_words(view, [=](std::uint32_t word) {
            const std::uint32_t colour = word & rgb_bits, kept = word & ~rgb_bits;
            return colour == from_1 ? kept | to_1 : colour == from_2 ? kept | to_2 : word;
        }))
        return;
    for_each_pixel(view, [&](std::uint8_t* p) {
        if (has_colour(p, first.from)) {
            set_colour(p, first.to);
        } else if (has_colour(p, second.from)) {
            set_colour(p, second.to);
        }
    });
}

void clear_small_dark_groups(const MUTABLE_PIXEL_VIEW& view, RGB_TRIPLE colour, int threshold, int most,
                             std::optional<RGB_TRIPLE> spared) {
    require_valid_view(view, "pixel_kernels.clear_small_dark_groups: valid_view");
    require(threshold >= 0 && threshold <= 255, "pixel_kernels.clear_small_dark_groups: threshold_is_grey");
    require(most >= 0, "pixel_kernels.clear_small_dark_groups: size_not_negative");
    const int width = view.width, height = view.height;
    const auto dark_at = [&](int r, int c) {
        return r >= 0 && r < height && c >= 0 && c < width && is_dark(view.pixel(r, c), threshold);
    };
    // The group of the dark pixel (r, c), walked through the eight
    // neighbours; the walk stops as soon as the group holds more than `most`.
    std::vector<std::pair<int, int>> group;
    const auto clear_group_of = [&](int r, int c) {
        group.assign(1, {r, c});
        for (std::size_t k = 0; k < group.size(); ++k)
            for (int nr = group[k].first - 1; nr <= group[k].first + 1; ++nr)
                for (int nc = group[k].second - 1; nc <= group[k].second + 1; ++nc) {
                    if (!dark_at(nr, nc) || std::find(group.begin(), group.end(), std::pair(nr, nc)) != group.end())
                        continue;
                    group.emplace_back(nr, nc);
                    if (static_cast<int>(group.size()) > most) return;
                }
        if (spared && std::any_of(group.begin(), group.end(),
                                  [&](const auto& p) { return has_colour(view.pixel(p.first, p.second), *spared); }))
            return;
        for (const auto& [gr, gc] : group) set_colour(view.pixel(gr, gc), colour);
    };
    // Three rows of dark marks (the row above, this one, the one below),
    // each with a light mark either side; a pixel of a group of at most
    // `most` pixels has fewer than `most` dark neighbours, and only such a
    // pixel starts a walk. Most of a frame photograph is backdrop: a row
    // where no pixel starts one is passed, and eight such pixels at once.
    // A group cleared leaves the marks made before it as they were, but its
    // pixels neighbour no other dark pixel, and none of them starts a walk
    // again: it is no longer dark.
    const SPECK_LOOPS loops = speck_loops_for_this_cpu(view.channels);
    const std::uint32_t dark_below = 3 * static_cast<std::uint32_t>(threshold);
    // Room for a light mark either side and for eight marks read from the last pixel.
    const std::size_t stride = (static_cast<std::size_t>(width) + 16) / 8 * 8;
    std::vector<std::uint8_t> rows(3 * stride, 0), starts(stride, 0);
    std::uint8_t* up = rows.data();
    std::uint8_t* at = up + stride;
    std::uint8_t* down = at + stride;
    loops.mark_dark(view.row(0), width, dark_below, at + 1);
    for (int r = 0; r < height; ++r) {
        if (r + 1 < height) {
            loops.mark_dark(view.row(r + 1), width, dark_below, down + 1);
        } else {
            std::fill_n(down, stride, 0);
        }
        const std::uint8_t* const start = starts.data();
        if (loops.mark_lone(up, at, down, width, most, starts.data())) {
            for (int c = 1; c <= width; c += 8) {
                std::uint64_t eight;
                std::memcpy(&eight, start + c, 8);
                if (eight == 0) continue;
                for (int k = c; k < c + 8 && k <= width; ++k)
                    if (start[k] && dark_at(r, k - 1)) clear_group_of(r, k - 1);
            }
        }
        std::uint8_t* const passed = up;
        up = at;
        at = down;
        down = passed;
    }
}

void use_code_path(CODE_PATH path) { code_path = path; }

}  // namespace pixel_kernels
