// The BMP reader and the BMP image string that loads files written by others
// (camera bitmaps, files chosen by the user).
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "imaging/bmp_codec.h"
#include "imaging/image_help.h"
#include "imaging/imagestring_bmp.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    BITMAPINTERN bitmap;
    if (codec::decode_bmp_string(bytes, bitmap)) {
        // What was read is written and read again unchanged.
        std::string written;
        if (!codec::encode_bmp_string(bitmap, written)) __builtin_trap();
        BITMAPINTERN again;
        if (!codec::decode_bmp_string(written, again) || !again.is_equal(bitmap)) __builtin_trap();
    }
    if (IMAGE_HELP::signature_test(bytes, IMAGE_HELP::bmp)) {
        (void)IMAGE_HELP::bmp_width(bytes);
        (void)IMAGE_HELP::bmp_pixeldata(bytes);
        try {
            IMAGESTRING_BMP image = IMAGESTRING_BMP::make_from_bmpstring(std::string(bytes));
            if (image.width() != bitmap.width() || image.height() != bitmap.height()) __builtin_trap();
            (void)image.item(image.upper_row(), image.upper_column());
            (void)image.to_raw();
        } catch (const IMAGE_DATA_ERROR&) {
            if (!bitmap.is_empty()) __builtin_trap();  // the reader took it, so must the image string
        }
    }
    return 0;
}
