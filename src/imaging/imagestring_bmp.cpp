/*
 * Keeps a picture as the bytes of a 24-bit BMP file and reads or edits header and pixels directly
 * in them. The creation routines and resize_canvas end in set_image_invariant, which re-encodes
 * other layouts and then copies width, height, offset and row length from the header into fields.
 * Pixel access computes its addresses from those fields, so they must agree with the bytes. Inside
 * the file, rows run from the bottom up, in blue, green, red order, padded to a multiple of four
 * bytes; the raw form runs from the top down, in red, green, blue order, without padding.
 */
#include "imaging/imagestring_bmp.h"

#include <algorithm>
#include <cstring>

#include "imaging/bmp_codec.h"
#include "imaging/image_help.h"
#include "settings/contract.h"

namespace {

// The info header follows these 14 bytes, so with a 40-byte info header the pixels start at byte
// 54.
constexpr int file_header_size = 14;

}  // namespace

// ---- creation

IMAGESTRING_BMP IMAGESTRING_BMP::make_from_rawdata(std::string_view rgb, int w, int h) {
    require(w >= 1 && h >= 1, "IMAGESTRING_BMP.make_from_rawdata: size_pos");
    // The cast comes before the second product, so large sizes are not multiplied in int.
    require(rgb.size() == 3 * static_cast<std::size_t>(w) * static_cast<std::size_t>(h),
            "IMAGESTRING_BMP.make_from_rawdata: is_24bit_rgb_data");
    return make_direct(to_internal(rgb, w, h), w, h);
}

IMAGESTRING_BMP IMAGESTRING_BMP::make_direct(std::string rows, int w, int h) {
    // Only the length can be checked here: rows in the wrong order or with red and blue swapped
    // would pass.
    require(has_internal_form(rows, w, h), "IMAGESTRING_BMP.make_direct: pix_has_internal_form");
    IMAGESTRING_BMP made;
    // The header starts as zeros, so the field at position 31, which is not set below, already
    // holds the 0 that is_kept_layout demands.
    made.content_.assign(standard_offset, '\0');
    made.content_ += rows;
    made.set_standard_values();
    made.put_width(w);
    made.put_height(h);
    // The size field counts the whole file, so it is written after the rows have been appended.
    made.put_fsize(static_cast<std::int64_t>(made.content_.size()));
    made.set_image_invariant();
    return made;
}

IMAGESTRING_BMP IMAGESTRING_BMP::make_from_bmpstring(std::string data) {
    IMAGESTRING_BMP made;
    require(made.check_signature(data), "IMAGESTRING_BMP.make_from_bmpstring: type_correct");
    made.content_ = std::move(data);
    // Bytes in another BMP layout are re-encoded here, so the content can differ from the data
    // passed in. Data that cannot be decoded then throws IMAGE_DATA_ERROR.
    made.set_image_invariant();
    return made;
}

IMAGESTRING_BMP IMAGESTRING_BMP::make_from_bmi(const BITMAPINTERN& bitmap) {
    require(!bitmap.is_empty(), "IMAGESTRING_BMP.make_from_bmi: bitmap_not_empty");
    IMAGESTRING_BMP made;
    std::string bytes;
    // Reduced to 24 bits before encoding, because the pixel access handles three bytes per pixel
    // only.
    codec::OUTCOME done = made.writeimage(bitmap.to_24bit(), bytes);
    if (!done) throw IMAGE_DATA_ERROR(done.failure);
    made.content_ = std::move(bytes);
    made.set_image_invariant();
    require(made.check_signature(made.content_), "IMAGESTRING_BMP.make_from_bmi: type_correct");
    return made;
}

IMAGESTRING_BMP IMAGESTRING_BMP::make_canvas(int w, int h) {
    require(w >= 1 && h >= 1, "IMAGESTRING_BMP.make_canvas: positive");
    return make_from_bmi(BITMAPINTERN::make_canvas(w, h));
}

