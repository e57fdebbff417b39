/*
 * Keeps a picture as a toolkit image whose client-side buffer, four bytes per pixel in the order
 * red, green, blue, alpha, is what the pixel code reads and writes. Image-file bytes pass through
 * the program's own codecs into packed RGB and from there into such a buffer; saving goes the
 * opposite way. A new picture enters through `set_content`, which also brings the size and bounds
 * up to date. `put` merely marks the image as changed, and `content` renders pending changes
 * before it hands the image out.
 */
#include "imaging/image_in_fox.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <vector>

#include "imaging/bitmap_intern.h"
#include "imaging/bmp_codec.h"
#include "imaging/jpeg_codec.h"
#include "imaging/png_codec.h"
#include "settings/contract.h"
#include "settings/single_fox_application.h"

using namespace FX;

namespace {

constexpr const char* format_not_supported = "Format is not supported!";

// Toolkit images released while garbage collection is off: kept for the
// whole run on purpose (never freed), as that switch asks.
std::vector<std::shared_ptr<FXImage>>& kept_images() {
    // Only the pointer is static, so no destructor runs over the vector at program exit and the
    // images in it are not released during shutdown.
    static auto* kept = new std::vector<std::shared_ptr<FXImage>>;
    return *kept;
}

// A picture decoded from image-file bytes, as raw RGB bytes.
struct DECODED {
    // Stays false in the empty value that `decode_rgb` returns on failure.
    bool ok = false;
    int width = 0;
    int height = 0;
    std::string rgb;
};

// Decodes image-file bytes of the given format (1 JPEG, 2 PNG, 3 BMP) with
// our own codecs into raw RGB bytes; not ok when the bytes are damaged.
DECODED decode_rgb(const std::string& bytes, int format) {
    BITMAPINTERN bitmap;
    const codec::OUTCOME outcome = format == 1   ? codec::decode_jpeg_string(bytes, bitmap)
                                   : format == 2 ? codec::decode_png_string(bytes, bitmap)
                                                 : codec::decode_bmp_string(bytes, bitmap);
    if (!outcome || bitmap.is_empty()) return {};
    // The loop below steps three bytes per pixel, so any other depth is converted first. A bitmap
    // that already has 24 bits is moved, which spares a copy of its pixels.
    const BITMAPINTERN picture = bitmap.bitcount() == 24 ? std::move(bitmap) : bitmap.to_24bit();
    DECODED decoded{true, picture.width(), picture.height(), {}};
    decoded.rgb.resize(static_cast<std::size_t>(decoded.width) * static_cast<std::size_t>(decoded.height) * 3);
    char* out = decoded.rgb.data();
    for (int r = 0; r < decoded.height; ++r) {
        const std::uint8_t* bgr = picture.row(r);
        for (int c = 0; c < decoded.width; ++c, bgr += 3, out += 3) {
            // The bitmap stores blue first, the result red first: the bytes 10, 20, 30 come out as
            // 30, 20, 10.
            out[0] = static_cast<char>(bgr[2]);
            out[1] = static_cast<char>(bgr[1]);
            out[2] = static_cast<char>(bgr[0]);
        }
    }
    return decoded;
}

// Encodes raw RGB bytes of w x h pixels as a complete image file of the
// format (1 JPEG, 2 PNG, 3 BMP), always 24 bits without alpha.
std::string encode_rgb(const std::string& rgb, int w, int h, int format) {
    BITMAPINTERN bitmap = BITMAPINTERN::make_canvas(w, h);
    // The string must hold w × h × 3 bytes without row padding; the loops read that many without
    // checking.
    const char* in = rgb.data();
    for (int r = 0; r < h; ++r) {
        std::uint8_t* bgr = bitmap.row(r);
        for (int c = 0; c < w; ++c, bgr += 3, in += 3) {
            bgr[0] = static_cast<std::uint8_t>(in[2]);
            bgr[1] = static_cast<std::uint8_t>(in[1]);
            bgr[2] = static_cast<std::uint8_t>(in[0]);
        }
    }
    std::string bytes;
    const codec::OUTCOME outcome = format == 1   ? codec::encode_jpeg_string(bitmap, bytes)
                                   : format == 2 ? codec::encode_png_string(bitmap, bytes)
                                                 : codec::encode_bmp_string(bitmap, bytes);
    // The function returns nothing but the bytes, so a failed encoding is reported through the
    // contract check.
    require(outcome.ok(), "IMAGE_IN_FOX.to_string: has_intended_format");
    return bytes;
}

}  // namespace

