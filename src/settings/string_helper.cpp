/*
 * Turns texts into numbers, lists, SQL literals, wrapped lines and paths, and reads and writes
 * whole files, with no state kept between calls. Number conversions run through two file-local
 * parsers that return nothing on bad input: the strict conversions turn that into a failed
 * requirement, the `_safe` ones into 0, and the `is_..._text` tests into false. Line breaking
 * first splits the text into characters, so its positions count characters from 1. Lower-casing,
 * character counting and file decoding are delegated to the `text` namespace.
 */
#include "settings/string_helper.h"

#include <algorithm>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <stdexcept>

#include "settings/contract.h"
#include "settings/text_encoding.h"

namespace {

// Wider than `blank`, which is the space alone: the number parsers accept tabs and line ends
// around a value, while the blank-based operations do not treat them as blanks.
bool is_white_space(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// The text without white space at either end.
std::string_view trim_white_space(std::string_view text) {
    while (!text.empty() && is_white_space(text.front())) text.remove_prefix(1);
    while (!text.empty() && is_white_space(text.back())) text.remove_suffix(1);
    return text;
}

// Parses an integer text; nothing when it is not one or does not fit 32 bits.
std::optional<std::int32_t> parse_integer(std::string_view text) {
    // Trimming comes before the sign test, so " -5 " is accepted, but "- 5" is refused because the
    // blank after the sign is not a digit.
    text = trim_white_space(text);
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    // With the sign already removed, this test refuses a second one: "+-5" leaves "-5", which
    // from_chars would otherwise accept. It also refuses a lone sign and an empty text.
    if (text.empty() || !std::all_of(text.begin(), text.end(), is_digit)) return std::nullopt;
    // Parse the magnitude in 64 bits so that -2147483648 is accepted and
    // every longer number is refused rather than wrapped.
    std::int64_t magnitude = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), magnitude);
    // A number too long even for 64 bits is reported here as an error. What passes is zero or
    // positive, so negating it cannot overflow.
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    std::int64_t value = negative ? -magnitude : magnitude;
    // The range is checked after the sign is applied because the two limits differ: 2147483648 is
    // refused, while the same digits with a minus sign fit.
    if (value < INT32_MIN || value > INT32_MAX) return std::nullopt;
    return static_cast<std::int32_t>(value);
}

// Parses a real text; nothing when it is not one or is not a finite 32-bit value.
std::optional<float> parse_real(std::string_view text) {
    text = trim_white_space(text);
    std::string_view number = text;
    // from_chars does not take a leading plus sign, so it is dropped from `number`; `text` keeps
    // it for the sign test below.
    if (!number.empty() && number.front() == '+') number.remove_prefix(1);
    // Check the grammar ourselves: from_chars would also take "inf", "nan"
    // and hexadecimal forms, which are not real texts.
    std::size_t i = 0;
    // A minus sign counts only if no plus sign was dropped. For "+-1" the index stays on the minus
    // sign, no digit is counted and the text is refused.
    if (i < number.size() && number[i] == '-' && text.front() != '+') ++i;
    // Digits on both sides of the point share one counter, so "5." and ".5" pass while "." alone
    // does not.
    std::size_t digits = 0;
    while (i < number.size() && is_digit(number[i])) ++i, ++digits;
    if (i < number.size() && number[i] == '.') {
        ++i;
        while (i < number.size() && is_digit(number[i])) ++i, ++digits;
    }
    if (digits == 0) return std::nullopt;
    if (i < number.size() && (number[i] == 'e' || number[i] == 'E')) {
        ++i;
        if (i < number.size() && (number[i] == '+' || number[i] == '-')) ++i;
        std::size_t exponent_digits = 0;
        while (i < number.size() && is_digit(number[i])) ++i, ++exponent_digits;
        if (exponent_digits == 0) return std::nullopt;
    }
    // Anything left over after the number makes the text invalid, such as the second point in
    // "1.2.3" or the comma in "1,5".
    if (i != number.size()) return std::nullopt;
    double value = 0;
    auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
    if (error != std::errc() || end != number.data() + number.size()) return std::nullopt;
    // The limit is tested while the value is still a double, since converting one outside the
    // float range is undefined. "1e39" parses as a double but exceeds FLT_MAX, about 3.4e38, and
    // is refused.
    if (!std::isfinite(value) || std::fabs(value) > FLT_MAX) return std::nullopt;
    return static_cast<float>(value);
}

