#pragma once
// Small image files built byte by byte for the coding tests.
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace fixture {

inline void put_le(std::string& s, std::size_t at, std::uint32_t v, int bytes) {
    for (int k = 0; k < bytes; ++k) s[at + static_cast<std::size_t>(k)] = static_cast<char>((v >> (8 * k)) & 0xFF);
}

// A BMP file with every header field under the test's control. Fields left
// at their defaults are filled in as a careful writer would.
struct BMP {
    std::uint32_t hsize = 40;
    std::int32_t width = 1;
    std::int32_t height = 1;
    int bits = 24;
    std::uint32_t compression = 0;
    std::uint32_t colours_used = 0;
    std::vector<std::uint32_t> palette;  // 0xRRGGBB entries, written blue, green, red, 0
    std::string pixels;                  // the pixel data as stored
    std::int64_t offset = -1;            // -1: right after the palette
    std::int64_t file_size = -1;         // -1: the length of the file

    std::string bytes() const {
        std::size_t head = 14 + hsize;
        std::size_t pixel_offset = offset >= 0 ? static_cast<std::size_t>(offset) : head + 4 * palette.size();
        std::string s(std::max(pixel_offset, head + 4 * palette.size()), '\0');
        s[0] = 'B';
        s[1] = 'M';
        put_le(s, 10, static_cast<std::uint32_t>(pixel_offset), 4);
        put_le(s, 14, hsize, 4);
        put_le(s, 18, static_cast<std::uint32_t>(width), 4);
        put_le(s, 22, static_cast<std::uint32_t>(height), 4);
        put_le(s, 26, 1, 2);
        put_le(s, 28, static_cast<std::uint32_t>(bits), 2);
        put_le(s, 30, compression, 4);
        put_le(s, 46, colours_used, 4);
        for (std::size_t k = 0; k < palette.size(); ++k) {
            s[head + 4 * k] = static_cast<char>(palette[k] & 0xFF);
            s[head + 4 * k + 1] = static_cast<char>((palette[k] >> 8) & 0xFF);
            s[head + 4 * k + 2] = static_cast<char>((palette[k] >> 16) & 0xFF);
        }
        s.resize(pixel_offset);
        s += pixels;
        put_le(s, 2, static_cast<std::uint32_t>(file_size >= 0 ? file_size : static_cast<std::int64_t>(s.size())), 4);
        return s;
    }
};

inline std::string bytes(std::initializer_list<int> values) {
    std::string s;
    for (int v : values) s += static_cast<char>(v);
    return s;
}

inline std::string read_file(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// A file kept under tests/imaging/fixtures.
inline std::string stored(const char* name) { return read_file(source_dir() / "tests" / "imaging" / "fixtures" / name); }

}  // namespace fixture
