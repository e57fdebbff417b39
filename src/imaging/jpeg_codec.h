#pragma once
// JPEG decoding and encoding of files held in memory, through libjpeg-turbo.
//
// The decoder reads Huffman-coded baseline and progressive files with one
// colour component (an 8-bit bitmap with a table of 256 greys) or three (a
// 24-bit bitmap); other component counts and arithmetic coding are refused,
// and so are files cut short. The encoder writes a baseline JFIF file at
// quality 75: one grey component for an 8-bit bitmap whose colour table is
// all grey, three components otherwise (at another quality where asked).
#include <string>
#include <string_view>

#include "imaging/bitmap_intern.h"

namespace codec {

inline constexpr int jpeg_quality = 75;

// Decodes the JPEG file in `bytes` into `into`; on failure `into` is left empty.
OUTCOME decode_jpeg_string(std::string_view bytes, BITMAPINTERN& into);

// Encodes `bitmap` as a JFIF file of the given quality (1..100) into `out`.
OUTCOME encode_jpeg_string(const BITMAPINTERN& bitmap, std::string& out, int quality = jpeg_quality);

}  // namespace codec