// ---------------------------------------------------------------- content

std::shared_ptr<FXImage> IMAGE_IN_FOX::content() const {
    // The caller may draw the image at once, so pixels changed by `put` have to be rendered before
    // it is handed out.
    refresh();
    return cached_content_;
}

void IMAGE_IN_FOX::set_content(std::shared_ptr<FXImage> image) {
    if (!image) {
        delete_content();
        return;
    }
    // Comes before the assignment: overwriting the pointer directly would bypass the rule that
    // images are kept while garbage collection is off.
    delete_this(cached_content_);
    cached_content_ = std::move(image);
    // A mark left by `put` belonged to the previous image. The new one, if not realised yet, gets
    // its pixels rendered when it is created.
    needs_render_ = false;
    make_data_fields();
}

void IMAGE_IN_FOX::refresh() const {
    if (needs_render_) render_if_realised();
}

void IMAGE_IN_FOX::render_if_realised() const {
    needs_render_ = false;
    // The id is 0 until the image is realised, and then there is nothing on the display side to
    // update. Clearing the mark above loses nothing in that case, because creating the image later
    // renders the whole buffer.
    if (cached_content_ && cached_content_->id() != 0) cached_content_->render();
}

void IMAGE_IN_FOX::changed_in_place() { render_if_realised(); }

std::uint8_t* IMAGE_IN_FOX::data() const {
    // The toolkit types its buffer as one colour value per pixel; the code here addresses the
    // single bytes. Null without a picture.
    return cached_content_ ? reinterpret_cast<std::uint8_t*>(cached_content_->getData()) : nullptr;
}

// Must be called just once for each raw pointer: a second, independent shared_ptr would delete the
// same image again.
std::shared_ptr<FXImage> IMAGE_IN_FOX::own(FXImage* image) const {
    return std::shared_ptr<FXImage>(image, [](FXImage* doomed) {
        doomed->destroy();  // server-side resources first; nothing when never realised
        delete doomed;
    });
}

void IMAGE_IN_FOX::delete_this(std::shared_ptr<FXImage>& image) {
    // The additional reference has to be stored before the reset, which could otherwise drop the
    // last one and free the image. With collection on, the image still lives as long as someone
    // else holds it.
    if (image && is_garbage_collection_off()) kept_images().push_back(image);
    image.reset();
}

void IMAGE_IN_FOX::make_data_fields() {
    require(cached_content_ != nullptr, "IMAGE_IN_FOX.make_data_fields: image_exists");
    update_data_fields();
    FXApp* app = &SINGLE_FOX_APPLICATION::app();
    // Realising needs an initialised application, and the id test keeps an image from being
    // created twice. Working copies are marked `off_display_` and remain plain memory.
    if (!off_display_ && app->isInitialized() && cached_content_->id() == 0) cached_content_->create();
}

// Also called on its own after a crop or scaling, where the toolkit object is the same but its
// size has changed. The bounds are updated last because they depend on the new width and height.
void IMAGE_IN_FOX::update_data_fields() {
    require(cached_content_ != nullptr, "IMAGE_IN_FOX.update_data_fields: image_exists");
    width_ = cached_content_->getWidth();
    height_ = cached_content_->getHeight();
    update_bounds();
}

// ---------------------------------------------------------------- loading

