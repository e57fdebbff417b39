#include "imaging/png_codec.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

// libpng reports errors by calling an error routine that must not return; it
// then jumps back with longjmp to the point set in the function that called
// the library. Those functions hold no C++ objects, so no destructor is
// skipped, and everything that can throw runs outside of them.

namespace codec {
namespace {

// Ancillary chunks (text, colour profiles) may be compressed; a hostile one
// inflates to gigabytes. No chunk we read needs more than this.
constexpr png_alloc_size_t max_chunk_bytes = 8 * 1000 * 1000;

struct FAILURE {
    char message[200];
};

void on_error(png_structp png, png_const_charp message) {
    auto* failure = static_cast<FAILURE*>(png_get_error_ptr(png));
    std::snprintf(failure->message, sizeof failure->message, "PNG: %s", message);
    png_longjmp(png, 1);
}

void on_warning(png_structp, png_const_charp) {}

struct SOURCE {
    const unsigned char* next;
    std::size_t left;
};

void read_bytes(png_structp png, png_bytep out, png_size_t count) {
    auto* source = static_cast<SOURCE*>(png_get_io_ptr(png));
    if (count > source->left) png_error(png, "file cut short");
    std::memcpy(out, source->next, count);
    source->next += count;
    source->left -= count;
}

// libpng reads every chunk before the picture data whole, into a buffer of
// the length the chunk's header claims, cleared first; a length beyond its
// chunk-size limit is only a warning. So a text chunk of a tiny file could
// claim a gigabyte and be allocated before the file is found cut short. The
// chunks up to the first picture data chunk must lie inside the file: their
// lengths are checked here before libpng sees them. (libpng reads the
// picture data itself in small pieces.)
bool chunks_before_picture_data_fit(const unsigned char* data, std::size_t size) {
    constexpr std::size_t signature = 8;
    constexpr std::size_t frame = 12;  // length, type and checksum
    std::size_t at = signature;
    while (at + 8 <= size) {
        const std::size_t length = static_cast<std::size_t>(data[at]) << 24 | static_cast<std::size_t>(data[at + 1]) << 16 |
                                   static_cast<std::size_t>(data[at + 2]) << 8 | data[at + 3];
        if (length > size - at || size - at - length < frame) return false;
        if (std::memcmp(data + at + 4, "IDAT", 4) == 0) return true;
        at += frame + length;
    }
    return true;  // a file cut inside a chunk header: libpng reports it
}

// How the decoded picture is laid out in the bitmap.
struct SHAPE {
    int width, height, bits, colours;
    bool grey;  // colour table of evenly spaced greys; else the file's palette
};

// Sizes the bitmap and fills its colour table; false when memory runs out.
bool prepare_bitmap(BITMAPINTERN* bitmap, const SHAPE& shape, const png_color* palette) noexcept {
    try {
        bitmap->setsize(shape.colours, shape.bits, shape.width, shape.height);
        auto& table = bitmap->colour_table();
        for (int k = 0; k < shape.colours; ++k) {
            if (shape.grey) {
                auto v = static_cast<std::uint8_t>(k * 255 / (shape.colours - 1));
                table[static_cast<std::size_t>(k)] = {v, v, v};
            } else {
                table[static_cast<std::size_t>(k)] = {palette[k].red, palette[k].green, palette[k].blue};
            }
        }
        return true;
    } catch (...) {
        return false;
    }
}

// 1 on success; otherwise 0 and a reason in `failure`.
int decode_core(const unsigned char* data, std::size_t size, BITMAPINTERN* bitmap, FAILURE* failure) {
    if (!chunks_before_picture_data_fit(data, size)) {
        std::snprintf(failure->message, sizeof failure->message, "PNG: chunk longer than the file");
        return 0;
    }
    SOURCE source{data, size};
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, failure, on_error, on_warning);
    if (!png) {
        std::snprintf(failure->message, sizeof failure->message, "PNG: out of memory");
        return 0;
    }
    png_infop info = png_create_info_struct(png);
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return 0;
    }
    png_set_read_fn(png, &source, read_bytes);
    png_set_user_limits(png, max_side, max_side);
    png_set_chunk_malloc_max(png, max_chunk_bytes);
    png_read_info(png, info);

    png_uint_32 w = png_get_image_width(png, info);
    png_uint_32 h = png_get_image_height(png, info);
    int depth = png_get_bit_depth(png, info);
    int type = png_get_color_type(png, info);
    bool interlaced = png_get_interlace_type(png, info) != PNG_INTERLACE_NONE;
    if (!size_acceptable(w, h)) png_error(png, "width or height out of range");