// The new image is built in full before it is assigned, so a throw on the way leaves the present
// one unchanged.
void IMAGESTRING_BMP::set_to_external(std::string_view data) {
    int id = IMAGE_HELP::auto_format_id(data);
    require(id != 0, "IMAGESTRING_BMP.set_to_external: format_supported");
    // Decoded once: BMP bytes are kept when they are in our layout already.
    *this = id == IMAGE_HELP::bmp ? make_from_bmpstring(std::string(data)) : make_from_bmi(codec::decoded(id, data));
}

// ---- pixel forms

bool IMAGESTRING_BMP::has_internal_form(std::string_view data, int w, int h) {
    // The size tests come first so that no negative number is cast. For w = 5 and h = 2 a row of
    // 15 bytes is padded to 16, and 32 bytes are expected.
    return w >= 1 && h >= 1 &&
           data.size() == static_cast<std::size_t>(h) * static_cast<std::size_t>(IMAGE_HELP::next_0mod4(3 * w));
}

std::string IMAGESTRING_BMP::to_internal(std::string_view rgb, int w, int h) {
    require(w >= 1 && h >= 1, "IMAGESTRING_BMP.to_internal: size_pos");
    require(rgb.size() == 3 * static_cast<std::size_t>(w) * static_cast<std::size_t>(h),
            "IMAGESTRING_BMP.to_internal: is_24bit_rgb_data");
    return codec::rgb_rows_to_bmp_rows(rgb, w, h);
}

std::string IMAGESTRING_BMP::new_internal_string(int red, int green, int blue, int w, int h) {
    require(w >= 1 && h >= 1, "IMAGESTRING_BMP.new_internal_string: size_pos");
    // Checked because the casts to char below would silently wrap a value outside the range.
    auto byte = [](int v) { return v >= 0 && v <= PIXEL::max_color; };
    require(byte(red) && byte(green) && byte(blue), "IMAGESTRING_BMP.new_internal_string: is_rgb_color");
    const auto stride = static_cast<std::size_t>(bytes_rounded(w, standard_bitcount));
    const auto rows = static_cast<std::size_t>(h);
    // For a grey the three bytes are equal, so one fill serves, padding included. Other colours
    // leave the padding at zero.
    if (red == green && green == blue) return std::string(stride * rows, static_cast<char>(red));
    std::string canvas(stride * rows, '\0');
    for (std::size_t i = 0; i < rows; ++i) {
        char* p = canvas.data() + i * stride;
        for (int j = 0; j < w; ++j, p += 3) {
            p[0] = static_cast<char>(blue);
            p[1] = static_cast<char>(green);
            p[2] = static_cast<char>(red);
        }
    }
    return canvas;
}

// The inverse of to_internal. The read position is set anew for each row, which skips the padding
// and turns the bottom-up order round, while the write position simply runs on.
std::string IMAGESTRING_BMP::to_raw() const {
    const auto w = static_cast<std::size_t>(width_);
    std::string raw(3 * w * static_cast<std::size_t>(height_), '\0');
    char* out = raw.data();
    for (int r = 0; r < height_; ++r) {
        const char* in = content_.data() + pixel_at(r, 0);
        for (std::size_t j = 0; j < w; ++j, in += 3, out += 3) {
            out[0] = in[2];
            out[1] = in[1];
            out[2] = in[0];
        }
    }
    require(raw.size() == 3 * w * static_cast<std::size_t>(height_), "IMAGESTRING_BMP.to_raw: is_24bit_rgb_data");
    return raw;
}

// Row by row from the top, so pixel (r, c) lands at index r * width + c.
std::vector<PIXEL> IMAGESTRING_BMP::pixel_array() const {
    std::vector<PIXEL> pixels;
    pixels.reserve(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_));
    for (int r = 0; r < height_; ++r)
        for (int c = 0; c < width_; ++c) pixels.push_back(item(r, c));
    return pixels;
}

// ---- pixel access

std::size_t IMAGESTRING_BMP::pixel_at(int r, int c) const {
    // Row 0 is the top row and lies last in the file. With offset 54, height 2 and rows of 16
    // bytes, pixel (0, 1) is at 54 + 16 + 3 = 73 and pixel (1, 0) at 54. No range is checked here;
    // callers must pass valid indices.
    return static_cast<std::size_t>(offset_) + static_cast<std::size_t>(height_ - 1 - r) * static_cast<std::size_t>(bytes_per_row_) +
           3 * static_cast<std::size_t>(c);
}

