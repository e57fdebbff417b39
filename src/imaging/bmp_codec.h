#pragma once
// Our own reader and writer of Windows bitmap files held in memory.
//
// The reader takes uncompressed bitmaps of 1, 4, 8 and 24 bits and
// run-length-coded ones of 4 and 8 bits, stored bottom-up or (uncompressed)
// top-down, with an information header of 40 to 124 bytes. Every header field
// is checked against the bytes that are really there before anything is
// allocated or read; bytes after the pixel data are ignored.
//
// The writer makes an uncompressed bitmap with the bitmap's bit count (1, 4,
// 8 or 24): the 14-byte file header, the 40-byte information header, for up
// to 8 bits a full colour table (blue, green, red, 0), then the rows from the
// bottom up, each padded with zero bytes to a multiple of four.
#include <string>
#include <string_view>

#include "imaging/bitmap_intern.h"

namespace codec {

// Size of the file header plus the 40-byte information header: the
// pixel-data offset of a 24-bit file that we write.
inline constexpr int bmp_standard_offset = 54;

// Decodes the BMP file in `bytes` into `into`; on failure `into` is left empty.
OUTCOME decode_bmp_string(std::string_view bytes, BITMAPINTERN& into);

// Encodes `bitmap` as a BMP file into `out`.
OUTCOME encode_bmp_string(const BITMAPINTERN& bitmap, std::string& out);

// Raw pixels (red, green, blue, rows from the top, no gaps: 3 * w * h bytes)
// turned into the pixel rows of a bottom-up 24-bit BMP file: the bottom row
// first, each pixel blue, green, red, each row padded with zero bytes to a
// multiple of four.
std::string rgb_rows_to_bmp_rows(std::string_view rgb, int w, int h);

}  // namespace codec
