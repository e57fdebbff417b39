/*
 * Puts a picture object in front of a wrapped image: pixel work goes to the wrapped image, while
 * this object keeps a copy of its size, bit count and alpha flag, plus reference points and a
 * negative flag. A size-changing transform checks its arguments, lets the wrapped image work,
 * re-reads the header copy and only then moves the points, because their rules need the new size;
 * a final check compares header and image. The threshold, the excluded pixel and the garbage
 * collection flag are held on both sides, so their setters write both. Image and point arrays are
 * shared pointers, which the copying methods replace with duplicates.
 */
#include "imaging/proc_image.h"

#include <cmath>

#include "imaging/ext_image.h"
#include "imaging/image_help.h"
#include "imaging/image_in_fox.h"
#include "settings/contract.h"

namespace {

// Both ends of the range count: 0 and max_byte are accepted, -1 and max_byte + 1 are not.
bool is_colour(int red, int green, int blue) {
    return red >= 0 && red <= IMAGE_PROCESSABLE::max_byte && green >= 0 && green <= IMAGE_PROCESSABLE::max_byte &&
           blue >= 0 && blue <= IMAGE_PROCESSABLE::max_byte;
}

// Null stays null, so a picture without points can be duplicated too.
std::shared_ptr<HOTSPOT_ARRAY> own_copy(const std::shared_ptr<HOTSPOT_ARRAY>& a) {
    return a ? std::make_shared<HOTSPOT_ARRAY>(*a) : nullptr;
}

}  // namespace

// ---------------------------------------------------------------- creation

void PROC_IMAGE::make_with_ext_info(EXT_IMAGE& record) {
    // The record is kept by address and its image is shared, not cloned: pixel changes made
    // through this object show in the record's image as well. The header can be read only after
    // set_image.
    set_ext_image(&record);
    set_image(record.server_image());
    set_header_info();
    require(ext_image_ != nullptr && image_ == record.server_image(), "PROC_IMAGE.make_with_ext_info: pairing_ok");
}

bool PROC_IMAGE::make_special(const std::string& image_file_bytes, const IMAGE_PROCESSABLE& prototype) {
    // Cloning the prototype picks the concrete image class that will do the decoding, and leaves
    // the prototype's own picture alone.
    set_image(prototype.clone_image());
    const bool loaded = image_->set_to_external(image_file_bytes);
    // Runs even when loading failed, so that the header describes whatever the wrapped image holds
    // now; the caller learns of the failure from the result.
    set_header_info();
    return loaded;
}

// Gives access to the image after checking that there is one; `where` is the label of the failed
// check. The result refers to the member itself, not to a copy of the pointer, so it must not be
// used across a change of image_.
const std::shared_ptr<IMAGE_PROCESSABLE>& PROC_IMAGE::wrapped(const char* where) const {
    require(image_ != nullptr, where);
    return image_;
}

// Brings the header copy in line with the wrapped image. To be called after anything that may
// change the image's size, depth or alpha, and before code that uses width() or height().
void PROC_IMAGE::set_header_info() {
    const auto& w = wrapped("PROC_IMAGE.set_header_info: image_exists");
    width_ = w->width();
    height_ = w->height();
    bitcount_ = w->bitcount();
    has_alpha_ = w->has_alpha();
    update_bounds();
    // A threshold of 0 would make nothing foreground: until one is chosen
    // every pixel that is not pure white counts.
    if (bg_threshold() == 0) IMAGE_PROCESSABLE::set_bg_threshold(max_byte);
    // Passed down each time, since a newly set image may carry a different threshold. As 0 was
    // replaced above, a threshold set to 0 lasts only until the next header refresh.
    w->set_bg_threshold(bg_threshold());
}

// Catches a transform that changed the wrapped image without refreshing the header. Without an
// image there is nothing to compare, so that part is skipped.
void PROC_IMAGE::check_proc_invariant() const {
    if (image_) {
        require(width_ == image_->width() && height_ == image_->height() && bitcount_ == image_->bitcount() &&
                    has_alpha_ == image_->has_alpha(),
                "PROC_IMAGE: head_matches_image");
    }
    // The scale may be asked for only with an external record: reference_length_in_mm demands one.
    if (ext_image_ != nullptr) require(scale_in_pixels_per_mm() >= 0, "PROC_IMAGE: scale_is_valid");
}

