/*
 * Measures how a frame looks on a face by letting a fitting paint into the portrait's own analysed
 * image and comparing that image, pixel by pixel, with a clone taken beforehand. The main check
 * goes through three states in a fixed order: the frame with its own lens, the frame with a red
 * tint, and a texture laid over that tint. The first two are compared with the bare clone, the
 * third with a clone of the tinted state. The numbers gathered on the way are judged afterwards
 * against fixed thresholds. Restoring the background between and after the states lets one
 * portrait serve for many frames.
 */
#include "tryon_check.h"

#include <algorithm>
#include <cstdlib>
#include <set>
#include <utility>

#include "imaging/image_in_fox.h"
#include "tryon/analysis/frame_measures.h"
#include "tryon/analysis/proc_portrait.h"
#include "tryon/fittings/fitting_virtual.h"

namespace demo_catalogue {

namespace {

// The red tint of the lens check, half absorbing.
PIXEL check_tint() {
    PIXEL p(200, 40, 40);
    p.put_alpha(128);
    return p;
}

// Takes the largest of the three differences, not their sum: (200, 40, 40) against (190, 70, 40)
// gives 30.
int largest_channel_difference(const PIXEL& a, const PIXEL& b) {
    return std::max({std::abs(a.red() - b.red()), std::abs(a.green() - b.green()), std::abs(a.blue() - b.blue())});
}

// Every channel of the colour lies between those of the two ends (a mean
// may round a little past them).
bool lies_between(const PIXEL& p, const PIXEL& a, const PIXEL& b) {
    const auto within = [](int v, int x, int y) { return v >= std::min(x, y) - 2 && v <= std::max(x, y) + 2; };
    return within(p.red(), a.red(), b.red()) && within(p.green(), a.green(), b.green()) &&
           within(p.blue(), a.blue(), b.blue());
}

// The mean colour of the 5 x 5 window around (row, column).
PIXEL mean_around(const IMAGE_PROCESSABLE& image, int row, int column) {
    int r = 0, g = 0, b = 0, n = 0;
    for (int y = row - 2; y <= row + 2; ++y)
        for (int x = column - 2; x <= column + 2; ++x) {
            // Near the border the mean is taken over fewer pixels; a window wholly outside the
            // image leaves n at 0 and yields black instead of a division by zero.
            if (!image.is_within_image(y, x)) continue;
            const PIXEL p = image.item(y, x);
            r += p.red();
            g += p.green();
            b += p.blue();
            ++n;
        }
    return n ? PIXEL(r / n, g / n, b / n) : PIXEL(0, 0, 0);
}

// The photograph's background grey as the photo shows it; -1 when the
// photograph shows no frame.
int photo_background_grey(const EXT_GLASSES& frame) {
    const std::shared_ptr<EXT_GLASSES> work = frame.copy();
    const std::optional<frame_analysis::BACKGROUND_GREYS> greys = frame_analysis::background_greys(*work->server_image());
    work->delete_images();
    if (!greys) return -1;
    // The median of a dark background counts from white, so it is turned back here: 230 becomes a
    // grey of 25.
    return greys->dark_background ? 255 - greys->median : greys->median;
}

// The box around the eyes that a frame covers: the eye line widened by 0.6
// of the eye distance each way.
struct EYE_BOX {
    int left, right, top, bottom;
    bool contains(int r, int c) const { return r >= top && r <= bottom && c >= left && c <= right; }
};

// The margin comes from the horizontal eye distance and is used for rows as well. Pupils at (203,
// 246) and (315, 253) are 112 apart, so the margin is 67 and the box spans columns 136 to 382 and
// rows 179 to 320. It is not clipped to the image, so use it to test pixels, not to index them.
EYE_BOX eye_box(const PROC_PORTRAIT& p) {
    const int x1 = p.eye_x().item(1), x2 = p.eye_x().item(2), y1 = p.eye_y().item(1), y2 = p.eye_y().item(2);
    const int margin = std::max(1, static_cast<int>(0.6 * std::abs(x2 - x1)));
    return {std::min(x1, x2) - margin, std::max(x1, x2) + margin, std::min(y1, y2) - margin, std::max(y1, y2) + margin};
}

}  // namespace

std::shared_ptr<EXT_PORTRAIT> portrait_with_eyes(const std::string& file, const EYES& eyes) {
    const std::shared_ptr<EXT_PORTRAIT> portrait =
        EXT_PORTRAIT::make_from_filename(file, std::make_shared<IMAGE_IN_FOX>());
    const std::shared_ptr<PROC_PORTRAIT> analysis = portrait ? portrait->proc_portrait() : nullptr;
    if (!analysis || analysis->height() == 0) return nullptr;
    // Index 1 takes the first pupil and 2 the second; the checks read them back through the same
    // portrait, so the pupils must be placed before a fitting uses it.
    analysis->eye_x().put(eyes.x1, 1);
    analysis->eye_y().put(eyes.y1, 1);
    analysis->eye_x().put(eyes.x2, 2);
    analysis->eye_y().put(eyes.y2, 2);
    analysis->set_apparent_eye_distance_in_mm(eyes.pd_mm);
    return portrait;
}

bool TRYON_CHECK::is_right() const {
    if (unusable) return false;
    // Its own tint at both pupils, partly; a clear lens leaves them as they
    // were.
    const bool own_lens_shown = tinted ? own_lens_left >= 15 && own_lens_right >= 15 && own_lens_partial
                                       : own_lens_left <= 2 && own_lens_right <= 2;
    // Frame pixels around the eyes (a rimless frame shows few); of them
    // hardly any showing the photo's background (an anti-aliased edge may
    // come close to it); a chosen tint at both pupils.
    return frame_pixels >= 40 && background_pieces * 100 <= frame_pixels && own_lens_shown && !lens_fill_failed &&
           lens_change_left >= 25 && lens_change_right >= 25 && reflection_inside > 0 && reflection_outside == 0;
}

std::string TRYON_CHECK::describe() const {
    if (unusable) return "photograph refused";
    const auto pair = [](int left, int right) { return std::to_string(left) + "/" + std::to_string(right); };
    return "frame pixels " + std::to_string(frame_pixels) + ", background pieces " + std::to_string(background_pieces) +
           (tinted ? ", own tint " : ", own clear lens ") + pair(own_lens_left, own_lens_right) +
           (tinted && !own_lens_partial ? " (not partial)" : "") + ", lens change " +
           pair(lens_change_left, lens_change_right) + (lens_fill_failed ? " (fill failed)" : "") + ", reflection " +
           std::to_string(reflection_inside) + " in, " + std::to_string(reflection_outside) + " out";
}

TRYON_CHECK check_tryon(const std::shared_ptr<EXT_GLASSES>& frame, const std::shared_ptr<EXT_PORTRAIT>& portrait,
                        const IMAGE_PROCESSABLE& texture) {
    TRYON_CHECK check;
    const std::shared_ptr<PROC_PORTRAIT> analysis = portrait->proc_portrait();
    // Must be cloned before the first merge, since the fitting paints into the image that analysis
    // refers to.
    const std::shared_ptr<IMAGE_PROCESSABLE> bare = analysis->clone_image();
    const std::shared_ptr<FITTING_VIRTUAL> fitting = FITTING_VIRTUAL::make(frame);
    fitting->set_background(portrait);
    const auto put_on = [&](bool keep_original_lens) {
        fitting->analyse_and_merge(keep_original_lens);
        fitting->move_to(fitting->ref_point_x(), fitting->ref_point_y());
    };

    // Its own lens kept: the frame alone.
    put_on(true);
    if (fitting->is_photo_unusable()) {
        check.unusable = true;
        return check;
    }
    const int background = photo_background_grey(*frame);
    const EYE_BOX box = eye_box(*analysis);
    for (int r = 0; r < analysis->height(); ++r)
        for (int c = 0; c < analysis->width(); ++c) {
            const PIXEL now = analysis->item(r, c), before = bare->item(r, c);
            if (!box.contains(r, c) || largest_channel_difference(now, before) <= 30) continue;
            ++check.frame_pixels;
            // Grey means that the channels differ by at most 20. Only pixels the frame changed get
            // this far, so grey parts of the bare face do not count.
            const bool even_grey = std::max({now.red(), now.green(), now.blue()}) -
                                       std::min({now.red(), now.green(), now.blue()}) <= 20;
            if (background >= 0 && even_grey && std::abs(now.gray() - background) <= 15) ++check.background_pieces;
        }
    // Its own lens at the pupils.
    check.tinted = frame->is_there_lens_pixel();
    // Starts true and is narrowed by both pupils, so one failing eye is enough to clear it. For a
    // clear lens the value is not used in the verdict.
    check.own_lens_partial = true;
    for (int eye = 1; eye <= 2; ++eye) {
        const int r = analysis->eye_y().item(eye), c = analysis->eye_x().item(eye);
        const PIXEL now = mean_around(*analysis, r, c), before = mean_around(*bare, r, c);
        (eye == 1 ? check.own_lens_left : check.own_lens_right) = largest_channel_difference(now, before);
        // With a bare pupil of (200, 160, 140) and a lens of (60, 60, 60), a result of (130, 110,
        // 100) lies between them and is 70 away from the lens colour, so it counts as partial.
        check.own_lens_partial = check.own_lens_partial && lies_between(now, before, frame->lens_pixel()) &&
                                 largest_channel_difference(now, frame->lens_pixel()) > 10;
    }
    // The tint has to be laid on the bare face again, as its effect is measured against the bare
    // clone.
    fitting->restore_bg();

    // A red tint in the lenses: the colour at both pupils turns towards red,
    // whatever lens the frame had.
    fitting->set_new_lens_color(check_tint());
    put_on(false);
    check.lens_fill_failed = fitting->has_error_occurred();
    for (int eye = 1; eye <= 2; ++eye) {
        const int r = analysis->eye_y().item(eye), c = analysis->eye_x().item(eye);
        const PIXEL now = mean_around(*analysis, r, c), before = mean_around(*bare, r, c);
        // Subtracting the bare pupil's own excess of red keeps skin tones from counting: (180,
        // 140, 120) turning into (190, 90, 80) rises from 40 to 100, a change of 60.
        const int redder = (now.red() - now.green()) - (before.red() - before.green());
        (eye == 1 ? check.lens_change_left : check.lens_change_right) = redder;
    }

    // The reflection: only lens pixels change.
    const std::shared_ptr<IMAGE_PROCESSABLE> tinted = analysis->clone_image();
    fitting->replace_lens_color_by(texture);
    const PARTIAL_COVER& cover = *fitting->cover();
    const PIXEL lens = cover.foreground_source()->excluded_pix();
    // Lens pixels are the cover's foreground entries that carry the excluded colour. Their
    // positions are shifted by dy and dx into portrait coordinates and stored row first, matching
    // the lookup below.
    std::set<std::pair<int, int>> lens_pixels;
    for (std::size_t i = 0; i < cover.foreground().size(); ++i)
        if (cover.foreground()[i].has_same_rgb(lens)) lens_pixels.emplace(cover.y()[i] + cover.dy(), cover.x()[i] + cover.dx());
    // Scans the whole portrait, not just the eye box, and without tolerance: one stray pixel
    // anywhere makes the frame fail.
    for (int r = 0; r < analysis->height(); ++r)
        for (int c = 0; c < analysis->width(); ++c) {
            if (analysis->item(r, c).has_same_rgb(tinted->item(r, c))) continue;
            ++(lens_pixels.count({r, c}) ? check.reflection_inside : check.reflection_outside);
        }
    fitting->restore_bg();
    return check;
}

// Both images must have the same size. The first differing row settles a column; left is set once
// while right moves on, so gaps count towards the width: changes in columns 3, 4 and 9 give 3 to
// 9, width 7.
CHANGED_COLUMNS changed_columns(const IMAGE_PROCESSABLE& bare, const IMAGE_PROCESSABLE& painted) {
    CHANGED_COLUMNS columns;
    for (int c = 0; c < painted.width(); ++c)
        for (int r = 0; r < painted.height(); ++r)
            if (!(painted.item(r, c).has_same_rgb(bare.item(r, c)))) {
                if (columns.left < 0) columns.left = c;
                columns.right = c;
                break;
            }
    return columns;
}

CHANGED_COLUMNS columns_on_face(const std::shared_ptr<EXT_GLASSES>& frame, const std::shared_ptr<EXT_PORTRAIT>& portrait) {
    const std::shared_ptr<PROC_PORTRAIT> analysis = portrait->proc_portrait();
    const std::shared_ptr<IMAGE_PROCESSABLE> bare = analysis->clone_image();
    const std::shared_ptr<FITTING_VIRTUAL> fitting = FITTING_VIRTUAL::make(frame);
    fitting->set_background(portrait);
    fitting->analyse_and_merge(true);
    if (fitting->is_photo_unusable()) return {};
    fitting->move_to(fitting->ref_point_x(), fitting->ref_point_y());
    // Has to be measured before the background is restored, which takes the frame off again.
    const CHANGED_COLUMNS columns = changed_columns(*bare, *analysis);
    fitting->restore_bg();
    return columns;
}

}  // namespace demo_catalogue