// A text as a sequence of characters, each one a complete UTF-8 sequence
// (or one byte of a damaged one). Positions in the line-breaking code are
// indexes into this sequence, from 1.
using chars = std::vector<std::string>;

// Each step takes at least one byte, even from a damaged sequence, so the loop ends and join_chars
// restores exactly the same bytes.
chars split_chars(std::string_view text) {
    chars out;
    for (std::size_t i = 0; i < text.size();) {
        std::size_t next = text::byte_offset_of_char(text.substr(i), 1);
        out.emplace_back(text.substr(i, next));
        i += next;
    }
    return out;
}

std::string join_chars(const chars& list) {
    std::string out;
    for (const auto& c : list) out += c;
    return out;
}

// Position (from 1) of the first occurrence of `part` at or after `start`, 0 if none.
std::size_t find_chars(const chars& text, const chars& part, std::size_t start) {
    // An empty `part` counts as not found. Refusing start 0 also keeps the index i - 1 below from
    // wrapping around.
    if (part.empty() || start == 0) return 0;
    // The bound is the last position where `part` still fits: with 5 characters and a part of 2, i
    // stops at 4, since 4 + 2 - 1 = 5.
    for (std::size_t i = start; i + part.size() - 1 <= text.size(); ++i)
        if (std::equal(part.begin(), part.end(), text.begin() + static_cast<std::ptrdiff_t>(i - 1))) return i;
    return 0;
}

std::size_t next_blank_or_eol_in(const chars& text, const chars& line_end, std::size_t start) {
    require(!text.empty(), "STRING_HELPER.next_blank_or_eol: str_exists");
    require(start > 0, "STRING_HELPER.next_blank_or_eol: pos_ok");
    start = std::min(start, text.size());
    std::size_t blank = find_chars(text, {std::string(1, STRING_HELPER::blank)}, start);
    std::size_t eol = find_chars(text, line_end, start);
    // 0 means not found, so it must be handled before taking the minimum, which would otherwise
    // prefer it to a real position.
    if (blank == 0) return eol;
    if (eol == 0) return blank;
    return std::min(blank, eol);
}

}  // namespace

// ---- keys and case ----

std::string STRING_HELPER::case_convention(std::string_view text) { return text::ascii_lower(text); }

bool STRING_HELPER::satisfies_case_convention(maybe_text text) {
    return !text || case_convention(*text) == *text;
}

std::string STRING_HELPER::standard_form(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text)
        if (c != blank) out += c;
    return case_convention(out);
}

// A `part` made of blanks only is not empty, but its standard form is; an empty text is found at
// offset 0, so the result is then true for any non-empty `text`.
bool STRING_HELPER::contains(maybe_text text, maybe_text part) {
    if (!non_empty(text) || !non_empty(part)) return false;
    return standard_form(*text).find(standard_form(*part)) != std::string::npos;
}

STRING_HELPER::text_list STRING_HELPER::to_lower(const text_list& list) {
    text_list out;
    out.reserve(list.size());
    for (const auto& item : list) out.push_back(case_convention(item));
    return out;
}

bool STRING_HELPER::non_empty(maybe_text text) { return text && !text->empty(); }

// ---- SQL values and value texts ----

std::string STRING_HELPER::quote(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 2);
    out += single_quote;
    for (char c : text) {
        switch (c) {
            case '\\': out += "\\\\"; break;
            case '\'': out += "\\'"; break;
            case '"': out += "\\\""; break;
            case '\0': out += "\\0"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\x1A': out += "\\Z"; break;
            default: out += c;
        }
    }
    out += single_quote;
    return out;
}

// Removes the outer pair only; escapes written by quote stay in the text, so this does not reverse
// quote for texts that needed them. The size test keeps a lone quote from serving as both ends.
std::string STRING_HELPER::unquote(std::string_view text) {
    if (text.size() >= 2 && text.front() == single_quote_char && text.back() == single_quote_char)
        return std::string(text.substr(1, text.size() - 2));
    return std::string(text);
}

std::string STRING_HELPER::unquote_single_and_double(std::string_view text) {
    if (text.size() >= 2 && text.front() == text.back() &&
        (text.front() == single_quote_char || text.front() == double_quote_char))
        return std::string(text.substr(1, text.size() - 2));
    return std::string(text);
}

std::string STRING_HELPER::bool_text(bool value) { return value ? "1" : "0"; }

