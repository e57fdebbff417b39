/*
 * Ties a frame photograph to its catalogue record and judges its pixels by grey threshold and lens
 * colour. The record is attached first, because the pixel measures, the lens colour and the
 * millimetre sizes are read through it. The lower threshold and the lens colour are the shared
 * state behind the pixel classes, the background painting and the speck removal. Threshold changes
 * reach the record through store_gray, while the plain threshold setters touch only the image.
 * Shifting or scaling the picture moves the edges and lens measures along with it.
 */
#include "tryon/analysis/proc_glasses.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "imaging/ext_image.h"
#include "settings/contract.h"

namespace {

bool is_byte(int v) { return v >= 0 && v <= IMAGE_PROCESSABLE::max_byte; }

// The integer nearest to x, halves away from zero.
int nearest(double x) { return static_cast<int>(std::lround(x)); }

// The outer max wins, so the result is never negative, even for a negative upper: clamped(7, -1)
// gives 0.
int clamped(int v, int upper) { return std::max(0, std::min(v, upper)); }

// A stored value is catalogue data (a photograph replaced by a smaller one,
// a row edited by hand): one outside 0..last counts as unset (0), and the
// image reports the failure instead of ending the program.
int stored_within(IMAGE_PROCESSABLE& image, int value, int last) {
    // A stored 0 passes here without raising the error flag, so only values outside the range are
    // reported.
    if (value >= 0 && value <= last) return value;
    image.set_error(true);
    return 0;
}

}  // namespace

// ---------------------------------------------------------------- creation

FRAME_ANALYSIS_STORE* PROC_GLASSES::ext_glasses() const { return dynamic_cast<FRAME_ANALYSIS_STORE*>(ext_image()); }

// The order matters: the measures are checked against width() and height(), so the picture and its
// header come first, and reset_pixel_measures and reset_lens_pixel find the record through
// ext_glasses(), so it must be attached before them.
void PROC_GLASSES::make_with_ext_info(EXT_IMAGE& record) {
    auto* store = dynamic_cast<FRAME_ANALYSIS_STORE*>(&record);
    require(store != nullptr, "PROC_GLASSES.make_with_ext_info: ext_info_exist");
    set_ext_image(&record);
    set_image(record.server_image());
    set_header_info();
    const B_ZUSATZINFO& stored = store->zusatzinfo();
    // Unset and out-of-range values both arrive as 0 and become 255. For example, a stored 300
    // sets the error flag and ends as 255, a stored 0 ends as 255 silently, and 240 stays 240.
    const int upper = stored_within(*this, stored.bg_maxgray, max_byte);
    set_background_upper_threshold(upper > 0 ? upper : max_byte);
    // A stored 0 means "not set": every pixel that is not pure white is frame.
    const int lower = stored_within(*this, stored.bg_mingray, max_byte);
    set_background_lower_threshold(lower > 0 ? lower : max_byte);
    set_bg_darker_than_fg(stored.bg_dark);
    reset_pixel_measures();
    reset_lens_pixel();
    require(ext_image() == &record && image() == record.server_image(), "PROC_GLASSES.make_with_ext_info: pairing_ok");
}

bool PROC_GLASSES::make_special(const std::string& image_file_bytes, const IMAGE_PROCESSABLE& prototype) {
    const bool loaded = PROC_IMAGE::make_special(image_file_bytes, prototype);
    // The upper threshold and the lens colour are reset whether or not the bytes could be decoded;
    // the caller learns of a failure only from the result.
    set_background_upper_threshold(max_byte);
    set_lens_colour(white());
    return loaded;
}

bool PROC_GLASSES::make_with_bildchen(EXT_IMAGE& record) {
    auto* store = dynamic_cast<FRAME_ANALYSIS_STORE*>(&record);
    require(store != nullptr, "PROC_GLASSES.make_with_bildchen: ext_glasses_exist");
    require(image() != nullptr, "PROC_GLASSES.make_with_bildchen: image_exists");
    // The record is attached and the lens colour cleared before the thumbnail is read, so both
    // changes remain when the method returns false.
    set_ext_image(&record);
    set_lens_colour(white());
    const std::string bytes = store->thumbnail_bytes();
    // A missing or damaged thumbnail is a fact of the catalogue, not a fault.
    if (bytes.empty() || !image()->set_to_external(bytes)) return false;
    set_header_info();
    return true;
}

bool PROC_GLASSES::use_archive() {
    auto* store = ext_glasses();
    require(store != nullptr, "PROC_GLASSES.use_archive: ext_glasses_exist");
    auto archive = store->raw_image();
    // The header and the measures stay: a photograph of another size
    // would not match them.
    if (!archive || archive->width() != width() || archive->height() != height()) return false;
    set_image(std::move(archive));
    set_header_info();
    return true;
}