PIXEL IMAGESTRING_BMP::item(int r, int c) const {
    require(r >= 0 && r < height_, "IMAGESTRING_BMP.item: is_row_index");
    require(c >= 0 && c < width_, "IMAGESTRING_BMP.item: is_column_index");
    // Read as unsigned, since a plain char may be signed and would turn 255 into -1.
    const auto* p = reinterpret_cast<const unsigned char*>(content_.data() + pixel_at(r, c));
    return PIXEL(p[2], p[1], p[0]);
}

void IMAGESTRING_BMP::put(const PIXEL& p, int r, int c) {
    require(r >= 0 && r < height_, "IMAGESTRING_BMP.put: is_row_index");
    require(c >= 0 && c < width_, "IMAGESTRING_BMP.put: is_column_index");
    char* at = content_.data() + pixel_at(r, c);
    at[0] = static_cast<char>(p.blue());
    at[1] = static_cast<char>(p.green());
    at[2] = static_cast<char>(p.red());
    // Compares the colour only, since the file has no room for the alpha of p.
    require(item(r, c).has_same_rgb(p), "IMAGESTRING_BMP.put: read_check");
}

// Keeps the picture centred, cutting or padding each axis on its own. An odd remainder goes to the
// right or bottom: from width 10 to 7, one column is cut on the left and two on the right.
void IMAGESTRING_BMP::resize_canvas(int w, int h) {
    require(w >= 1 && h >= 1, "IMAGESTRING_BMP.resize_canvas: positive_canvas");
    const std::size_t head = static_cast<std::size_t>(offset_);
    const auto new_row = static_cast<std::size_t>(bytes_rounded(w, standard_bitcount));
    // White everywhere, so only the kept part has to be copied.
    std::string canvas(head + static_cast<std::size_t>(h) * new_row, static_cast<char>(0xFF));
    // The old header is taken over at its full length, which may exceed 54 bytes; the size fields
    // are corrected after the copy.
    std::memcpy(canvas.data(), content_.data(), head);
    const int cols = std::min(w, width_);
    const int rows = std::min(h, height_);
    const int sx = std::max(width_ - w, 0) / 2, sy = std::max(height_ - h, 0) / 2;  // cut on the left and top
    const int dx = std::max(w - width_, 0) / 2, dy = std::max(h - height_, 0) / 2;  // white on the left and top
    for (int i = 0; i < rows; ++i) {
        // Worked out by hand because pixel_at still answers for the old height and row length.
        std::size_t target = head + static_cast<std::size_t>(h - 1 - (dy + i)) * new_row + 3 * static_cast<std::size_t>(dx);
        std::memcpy(canvas.data() + target, content_.data() + pixel_at(sy + i, sx), 3 * static_cast<std::size_t>(cols));
    }
    // Content and measures change only after the loop, which reads the old picture through
    // pixel_at.
    content_ = std::move(canvas);
    put_fsize(static_cast<std::int64_t>(content_.size()));
    put_width(w);
    put_height(h);
    // put_width and put_height do not touch bytes_per_row_; this call brings it in line with the
    // new width.
    set_image_invariant();
}

void IMAGESTRING_BMP::put_pixeldata(std::string_view rows) {
    // The new rows must be exactly as long as the old ones, so the header stays valid. They must
    // already be in internal form; their order is not checked.
    require(static_cast<std::int64_t>(rows.size()) + offset_ == fsize(), "IMAGESTRING_BMP.put_pixeldata: pixdata_fit");
    content_.replace(static_cast<std::size_t>(offset_), std::string::npos, rows);
}

// ---- coding

BITMAPINTERN IMAGESTRING_BMP::bmiform() const {
    require(check_signature(content_), "IMAGESTRING_BMP.bmiform: type_correct");
    return codec::decoded(IMAGE_HELP::bmp, content_);
}

std::string IMAGESTRING_BMP::jpg_string() const { return bmiform().jpgform().content(); }

std::string IMAGESTRING_BMP::png_string() const { return bmiform().pngform().content(); }

