#pragma once
// Shared by the tests that lay a shop's frame photographs on a face: a face
// of plain skin with the eyes placed by hand, a try-on of a frame record
// put on as the try-on page does it, where the drawn frame belongs on that
// face at its stated size, and what a put-on shows there (changed pixels,
// specks in a lens's middle, the frame's extent in its photograph).
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "fitting_test_support.h"
#include "shop_frame_photos.h"
#include "tryon/fittings/fitting_virtual.h"

namespace shop_tryon {

using namespace shop_frame_photos;

inline constexpr int face_width = 600, face_height = 400;
inline const portrait_test::EYES eyes{235, 200, 365, 200};
// 130 pixels between the pupils for 65 mm: 2 pixels a millimetre.
inline constexpr double face_pixels_per_mm = 2.0;

inline int channel_difference(const PIXEL& a, const PIXEL& b) {
    return std::max({std::abs(a.red() - b.red()), std::abs(a.green() - b.green()), std::abs(a.blue() - b.blue())});
}

inline PIXEL photo_pixel(const SHOP_PHOTO& photo, int r, int c) {
    const std::size_t i = (static_cast<std::size_t>(r) * photo.width + c) * 3;
    return PIXEL(static_cast<unsigned char>(photo.rgb[i]), static_cast<unsigned char>(photo.rgb[i + 1]),
                 static_cast<unsigned char>(photo.rgb[i + 2]));
}

// Where the drawn frame belongs on the face: its symmetry axis on the
// eyes' centre, its upper edge a fifth of the eye distance above it, at the
// size its stated lens width gives.
struct ON_FACE {
    const DRAWN& d;
    double e;
    int x(double column) const { return static_cast<int>(std::lround(300 + (column - d.symmetry_axis) * e)); }
    int y(double row) const { return static_cast<int>(std::lround(200 - 26 + (row - d.upper_edge) * e)); }
    // Whether (r, c) of the face lies within the box of the photograph's
    // rows first..last and columns left..right, widened by the margin.
    bool within(int r, int c, int first, int last, int left, int right, int margin) const {
        return r >= y(first) - margin && r <= y(last) + margin && c >= x(left) - margin && c <= x(right) + margin;
    }
    // The photograph's row and column under the face's pixel.
    int row_of(int r) const { return static_cast<int>(std::floor(d.upper_edge + (r - y(d.upper_edge)) / e)); }
    int column_of(int c) const { return static_cast<int>(std::floor(d.symmetry_axis + (c - x(d.symmetry_axis)) / e)); }
    bool in_lens(int r, int c, int margin) const {
        const int mirrored_left = 2 * d.symmetry_axis - 1 - d.opening_right;
        const int mirrored_right = 2 * d.symmetry_axis - 1 - d.opening_left;
        return within(r, c, d.opening_top, d.opening_bottom, d.opening_left, d.opening_right, margin) ||
               within(r, c, d.opening_top, d.opening_bottom, mirrored_left, mirrored_right, margin);
    }
};

inline ON_FACE on_face(const SHOP_PHOTO& photo) {
    const double frame_pixels_per_mm = photo.drawn.lens_box_width() / double(photo.sizes.lens_width_mm);
    return ON_FACE{photo.drawn, face_pixels_per_mm / frame_pixels_per_mm};
}

using PICTURE = std::vector<PIXEL>;

// The pixels read at once, as red, green and blue bytes.
inline PICTURE picture_of(const IMAGE_PROCESSABLE& image) {
    const std::string rgb = image.pix_string();
    PICTURE p;
    p.reserve(rgb.size() / 3);
    for (std::size_t i = 0; i + 2 < rgb.size(); i += 3)
        p.emplace_back(static_cast<unsigned char>(rgb[i]), static_cast<unsigned char>(rgb[i + 1]),
                       static_cast<unsigned char>(rgb[i + 2]));
    return p;
}

inline const PIXEL& at(const PICTURE& p, int r, int c) { return p[static_cast<std::size_t>(r * face_width + c)]; }

// A try-on of the record on a face of plain skin, put on as the try-on page
// does it; the picture after each put-on.
struct TRY_ON {
    std::shared_ptr<FITTING_VIRTUAL> fitting;
    explicit TRY_ON(const std::shared_ptr<EXT_GLASSES>& record) : fitting(FITTING_VIRTUAL::make(record)) {
        fitting->set_background(fitting_test::portrait_record(face_width, face_height, eyes));
    }
    PICTURE put_on(bool keep_original_lens) {
        fitting->restore_bg();
        fitting->analyse_and_merge(keep_original_lens);
        if (!fitting->is_photo_unusable()) fitting->move_to(fitting->ref_point_x(), fitting->ref_point_y());
        return picture_of(*fitting->merged_image());
    }
    PICTURE tinted(const PIXEL& colour, int alpha = 170) {
        PIXEL tint = colour;
        tint.put_alpha(alpha);
        fitting->set_new_lens_color(tint);
        return put_on(false);
    }
};

// Where a chosen tint may change the picture with the frame's own lens: in
// the lenses, and at the frame's soft outer edge, whose blend with the
// backdrop grey the fill sets may shift a little; never where the face
// shows plain, nor on the rim itself.
template <typename LENS>
auto tint_place(const PICTURE& own, LENS in_lens) {
    return [&own, in_lens](int r, int c) {
        const int edge = channel_difference(at(own, r, c), fitting_test::skin);
        return in_lens(r, c) || (edge > 0 && edge <= 30);
    };
}

struct CHANGES {
    int count = 0, outside = 0;
};

// The pixels in which b differs from a by more than the limit, and how many
// of them lie outside the place.
template <typename PLACE>
CHANGES changes(const PICTURE& a, const PICTURE& b, int limit, PLACE in_place) {
    CHANGES result;
    for (int r = 0; r < face_height; ++r)
        for (int c = 0; c < face_width; ++c) {
            if (channel_difference(at(a, r, c), at(b, r, c)) <= limit) continue;
            ++result.count;
            if (!in_place(r, c)) ++result.outside;
        }
    return result;
}

inline const PICTURE& plain_face() {
    static const PICTURE face(static_cast<std::size_t>(face_width * face_height), fitting_test::skin);
    return face;
}

// The middle of a lens on the face: the box of the middle three fifths of
// the lens opening's rows and columns, of which only the pixels count that
// show the lens alone in the photograph (a teardrop's box reaches beyond
// its opening, and a nose pad shows through the lens as it is).
struct LENS_MIDDLE {
    int top, bottom, left, right;
    std::function<bool(int, int)> counts;
};

inline std::vector<LENS_MIDDLE> lens_middles(const ON_FACE& face, const SHOP_PHOTO& photo) {
    const DRAWN& d = face.d;
    const auto inner = [](int first, int last, bool lower) {
        const int fifth = (last - first) / 5;
        return lower ? first + fifth : last - fifth;
    };
    // Three face pixels from the rim or a pad, where their edges blend.
    const auto alone = std::make_shared<const std::vector<bool>>(lens_alone(photo, 1.0 + 3.0 / face.e));
    const auto counts = [alone, &photo, face](int r, int c) {
        const int row = face.row_of(r), column = face.column_of(c);
        return row >= 0 && row < photo.height && column >= 0 && column < photo.width &&
               (*alone)[static_cast<std::size_t>(row) * photo.width + column];
    };
    const int top = face.y(inner(d.opening_top, d.opening_bottom, true));
    const int bottom = face.y(inner(d.opening_top, d.opening_bottom, false));
    std::vector<LENS_MIDDLE> middles;
    for (const bool left : {true, false}) {
        const int first = left ? d.opening_left : 2 * d.symmetry_axis - 1 - d.opening_right;
        const int last = left ? d.opening_right : 2 * d.symmetry_axis - 1 - d.opening_left;
        middles.push_back({top, bottom, face.x(inner(first, last, true)), face.x(inner(first, last, false)), counts});
    }
    return middles;
}

// The pixels of a lens's middle that differ from its usual colour (each
// channel's median there) by more than a tint's grain left after its
// repaint could, with one of them.
struct SPECKS {
    int count = 0, row = -1, column = -1;
};

// The usual colour of the middle's rows first..last: each channel's median
// over the pixels that count; none where none counts.
inline std::optional<PIXEL> usual_colour(const PICTURE& face, const LENS_MIDDLE& m, int first, int last) {
    std::vector<int> channel[3];
    for (int r = first; r <= last; ++r)
        for (int c = m.left; c <= m.right; ++c) {
            if (!m.counts(r, c)) continue;
            const PIXEL p = at(face, r, c);
            channel[0].push_back(p.red());
            channel[1].push_back(p.green());
            channel[2].push_back(p.blue());
        }
    if (channel[0].empty()) return std::nullopt;
    int usual[3];
    for (int k = 0; k < 3; ++k) {
        auto middle = channel[k].begin() + static_cast<std::ptrdiff_t>(channel[k].size() / 2);
        std::nth_element(channel[k].begin(), middle, channel[k].end());
        usual[k] = *middle;
    }
    return PIXEL(usual[0], usual[1], usual[2]);
}

// With along_rows, each row against its own usual colour: a tint fading
// downward changes from row to row, never along one.
inline SPECKS specks(const PICTURE& face, const LENS_MIDDLE& m, bool along_rows = false) {
    const std::optional<PIXEL> whole = along_rows ? std::nullopt : usual_colour(face, m, m.top, m.bottom);
    SPECKS found;
    for (int r = m.top; r <= m.bottom; ++r) {
        const std::optional<PIXEL> usual = along_rows ? usual_colour(face, m, r, r) : whole;
        if (!usual) continue;
        for (int c = m.left; c <= m.right; ++c) {
            if (!m.counts(r, c)) continue;
            if (channel_difference(at(face, r, c), *usual) <= 12) continue;
            if (found.count++ == 0) {
                found.row = r;
                found.column = c;
            }
        }
    }
    return found;
}

// How much darker the lens's middle is in its top fifth than in its
// bottom fifth, in grey levels: a gradient tint's fall as the face shows it.
inline int darker_above(const PICTURE& face, const LENS_MIDDLE& m) {
    const auto mean_grey = [&](int first, int last) {
        long sum = 0, count = 0;
        for (int r = first; r <= last; ++r)
            for (int c = m.left; c <= m.right; ++c)
                if (m.counts(r, c)) {
                    sum += at(face, r, c).gray();
                    ++count;
                }
        return count ? static_cast<int>(sum / count) : 0;
    };
    const int fifth = (m.bottom - m.top) / 5;
    return mean_grey(m.bottom - fifth, m.bottom) - mean_grey(m.top, m.top + fifth);
}

// The rows and columns the frame covers in the photograph, temples
// included: where it differs clearly from its backdrop.
inline fitting_test::PAINTED extent_of(const SHOP_PHOTO& photo) {
    return fitting_test::box_where(photo.width, photo.height, [&](int r, int c) {
        return channel_difference(photo_pixel(photo, r, c), backdrop_at(photo.frame, c + 0.5, r + 0.5)) > 30;
    });
}

}  // namespace shop_tryon