bool IMAGE_IN_FOX::set_to_external(const std::string& image_file_bytes) {
    require(IMAGE_HELP::is_image_type_supported(image_file_bytes), "IMAGE_IN_FOX.set_to_external: format_supported");
    return set_with_options(image_file_bytes, standard_options());
}

bool IMAGE_IN_FOX::set_with_options(const std::string& image_file_bytes, FXuint options) {
    const bool had_alpha = has_alpha_;
    // Decoding is finished before anything is released, so the old image, its size and its bounds
    // are untouched until `set_content` runs.
    std::shared_ptr<FXImage> image = identify_image_with_options(image_file_bytes, options);
    if (!image) {
        // Damaged bytes of a known format: the previous picture stays.
        has_alpha_ = had_alpha;
        return false;
    }
    set_content(std::move(image));
    return true;
}

// Keeps two failures apart: bytes without a known signature throw, while bytes with one that do
// not decode give null. The result is not installed; that is left to the caller.
std::shared_ptr<FXImage> IMAGE_IN_FOX::identify_image_with_options(const std::string& image_file_bytes,
                                                                   FXuint options) {
    require(!image_file_bytes.empty(), "IMAGE_IN_FOX.identify_image_with_options: pix_exists");
    for (const int format : {IMAGE_HELP::jpg, IMAGE_HELP::png, IMAGE_HELP::bmp}) {
        if (IMAGE_HELP::signature_test(image_file_bytes, format)) {
            return decode_into_toolkit_image(image_file_bytes, format, options);
        }
    }
    throw std::runtime_error(format_not_supported);
}

std::shared_ptr<FXImage> IMAGE_IN_FOX::identify_image(const std::string& image_file_bytes) {
    require(!image_file_bytes.empty(), "IMAGE_IN_FOX.identify_image: pix_exists");
    return identify_image_with_options(image_file_bytes, 0);
}

// Goes by the given format and never looks at the signature. Bytes that the chosen codec refuses
// give null; an unknown format id throws.
std::shared_ptr<FXImage> IMAGE_IN_FOX::enforce_image(const std::string& image_file_bytes, int format) {
    require(!image_file_bytes.empty(), "IMAGE_IN_FOX.enforce_image: pix_exists");
    if (format != IMAGE_HELP::jpg && format != IMAGE_HELP::png && format != IMAGE_HELP::bmp) {
        throw std::runtime_error(format_not_supported);
    }
    return decode_into_toolkit_image(image_file_bytes, format, 0);
}

std::shared_ptr<FXImage> IMAGE_IN_FOX::decode_into_toolkit_image(const std::string& bytes, int format,
                                                                 FXuint options) {
    const DECODED picture = decode_rgb(bytes, format);
    if (!picture.ok) return nullptr;
    // Follows from the format alone: the decoded picture is plain RGB by now, and its buffer is
    // filled with opaque pixels. Set only after a successful decoding.
    has_alpha_ = format == IMAGE_HELP::png;
    return toolkit_image_from_rgb(format, options,
                                  reinterpret_cast<const std::uint8_t*>(picture.rgb.data()), picture.width,
                                  picture.height);
}

// The overridable step that decides the toolkit class. The null argument means that no encoded
// data is passed, since the pixels are supplied later through `setData`. The caller owns the
// returned object.
FXImage* IMAGE_IN_FOX::new_toolkit_image(int format, FXuint options, int w, int h) const {
    FXApp* app = &SINGLE_FOX_APPLICATION::app();
    if (format == IMAGE_HELP::jpg) return new FXJPGImage(app, nullptr, options, w, h);
    if (format == IMAGE_HELP::png) return new FXPNGImage(app, nullptr, options, w, h);
    return new FXBMPImage(app, nullptr, options, w, h);
}

