// The PNG decoder over libpng, and encoding what it decoded.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "imaging/png_codec.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    BITMAPINTERN bitmap;
    if (codec::decode_png_string(bytes, bitmap) && bitmap.pixel_count() <= 1000 * 1000) {
        std::string written;
        if (!codec::encode_png_string(bitmap, written)) __builtin_trap();
        BITMAPINTERN again;
        // Truecolour is written as it was read; other kinds are widened to 24 bits.
        if (!codec::decode_png_string(written, again) || (bitmap.bitcount() == 24 && !again.is_equal(bitmap))) __builtin_trap();
    }
    return 0;
}