// ---------------------------------------------------------------- reference points

void PROC_IMAGE::set_hotspots(std::shared_ptr<HOTSPOT_ARRAY> xs, std::shared_ptr<HOTSPOT_ARRAY> ys) {
    // The arrays are taken over as shared pointers. A caller that keeps its own pointers will see
    // the points move with later transforms.
    hotspots_x_ = std::move(xs);
    hotspots_y_ = std::move(ys);
}

// Points count only as a pair of arrays with equal index bounds: x values at 1 to 5 with y values
// at 1 to 4 count as none. The transforms then skip the points without an error.
bool PROC_IMAGE::exist_hotspots() const {
    return hotspots_x_ && hotspots_y_ && hotspots_x_->lower() == hotspots_y_->lower() &&
           hotspots_x_->upper() == hotspots_y_->upper();
}

namespace {

// Runs the rule on every point, reading both coordinates before writing either.
template <typename RULE>
void move_points(HOTSPOT_ARRAY& xs, HOTSPOT_ARRAY& ys, RULE rule) {
    // Only the bounds of xs are consulted, so ys must have the same ones; the callers make sure
    // with exist_hotspots. The upper bound is included.
    for (int i = xs.lower(); i <= xs.upper(); ++i) {
        const reference_points::POINT p = rule(reference_points::POINT{xs.item(i), ys.item(i)});
        xs.put(p.x, i);
        ys.put(p.y, i);
    }
}

}  // namespace

// dx and dy say how far the picture's origin moves, not the points: crop at (10, 5) passes 10 and
// 5, whereas move by (10, 5) passes -10 and -5.
void PROC_IMAGE::shift_hotspots(int dx, int dy) {
    if (!exist_hotspots()) return;
    move_points(*hotspots_x_, *hotspots_y_,
                [&](reference_points::POINT p) { return reference_points::shifted(p, dx, dy, width(), height()); });
}

void PROC_IMAGE::scale_hotspots(double sx, double sy) {
    require(sx > 0 && sy > 0, "PROC_IMAGE.scale_hotspots: is_scale");
    if (!exist_hotspots()) return;
    move_points(*hotspots_x_, *hotspots_y_,
                [&](reference_points::POINT p) { return reference_points::scaled(p, sx, sy, width(), height()); });
}

// w and h are the size before the rotation; width() and height() already give the size after it.
// The rule needs both, so the caller must save the old size first.
void PROC_IMAGE::rotate_hotspots(int w, int h, double angle) {
    if (!exist_hotspots()) return;
    move_points(*hotspots_x_, *hotspots_y_, [&](reference_points::POINT p) {
        return reference_points::rotated(p, w, h, width(), height(), angle);
    });
}

void PROC_IMAGE::mirror_hotspots() {
    if (!exist_hotspots()) return;
    move_points(*hotspots_x_, *hotspots_y_,
                [&](reference_points::POINT p) { return reference_points::mirrored(p, width()); });
}

// Follows a memberwise copy, after which both objects point to the same image and arrays. Without
// this step, editing one picture would change the other. The external record stays shared.
void PROC_IMAGE::take_own_copies() {
    if (image_) image_ = image_->clone_image();
    hotspots_x_ = own_copy(hotspots_x_);
    hotspots_y_ = own_copy(hotspots_y_);
}

// ---------------------------------------------------------------- scale

double PROC_IMAGE::reference_length_in_mm() const {
    // The reference length is fixed at 1 mm, so a reference length of 12.5 pixels means 12.5
    // pixels per mm. An external record is demanded all the same.
    require(ext_image_ != nullptr, "PROC_IMAGE.reference_length_in_mm: ext_image_exist");
    return 1.0;
}

double PROC_IMAGE::scale_in_pixels_per_mm() const {
    if (reference_length_in_mm() > 0) return reference_length_in_pixel() / reference_length_in_mm();
    return 0.0;
}