// `fill` receives uninitialised memory of w × h × 4 bytes and has to write all of it, alpha
// included.
template <typename FILL>
std::shared_ptr<FXImage> IMAGE_IN_FOX::toolkit_image_filled(int format, FXuint options, int w, int h,
                                                            FILL fill) const {
    // Made without a buffer of its own; it then owns the one filled here and
    // keeps it when realised, whatever the caller's options: every pixel
    // access of this class reads that buffer.
    const FXuint kept = (options | IMAGE_KEEP) & ~IMAGE_OWNED;
    std::shared_ptr<FXImage> image = own(new_toolkit_image(format, kept, w, h));
    FXColor* buffer = nullptr;
    const std::size_t count = static_cast<std::size_t>(w) * static_cast<std::size_t>(h);
    // The image will free this buffer with the toolkit's own deallocator, so it must come from the
    // matching FXMALLOC and not from new.
    if (!FXMALLOC(&buffer, FXColor, count)) throw std::bad_alloc();
    fill(reinterpret_cast<std::uint8_t*>(buffer));
    // From here on IMAGE_OWNED makes the image responsible for the buffer.
    image->setData(buffer, kept | IMAGE_OWNED, w, h);
    return image;
}

std::shared_ptr<FXImage> IMAGE_IN_FOX::toolkit_image_from_rgb(int format, FXuint options, const std::uint8_t* rgb,
                                                              int w, int h) const {
    const std::size_t count = static_cast<std::size_t>(w) * static_cast<std::size_t>(h);
    return toolkit_image_filled(format, options, w, h, [&](std::uint8_t* out) {
        for (std::size_t i = 0; i < count; ++i) {
            // Three bytes become four: pixel 2 is read from bytes 6 to 8 and written to bytes 8 to
            // 11, the last one being full opacity.
            out[4 * i] = rgb[3 * i];
            out[4 * i + 1] = rgb[3 * i + 1];
            out[4 * i + 2] = rgb[3 * i + 2];
            out[4 * i + 3] = 255;
        }
    });
}

std::shared_ptr<IMAGE_PROCESSABLE> IMAGE_IN_FOX::working_copy() const {
    // At this point the copy still shares the toolkit image with the original. The cast holds
    // because the overrides of `shallow_copy` create an IMAGE_IN_FOX or an heir of it.
    const std::shared_ptr<IMAGE_IN_FOX> copy = std::static_pointer_cast<IMAGE_IN_FOX>(shallow_copy());
    // Must be set before `set_content`, which would otherwise realise the new image on the
    // display.
    copy->off_display_ = true;
    if (cached_content_) {
        const std::size_t bytes = static_cast<std::size_t>(byte_count());
        // The copy gets a buffer of its own and lets go of the shared image, so changing its
        // pixels leaves the original alone. The BMP class serves whatever format the picture came
        // from, as only the pixels are taken over.
        copy->set_content(toolkit_image_filled(IMAGE_HELP::bmp, standard_options(), width_, height_,
                                               [&](std::uint8_t* out) { std::memcpy(out, data(), bytes); }));
    }
    // Without a picture neither side has content, so equal identities are allowed then.
    require(copy->content_identity() != content_identity() || !cached_content_,
            "IMAGE_IN_FOX.working_copy: different_object");
    return copy;
}

// ---------------------------------------------------------------- pixels

PIXEL IMAGE_IN_FOX::item(int r, int c) const {
    // Indices count from 0. After `delete_content` the size is 0 × 0, so these checks also keep a
    // null buffer from being read.
    require(r >= 0 && r < height_, "IMAGE_IN_FOX.item: is_row_index");
    require(c >= 0 && c < width_, "IMAGE_IN_FOX.item: is_column_index");
    const std::uint8_t* p = data() + buffer_offset(r, c);
    return PIXEL(p[0], p[1], p[2]);
}