bool STRING_HELPER::is_integer_text(std::string_view text) { return parse_integer(text).has_value(); }

bool STRING_HELPER::is_real_text(std::string_view text) { return parse_real(text).has_value(); }

// Only an absent or empty text counts as no value. A text of white space is not empty, so it
// reaches the parser, yields nothing and fails the requirement, whereas conv_to_int_safe gives 0
// for it.
std::int32_t STRING_HELPER::conv_to_int(maybe_text text) {
    if (!non_empty(text)) return 0;
    auto value = parse_integer(*text);
    require(value.has_value(), "STRING_HELPER.conv_to_int: is_integer");
    return *value;
}

std::int32_t STRING_HELPER::conv_to_int_safe(maybe_text text) {
    return text ? parse_integer(*text).value_or(0) : 0;
}

float STRING_HELPER::conv_to_real(maybe_text text) {
    if (!non_empty(text)) return 0;
    auto value = parse_real(*text);
    require(value.has_value(), "STRING_HELPER.conv_to_real: is_real");
    return *value;
}

float STRING_HELPER::conv_to_real_safe(maybe_text text) {
    return text ? parse_real(*text).value_or(0.0f) : 0.0f;
}

// Works on the text without parsing or rounding it: "5" becomes "5.00", "5.5" becomes "5.50" and
// "5.125" stays as it is.
std::string STRING_HELPER::to_price(maybe_text text) {
    if (!non_empty(text)) return "0.00";
    std::string out(*text);
    std::size_t point = out.find('.');
    if (point == std::string::npos) {
        out += ".00";
    } else if (text::char_count(std::string_view(out).substr(point + 1)) == 1) {
        out += "0";
    }
    return out;
}

std::string STRING_HELPER::general_text(double value) {
    require(std::isfinite(value), "STRING_HELPER.general_text: finite");
    char buffer[32];
    // to_chars writes no terminating zero, so the result is built from the range up to `end`. For
    // example, 1234567 gives "1.23457e+06".
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 6);
    (void)error;  // 32 characters always hold six significant digits and an exponent
    return std::string(buffer, end);
}

// Every comma is changed, including one used for grouping: "1,234.5" becomes "1.234.5", which
// parse_real then refuses for its second point.
std::string STRING_HELPER::decimal_point_text(std::string_view text) {
    std::string out(text);
    std::replace(out.begin(), out.end(), ',', '.');
    return out;
}

std::string STRING_HELPER::trimmed_blanks(std::string_view text) {
    const std::size_t first = text.find_first_not_of(blank);
    // Without this exit a text of blanks only would pass npos to substr, which throws. For "  ab "
    // the first kept index is 2 and the last is 3, giving length 3 - 2 + 1 = 2.
    if (first == std::string_view::npos) return {};
    return std::string(text.substr(first, text.find_last_not_of(blank) - first + 1));
}

// ---- lists ----

std::string STRING_HELPER::encaps(const text_list& list, std::string_view separator) {
    std::string out(separator);
    for (const auto& item : list) {
        out += item;
        out += separator;
    }
    // The ends are compared by their first and last character only. An empty list is allowed and
    // leaves the separator standing once; an empty separator is refused.
    require(!out.empty() && !separator.empty() && out.front() == separator.front() &&
                (list.empty() || (out.size() >= 2 && out.back() == separator.back())),
            "STRING_HELPER.encaps: is_encapsulated");
    return out;
}

std::optional<std::string> STRING_HELPER::concatenate(const text_list& list, std::string_view separator) {
    // An absent result stands for no items at all, which keeps it apart from a list holding one
    // empty item, whose result is an empty text.
    if (list.empty()) return std::nullopt;
    std::string out = list.front();
    for (std::size_t i = 1; i < list.size(); ++i) {
        out += separator;
        out += list[i];
    }
    return out;
}

// ---- words, heads and lines ----

std::optional<std::string> STRING_HELPER::first_word(maybe_text text) {
    if (!non_empty(text)) return std::nullopt;
    std::size_t blank_at = text->find(blank);  // 0-based
    if (blank_at != std::string_view::npos && blank_at >= 1) return std::string(text->substr(0, blank_at));
    return std::string(*text);
}