// ---------------------------------------------------------------- shared threshold, colour and flags

void PROC_IMAGE::set_bg_threshold(int t) {
    // The qualified call stores the value in this object; the second line passes it to the wrapped
    // image, which does the pixel work. Before an image is set, the value is only stored here.
    IMAGE_PROCESSABLE::set_bg_threshold(t);
    if (image_) image_->set_bg_threshold(t);
}

void PROC_IMAGE::set_excluded_pix(const PIXEL& p) {
    IMAGE_PROCESSABLE::set_excluded_pix(p);
    if (image_) image_->set_excluded_pix(p);
}

void PROC_IMAGE::set_garbage_collection_off(bool b) {
    IMAGE_PROCESSABLE::set_garbage_collection_off(b);
    if (image_) image_->set_garbage_collection_off(b);
}

// ---------------------------------------------------------------- forwarded pixel operations

PIXEL PROC_IMAGE::item(int r, int c) const {
    require_position(r, c, "PROC_IMAGE.item: is_row_index", "PROC_IMAGE.item: is_column_index");
    return wrapped("PROC_IMAGE.item: image_exists")->item(r, c);
}

void PROC_IMAGE::put(const PIXEL& p, int r, int c) {
    require_position(r, c, "PROC_IMAGE.put: is_row_index", "PROC_IMAGE.put: is_column_index");
    const auto& w = wrapped("PROC_IMAGE.put: image_exists");
    w->put(p, r, c);
    // The pixel is read back, so a wrapped image that stored a different colour is noticed at
    // once.
    require(w->item(r, c).has_same_rgb(p), "PROC_IMAGE.put: read_check");
}

const std::string& PROC_IMAGE::alpha() const { return wrapped("PROC_IMAGE.alpha: image_exists")->alpha(); }

void PROC_IMAGE::set_alpha(std::string plane) {
    wrapped("PROC_IMAGE.set_alpha: image_exists")->set_alpha(std::move(plane));
}

std::string PROC_IMAGE::pix_string() const { return wrapped("PROC_IMAGE.pix_string: image_exists")->pix_string(); }

bool PROC_IMAGE::has_internal_form(const std::string& s, int w, int h) const {
    return wrapped("PROC_IMAGE.has_internal_form: image_exists")->has_internal_form(s, w, h);
}

std::string PROC_IMAGE::new_internal_string(int r, int g, int b, int w, int h) const {
    require(w >= 1 && h >= 1, "PROC_IMAGE.new_internal_string: size_pos");
    require(is_colour(r, g, b), "PROC_IMAGE.new_internal_string: is_rgb_color");
    return wrapped("PROC_IMAGE.new_internal_string: image_exists")->new_internal_string(r, g, b, w, h);
}

std::string PROC_IMAGE::to_internal(const std::string& rgb, int w, int h) const {
    require(w >= 1 && h >= 1, "PROC_IMAGE.to_internal: size_pos");
    // Three bytes a pixel with no padding between rows: 100 by 50 pixels need exactly 15000 bytes.
    // Widening before the multiplication keeps large sizes from overflowing int.
    require(rgb.size() == static_cast<std::size_t>(w) * 3 * static_cast<std::size_t>(h),
            "PROC_IMAGE.to_internal: is_24bit_rgb_data");
    const auto& image = wrapped("PROC_IMAGE.to_internal: image_exists");
    std::string result = image->to_internal(rgb, w, h);
    // The internal form is defined by the wrapped image, so that same image judges the converted
    // result.
    require(image->has_internal_form(result, w, h), "PROC_IMAGE.to_internal: has_internal_form");
    return result;
}

std::string PROC_IMAGE::to_string(int format) const {
    std::string result = wrapped("PROC_IMAGE.to_string: image_exists")->to_string(format);
    require(IMAGE_HELP::signature_test(result, format), "PROC_IMAGE.to_string: has_intended_format");
    return result;
}

void PROC_IMAGE::make_direct(const std::string& internal, int w, int h) {
    const auto& image = wrapped("PROC_IMAGE.make_direct: image_exists");
    require(image->has_internal_form(internal, w, h), "PROC_IMAGE.make_direct: pix_has_internal_form");
    image->make_direct(internal, w, h);
    // The new pixels may come with another size, which the header copy does not know yet.
    set_header_info();
}