std::shared_ptr<IMAGE_PROCESSABLE> PROC_GLASSES::shallow_copy() const {
    // The copy constructor is protected, so std::make_shared could not reach it; the copy is
    // created with new inside this member function instead.
    std::shared_ptr<PROC_GLASSES> copy(new PROC_GLASSES(*this));
    copy->take_own_copies();
    return copy;
}

// ---------------------------------------------------------------- thresholds

void PROC_GLASSES::set_background_lower_threshold(int t) {
    require(is_byte(t), "PROC_GLASSES.set_background_lower_threshold: is_color");
    // The qualified call is needed: set_bg_threshold is overridden to call this method, so an
    // unqualified call would recurse without end.
    PROC_IMAGE::set_bg_threshold(t);
}

void PROC_GLASSES::set_background_upper_threshold(int t) {
    require(is_byte(t), "PROC_GLASSES.set_background_upper_threshold: is_color_type");
    background_upper_threshold_ = t;
}

// With a threshold of 3, a delta of -10 gives 1 rather than -7; with 250, a delta of 10 gives 255.
// The clamped value therefore always meets the is_color contract.
void PROC_GLASSES::change_background_lower_threshold(int delta) {
    // Not below 1: a stored 0 means "not set" and is read as 255.
    update_background_lower_threshold(std::clamp(background_lower_threshold() + delta, 1, max_byte));
}

void PROC_GLASSES::update_background_lower_threshold(int t) {
    set_background_lower_threshold(t);
    // store_gray reads the thresholds from the image, so the new one has to be set before it is
    // called.
    store_gray();
}

void PROC_GLASSES::store_gray() const {
    // A lower threshold above the upper one raises the record's upper one;
    // this image keeps its own thresholds as they are.
    if (auto* store = ext_glasses())
        store->set_gray(background_lower_threshold(), background_med_threshold_, background_upper_threshold_);
}

void PROC_GLASSES::set_background_med_threshold(int t) {
    require(is_byte(t), "PROC_GLASSES.set_background_med_threshold: is_color_type");
    background_med_threshold_ = t;
}

void PROC_GLASSES::update_background_med_threshold(int t) {
    require(is_byte(t), "PROC_GLASSES.update_background_med_threshold: is_color_type");
    set_background_med_threshold(t);
    store_gray();
}

void PROC_GLASSES::update_background_upper_threshold(int t) {
    require(is_byte(t), "PROC_GLASSES.update_background_upper_threshold: is_color_type");
    set_background_upper_threshold(t);
    store_gray();
}

// ---------------------------------------------------------------- background

void PROC_GLASSES::clean_background(int red, int green, int blue, double extension) {
    require(background_lower_threshold() > 0, "PROC_GLASSES.clean_background: background_analyzed");
    require(is_byte(red) && is_byte(green) && is_byte(blue), "PROC_GLASSES.clean_background: is_rgb");
    uniform_background(red, green, blue);
    if (left_edge_ < right_edge_ || upper_edge_ < lower_edge_) {
        // The box is passed as upper, left, lower, right, with the margin of 2 added after
        // scaling. Edges 40, 30, 120, 300 and an extension of 2.0 give 78, 58, 242, 602.
        uniform_complement(red, green, blue, nearest(upper_edge_ * extension) - 2, nearest(left_edge_ * extension) - 2,
                           nearest(lower_edge_ * extension) + 2, nearest(right_edge_ * extension) + 2);
    }
}

void PROC_GLASSES::threshold_background(double extension) {
    // Background is grey at or above the threshold, so pixels painted exactly at t still count as
    // background afterwards, while frame pixels stay strictly below it.
    const int t = background_lower_threshold();
    clean_background(t, t, t, extension);
}

// The casts keep only the low eight bits, so the channels are expected to lie in 0..255.
pixel_kernels::RGB_TRIPLE PROC_GLASSES::kernel_colour(const PIXEL& p) {
    return {static_cast<std::uint8_t>(p.red()), static_cast<std::uint8_t>(p.green()),
            static_cast<std::uint8_t>(p.blue())};
}

