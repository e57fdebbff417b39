#include "imaging/jpeg_codec.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

// clang-format off
#include <jpeglib.h>
#include <jerror.h>
// clang-format on

// libjpeg reports errors by calling an exit routine that must not return.
// Ours jumps back with longjmp to the function that set the jump point; those
// functions hold no C++ objects, so no destructor is skipped, and everything
// that can throw runs outside of them.

namespace codec {
namespace {

// A progressive file may hold many scans; a hostile one uses that to make
// decoding take minutes. Real files have a dozen.
constexpr int max_progressive_scans = 300;

struct ERROR_EXIT {
    jpeg_error_mgr manager;  // first, so that the library's pointer is ours too
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

void on_error(j_common_ptr info) {
    auto* exit = reinterpret_cast<ERROR_EXIT*>(info->err);
    (*info->err->format_message)(info, exit->message);
    std::longjmp(exit->jump, 1);
}

// Warnings (extraneous bytes, for instance) are not printed; what matters is
// refused through `on_error`.
void on_message(j_common_ptr) {}

void install_errors(ERROR_EXIT& exit, jpeg_common_struct& info) {
    info.err = jpeg_std_error(&exit.manager);
    exit.manager.error_exit = on_error;
    exit.manager.output_message = on_message;
    exit.message[0] = '\0';
}

// Input straight from the caller's bytes; running out of them is an error,
// not the library's silent padding with an end marker.
void source_init(j_decompress_ptr) {}
boolean source_fill(j_decompress_ptr info) {
    ERREXIT(info, JERR_INPUT_EOF);
    return FALSE;
}
void source_skip(j_decompress_ptr info, long count) {
    if (count <= 0) return;
    auto* src = info->src;
    if (static_cast<unsigned long>(count) > src->bytes_in_buffer) ERREXIT(info, JERR_INPUT_EOF);
    src->next_input_byte += count;
    src->bytes_in_buffer -= static_cast<std::size_t>(count);
}
void source_term(j_decompress_ptr) {}

void on_progress(j_common_ptr info) {
    auto* d = reinterpret_cast<j_decompress_ptr>(info);
    if (d->input_scan_number > max_progressive_scans) {
        auto* exit = reinterpret_cast<ERROR_EXIT*>(info->err);
        std::snprintf(exit->message, sizeof exit->message, "too many scans");
        std::longjmp(exit->jump, 1);
    }
}

// Sizes the bitmap for the decoder's output; false when memory runs out.
bool prepare_bitmap(BITMAPINTERN* bitmap, int components, int w, int h) noexcept {
    try {
        if (components == 1) {
            bitmap->setsize(256, 8, w, h);
            for (int k = 0; k < 256; ++k) {
                auto v = static_cast<std::uint8_t>(k);
                bitmap->colour_table()[static_cast<std::size_t>(k)] = {v, v, v};
            }
        } else {
            bitmap->setsize(0, 24, w, h);
        }
        return true;
    } catch (...) {
        return false;
    }
}

// 1 on success; otherwise 0 and a reason in `why`.
int decode_core(const unsigned char* data, std::size_t size, BITMAPINTERN* bitmap, char* why, std::size_t why_size) {
    jpeg_decompress_struct info;
    ERROR_EXIT exit;
    jpeg_source_mgr source;
    jpeg_progress_mgr progress;
    install_errors(exit, *reinterpret_cast<jpeg_common_struct*>(&info));
    if (setjmp(exit.jump)) {
        std::snprintf(why, why_size, "JPEG: %s", exit.message);
        jpeg_destroy_decompress(&info);
        return 0;
    }
    jpeg_create_decompress(&info);
    source.init_source = source_init;
    source.fill_input_buffer = source_fill;
    source.skip_input_data = source_skip;
    source.resync_to_restart = jpeg_resync_to_restart;
    source.term_source = source_term;
    source.next_input_byte = data;
    source.bytes_in_buffer = size;
    info.src = &source;
    progress.progress_monitor = on_progress;
    info.progress = &progress;

    const char* refusal = nullptr;
    jpeg_read_header(&info, TRUE);
    if (info.arith_code)
        refusal = "JPEG: arithmetic coding is not supported";
    else if (info.num_components != 1 && info.num_components != 3)
        refusal = "JPEG: only one or three colour components are supported";
    else if (!size_acceptable(info.image_width, info.image_height))
        refusal = "JPEG: width or height out of range";
    if (refusal) {
        std::snprintf(why, why_size, "%s", refusal);
        jpeg_destroy_decompress(&info);
        return 0;
    }
    info.out_color_space = info.num_components == 1 ? JCS_GRAYSCALE : JCS_EXT_BGR;
    jpeg_start_decompress(&info);
    if (!prepare_bitmap(bitmap, info.num_components, static_cast<int>(info.output_width), static_cast<int>(info.output_height))) {
        std::snprintf(why, why_size, "JPEG: out of memory");
        jpeg_destroy_decompress(&info);
        return 0;
    }
    while (info.output_scanline < info.output_height) {
        JSAMPROW line = bitmap->row(static_cast<int>(info.output_scanline));
        jpeg_read_scanlines(&info, &line, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return 1;
}

// Where the encoder's output goes; the library allocates and grows the buffer.
struct ENCODED {
    unsigned char* bytes = nullptr;
    unsigned long size = 0;
};

// 1 on success; otherwise 0 and a reason in `why`. `grey` maps colour table
// indices to grey values for a one-component file; null for three components.
int encode_core(const BITMAPINTERN* bitmap, const unsigned char* grey, int quality, ENCODED* out, char* why,
                std::size_t why_size) {
    jpeg_compress_struct info;
    ERROR_EXIT exit;
    install_errors(exit, *reinterpret_cast<jpeg_common_struct*>(&info));
    if (setjmp(exit.jump)) {
        std::snprintf(why, why_size, "JPEG: %s", exit.message);
        jpeg_destroy_compress(&info);
        return 0;
    }
    jpeg_create_compress(&info);
    jpeg_mem_dest(&info, &out->bytes, &out->size);
    info.image_width = static_cast<JDIMENSION>(bitmap->width());
    info.image_height = static_cast<JDIMENSION>(bitmap->height());
    info.input_components = grey ? 1 : 3;
    info.in_color_space = grey ? JCS_GRAYSCALE : JCS_EXT_BGR;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    jpeg_start_compress(&info, TRUE);
    JSAMPARRAY buffer = grey ? (*info.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&info), JPOOL_IMAGE, info.image_width, 1)
                             : nullptr;
    while (info.next_scanline < info.image_height) {
        const unsigned char* in = bitmap->row(static_cast<int>(info.next_scanline));
        JSAMPROW line;
        if (grey) {
            for (JDIMENSION c = 0; c < info.image_width; ++c) buffer[0][c] = grey[in[c]];
            line = buffer[0];
        } else {
            line = const_cast<JSAMPROW>(in);
        }
        jpeg_write_scanlines(&info, &line, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    return 1;
}

// The grey value of each index when `bitmap` is an 8-bit bitmap whose colour
// table holds only greys.
bool grey_table(const BITMAPINTERN& bitmap, unsigned char (&grey)[256]) {
    if (bitmap.bitcount() != 8) return false;
    std::memset(grey, 0, sizeof grey);
    const auto& table = bitmap.colour_table();
    for (std::size_t k = 0; k < table.size(); ++k) {
        if (table[k].red != table[k].green || table[k].green != table[k].blue) return false;
        grey[k] = table[k].red;
    }
    return true;
}

}  // namespace

OUTCOME decode_jpeg_string(std::string_view bytes, BITMAPINTERN& into) {
    into = BITMAPINTERN();
    BITMAPINTERN bitmap;
    char why[JMSG_LENGTH_MAX + 16];
    if (!decode_core(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), &bitmap, why, sizeof why))
        return OUTCOME::refused(why);
    into = std::move(bitmap);
    return {};
}

OUTCOME encode_jpeg_string(const BITMAPINTERN& bitmap, std::string& out, int quality) {
    if (bitmap.is_empty()) return OUTCOME::refused("JPEG: empty bitmap");
    if (quality < 1 || quality > 100) return OUTCOME::refused("JPEG: quality outside 1..100");
    unsigned char grey[256];
    bool one_component = grey_table(bitmap, grey);
    BITMAPINTERN wide;
    const BITMAPINTERN* source = &bitmap;
    if (!one_component && bitmap.bitcount() != 24) {
        wide = bitmap.to_24bit();
        source = &wide;
    }
    ENCODED encoded;
    char why[JMSG_LENGTH_MAX + 16];
    int done = encode_core(source, one_component ? grey : nullptr, quality, &encoded, why, sizeof why);
    std::unique_ptr<unsigned char, decltype(&std::free)> owned(encoded.bytes, &std::free);
    if (!done) return OUTCOME::refused(why);
    out.assign(reinterpret_cast<const char*>(encoded.bytes), encoded.size);
    return {};
}

}  // namespace codec
