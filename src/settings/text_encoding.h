#pragma once
// UTF-8 text handling shared by the whole program. Text inside the program is
// UTF-8; where the user interface counts or cuts characters it counts
// characters, not bytes, and never cuts inside one. Files written by other
// programs (the settings file, prompt texts) may be Windows-1252 instead.
#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace text {

// Number of characters (code points) in a UTF-8 text. Bytes of a damaged
// sequence count one character each.
std::size_t char_count(std::string_view utf8);

// Byte offset at which character number n (from 0) begins; the text's size
// when it has n characters or fewer.
std::size_t byte_offset_of_char(std::string_view utf8, std::size_t n);

// The first n characters of a text (all of it when it is shorter).
std::string first_chars(std::string_view utf8, std::size_t n);

// Characters from number `from` (from 0), at most n of them.
std::string char_range(std::string_view utf8, std::size_t from, std::size_t n);

// Whether the bytes are well-formed UTF-8 (no overlong forms, no surrogates,
// nothing beyond U+10FFFF).
bool is_valid_utf8(std::string_view bytes);

// The text with every line broken so that none is wider than `max_width`
// as `width_of` measures it (pixels of a font, or characters). A line is
// broken at its last blank that lets the part before it fit, the blanks at
// the break dropped; a word wider than `max_width` on its own (a path) is
// broken between two characters, never inside one. Line ends already in the
// text stay; a line that fits stays as it is. A row holds at least one
// character, whatever its width.
std::string wrap_to_width(std::string_view utf8, int max_width,
                          const std::function<int(std::string_view)>& width_of);

// Converts Windows-1252 bytes to UTF-8. The five bytes that code page leaves
// undefined map to the C1 control characters of the same number.
std::string windows1252_to_utf8(std::string_view bytes);

// Text written by another program: kept as it is when it is valid UTF-8,
// otherwise read as Windows-1252. A leading UTF-8 byte-order mark is removed.
std::string legacy_to_utf8(std::string_view bytes);

// Reads a whole file written by another program as legacy_to_utf8 says.
// Answers nothing when the file cannot be opened or read.
std::optional<std::string> read_legacy_file(const std::filesystem::path& file);

// Lower-cases A to Z only; every other byte, umlauts included, stays.
std::string ascii_lower(std::string_view text);

// Whether the text holds a control character (below the blank) or DEL.
bool has_control_chars(std::string_view text);

}  // namespace text
