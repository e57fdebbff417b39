// The JPEG decoder over libjpeg-turbo, and encoding what it decoded.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "imaging/jpeg_codec.h"

// Decodes the input as JPEG and, for pictures of at most a million pixels, encodes and decodes the
// result again, trapping if either step fails. JPEG is lossy, so widths are compared, not pixels.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    BITMAPINTERN bitmap;
    if (codec::decode_jpeg_string(bytes, bitmap) && bitmap.pixel_count() <= 1000 * 1000) {
        std::string written;
        if (!codec::encode_jpeg_string(bitmap, written)) __builtin_trap();
        BITMAPINTERN again;
        if (!codec::decode_jpeg_string(written, again) || again.width() != bitmap.width()) __builtin_trap();
    }
    return 0;
}
