#pragma once
// The BMP image string: an image held as the complete bytes of a 24-bit
// Windows bitmap file, whose pixels are read and written in place in those
// bytes. It is the intermediate form between raw pixel data and the coders:
// raw RGB rows become a BMP file here, and JPEG and PNG files are encoded
// from its decoded bitmap.
//
// The layout it keeps: the 14-byte file header, an information header of 40
// (or, for files that came in so, up to 124) bytes, the pixel rows right
// after it, bottom row first, each pixel blue, green, red, each row padded to
// a multiple of four bytes; the file-size field holds the length of the
// bytes. A file that arrives in any other form (another bit count, a colour
// table, top-down or run-length-coded rows, a gap before the pixels,
// trailing bytes) is decoded and written again in this form when it is
// loaded; one that cannot be decoded throws IMAGE_DATA_ERROR. The header is
// the single source of truth: width, height and the rest are read from it.
//
// Pixel addressing: row 0 at the top, column 0 at the left.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "imaging/imagestring.h"
#include "imaging/pixel.h"

class IMAGESTRING_BMP final : public IMAGESTRING {
public:
    static constexpr int standard_offset = 54;

    // ---- creation

    // From raw pixels: red, green, blue, rows from the top, no gaps (3 * w * h bytes).
    static IMAGESTRING_BMP make_from_rawdata(std::string_view rgb, int w, int h);
    // From pixel rows in the internal form (see has_internal_form).
    static IMAGESTRING_BMP make_direct(std::string rows, int w, int h);
    // From the bytes of any BMP file we can read.
    static IMAGESTRING_BMP make_from_bmpstring(std::string data);
    static IMAGESTRING_BMP make_from_bmi(const BITMAPINTERN& bitmap);
    // A black w x h picture.
    static IMAGESTRING_BMP make_canvas(int w, int h);

    // Replaces the picture by the one in a JPEG, PNG or BMP image-file string.
    void set_to_external(std::string_view data);

    // ---- pixel forms

    // Whether `data` is w x h pixels in the internal form: the pixel rows of a
    // 24-bit BMP file, bottom row first, blue, green, red, rows padded to a
    // multiple of four bytes.
    static bool has_internal_form(std::string_view data, int w, int h);
    // Raw pixels (3 * w * h bytes, rows from the top, red, green, blue) in the internal form.
    static std::string to_internal(std::string_view rgb, int w, int h);
    // A w x h canvas of one colour in the internal form; for a grey colour
    // every byte, padding included, is that value.
    static std::string new_internal_string(int red, int green, int blue, int w, int h);
    // The picture as raw pixels: rows from the top, red, green, blue, no padding.
    std::string to_raw() const;
    // The picture's pixels as raw RGB bytes, as every processable image gives them.
    std::string pix_string() const { return to_raw(); }
    // Every pixel, rows from the top, left to right.
    std::vector<PIXEL> pixel_array() const;

    // ---- pixel access

    // The colour at row r, column c (alpha 0).
    PIXEL item(int r, int c) const;
    // Writes the colour of p (not its alpha) at row r, column c.
    void put(const PIXEL& p, int r, int c);

    // The picture centred on a white canvas of w x h, cut or filled evenly on
    // both sides; an odd difference puts the extra column on the right and the
    // extra row at the bottom.
    void resize_canvas(int w, int h);
    // Replaces the pixel rows; the header stays as it is.
    void put_pixeldata(std::string_view rows);

    // ---- coding

    BITMAPINTERN bmiform() const override;
    IMAGESTRING_BMP bmpform() const override { return *this; }
    std::string jpg_string() const;
    std::string png_string() const;
    // The picture as the file bytes of format jpg, png or bmp (IMAGE_HELP ids).
    std::string to_string(int format_id) const;

    std::string_view format_signature() const override { return "BM"; }
    std::string_view format_extension() const override { return "bmp"; }
    bool check_signature(std::string_view data) const override;

    // A new image string of the kind the signature of `data` names (JPEG, then
    // PNG, then BMP); IMAGE_DATA_ERROR "Format is not supported!" for none.
    static std::unique_ptr<IMAGESTRING> identify_image(std::string_view data);
    // The same, the kind chosen by a format id; the bytes' signature must fit.
    static std::unique_ptr<IMAGESTRING> enforce_image(std::string_view data, int format_id);

    // ---- header

    int offset() const { return offset_; }
    int bytes_per_row() const { return bytes_per_row_; }
    int upper() const { return width_ * height_ - 1; }
    int upper_column() const { return width_ - 1; }
    int upper_row() const { return height_ - 1; }

    // Little-endian fields at 1-based positions.
    int get_2_bytes(int position) const;
    std::int32_t get_4_bytes(int position) const;

    std::int32_t bmp_width() const { return get_4_bytes(19); }
    std::int32_t bmp_height() const { return get_4_bytes(23); }
    std::int32_t bmp_hsize() const { return get_4_bytes(15); }
    std::int32_t bmp_offset() const { return get_4_bytes(11); }
    // The low byte of the bits-per-pixel field.
    int bmp_bitcount() const { return static_cast<unsigned char>(content_[28]); }
    std::int32_t fsize() const { return get_4_bytes(3); }
    std::string ftype() const { return content_.substr(0, 2); }
    // The file header and the information header.
    std::string fhead() const { return content_.substr(0, static_cast<std::size_t>(14 + bmp_hsize())); }
    // The pixel rows as they are stored.
    std::string fdata() const { return content_.substr(static_cast<std::size_t>(offset_)); }

    // Bytes of a stored row of `pixels` pixels of `bits` bits, padded to a multiple of four.
    static int bytes_rounded(int pixels, int bits) { return ((pixels * bits + 7) / 8 + 3) / 4 * 4; }

private:
    friend class IMAGESTRING;
    IMAGESTRING_BMP() = default;

    codec::OUTCOME writeimage(const BITMAPINTERN& bitmap, std::string& out) const override;

    void put_2_bytes(int value, int position);
    void put_4_bytes(std::int64_t value, int position);
    void put_ftype();
    void put_fsize(std::int64_t size);
    void put_offset(int pixel_offset);
    void put_hsize(int header_size);
    void put_width(int new_width);
    void put_height(int new_height);
    void put_planes();
    void put_bitcount(int bits);
    void set_standard_values();

    // Whether the bytes are in the layout this class keeps.
    bool is_kept_layout() const;
    // Decodes the content and writes it again as a standard 24-bit file.
    void transform_to_24();
    // Brings the content into the kept layout and reads the attributes from the header.
    void set_image_invariant();
    std::size_t pixel_at(int r, int c) const;

    int offset_ = 0;
    int bytes_per_row_ = 0;
};