std::string IMAGESTRING_BMP::to_string(int format_id) const {
    require(!content_.empty(), "IMAGESTRING_BMP.to_string: image_exists");
    require(IMAGE_HELP::supported(format_id), "IMAGESTRING_BMP.to_string: supported_format");
    // BMP returns the stored bytes as they are; the other two formats decode them and encode the
    // bitmap anew.
    std::string bytes = format_id == IMAGE_HELP::jpg ? jpg_string() : format_id == IMAGE_HELP::png ? png_string() : content_;
    require(IMAGE_HELP::signature_test(bytes, format_id), "IMAGESTRING_BMP.to_string: has_intended_format");
    return bytes;
}

bool IMAGESTRING_BMP::check_signature(std::string_view data) const { return IMAGE_HELP::signature_test(data, IMAGE_HELP::bmp); }

codec::OUTCOME IMAGESTRING_BMP::writeimage(const BITMAPINTERN& bitmap, std::string& out) const {
    return codec::encode_bmp_string(bitmap, out);
}

std::unique_ptr<IMAGESTRING> IMAGESTRING_BMP::identify_image(std::string_view data) {
    // Unrecognised bytes give id 0, which enforce_image answers with IMAGE_DATA_ERROR, whereas
    // set_to_external treats them as a broken contract.
    return enforce_image(data, IMAGE_HELP::auto_format_id(data));
}

// The id is not taken on faith: the factory checks the signature again, so bytes of another format
// break its contract.
std::unique_ptr<IMAGESTRING> IMAGESTRING_BMP::enforce_image(std::string_view data, int format_id) {
    switch (format_id) {
    case IMAGE_HELP::jpg:
        return std::make_unique<IMAGESTRING_JPG>(IMAGESTRING_JPG::make_from_string(std::string(data)));
    case IMAGE_HELP::png:
        return std::make_unique<IMAGESTRING_PNG>(IMAGESTRING_PNG::make_from_string(std::string(data)));
    case IMAGE_HELP::bmp:
        return std::make_unique<IMAGESTRING_BMP>(make_from_bmpstring(std::string(data)));
    default:
        throw IMAGE_DATA_ERROR("Format is not supported!");
    }
}

// ---- header

int IMAGESTRING_BMP::get_2_bytes(int position) const {
    // Positions count from 1, as in the other header routines, so the last byte read has index
    // position.
    require(position >= 1 && static_cast<std::size_t>(position) + 1 <= content_.size(), "IMAGESTRING_BMP.get_2_bytes: in_content");
    const auto* p = reinterpret_cast<const unsigned char*>(content_.data() + position - 1);
    // The low byte comes first: 24 and 0 give 24, 44 and 1 give 300.
    return p[0] + 256 * p[1];
}

std::int32_t IMAGESTRING_BMP::get_4_bytes(int position) const {
    require(position >= 1 && static_cast<std::size_t>(position) + 3 <= content_.size(), "IMAGESTRING_BMP.get_4_bytes: in_content");
    return IMAGE_HELP::get_4_bytes(content_, position);
}

void IMAGESTRING_BMP::put_2_bytes(int value, int position) {
    require(value >= 0 && value <= 65535, "IMAGESTRING_BMP.put_2_bytes: a_2_byte_value");
    // The position is not checked here; the content must already reach over both bytes.
    content_[static_cast<std::size_t>(position - 1)] = static_cast<char>(value % 256);
    content_[static_cast<std::size_t>(position)] = static_cast<char>(value / 256);
}

// Takes 64 bits so that the full unsigned range of the field can be passed. The low byte goes
// first: 54 is stored as 54, 0, 0, 0.
void IMAGESTRING_BMP::put_4_bytes(std::int64_t value, int position) {
    require(value >= 0 && value <= 0xFFFFFFFFLL, "IMAGESTRING_BMP.put_4_bytes: a_4_byte_integer");
    for (int k = 0; k < 4; ++k) content_[static_cast<std::size_t>(position - 1 + k)] = static_cast<char>((value >> (8 * k)) & 0xFF);
}

void IMAGESTRING_BMP::put_ftype() { content_.replace(0, 2, "BM"); }

void IMAGESTRING_BMP::put_fsize(std::int64_t size) {
    require(size > 0, "IMAGESTRING_BMP.put_fsize: positive");
    put_4_bytes(size, 3);
}