void PROC_GLASSES::clear_grain_specks() {
    // A speck of grain is a pixel or a few beside one another; three is
    // more than the grain of a camera puts side by side past a threshold,
    // and less than any part of a frame (a rim, a temple, a pad's arm).
    constexpr int speck_pixels = 3;
    const int t = background_lower_threshold();
    const pixel_kernels::RGB_TRIPLE grey = kernel_colour(PIXEL(t, t, t));
    // White stands for "no lens", so it is passed as an empty optional and not as a colour to
    // spare.
    const std::optional<pixel_kernels::RGB_TRIPLE> lens =
        is_lens_visible() ? std::optional(kernel_colour(lens_pixel())) : std::nullopt;
    const MUTABLE_PIXEL_VIEW view = writable_buffer_view();
    if (view.data != nullptr) {
        pixel_kernels::clear_small_dark_groups(view, grey, t, speck_pixels, lens);
        return;
    }
    // Without a buffer of its own the picture is worked on a copy of its
    // pixels, and the specks are put back.
    const std::string before = pix_string();
    // The kernel changes only this second copy; the untouched one is what shows which pixels were
    // altered.
    std::string after = before;
    pixel_kernels::clear_small_dark_groups(
        packed_pixel_view(reinterpret_cast<std::uint8_t*>(after.data()), width(), height(), 3), grey, t,
        speck_pixels, lens);
    // Three bytes make one pixel, stored row by row. In a picture 100 wide, i = 750 is pixel 250,
    // which is row 2, column 50. Only changed pixels are written back.
    for (std::size_t i = 0; i < before.size(); i += 3)
        if (after.compare(i, 3, before, i, 3) != 0)
            put_rgb(t, t, t, static_cast<int>(i / 3) / width(), static_cast<int>(i / 3) % width());
}

void PROC_GLASSES::white_background(double extension) {
    // At 255 the painting outside the frame box is skipped too, because both happen in
    // clean_background.
    if (background_lower_threshold() < max_byte) clean_background(max_byte, max_byte, max_byte, extension);
}

// ---------------------------------------------------------------- polarity

void PROC_GLASSES::negative() {
    const bool lens = is_lens_visible();
    PROC_IMAGE::negative();
    if (lens) set_lens_colour(inverted_lens_colour(lens_pixel()));
}

// Only red, green and blue decide whether a colour is white. (10, 20, 30) becomes (245, 235, 225).
// Black does not survive a round trip: it becomes (254, 254, 254), and inverting that gives (1, 1,
// 1).
PIXEL PROC_GLASSES::inverted_lens_colour(const PIXEL& colour) {
    const PIXEL white_ = white();
    if (colour.has_same_rgb(white_)) return colour;
    PIXEL inverted = colour.complement();
    if (inverted.has_same_rgb(white_)) inverted.put_rgba(max_byte - 1, max_byte - 1, max_byte - 1, colour.alpha());
    return inverted;
}

PIXEL PROC_GLASSES::in_present_polarity(const PIXEL& colour) const {
    return is_negative() ? inverted_lens_colour(colour) : colour;
}

// ---------------------------------------------------------------- pixel classes

void PROC_GLASSES::set_lens_pixel(const PIXEL& colour) {
    auto* store = ext_glasses();
    require(store != nullptr, "PROC_GLASSES.set_lens_pixel: ext_glasses_exist");
    set_lens_colour(colour.has_rgb(0, 0, 0) ? white() : colour);
    store->set_lens_rgb(colour.red(), colour.green(), colour.blue());
    // The comparison binds only while is_overwrite_on() holds; otherwise the record's colour may
    // differ from the image's without breaking the contract.
    require(!store->is_overwrite_on() || lens_pixel().has_same_rgb(store->zusatzinfo().lens_pixel()),
            "PROC_GLASSES.set_lens_pixel: synchronized_with_eg");
}

bool PROC_GLASSES::is_lens_visible() const { return !lens_pixel().has_rgb(max_byte, max_byte, max_byte); }

// With a threshold of 200, a pixel of grey 120 is frame unless it has the shown lens colour; grey
// 200 is not frame, as the comparison is strict.
bool PROC_GLASSES::is_frame(const PIXEL& p) const {
    return p.gray() < background_lower_threshold() && !(is_lens_visible() && is_lens_coloured(p));
}

// Once a lens colour is shown, grey no longer matters here: a light pixel of another colour is not
// glass, although is_maybe_glass still accepts it.
bool PROC_GLASSES::is_glass(const PIXEL& p) const {
    return is_lens_visible() ? is_lens_coloured(p) : p.gray() >= background_lower_threshold();
}

// The lens colour is ignored, so a light lens pixel is both glass and background, and a dark one
// is neither frame nor background.
bool PROC_GLASSES::is_background(const PIXEL& p) const { return p.gray() >= background_lower_threshold(); }

// ---------------------------------------------------------------- measures

void PROC_GLASSES::set_symmetry(int x) {
    require(x >= 0 && x <= width() - 1, "PROC_GLASSES.set_symmetry: within_image");
    symmetry_axis_ = x;
}

