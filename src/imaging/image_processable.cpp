/*
 * Turns image-file bytes, raw RGB bytes or another image into a loaded picture and guards access
 * to its pixels and alpha plane, leaving pixel storage and decoding to the heir through virtual
 * calls. File bytes go through set_to_external, raw RGB through to_internal and make_direct;
 * copying and saving both start from to_string. The cached bounds tie the parts together: the heir
 * has to call update_bounds after a size change, because the open-border reads test against those
 * bounds and not against the current size.
 */
#include "imaging/image_processable.h"

#include <fstream>
#include <iterator>

#include "settings/contract.h"
#include "settings/text_encoding.h"

// The base foreground test is strict: with t = 200 a grey of 199 is foreground and a grey of 200
// is background.
void IMAGE_PROCESSABLE::set_bg_threshold(int t) {
    require(t >= 0 && t <= max_byte, "IMAGE_PROCESSABLE.set_bg_threshold: is_color");
    bg_threshold_ = t;
}

// ---------------------------------------------------------------- creation

bool IMAGE_PROCESSABLE::make(const std::string& image_file_bytes) {
    // Here empty or unsupported bytes break the contract, so the caller tests them first; false is
    // left for bytes that have a known signature but fail to decode.
    require(!image_file_bytes.empty(), "IMAGE_PROCESSABLE.make: pix_exists");
    require(IMAGE_HELP::is_image_type_supported(image_file_bytes), "IMAGE_PROCESSABLE.make: format_supported");
    return set_to_external(image_file_bytes);
}

bool IMAGE_PROCESSABLE::make_from_file(const std::filesystem::path& file) {
    std::error_code error;
    // The error-code form of exists does not throw; a failed query counts as a missing file and
    // breaks the contract, whereas a file that exists but cannot be opened gives false.
    require(std::filesystem::exists(file, error), "IMAGE_PROCESSABLE.make_from_file: file_exists");
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return false;
    // A file that is empty or of another format is damaged input here, not a
    // broken contract: the file comes from outside the program.
    if (bytes.empty() || !IMAGE_HELP::is_image_type_supported(bytes)) return false;
    return set_to_external(bytes);
}

void IMAGE_PROCESSABLE::make_from_rawdata(const std::string& rgb, int w, int h) {
    require(w >= 1 && h >= 1, "IMAGE_PROCESSABLE.make_from_rawdata: size_pos");
    // Widening w before multiplying keeps the product out of int arithmetic. A 2 x 3 picture needs
    // exactly 18 bytes, with no row padding.
    require(rgb.size() == static_cast<std::size_t>(w) * 3 * static_cast<std::size_t>(h),
            "IMAGE_PROCESSABLE.make_from_rawdata: is_24bit_rgb_data");
    make_direct(to_internal(rgb, w, h), w, h);
}

void IMAGE_PROCESSABLE::make_white(int w, int h) {
    make_direct(new_internal_string(max_byte, max_byte, max_byte, w, h), w, h);
}

// ---------------------------------------------------------------- copies and saving

std::shared_ptr<IMAGE_PROCESSABLE> IMAGE_PROCESSABLE::clone_image() const {
    // The shallow copy brings the attributes, including the alpha plane, which the BMP bytes below
    // do not carry. An image without content is returned as this copy alone.
    std::shared_ptr<IMAGE_PROCESSABLE> copy = shallow_copy();
    if (content_identity() != nullptr) {
        // Until here the copy shares this image's content; now it gets its own.
        const bool loaded = copy->set_to_external(to_string(IMAGE_HELP::bmp));
        require(loaded, "IMAGE_PROCESSABLE.clone_image: equal_image");
        require(copy->content_identity() != content_identity(), "IMAGE_PROCESSABLE.clone_image: different_object");
    }
    return copy;
}

void IMAGE_PROCESSABLE::copy_image(const IMAGE_PROCESSABLE& other) {
    require(other.content_identity() != nullptr, "IMAGE_PROCESSABLE.copy_image: non_void");
    has_error_occurred_ = other.has_error_occurred_;
    is_garbage_collection_off_ = other.is_garbage_collection_off_;
    is_negative_ = other.is_negative_;
    bg_threshold_ = other.bg_threshold_;
    excluded_pix_ = other.excluded_pix_;
    set_alpha(other.alpha());
    const bool loaded = set_to_external(other.to_string(IMAGE_HELP::bmp));
    require(loaded, "IMAGE_PROCESSABLE.copy_image: equal_image");
}

std::string IMAGE_PROCESSABLE::save_name(int format, const std::string& file_name) const {
    const std::string extension = IMAGE_HELP::file_extension(format);
    // Appended rather than "." + text: GCC 12 warns falsely (-Wrestrict)
    // about the insert at the front that the operator makes.
    const std::string wanted = std::string(".").append(text::ascii_lower(extension));
    // A name shorter than the extension simply cannot end with it.
    if (file_name.size() >= wanted.size() &&
        text::ascii_lower(file_name.substr(file_name.size() - wanted.size())) == wanted) {
        return file_name;
    }
    return file_name + "." + extension;
}

