#pragma once
// Image-file strings: images held as the complete bytes of one JPEG, PNG or
// BMP file, exactly as they lie on disk or in a database column. The format
// is told by the bytes' signature. An image-file string is complete when it
// is made: its bytes are decoded once to learn width, height and bit count,
// and nothing changes them afterwards; every conversion makes a new object.
//
// Bytes that cannot be decoded (damaged, cut short, or of a kind the coders
// refuse) are an expected failure of outside input: making the image string
// throws IMAGE_DATA_ERROR, which callers that load such bytes catch. Bytes
// without the format's signature break the contract "type_correct".
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

#include "imaging/bitmap_intern.h"
#include "imaging/image_abstract.h"
#include "settings/contract.h"

class IMAGESTRING_BMP;

class IMAGE_DATA_ERROR : public std::runtime_error {
public:
    explicit IMAGE_DATA_ERROR(const std::string& why) : std::runtime_error(why) {}
};

class IMAGESTRING : public IMAGE_ABSTRACT {
public:
    static constexpr int standard_bitcount = 24;
    static constexpr double standard_bytecount = standard_bitcount / 8.0;

    // The complete image file.
    const std::string& content() const { return content_; }
    int width() const override { return width_; }
    int height() const override { return height_; }
    int bitcount() const override { return bitcount_; }

    // The leading bytes of the format and its file extension ("jpg", "png", "bmp").
    virtual std::string_view format_signature() const = 0;
    virtual std::string_view format_extension() const = 0;
    // Whether `data` carries the format's signature.
    virtual bool check_signature(std::string_view data) const = 0;

    // The bytes decoded into a new bitmap.
    virtual BITMAPINTERN bmiform() const = 0;
    // The same picture as a BMP image string.
    virtual IMAGESTRING_BMP bmpform() const;

    // Writes the content to `fn`, or to `fn` + "." + the extension when `fn`
    // does not already end with that (compared case-sensitively). False when
    // the file cannot be created or written in full.
    bool save(const std::filesystem::path& fn) const;

protected:
    IMAGESTRING() = default;

    // The encoding of a bitmap in this format.
    virtual codec::OUTCOME writeimage(const BITMAPINTERN& bitmap, std::string& out) const = 0;

    // The bodies of the creation routines that every format shares.
    void set_from_string(std::string data);
    void set_from_file(const std::filesystem::path& file);
    void set_from_bmi(const BITMAPINTERN& bitmap);
    void set_image_info(const BITMAPINTERN& bitmap);

    template <class KIND>
    static KIND made_from_string(std::string data) {
        KIND made;
        made.set_from_string(std::move(data));
        return made;
    }
    template <class KIND>
    static KIND made_from_file(const std::filesystem::path& file) {
        KIND made;
        made.set_from_file(file);
        return made;
    }
    template <class KIND>
    static KIND made_from_bmi(const BITMAPINTERN& bitmap) {
        KIND made;
        made.set_from_bmi(bitmap);
        return made;
    }
    // A black 24-bit canvas of w x h pixels in the format.
    template <class KIND>
    static KIND made_canvas(int w, int h) {
        require(w >= 1 && h >= 1, "IMAGESTRING.make_canvas: positive");
        return made_from_bmi<KIND>(BITMAPINTERN::make_canvas(w, h));
    }

    std::string content_;
    int width_ = 0;
    int height_ = 0;
    int bitcount_ = 0;
};

// A JPEG file whose first segment is a JFIF APP0 or an Exif APP1 segment.
class IMAGESTRING_JPG final : public IMAGESTRING {
public:
    static IMAGESTRING_JPG make_from_string(std::string data) { return made_from_string<IMAGESTRING_JPG>(std::move(data)); }
    static IMAGESTRING_JPG make_from_file(const std::filesystem::path& file) { return made_from_file<IMAGESTRING_JPG>(file); }
    static IMAGESTRING_JPG make_from_bmi(const BITMAPINTERN& bitmap) { return made_from_bmi<IMAGESTRING_JPG>(bitmap); }
    static IMAGESTRING_JPG make_canvas(int w, int h) { return made_canvas<IMAGESTRING_JPG>(w, h); }

    std::string_view format_signature() const override;
    std::string_view format_extension() const override { return "jpg"; }
    bool check_signature(std::string_view data) const override;
    BITMAPINTERN bmiform() const override;

private:
    friend class IMAGESTRING;
    IMAGESTRING_JPG() = default;
    codec::OUTCOME writeimage(const BITMAPINTERN& bitmap, std::string& out) const override;
};

class IMAGESTRING_PNG final : public IMAGESTRING {
public:
    static IMAGESTRING_PNG make_from_string(std::string data) { return made_from_string<IMAGESTRING_PNG>(std::move(data)); }
    static IMAGESTRING_PNG make_from_file(const std::filesystem::path& file) { return made_from_file<IMAGESTRING_PNG>(file); }
    static IMAGESTRING_PNG make_from_bmi(const BITMAPINTERN& bitmap) { return made_from_bmi<IMAGESTRING_PNG>(bitmap); }
    static IMAGESTRING_PNG make_canvas(int w, int h) { return made_canvas<IMAGESTRING_PNG>(w, h); }

    std::string_view format_signature() const override;
    std::string_view format_extension() const override { return "png"; }
    bool check_signature(std::string_view data) const override;
    BITMAPINTERN bmiform() const override;

private:
    friend class IMAGESTRING;
    IMAGESTRING_PNG() = default;
    codec::OUTCOME writeimage(const BITMAPINTERN& bitmap, std::string& out) const override;
};

namespace codec {
// The bytes of a file of the given format decoded into a bitmap; throws
// IMAGE_DATA_ERROR when the coder refuses them.
BITMAPINTERN decoded(int format_id, std::string_view bytes);
}  // namespace codec