bool PROC_IMAGE::set_to_external(const std::string& image_file_bytes) {
    require(IMAGE_HELP::is_image_type_supported(image_file_bytes), "PROC_IMAGE.set_to_external: format_supported");
    const bool loaded = wrapped("PROC_IMAGE.set_to_external: image_exists")->set_to_external(image_file_bytes);
    set_header_info();
    return loaded;
}

void PROC_IMAGE::to_printer() { wrapped("PROC_IMAGE.to_printer: image_exists")->to_printer(); }

// Deletes the content of the image object itself, so others sharing it are affected too, then lets
// go of it. The header copy keeps its last values, and a second call does nothing.
void PROC_IMAGE::delete_content() {
    if (!image_) return;
    image_->delete_content();
    image_.reset();
}

// ---------------------------------------------------------------- colour edits

void PROC_IMAGE::negative() {
    wrapped("PROC_IMAGE.negative: image_exists")->negative();
    // The flag flips with the pixels, so two calls cancel out. bring_into_polarity relies on it to
    // know whether the picture is inverted at present.
    set_negative(!is_negative());
}

void PROC_IMAGE::uniform_background(int red, int green, int blue) {
    require(is_colour(red, green, blue), "PROC_IMAGE.uniform_background: rgb_values");
    const auto& image = wrapped("PROC_IMAGE.uniform_background: image_exists");
    // An excluded pixel set earlier turns the plain call into the variant with an exception, so
    // callers need not tell the two apart.
    if (is_excluded_pix_set()) {
        image->uniform_background_with_exception(red, green, blue, excluded_pix());
    } else {
        image->uniform_background(red, green, blue);
    }
}

void PROC_IMAGE::uniform_background_with_exception(int red, int green, int blue, const PIXEL& exception) {
    wrapped("PROC_IMAGE.uniform_background_with_exception: image_exists")
        ->uniform_background_with_exception(red, green, blue, exception);
}

void PROC_IMAGE::uniform_complement(int red, int green, int blue, int r1, int c1, int r2, int c2) {
    require(is_colour(red, green, blue), "PROC_IMAGE.uniform_complement: rgb_values");
    require(c1 <= c2, "PROC_IMAGE.uniform_complement: ordered_col_values");
    require(r1 <= r2, "PROC_IMAGE.uniform_complement: ordered_row_values");
    wrapped("PROC_IMAGE.uniform_complement: image_exists")->uniform_complement(red, green, blue, r1, c1, r2, c2);
}

void PROC_IMAGE::put_run(const PIXEL& p, int r, int c1, int c2) {
    // An empty run is accepted before any position check, even if its columns lie outside the
    // picture. Otherwise checking both ends is enough, as the columns between them lie in the same
    // row.
    if (c1 > c2) return;
    require_position(r, c1, "PROC_IMAGE.put_run: is_row_index", "PROC_IMAGE.put_run: is_column_index");
    require_position(r, c2, "PROC_IMAGE.put_run: is_row_index", "PROC_IMAGE.put_run: is_column_index");
    wrapped("PROC_IMAGE.put_run: image_exists")->put_run(p, r, c1, c2);
}

// ---------------------------------------------------------------- the pixels in place

namespace {

// The wrapped toolkit-backed image when its picture has the header's size.
IMAGE_IN_FOX* toolkit_image_of(const PROC_IMAGE& image) {
    // The cast gives null for a missing image as well as for one of another class. Comparing sizes
    // refuses a picture whose header is out of date, for which row and column limits taken from
    // this object would not fit the buffer.
    auto* fox = dynamic_cast<IMAGE_IN_FOX*>(image.image().get());
    if (fox == nullptr || fox->pixel_count() == 0 || fox->width() != image.width() || fox->height() != image.height())
        return nullptr;
    return fox;
}

}  // namespace

