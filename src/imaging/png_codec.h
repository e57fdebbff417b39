#pragma once
// PNG decoding and encoding of files held in memory, through libpng.
//
// The decoder gives truecolour images (with or without alpha) as a 24-bit
// bitmap, dropping the alpha channel; greyscale and palette images become a
// bitmap with a colour table, keeping their bit depth for 1, 4 and 8 bits and
// widened to 8 bits for 2-bit, 16-bit and interlaced images. The encoder
// writes a non-interlaced truecolour PNG with 8 bits a channel.
#include <string>
#include <string_view>

#include "imaging/bitmap_intern.h"

namespace codec {

// Decodes the PNG file in `bytes` into `into`; on failure `into` is left empty.
OUTCOME decode_png_string(std::string_view bytes, BITMAPINTERN& into);

// Encodes `bitmap` as a PNG file into `out`.
OUTCOME encode_png_string(const BITMAPINTERN& bitmap, std::string& out);

}  // namespace codec