bool IMAGE_PROCESSABLE::save(int format, const std::string& file_name) const {
    // Encoding comes before opening, since opening truncates: if to_string throws, an existing
    // file is still intact.
    const std::string bytes = to_string(format);
    std::ofstream out(save_name(format, file_name), std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes the buffered bytes, so a write error that shows only then still reaches the
    // result below.
    out.close();
    return !out.fail();
}

// ---------------------------------------------------------------- bounds

void IMAGE_PROCESSABLE::update_bounds() {
    const int w = width();
    const int h = height();
    // The last linear index, row by row: a picture 4 wide and 3 high gives upper 11, upper_column
    // 3 and upper_row 2.
    upper_ = w * h - 1;
    upper_column_ = w - 1;
    upper_row_ = h - 1;
    check_invariant();
}

void IMAGE_PROCESSABLE::check_invariant() const {
    // One pixel wide or high is a valid picture: the bounds must match the
    // size, which for such a picture makes a bound 0.
    const int w = width();
    const int h = height();
    // A size of 0 is exempt because an image not yet loaded has bounds of 0, not -1.
    require((w <= 0 || upper_column_ == w - 1) && (h <= 0 || upper_row_ == h - 1),
            "IMAGE_PROCESSABLE: parameters_plausible");
}

// ---------------------------------------------------------------- pixel access

void IMAGE_PROCESSABLE::put_rgb(int red, int green, int blue, int r, int c) {
    // Unlike the open-border reads, a write outside the picture is refused, not ignored.
    require(is_within_height(r), "IMAGE_PROCESSABLE.put_rgb: is_row_index");
    require(is_within_width(c), "IMAGE_PROCESSABLE.put_rgb: is_column_index");
    require(red >= 0 && red <= max_byte && green >= 0 && green <= max_byte && blue >= 0 && blue <= max_byte,
            "IMAGE_PROCESSABLE.put_rgb: is_rgb");
    put(PIXEL(red, green, blue), r, c);
}

PIXEL IMAGE_PROCESSABLE::item_openb(int r, int c) const {
    // In a picture 4 wide and 3 high, (2, 3) is the last pixel read through item, while (0, -1)
    // and (3, 0) give white.
    if (r < lower_row || r > upper_row_ || c < lower_column || c > upper_column_) return white();
    return item(r, c);
}

PIXEL IMAGE_PROCESSABLE::item_openb_with_alpha(int r, int c) const {
    if (r < lower_row || r > upper_row_ || c < lower_column || c > upper_column_) return white();
    PIXEL p = item(r, c);
    // item delivers alpha 0, so the plane's byte is added here. Positions inside the picture need
    // a plane of matching size, as alpha_item demands; those outside return before that.
    p.put_alpha(alpha_item(r, c));
    return p;
}

// ---------------------------------------------------------------- alpha plane

bool IMAGE_PROCESSABLE::has_external_alpha() const {
    const std::string& plane = alpha();
    // A plane left over from another size counts as no plane. The empty test matters for a picture
    // of size 0, where the lengths would otherwise agree.
    return !plane.empty() &&
           plane.size() == static_cast<std::size_t>(width()) * static_cast<std::size_t>(height());
}

int IMAGE_PROCESSABLE::alpha_item(int r, int c) const {
    require(is_within_height(r), "IMAGE_PROCESSABLE.alpha_item: is_row_index");
    require(is_within_width(c), "IMAGE_PROCESSABLE.alpha_item: is_column_index");
    require(has_external_alpha(), "IMAGE_PROCESSABLE.alpha_item: alpha_non_void");
    // The cast through unsigned char keeps opaque bytes at 255 where char is signed, instead of
    // -1. At width 4, row 2 and column 1 lie at offset 9.
    return static_cast<unsigned char>(alpha()[static_cast<std::size_t>(r) * width() + c]);
}

void IMAGE_PROCESSABLE::put_alpha_external(int a, int r, int c) {
    require(is_within_height(r), "IMAGE_PROCESSABLE.put_alpha_external: is_row_index");
    require(is_within_width(c), "IMAGE_PROCESSABLE.put_alpha_external: is_column_index");
    require(a >= 0 && a <= max_byte, "IMAGE_PROCESSABLE.put_alpha_external: is_alpha");
    require(has_external_alpha(), "IMAGE_PROCESSABLE.put_alpha_external: alpha_non_void");
    // alpha() lends a constant reference, so the change is made on a copy and handed back through
    // the virtual set_alpha, which lets an heir that overrides it see the new plane. Each call
    // copies the whole plane.
    std::string plane = alpha();
    plane[static_cast<std::size_t>(r) * width() + c] = static_cast<char>(a);
    set_alpha(std::move(plane));
}
