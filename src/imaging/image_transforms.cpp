// The geometric transforms of the processable image. Each replaces the
// picture in place and keeps the image object. The copies (crop, mirror,
// move, canvas) work on the raw RGB bytes in one pass; rotation and the
// reductions with alpha run the pixel kernels, the same code the
// toolkit-backed image runs on its own buffer.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "imaging/bitmap_intern.h"
#include "imaging/image_processable.h"
#include "settings/contract.h"

namespace {

// The nearest integer, halves away from zero.
long nearest(double x) { return std::lround(x); }

std::size_t rgb_offset(int r, int c, int w) {
    return (static_cast<std::size_t>(r) * static_cast<std::size_t>(w) + static_cast<std::size_t>(c)) * 3;
}

// A white RGB picture of w x h pixels.
std::string white_rgb(int w, int h) {
    return std::string(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 3,
                       IMAGE_PROCESSABLE::white_byte);
}

// Reductions from this factor up to 1 keep the picture: the change would be
// below one pixel in a thousand.
constexpr double least_reduction = 0.999;

}  // namespace

void IMAGE_PROCESSABLE::rebuild(const std::string& rgb, int w, int h) {
    make_from_rawdata(rgb, w, h);
}

void IMAGE_PROCESSABLE::crop(int x, int y, int w, int h) {
    require(!has_external_alpha(), "IMAGE_PROCESSABLE.crop: no_alpha_computed");
    require(w >= 1 && h >= 1, "IMAGE_PROCESSABLE.crop: valid_rectangle");
    require(x >= 0 && width() - w >= x, "IMAGE_PROCESSABLE.crop: valid_x_position");
    require(y >= 0 && height() - h >= y, "IMAGE_PROCESSABLE.crop: valid_y_position");
    const std::string source = pix_string();
    const int sw = width();
    std::string result(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 3, '\0');
    for (int i = 0; i < h; ++i) {
        std::memcpy(&result[rgb_offset(i, 0, w)], &source[rgb_offset(i + y, x, sw)], static_cast<std::size_t>(w) * 3);
    }
    rebuild(result, w, h);
}

void IMAGE_PROCESSABLE::mirror() {
    require(!has_external_alpha(), "IMAGE_PROCESSABLE.mirror: no_alpha_computed");
    const std::string source = pix_string();
    const int w = width();
    const int h = height();
    std::string result(source.size(), '\0');
    for (int i = 0; i < h; ++i) {
        for (int j = 0; j < w; ++j) {
            std::memcpy(&result[rgb_offset(i, w - 1 - j, w)], &source[rgb_offset(i, j, w)], 3);
        }
    }
    rebuild(result, w, h);
}

void IMAGE_PROCESSABLE::move(int dx, int dy) {
    require(!has_external_alpha(), "IMAGE_PROCESSABLE.move: no_alpha_computed");
    const std::string source = pix_string();
    const int w = width();
    const int h = height();
    std::string result = white_rgb(w, h);
    // Result pixel (i, j) is source pixel (i - dy, j - dx) where that lies
    // inside; one run of columns per row.
    const long first_column = std::max(0L, static_cast<long>(dx));
    const long last_column = std::min(static_cast<long>(w), static_cast<long>(w) + dx);  // exclusive
    if (first_column < last_column) {
        for (int i = 0; i < h; ++i) {
            const long si = static_cast<long>(i) - dy;
            if (si < 0 || si >= h) continue;
            std::memcpy(&result[rgb_offset(i, static_cast<int>(first_column), w)],
                        &source[rgb_offset(static_cast<int>(si), static_cast<int>(first_column - dx), w)],
                        static_cast<std::size_t>(last_column - first_column) * 3);
        }
    }
    rebuild(result, w, h);
}

void IMAGE_PROCESSABLE::scale_non_conform(double sx, double sy) {
    require(sx > 0 && sy > 0, "IMAGE_PROCESSABLE.scale_non_conform: positive");
    const int w = width();
    const int h = height();
    const long new_w = nearest(sx * w);
    const long new_h = nearest(sy * h);
    require(new_w >= 1 && new_h >= 1, "IMAGE_PROCESSABLE.scale_non_conform: size_pos");
    // No larger than any decoder accepts: such a picture could never be
    // copied or loaded again.
    require(codec::size_acceptable(new_w, new_h), "IMAGE_PROCESSABLE.scale_non_conform: within_size_cap");
    // Each result pixel is the plain mean of the window around its source
    // position; enlargements by more than 2 copy the nearest pixel.
    const int kr = static_cast<int>(std::max(1L, nearest(1 / sy)));
    const int kc = static_cast<int>(std::max(1L, nearest(1 / sx)));
    std::string result = white_rgb(static_cast<int>(new_w), static_cast<int>(new_h));
    for (int i = 0; i < new_h; ++i) {
        const long y = nearest(i / sy);
        if (y < 1 || y >= h - 1) continue;
        for (int j = 0; j < new_w; ++j) {
            const long u = nearest(j / sx);
            if (u <= 0 || u >= w - 1) continue;
            const PIXEL p = color_mean(nx(kr, kc, static_cast<int>(y), static_cast<int>(u)));
            char* out = &result[rgb_offset(i, j, static_cast<int>(new_w))];
            out[0] = static_cast<char>(p.red());
            out[1] = static_cast<char>(p.green());
            out[2] = static_cast<char>(p.blue());
        }
    }
    rebuild(result, static_cast<int>(new_w), static_cast<int>(new_h));
}