std::optional<std::string> STRING_HELPER::first_2words(maybe_text text) {
    if (!non_empty(text)) return std::nullopt;
    // p: position (from 1) of the first blank, then of the blank after the
    // second word. A blank is one byte, so byte and character tests agree.
    std::size_t found = text->find(blank);
    std::size_t p = found == std::string_view::npos ? 0 : found + 1;
    // Position p counted from 1 is also the 0-based index just after the blank, so the second
    // search starts there. For "one two three", p goes from 4 to 8 and the first 7 bytes, "one
    // two", are returned. With a leading blank p is 1, and without a second blank it becomes 0;
    // both give the whole text.
    if (p >= 2 && p < text->size()) {
        found = text->find(blank, p);
        p = found == std::string_view::npos ? 0 : found + 1;
    }
    if (p > 1) return std::string(text->substr(0, p - 1));
    return std::string(*text);
}

std::string STRING_HELPER::string_head(std::string_view text, std::size_t n) { return text::first_chars(text, n); }

STRING_HELPER::text_list STRING_HELPER::shorten(const text_list& list, int n) {
    require(n > 0, "STRING_HELPER.shorten: len_pos");
    text_list out;
    out.reserve(list.size());
    for (const auto& item : list) out.push_back(text::first_chars(item, static_cast<std::size_t>(n)));
    return out;
}

std::string STRING_HELPER::short_text(std::string_view text) {
    constexpr std::size_t limit = 1800;
    std::size_t length = text::char_count(text);
    if (length <= limit) return std::string(text);
    constexpr std::string_view gap = "...   ";
    std::string out = text::char_range(text, 0, 100);
    out += gap;
    out += text::char_range(text, 100, 900);
    out += gap;
    // The subtraction cannot wrap because the length is above 1800 here. The shortened form has
    // 100 + 6 + 900 + 6 + 101 = 1113 characters.
    out += text::char_range(text, length - 101, 101);
    return out;
}

// Walks from one blank or line end to the next and breaks where the line length comes closest to
// the limit, so a line may run over it. With length 5 and a line feed as line end, "aaa bbb ccc"
// is broken at positions 4 and 8, giving three lines.
std::string STRING_HELPER::formatted(std::string_view text, std::string_view line_end, int length) {
    require(!line_end.empty(), "STRING_HELPER.formatted: eol_non_empty");
    require(length != 0, "STRING_HELPER.formatted: linelen_non_0");
    chars result = split_chars(text);
    // Widening before abs matters for the smallest int, whose negation does not fit an int but
    // does fit a wider long.
    const auto limit = static_cast<long>(std::abs(static_cast<long>(length)));
    if (static_cast<long>(result.size()) <= limit) return std::string(text);

    const long n = static_cast<long>(result.size());
    chars eol = split_chars(line_end);
    const bool from_end = length < 0;
    if (from_end) {
        // Lines are measured from the end: work on the reversed text, with
        // the line end reversed too so that it reads the right way round
        // once the text is turned back.
        std::reverse(result.begin(), result.end());
        std::reverse(eol.begin(), eol.end());
    }
    const long m = static_cast<long>(eol.size());
    // The requirements of the search hold here: the text is longer than a limit of at least 1, and
    // the start positions passed are above 0.
    auto next = [&](long start) {
        return static_cast<long>(next_blank_or_eol_in(result, eol, static_cast<std::size_t>(start)));
    };

    long w = 1;
    long v = next(w + 1);
    // `w` is where the current line is measured from and `v` the candidate for its end. When no
    // further candidate exists `v` becomes 0, so v > w fails and the rest of the text stays on the
    // last line.
    while (v > w && v < n && w < n) {
        const long excess = v - w + 1 - limit;  // > 0: a line ending at v is too long
        const long d = next(v + 1);              // the next candidate after v
        // d - v + excess is how far a line ending at `d` would overshoot, and -excess is how far
        // one ending at `v` falls short. With limit 10, w = 1 and v = 8 the shortfall is 2: d = 14
        // would overshoot by 4, so the break goes at 8, while d = 11 overshoots by only 1, so the
        // walk moves on to 11. If `d` is 0 the left side is negative and no break is made.
        if (excess >= 0 || d - v + excess > -excess) {
            auto at = result.begin() + (v - 1);
            at = result.erase(at);
            result.insert(at, eol.begin(), eol.end());
            // The last character of the inserted line end becomes the new starting point, so the
            // search resumes just behind it and does not find the break again.
            w = v + m - 1;
            v = next(w + 1);
        } else {
            // A line end already in the text, passed on the way from `w` to `v`, starts a new line
            // of its own, so measuring restarts behind its m characters.
            const long h = static_cast<long>(find_chars(result, eol, static_cast<std::size_t>(w + 1)));
            if (w < h && h < v) w = h + m;
            v = d;
        }
    }
    if (from_end) std::reverse(result.begin(), result.end());
    return join_chars(result);
}