// Without a usable buffer the view is empty and its is_valid() is false, so callers must test it
// before touching pixels.
PIXEL_VIEW PROC_IMAGE::buffer_view() const {
    const IMAGE_IN_FOX* fox = toolkit_image_of(*this);
    return fox != nullptr ? fox->buffer_view() : PIXEL_VIEW{};
}

MUTABLE_PIXEL_VIEW PROC_IMAGE::writable_buffer_view() {
    IMAGE_IN_FOX* fox = toolkit_image_of(*this);
    if (fox == nullptr) return {};
    // Comes before the view is handed out, because writes through the view bypass the image's own
    // methods.
    fox->rendered_when_drawn();
    return fox->buffer_view();
}

// ---------------------------------------------------------------- copies

std::shared_ptr<IMAGE_PROCESSABLE> PROC_IMAGE::shallow_copy() const {
    // In spite of the name, the image and the point arrays are duplicated: the copy constructor
    // shares them and take_own_copies then separates them.
    std::shared_ptr<PROC_IMAGE> copy(new PROC_IMAGE(*this));
    copy->take_own_copies();
    return copy;
}

void PROC_IMAGE::copy_image(const PROC_IMAGE& other) {
    *this = other;
    take_own_copies();
    // Compares the pixels of both pictures in full. It is skipped when the other has no image,
    // since pix_string demands one.
    require(!other.image_ || pix_string() == other.pix_string(), "PROC_IMAGE.copy_image: equal_image");
}

// ---------------------------------------------------------------- geometric transforms

void PROC_IMAGE::crop(int x, int y, int w, int h) {
    require(!has_external_alpha(), "PROC_IMAGE.crop: no_alpha_computed");
    require(w > 0 && h > 0, "PROC_IMAGE.crop: valid_rectangle");
    // Subtracting w, rather than adding it to x, cannot overflow and also refuses a rectangle that
    // is too wide: in a picture 100 wide, w = 30 allows x from 0 to 70, while w = 120 would need x
    // to be at most -20.
    require(x >= 0 && x <= width() - w, "PROC_IMAGE.crop: valid_x_position");
    require(y >= 0 && y <= height() - h, "PROC_IMAGE.crop: valid_y_position");
    image_->crop(x, y, w, h);
    set_header_info();
    shift_hotspots(x, y);
    check_proc_invariant();
}

void PROC_IMAGE::move(int dx, int dy) {
    require(!has_external_alpha(), "PROC_IMAGE.move: no_alpha_computed");
    image_->move(dx, dy);
    set_header_info();
    shift_hotspots(-dx, -dy);
    check_proc_invariant();
}

void PROC_IMAGE::mirror() {
    require(!has_external_alpha(), "PROC_IMAGE.mirror: no_alpha_computed");
    image_->mirror();
    // The header is not re-read here, as mirroring is expected to keep the size; the check below
    // would notice a change.
    mirror_hotspots();
    check_proc_invariant();
}

void PROC_IMAGE::resize_canvas(int w, int h) {
    require(w >= 1 && h >= 1, "PROC_IMAGE.resize_canvas: positive_canvas");
    // No point rule follows: the reference points keep their coordinates on the new canvas.
    wrapped("PROC_IMAGE.resize_canvas: image_exists")->resize_canvas(w, h);
    set_header_info();
    check_proc_invariant();
}

void PROC_IMAGE::scale_non_conform(double sx, double sy) {
    // The sizes below are rounded, halves upwards: a side of 1 pixel at factor 0.5 gives 1 and
    // passes, at 0.4 it gives 0 and is refused. reduce is stricter and would refuse both.
    require(sx > 0 && sy > 0, "PROC_IMAGE.scale_non_conform: positive");
    // A side scaled to nothing is refused before the picture changes.
    require(std::llround(sx * width()) >= 1 && std::llround(sy * height()) >= 1,
            "PROC_IMAGE.scale_non_conform: size_pos");
    wrapped("PROC_IMAGE.scale_non_conform: image_exists")->scale_non_conform(sx, sy);
    set_header_info();
    scale_hotspots(sx, sy);
    check_proc_invariant();
}