void IMAGE_PROCESSABLE::resize_canvas(int w, int h) {
    require(w >= 1 && h >= 1, "IMAGE_PROCESSABLE.resize_canvas: positive_canvas");
    require(codec::size_acceptable(w, h), "IMAGE_PROCESSABLE.resize_canvas: within_size_cap");
    const int sw = width();
    const int sh = height();
    if (w == sw && h == sh) return;
    const std::string source = pix_string();
    std::string result = white_rgb(w, h);
    const int copy_w = std::min(w, sw);
    const int copy_h = std::min(h, sh);
    const int source_row = std::max(sh - h, 0) / 2;
    const int source_column = std::max(sw - w, 0) / 2;
    const int target_row = std::max(h - sh, 0) / 2;
    const int target_column = std::max(w - sw, 0) / 2;
    for (int i = 0; i < copy_h; ++i) {
        std::memcpy(&result[rgb_offset(target_row + i, target_column, w)],
                    &source[rgb_offset(source_row + i, source_column, sw)], static_cast<std::size_t>(copy_w) * 3);
    }
    rebuild(result, w, h);
}

// ---------------------------------------------------------------- kernel-backed transforms

PIXEL_VIEW IMAGE_PROCESSABLE::kernel_view(std::string& keep) const {
    keep = pix_string();
    return packed_pixel_view(reinterpret_cast<const std::uint8_t*>(keep.data()), width(), height(), 3);
}

void IMAGE_PROCESSABLE::take_kernel_result(pixel_kernels::KERNEL_RESULT result) {
    require(result.width >= 1 && result.height >= 1, "IMAGE_PROCESSABLE: size_pos");
    // The plane is installed first: the rebuild keeps it.
    set_alpha(result.alpha.to_string());
    rebuild(result.rgb.to_string(), result.width, result.height);
}

void IMAGE_PROCESSABLE::rotate(double angle) {
    require(angle < two_pi, "IMAGE_PROCESSABLE.rotate: is_rad");
    require(!has_external_alpha(), "IMAGE_PROCESSABLE.rotate: no_alpha_computed");
    if (angle == 0) return;
    std::string keep;
    pixel_kernels::KERNEL_RESULT result = pixel_kernels::rotate_bilinear(kernel_view(keep), angle);
    result.alpha.clear();
    take_kernel_result(std::move(result));
}

void IMAGE_PROCESSABLE::rotate_with_alpha(double angle) {
    require(angle < two_pi, "IMAGE_PROCESSABLE.rotate_with_alpha: is_rad");
    require(has_external_alpha(), "IMAGE_PROCESSABLE.rotate_with_alpha: alpha_computed");
    if (angle != 0) {
        std::string keep;
        take_kernel_result(pixel_kernels::rotate_bilinear_with_alpha(kernel_view(keep), alpha(), angle));
    }
    require(has_external_alpha(), "IMAGE_PROCESSABLE.rotate_with_alpha: alpha_computed");
}

bool IMAGE_PROCESSABLE::reduces_to_a_picture(double s) const {
    // The kernels' result size: trunc(W s) x trunc(H s).
    return static_cast<int>(width() * s) >= 1 && static_cast<int>(height() * s) >= 1;
}

void IMAGE_PROCESSABLE::reduce_with_alpha(double s) {
    require(s > 0 && s < 1, "IMAGE_PROCESSABLE.reduce_with_alpha: is_reduction");
    require(reduces_to_a_picture(s), "IMAGE_PROCESSABLE.reduce_with_alpha: size_pos");
    std::string keep;
    const PIXEL_VIEW view = kernel_view(keep);
    if (s >= least_reduction) {
        // The picture stays as it is, but the coverage plane is still
        // computed: the kernel at factor 1 gives exactly that plane.
        set_alpha(pixel_kernels::reduce_with_coverage(view, bg_threshold(), 1.0).alpha.to_string());
    } else {
        take_kernel_result(pixel_kernels::reduce_with_coverage(view, bg_threshold(), s));
    }
    require(has_external_alpha(), "IMAGE_PROCESSABLE.reduce_with_alpha: alpha_computed");
}

void IMAGE_PROCESSABLE::reduce_with_alpha_and_ex_pix(double s, PIXEL p) {
    require(s > 0 && s < 1, "IMAGE_PROCESSABLE.reduce_with_alpha_and_ex_pix: is_reduction");
    require(reduces_to_a_picture(s), "IMAGE_PROCESSABLE.reduce_with_alpha_and_ex_pix: size_pos");
    std::string keep;
    const PIXEL_VIEW view = kernel_view(keep);
    const double factor = s >= least_reduction ? 1.0 : s;
    pixel_kernels::KERNEL_RESULT result = pixel_kernels::reduce_with_coverage_excluding(
        view, bg_threshold(), factor,
        pixel_kernels::RGB_TRIPLE{static_cast<std::uint8_t>(p.red()), static_cast<std::uint8_t>(p.green()),
                                  static_cast<std::uint8_t>(p.blue())},
        p.alpha());
    if (s >= least_reduction) {
        set_alpha(result.alpha.to_string());
    } else {
        take_kernel_result(std::move(result));
    }
    require(has_external_alpha(), "IMAGE_PROCESSABLE.reduce_with_alpha_and_ex_pix: alpha_computed");
}
