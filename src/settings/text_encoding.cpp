#include "settings/text_encoding.h"

#include <algorithm>
#include <fstream>
#include <ios>
#include <iterator>

namespace text {
namespace {

bool is_continuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// Length of the well-formed UTF-8 sequence starting at position i, or 0.
std::size_t valid_sequence_length(std::string_view s, std::size_t i) {
    const auto b0 = static_cast<unsigned char>(s[i]);
    if (b0 < 0x80) return 1;
    std::size_t length;
    unsigned char low = 0x80, high = 0xBF;  // allowed range of the second byte
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        length = 2;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        length = 3;
        if (b0 == 0xE0) low = 0xA0;   // no overlong forms
        if (b0 == 0xED) high = 0x9F;  // no surrogates
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        length = 4;
        if (b0 == 0xF0) low = 0x90;
        if (b0 == 0xF4) high = 0x8F;  // nothing beyond U+10FFFF
    } else {
        return 0;
    }
    if (i + length > s.size()) return 0;
    const auto b1 = static_cast<unsigned char>(s[i + 1]);
    if (b1 < low || b1 > high) return 0;
    for (std::size_t k = 2; k < length; ++k)
        if (!is_continuation(static_cast<unsigned char>(s[i + k]))) return 0;
    return length;
}

// Length of the character starting at byte i: a whole well-formed sequence,
// or a single byte where the sequence is damaged.
std::size_t char_length_at(std::string_view s, std::size_t i) {
    std::size_t length = valid_sequence_length(s, i);
    return length == 0 ? 1 : length;
}

void append_code_point(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// Windows-1252 bytes 0x80 to 0x9F; the undefined ones keep their C1 value.
constexpr char16_t windows1252_high[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

constexpr std::string_view utf8_bom = "\xEF\xBB\xBF";

}  // namespace

std::size_t char_count(std::string_view utf8) {
    std::size_t count = 0;
    for (std::size_t i = 0; i < utf8.size(); i += char_length_at(utf8, i)) ++count;
    return count;
}

std::size_t byte_offset_of_char(std::string_view utf8, std::size_t n) {
    std::size_t i = 0;
    for (std::size_t k = 0; k < n && i < utf8.size(); ++k) i += char_length_at(utf8, i);
    return i;
}

std::string first_chars(std::string_view utf8, std::size_t n) {
    return std::string(utf8.substr(0, byte_offset_of_char(utf8, n)));
}

std::string char_range(std::string_view utf8, std::size_t from, std::size_t n) {
    std::size_t begin = byte_offset_of_char(utf8, from);
    std::string_view rest = utf8.substr(begin);
    return std::string(rest.substr(0, byte_offset_of_char(rest, n)));
}

std::string wrap_to_width(std::string_view utf8, int max_width,
                          const std::function<int(std::string_view)>& width_of) {
    const auto fits = [&](std::string_view part) { return width_of(part) <= max_width; };
    std::string wrapped;
    for (std::size_t line_start = 0;;) {
        const std::size_t line_end = utf8.find('\n', line_start);
        std::string_view rest = utf8.substr(line_start);
        if (line_end != std::string_view::npos) rest = rest.substr(0, line_end - line_start);
        while (!rest.empty() && !fits(rest)) {
            // The longest part up to a blank after the first word that fits
            // (blanks before it are an indent, not a place to break).
            std::size_t row = std::string_view::npos;
            for (std::size_t blank = rest.find(' ', rest.find_first_not_of(' '));
                 blank != std::string_view::npos && fits(rest.substr(0, blank)); blank = rest.find(' ', blank + 1))
                row = rest.find_last_not_of(' ', blank) + 1;
            if (row == std::string_view::npos) {
                // No blank to break at: as many characters as fit, at least one.
                row = char_length_at(rest, 0);
                while (row < rest.size()) {
                    const std::size_t more = row + char_length_at(rest, row);
                    if (!fits(rest.substr(0, more))) break;
                    row = more;
                }
            }
            wrapped.append(rest.substr(0, row));
            rest.remove_prefix(std::min(rest.find_first_not_of(' ', row), rest.size()));
            if (!rest.empty()) wrapped += '\n';
        }
        wrapped.append(rest);
        if (line_end == std::string_view::npos) return wrapped;
        wrapped += '\n';
        line_start = line_end + 1;
    }
}

bool is_valid_utf8(std::string_view bytes) {
    for (std::size_t i = 0; i < bytes.size();) {
        std::size_t length = valid_sequence_length(bytes, i);
        if (length == 0) return false;
        i += length;
    }
    return true;
}

std::string windows1252_to_utf8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size() + bytes.size() / 4);
    for (char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x80) {
            out += c;
        } else if (byte < 0xA0) {
            append_code_point(out, windows1252_high[byte - 0x80]);
        } else {
            append_code_point(out, byte);  // Latin-1 range: same code point
        }
    }
    return out;
}

std::string legacy_to_utf8(std::string_view bytes) {
    if (bytes.substr(0, utf8_bom.size()) == utf8_bom) bytes.remove_prefix(utf8_bom.size());
    if (is_valid_utf8(bytes)) return std::string(bytes);
    return windows1252_to_utf8(bytes);
}

std::optional<std::string> read_legacy_file(const std::filesystem::path& file) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error)) return std::nullopt;
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::string bytes;
    try {
        // A read error (an I/O error after the file opened) leaves the file
        // buffer by an exception rather than through the stream's state.
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    } catch (const std::ios_base::failure&) {
        return std::nullopt;
    }
    if (in.bad()) return std::nullopt;
    return legacy_to_utf8(bytes);
}

std::string ascii_lower(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

bool has_control_chars(std::string_view text) {
    for (char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F) return true;
    }
    return false;
}

}  // namespace text