std::size_t STRING_HELPER::next_blank_or_eol(std::string_view text, std::string_view line_end, std::size_t start) {
    return next_blank_or_eol_in(split_chars(text), split_chars(line_end), start);
}

std::size_t STRING_HELPER::comment_pos(std::string_view text) {
    std::size_t at = text.find(comment_sign);
    return at == std::string_view::npos ? 0 : at + 1;
}

// ---- paths and files ----

std::string STRING_HELPER::full_fn(std::string_view directory, std::string_view file_name) {
    std::string out(directory);
    if (!directory.empty() && !file_name.empty()) {
        const bool dir_ends = directory.back() == dir_sep.front();
        const bool name_begins = file_name.front() == dir_sep.front();
        if (!dir_ends && !name_begins) out += dir_sep;
        if (dir_ends && name_begins) file_name.remove_prefix(1);
    }
    out += file_name;
    return out;
}

std::string STRING_HELPER::safe_file_name(std::string_view name) {
    constexpr char replacement = '_';
    std::string out;
    out.reserve(name.size());
    for (std::size_t i = 0; i < name.size(); ++i) {
        const auto byte = static_cast<unsigned char>(name[i]);
        const bool c0_or_del = byte < 0x20 || byte == 0x7F;
        // C1 controls U+0080 … U+009F are the two bytes C2 80 … C2 9F in UTF-8.
        const bool c1 = byte == 0xC2 && i + 1 < name.size() && static_cast<unsigned char>(name[i + 1]) >= 0x80 &&
                        static_cast<unsigned char>(name[i + 1]) <= 0x9F;
        const bool separator = name[i] == slash.front() || name[i] == backslash.front();
        // Near the end substr returns what is left, so a final single dot does not match. Pairs
        // are taken from the left, so "..." becomes "__." with the third dot kept.
        const bool double_dot = name.substr(i, 2) == "..";
        if (double_dot) {
            out.append(2, replacement);
            ++i;
        } else if (c1) {
            out += replacement;
            ++i;
        } else if (c0_or_del || separator) {
            out += replacement;
        } else {
            out += name[i];
        }
    }
    if (out == dot) out = replacement;
    return out;
}

std::string STRING_HELPER::path_using_dir_sep(std::string_view path) {
    std::string out(path);
    std::replace(out.begin(), out.end(), backslash.front(), dir_sep.front());
    return out;
}

std::string STRING_HELPER::short_fn(std::string_view path) {
    require(!path.empty(), "STRING_HELPER.short_fn: non_empty");
    std::size_t last = path.rfind(dir_sep);
    if (last == std::string_view::npos || last + 1 == path.size()) return std::string(path);
    return std::string(path.substr(last + 1));
}

bool STRING_HELPER::exists_as_file(maybe_text path) {
    if (!non_empty(path)) return false;
    std::error_code error;
    // The error_code form does not throw on a failed lookup; such a path simply counts as no file.
    return std::filesystem::is_regular_file(std::filesystem::path(*path), error);
}

std::optional<std::string> STRING_HELPER::str_from_file(std::string_view path) {
    std::error_code error;
    const std::filesystem::path file(path);
    if (!std::filesystem::exists(file, error)) return std::nullopt;
    auto content = text::read_legacy_file(file);
    // Reached for a path that exists but gives no content, such as a directory, which
    // read_legacy_file turns down because it is not a regular file.
    if (!content) throw std::runtime_error("cannot read the file " + file.string());
    std::erase(*content, carriage_return);
    return content;
}

void STRING_HELPER::save(std::string_view content, std::string_view path) {
    const std::filesystem::path file(path);
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(content.data(), static_cast<std::streamsize>(content.size()));
    out.close();
    // One test after close covers the open, the write and the final flush, because a stream keeps
    // its failure state. Testing before close would miss buffered data that could not be written.
    // Opening has already emptied the file, so a later failure does not bring the old content
    // back.
    if (!out) throw std::runtime_error("cannot write the file " + file.string());
}