void PROC_IMAGE::rotate(double angle) {
    require(angle < two_pi, "PROC_IMAGE.rotate: is_rad");
    require(!has_external_alpha(), "PROC_IMAGE.rotate: no_alpha_computed");
    // Saved now because set_header_info overwrites the size that rotate_hotspots needs as the old
    // one.
    const int w = width();
    const int h = height();
    image_->rotate(angle);
    set_header_info();
    rotate_hotspots(w, h, angle);
    check_proc_invariant();
}

void PROC_IMAGE::rotate_with_alpha(double angle) {
    require(angle < two_pi, "PROC_IMAGE.rotate_with_alpha: is_rad");
    require(has_external_alpha(), "PROC_IMAGE.rotate_with_alpha: alpha_computed");
    // The pixels must be in the expected polarity before the wrapped image works on them. They are
    // not turned back afterwards, and the closing check demands that this polarity still holds.
    bring_into_polarity();
    const int w = width();
    const int h = height();
    image_->rotate_with_alpha(angle);
    set_header_info();
    rotate_hotspots(w, h, angle);
    ensure_polarity_and_alpha("PROC_IMAGE.rotate_with_alpha: dark_bg_worked_with_negative",
                              "PROC_IMAGE.rotate_with_alpha: bright_bg_worked_with_positive",
                              "PROC_IMAGE.rotate_with_alpha: alpha_computed");
    check_proc_invariant();
}

void PROC_IMAGE::reduce_with_alpha(double s) {
    if (is_excluded_pix_set()) {
        // A local copy gives reduce an address that stays valid for the whole call.
        const PIXEL excluded = excluded_pix();
        reduce(s, &excluded, "reduce_with_alpha");
    } else {
        reduce(s, nullptr, "reduce_with_alpha");
    }
}

void PROC_IMAGE::reduce_with_alpha_and_ex_pix(double s, PIXEL p) { reduce(s, &p, "reduce_with_alpha_and_ex_pix"); }

// Shared body of the two public reductions. A null `excluded` means that no pixel is excluded, and
// `routine` puts the public method's name into the check labels. Unlike rotate_with_alpha it asks
// for no alpha plane at the start, but demands one at the end.
void PROC_IMAGE::reduce(double s, const PIXEL* excluded, const char* routine) {
    const std::string where = std::string("PROC_IMAGE.") + routine + ": ";
    require(s > 0 && s < 1, (where + "is_reduction").c_str());
    // A reduction to less than one pixel a side is refused before the
    // polarity step could leave the picture inverted.
    require(s * width() >= 1 && s * height() >= 1, (where + "size_pos").c_str());
    // Checked before the polarity step, which may call negative and would report a missing image
    // under that method's label.
    require(image_ != nullptr, (where + "image_exists").c_str());
    bring_into_polarity();
    const int w = width();
    const int h = height();
    if (excluded != nullptr) {
        image_->reduce_with_alpha_and_ex_pix(s, *excluded);
    } else {
        image_->reduce_with_alpha(s);
    }
    set_header_info();
    // A factor too close to 1 leaves the picture as it is (every real
    // reduction makes it smaller); the points then stay where they are.
    if (width() != w || height() != h) scale_hotspots(s, s);
    ensure_polarity_and_alpha((where + "dark_bg_worked_with_negative").c_str(),
                              (where + "bright_bg_worked_with_positive").c_str(), (where + "alpha_computed").c_str());
    check_proc_invariant();
}

// A dark background calls for a negative picture, a bright one for a positive picture. Dark and
// not yet negative is inverted, bright but negative is inverted back; when the two flags agree
// nothing happens, so repeated calls do no harm.
void PROC_IMAGE::bring_into_polarity() {
    if (is_bg_darker_than_fg_ != is_negative()) negative();
}

void PROC_IMAGE::ensure_polarity_and_alpha(const char* polarity_dark, const char* polarity_bright,
                                           const char* alpha) const {
    // Together the two polarity checks demand that both flags are equal; they are kept apart so
    // that the label tells which case failed.
    require(!is_bg_darker_than_fg_ || is_negative(), polarity_dark);
    require(is_bg_darker_than_fg_ || !is_negative(), polarity_bright);
    require(has_external_alpha(), alpha);
}
