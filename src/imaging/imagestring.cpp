/*
 * Builds an image string from bytes, a file or a bitmap, and decodes it back into a bitmap. The
 * shared bodies call the virtual check_signature, bmiform and writeimage, which the JPEG and PNG
 * classes forward to their coders. Width, height and bit count are taken from a bitmap, never from
 * the file's header bytes. A coder's refusal is turned into IMAGE_DATA_ERROR.
 */
#include "imaging/imagestring.h"

#include <fstream>
#include <iterator>

#include "imaging/bmp_codec.h"
#include "imaging/image_help.h"
#include "imaging/imagestring_bmp.h"
#include "imaging/jpeg_codec.h"
#include "imaging/png_codec.h"
#include "settings/contract.h"

BITMAPINTERN codec::decoded(int format_id, std::string_view bytes) {
    BITMAPINTERN bitmap;
    OUTCOME done;
    switch (format_id) {
    case IMAGE_HELP::jpg:
        done = decode_jpeg_string(bytes, bitmap);
        break;
    case IMAGE_HELP::png:
        done = decode_png_string(bytes, bitmap);
        break;
    case IMAGE_HELP::bmp:
        done = decode_bmp_string(bytes, bitmap);
        break;
    default:
        // An unknown id is the caller's mistake, so it breaks the contract instead of counting as
        // bad image data.
        contract_broken("codec.decoded: supported");
    }
    if (!done) throw IMAGE_DATA_ERROR(done.failure);
    return bitmap;
}

IMAGESTRING_BMP IMAGESTRING::bmpform() const { return bmiform().bmpform(); }

bool IMAGESTRING::save(const std::filesystem::path& fn) const {
    std::string name = fn.string();
    // Appended rather than "." + text: GCC 12 warns falsely (-Wrestrict).
    const std::string ending = std::string(".").append(format_extension());
    // The length test comes first so that the subtraction cannot wrap. With extension "jpg",
    // "a.jpg" stays as it is, while "a.JPG" becomes "a.JPG.jpg".
    if (name.size() < ending.size() || name.compare(name.size() - ending.size(), ending.size(), ending) != 0) name += ending;
    std::ofstream out(name, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out.write(content_.data(), static_cast<std::streamsize>(content_.size()));
    // Closing flushes the buffer, so a write that fails only at this point still makes the result
    // false.
    out.close();
    return static_cast<bool>(out);
}

void IMAGESTRING::set_from_string(std::string data) {
    require(check_signature(data), "IMAGESTRING.make_from_string: type_correct");
    content_ = std::move(data);
    // bmiform decodes content_, so the bytes must be stored before this call. If decoding throws,
    // the half-made object is dropped by the factory that holds it.
    set_image_info(bmiform());
}

void IMAGESTRING::set_from_file(const std::filesystem::path& file) {
    require(!file.empty(), "IMAGESTRING.make_from_file: file_not_void");
    std::ifstream in(file, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A file that cannot be opened leaves the stream failed but not at its end, and is reported
    // here.
    if (!in && !in.eof()) throw IMAGE_DATA_ERROR("cannot read " + file.string());
    // Tested before set_from_string so that a file of the wrong kind is a data error, not a broken
    // contract.
    if (!check_signature(bytes)) throw IMAGE_DATA_ERROR("not a " + std::string(format_extension()) + " file: " + file.string());
    set_from_string(std::move(bytes));
}

void IMAGESTRING::set_from_bmi(const BITMAPINTERN& bitmap) {
    require(!bitmap.is_empty(), "IMAGESTRING.make_from_bmi: bitmap_not_empty");
    std::string bytes;
    codec::OUTCOME done = writeimage(bitmap, bytes);
    if (!done) throw IMAGE_DATA_ERROR(done.failure);
    content_ = std::move(bytes);
    // The measures come from the source bitmap without decoding the new bytes, so bitcount_ is the
    // source's.
    set_image_info(bitmap);
    require(check_signature(content_), "IMAGESTRING.make_from_bmi: type_correct");
}

void IMAGESTRING::set_image_info(const BITMAPINTERN& bitmap) {
    width_ = bitmap.width();
    height_ = bitmap.height();
    bitcount_ = bitmap.bitcount();
}

// ---- JPEG

std::string_view IMAGESTRING_JPG::format_signature() const { return IMAGE_HELP::jfif_marker; }

bool IMAGESTRING_JPG::check_signature(std::string_view data) const { return IMAGE_HELP::signature_test(data, IMAGE_HELP::jpg); }

BITMAPINTERN IMAGESTRING_JPG::bmiform() const {
    require(check_signature(content_), "IMAGESTRING_JPG.bmiform: type_correct");
    return codec::decoded(IMAGE_HELP::jpg, content_);
}

codec::OUTCOME IMAGESTRING_JPG::writeimage(const BITMAPINTERN& bitmap, std::string& out) const {
    return codec::encode_jpeg_string(bitmap, out);
}

// ---- PNG

std::string_view IMAGESTRING_PNG::format_signature() const { return IMAGE_HELP::png_signature; }

bool IMAGESTRING_PNG::check_signature(std::string_view data) const { return IMAGE_HELP::signature_test(data, IMAGE_HELP::png); }

BITMAPINTERN IMAGESTRING_PNG::bmiform() const {
    require(check_signature(content_), "IMAGESTRING_PNG.bmiform: type_correct");
    return codec::decoded(IMAGE_HELP::png, content_);
}

codec::OUTCOME IMAGESTRING_PNG::writeimage(const BITMAPINTERN& bitmap, std::string& out) const {
    return codec::encode_png_string(bitmap, out);
}