    SHAPE shape{static_cast<int>(w), static_cast<int>(h), 24, 0, false};
    png_colorp palette = nullptr;
    if (depth == 16) png_set_strip_16(png);
    if (type & PNG_COLOR_MASK_ALPHA) png_set_strip_alpha(png);
    if (type == PNG_COLOR_TYPE_RGB || type == PNG_COLOR_TYPE_RGB_ALPHA) {
        png_set_bgr(png);
    } else {
        bool widen = depth == 2 || depth == 16 || (interlaced && depth < 8);
        shape.bits = widen ? 8 : depth;
        if (type == PNG_COLOR_TYPE_PALETTE) {
            int count = 0;
            if (!png_get_PLTE(png, info, &palette, &count)) png_error(png, "palette missing");
            shape.colours = count < (1 << shape.bits) ? count : (1 << shape.bits);
        } else if (widen && depth < 8) {
            png_set_expand_gray_1_2_4_to_8(png);
            shape.grey = true;
            shape.colours = 256;
        } else {
            shape.grey = true;
            shape.colours = 1 << shape.bits;
        }
        if (widen && depth < 8 && type == PNG_COLOR_TYPE_PALETTE) png_set_packing(png);
    }
    int passes = png_set_interlace_handling(png);
    png_read_update_info(png, info);
    if (!prepare_bitmap(bitmap, shape, palette)) png_error(png, "out of memory");
    if (png_get_rowbytes(png, info) > bitmap->row_stride()) png_error(png, "unexpected row layout");
    for (int pass = 0; pass < passes; ++pass)
        for (int r = 0; r < shape.height; ++r) png_read_row(png, bitmap->row(r), nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    return 1;
}

// A growable output buffer; malloc'd, so that libpng's callbacks never throw.
struct SINK {
    unsigned char* bytes;
    std::size_t size;
    std::size_t capacity;
};

void write_bytes(png_structp png, png_bytep data, png_size_t count) {
    auto* sink = static_cast<SINK*>(png_get_io_ptr(png));
    if (sink->size + count > sink->capacity) {
        std::size_t capacity = sink->capacity ? sink->capacity : 4096;
        while (capacity < sink->size + count) capacity *= 2;
        auto* grown = static_cast<unsigned char*>(std::realloc(sink->bytes, capacity));
        if (!grown) png_error(png, "out of memory");
        sink->bytes = grown;
        sink->capacity = capacity;
    }
    std::memcpy(sink->bytes + sink->size, data, count);
    sink->size += count;
}

void flush_bytes(png_structp) {}

// 1 on success; otherwise 0 and a reason in `failure`. `bitmap` is 24-bit.
int encode_core(const BITMAPINTERN* bitmap, SINK* sink, FAILURE* failure) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, failure, on_error, on_warning);
    if (!png) {
        std::snprintf(failure->message, sizeof failure->message, "PNG: out of memory");
        return 0;
    }
    png_infop info = png_create_info_struct(png);
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return 0;
    }
    png_set_write_fn(png, sink, write_bytes, flush_bytes);
    png_set_IHDR(png, info, static_cast<png_uint_32>(bitmap->width()), static_cast<png_uint_32>(bitmap->height()), 8,
                 PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    png_set_bgr(png);
    for (int r = 0; r < bitmap->height(); ++r) png_write_row(png, bitmap->row(r));
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return 1;
}

}  // namespace

OUTCOME decode_png_string(std::string_view bytes, BITMAPINTERN& into) {
    into = BITMAPINTERN();
    BITMAPINTERN bitmap;
    FAILURE failure{};
    if (!decode_core(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), &bitmap, &failure))
        return OUTCOME::refused(failure.message);
    into = std::move(bitmap);
    return {};
}

OUTCOME encode_png_string(const BITMAPINTERN& bitmap, std::string& out) {
    if (bitmap.is_empty()) return OUTCOME::refused("PNG: empty bitmap");
    BITMAPINTERN wide;
    const BITMAPINTERN* source = &bitmap;
    if (bitmap.bitcount() != 24) {
        wide = bitmap.to_24bit();
        source = &wide;
    }
    SINK sink{nullptr, 0, 0};
    FAILURE failure{};
    int done = encode_core(source, &sink, &failure);
    std::unique_ptr<unsigned char, decltype(&std::free)> owned(sink.bytes, &std::free);
    if (!done) return OUTCOME::refused(failure.message);
    out.assign(reinterpret_cast<const char*>(sink.bytes), sink.size);
    return {};
}

}  // namespace codec