void IMAGESTRING_BMP::put_offset(int pixel_offset) {
    require(pixel_offset > 0, "IMAGESTRING_BMP.put_offset: positive");
    put_4_bytes(pixel_offset, 11);
    // The field is updated together with the header, because pixel_at reads the field and not the
    // bytes.
    offset_ = pixel_offset;
}

void IMAGESTRING_BMP::put_hsize(int header_size) {
    require(header_size >= 40, "IMAGESTRING_BMP.put_hsize: at_least_40");
    put_4_bytes(header_size, 15);
}

// Leaves bytes_per_row_ as it was, so no pixel may be addressed until set_image_invariant has run.
void IMAGESTRING_BMP::put_width(int new_width) {
    require(new_width > 0, "IMAGESTRING_BMP.put_width: positive");
    put_4_bytes(new_width, 19);
    width_ = new_width;
}

void IMAGESTRING_BMP::put_height(int new_height) {
    // A positive height marks rows stored from the bottom up, the order pixel_at relies on.
    require(new_height > 0, "IMAGESTRING_BMP.put_height: positive");
    put_4_bytes(new_height, 23);
    height_ = new_height;
}

// The BMP format demands the value 1 here.
void IMAGESTRING_BMP::put_planes() { put_2_bytes(1, 27); }

void IMAGESTRING_BMP::put_bitcount(int bits) {
    require(bits >= 1 && bits <= 32, "IMAGESTRING_BMP.put_bitcount: bitcount_possible");
    put_2_bytes(bits, 29);
    bitcount_ = bits;
}

// Writes the fields that do not depend on the picture; width, height and file size are left to the
// caller. The content must already hold the header bytes.
void IMAGESTRING_BMP::set_standard_values() {
    put_ftype();
    put_offset(standard_offset);
    put_hsize(40);
    put_planes();
    put_bitcount(standard_bitcount);
}

bool IMAGESTRING_BMP::is_kept_layout() const {
    // The header fields can be read only when that many bytes exist.
    if (content_.size() < static_cast<std::size_t>(standard_offset)) return false;
    std::int64_t header = bmp_hsize();
    std::int64_t w = bmp_width();
    std::int64_t h = bmp_height();
    // Accepts uncompressed 24-bit pixels that directly follow their header and end with the file.
    // For 5 x 2 pixels and a 40-byte header this means 54 + 2 * 16 = 86 bytes. The size cap is
    // tested before the width is narrowed to int and the product is formed.
    return header >= 40 && header <= 124 && bmp_offset() == file_header_size + header && get_2_bytes(29) == 24 &&
           get_4_bytes(31) == 0 && codec::size_acceptable(w, h) &&
           static_cast<std::int64_t>(content_.size()) == bmp_offset() + h * bytes_rounded(static_cast<int>(w), 24);
}

void IMAGESTRING_BMP::transform_to_24() {
    BITMAPINTERN bitmap = codec::decoded(IMAGE_HELP::bmp, content_).to_24bit();
    std::string bytes;
    codec::OUTCOME done = writeimage(bitmap, bytes);
    if (!done) throw IMAGE_DATA_ERROR(done.failure);
    // Replaced only when both decoding and encoding have succeeded.
    content_ = std::move(bytes);
}

// Must run after any change of content or size. The order matters: re-encoding may replace the
// whole header, so the fields are read from it afterwards.
void IMAGESTRING_BMP::set_image_invariant() {
    if (!is_kept_layout()) transform_to_24();
    // A wrong size field does not count as a foreign layout; it is corrected in place without
    // re-encoding the picture.
    if (fsize() != static_cast<std::int64_t>(content_.size())) put_fsize(static_cast<std::int64_t>(content_.size()));
    width_ = bmp_width();
    height_ = bmp_height();
    bitcount_ = bmp_bitcount();
    offset_ = bmp_offset();
    bytes_per_row_ = bytes_rounded(width_, bitcount_);
    require(bitcount_ == standard_bitcount, "IMAGESTRING_BMP: bitcount24");
    require(bytes_per_row_ % 4 == 0, "IMAGESTRING_BMP: multiple_of_4");
}