void IMAGE_IN_FOX::put(const PIXEL& p, int r, int c) {
    require(r >= 0 && r < height_, "IMAGE_IN_FOX.put: is_row_index");
    require(c >= 0 && c < width_, "IMAGE_IN_FOX.put: is_column_index");
    std::uint8_t* q = data() + buffer_offset(r, c);
    q[0] = static_cast<std::uint8_t>(p.red());
    q[1] = static_cast<std::uint8_t>(p.green());
    q[2] = static_cast<std::uint8_t>(p.blue());
    // Rendering is put off until the image is asked for, so a long run of changes costs one
    // rendering. The alpha byte keeps its value.
    needs_render_ = true;
}

std::string IMAGE_IN_FOX::pix_string() const {
    if (!cached_content_) return {};
    return pixel_kernels::rgba_buffer_to_rgb_string(buffer_view());
}

// Writing through this view does not set `needs_render_`; `changed_in_place` has to be called
// afterwards to bring the display up to date. The view points into the current buffer and must not
// be used once the content is replaced, cropped or scaled.
MUTABLE_PIXEL_VIEW IMAGE_IN_FOX::buffer_view() {
    return packed_pixel_view(data(), width_, height_, bytes_per_buffer_pixel);
}

PIXEL_VIEW IMAGE_IN_FOX::buffer_view() const {
    return packed_pixel_view(static_cast<const std::uint8_t*>(data()), width_, height_, bytes_per_buffer_pixel);
}

// The string parameter is left unused, because the buffer can be viewed where it lies.
PIXEL_VIEW IMAGE_IN_FOX::kernel_view(std::string&) const { return buffer_view(); }

bool IMAGE_IN_FOX::has_internal_form(const std::string& s, int w, int h) const {
    // Rows are packed without padding: 2 × 3 pixels need exactly 18 bytes. The sign tests come
    // first, since a negative size would turn into a huge unsigned number.
    return w >= 1 && h >= 1 && s.size() == static_cast<std::size_t>(w) * 3 * static_cast<std::size_t>(h);
}

std::string IMAGE_IN_FOX::to_internal(const std::string& rgb, int w, int h) const {
    require(w >= 1 && h >= 1, "IMAGE_IN_FOX.to_internal: size_pos");
    require(rgb.size() == static_cast<std::size_t>(w) * 3 * static_cast<std::size_t>(h),
            "IMAGE_IN_FOX.to_internal: is_24bit_rgb_data");
    // The internal form is already packed RGB, so checking the length is all the conversion there
    // is.
    return rgb;
}

std::string IMAGE_IN_FOX::new_internal_string(int r, int g, int b, int w, int h) const {
    require(w >= 1 && h >= 1, "IMAGE_IN_FOX.new_internal_string: size_pos");
    require(r >= 0 && r <= max_byte && g >= 0 && g <= max_byte && b >= 0 && b <= max_byte,
            "IMAGE_IN_FOX.new_internal_string: is_rgb_color");
    const std::size_t count = static_cast<std::size_t>(w) * static_cast<std::size_t>(h);
    std::string s(count * 3, static_cast<char>(r));
    // The string starts out filled with the red value, which completes any grey. For 10, 20, 30
    // the loop then replaces the second and third byte of each pixel.
    if (r != g || r != b) {
        for (std::size_t i = 0; i < count; ++i) {
            s[3 * i + 1] = static_cast<char>(g);
            s[3 * i + 2] = static_cast<char>(b);
        }
    }
    return s;
}

void IMAGE_IN_FOX::make_direct(const std::string& rgb, int w, int h) {
    require(has_internal_form(rgb, w, h), "IMAGE_IN_FOX.make_direct: pix_has_internal_form");
    // The pixels go straight into the new toolkit buffer: the same picture a
    // detour through BMP bytes would give, without encoding and decoding.
    std::shared_ptr<FXImage> image = toolkit_image_from_rgb(
        IMAGE_HELP::bmp, standard_options(), reinterpret_cast<const std::uint8_t*>(rgb.data()), w, h);
    // Needed here because `set_content` does not change this mark when it installs an image.
    has_alpha_ = false;
    set_content(std::move(image));
}

// ---------------------------------------------------------------- image-file bytes