void PROC_GLASSES::set_upper_edge(int y) {
    require(y >= 0 && y <= height() - 1, "PROC_GLASSES.set_upper_edge: within_image");
    upper_edge_ = y;
}

void PROC_GLASSES::set_scheibenbreite_in_pixel(int w) {
    // A width is a length, not a position, so the full width() is allowed, whereas column
    // positions end at width() - 1.
    require(w >= 0 && w <= width(), "PROC_GLASSES.set_scheibenbreite_in_pixel: within_image");
    scheibenbreite_in_pixel_ = w;
}

void PROC_GLASSES::set_scheibenhoehe_in_pixel(int h) {
    require(h >= 0 && h <= height(), "PROC_GLASSES.set_scheibenhoehe_in_pixel: within_image");
    scheibenhoehe_in_pixel_ = h;
}

// Values pass through stored_within before the setters, so bad catalogue data raises the error
// flag instead of breaking a within_image contract. The left, right and lower edges are not
// reloaded.
void PROC_GLASSES::reset_pixel_measures() {
    auto* store = ext_glasses();
    require(store != nullptr, "PROC_GLASSES.reset_pixel_measures: ext_info_exist");
    const B_ZUSATZINFO& stored = store->zusatzinfo();
    set_symmetry(stored_within(*this, stored.symmetry_axis, width() - 1));
    set_upper_edge(stored_within(*this, stored.upper_edge, height() - 1));
    set_scheibenhoehe_in_pixel(stored_within(*this, stored.scheibenhoehe_in_pixel, height()));
    set_scheibenbreite_in_pixel(stored_within(*this, stored.scheibenbreite_in_pixel, width()));
}

void PROC_GLASSES::reset_lens_pixel() {
    auto* store = ext_glasses();
    require(store != nullptr, "PROC_GLASSES.reset_lens_pixel: ext_info_exist");
    set_lens_colour(store->zusatzinfo().lens_pixel());
    require(lens_pixel() == store->zusatzinfo().lens_pixel(), "PROC_GLASSES.reset_lens_pixel: synchronized_with_eg");
}

// ---------------------------------------------------------------- real-size scale

double PROC_GLASSES::scheibenhoehe_in_mm() const {
    const auto* store = ext_glasses();
    require(store != nullptr, "PROC_GLASSES.scheibenhoehe_in_mm: ext_image_exist");
    return store->scheibenhoehe_in_mm();
}

double PROC_GLASSES::scheibenbreite_in_mm() const {
    const auto* store = ext_glasses();
    require(store != nullptr, "PROC_GLASSES.scheibenbreite_in_mm: ext_image_exist");
    return store->scheibenbreite_in_mm();
}

double PROC_GLASSES::scale_in_pixels_per_mm() const {
    const double height_mm = scheibenhoehe_in_mm();
    // A lens 120 pixels and 40 mm high gives 3.0 pixels per mm. A height of 0 in either unit
    // leaves r at 0 and lets the width decide.
    double r = height_mm > 0 ? scheibenhoehe_in_pixel_ / height_mm : 0.0;
    if (r == 0.0 && scheibenbreite_in_mm() > 0) r = scheibenbreite_in_pixel_ / scheibenbreite_in_mm();
    return r;
}

// ---------------------------------------------------------------- measures follow the pixels

void PROC_GLASSES::shift_pixel_measures(int dx, int dy) {
    // The base version is called by name because the shift_hotspots override leads back to this
    // method.
    PROC_IMAGE::shift_hotspots(dx, dy);
    // The shift is subtracted: an axis at column 50 with dx = 20 moves to 30, and with dx = 60 it
    // stops at 0. The lens width and height are lengths, so a shift leaves them alone.
    for (int* v : {&symmetry_axis_, &right_edge_, &left_edge_}) *v = clamped(*v - dx, width() - 1);
    for (int* v : {&upper_edge_, &lower_edge_}) *v = clamped(*v - dy, height() - 1);
}

void PROC_GLASSES::scale_pixel_measures(double sx, double sy) {
    require(sx > 0 && sy > 0, "PROC_GLASSES.scale_pixel_measures: is_scale");
    PROC_IMAGE::scale_hotspots(sx, sy);
    // Horizontal measures follow sx and vertical ones sy, rounded with halves away from zero: 101
    // scaled by 0.5 is 50.5 and becomes 51, before being held inside the picture.
    for (int* v : {&symmetry_axis_, &scheibenbreite_in_pixel_, &left_edge_, &right_edge_})
        *v = clamped(nearest(*v * sx), width() - 1);
    for (int* v : {&upper_edge_, &lower_edge_, &scheibenhoehe_in_pixel_}) *v = clamped(nearest(*v * sy), height() - 1);
}