std::string IMAGE_IN_FOX::to_string(int format) const {
    require(cached_content_ != nullptr, "IMAGE_IN_FOX.to_string: image_exists");
    require(format == IMAGE_HELP::jpg || format == IMAGE_HELP::png || format == IMAGE_HELP::bmp,
            "IMAGE_IN_FOX.to_string: has_intended_format");
    // Encoded anew on every call from the current buffer, so changes that are not rendered yet are
    // included.
    std::string bytes = encode_rgb(pix_string(), width_, height_, format);
    require(IMAGE_HELP::signature_test(bytes, format), "IMAGE_IN_FOX.to_string: has_intended_format");
    return bytes;
}

std::string IMAGE_IN_FOX::bmp_string() const { return to_string(IMAGE_HELP::bmp); }
std::string IMAGE_IN_FOX::jpg_string() const { return to_string(IMAGE_HELP::jpg); }
std::string IMAGE_IN_FOX::png_string() const { return to_string(IMAGE_HELP::png); }

// ---------------------------------------------------------------- transforms done by the toolkit

void IMAGE_IN_FOX::crop(int x, int y, int w, int h) {
    require(!has_external_alpha(), "IMAGE_IN_FOX.crop: no_alpha_computed");
    require(w >= 1 && h >= 1, "IMAGE_IN_FOX.crop: valid_rectangle");
    // Written as a subtraction because x + w could overflow. At a width of 100, a piece 30 wide
    // may start at 0 to 70. With a size of 0 the test fails for every x.
    require(x >= 0 && width_ - w >= x, "IMAGE_IN_FOX.crop: valid_x_position");
    require(y >= 0 && height_ - h >= y, "IMAGE_IN_FOX.crop: valid_y_position");
    cached_content_->crop(x, y, w, h);
    // The toolkit has replaced the size inside its object, so the copies kept here must follow
    // before pixels are addressed again.
    update_data_fields();
    render_if_realised();
}

void IMAGE_IN_FOX::scale_non_conform(double sx, double sy) {
    require(sx > 0 && sy > 0, "IMAGE_IN_FOX.scale_non_conform: positive");
    if (sx == 1 && sy == 1) return;
    // Each side is rounded on its own, halves away from zero: 101 × 0.5 = 50.5 gives 51. A result
    // of 0, as from 3 × 0.1, is refused below.
    const long w = std::lround(sx * width_);
    const long h = std::lround(sy * height_);
    require(w >= 1 && h >= 1, "IMAGE_IN_FOX.scale_non_conform: size_pos");
    // The toolkit computes the new buffer's size in 32 bits; keep to the
    // size every decoder accepts, which also keeps the picture copyable.
    require(codec::size_acceptable(w, h), "IMAGE_IN_FOX.scale_non_conform: within_size_cap");
    cached_content_->scale(static_cast<FXint>(w), static_cast<FXint>(h));
    update_data_fields();
    render_if_realised();
}

// ---------------------------------------------------------------- release

void IMAGE_IN_FOX::delete_content() {
    delete_this(cached_content_);
    // A mark left standing would refer to an image that is no longer held.
    needs_render_ = false;
    // Without a picture there is nothing to address: every pixel access is
    // then refused by its bounds.
    has_alpha_ = false;
    width_ = 0;
    height_ = 0;
    update_bounds();
}

void IMAGE_IN_FOX::detach() {
    // The toolkit's detach forgets the display-side resource without releasing it, unlike the
    // destroy call in the deleter.
    if (cached_content_) cached_content_->detach();
}

// Copies the members only, so both objects point to the same toolkit image and a `put` on one
// changes the pixels of the other. `working_copy` starts from this and then separates them.
std::shared_ptr<IMAGE_PROCESSABLE> IMAGE_IN_FOX::shallow_copy() const {
    return std::shared_ptr<IMAGE_IN_FOX>(new IMAGE_IN_FOX(*this));
}
