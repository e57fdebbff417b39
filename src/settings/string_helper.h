#pragma once
// Text, path, file and conversion operations shared by the whole program.
//
// Conventions every caller relies on:
// - Keys (settings keys, column and field names, extensions, prompt names)
//   are stored and compared in lower case; lower-casing changes A to Z only.
// - A blank is the space character only; a tab is not a blank.
// - Positions count from 1 and 0 means "not found".
// - Text is UTF-8; where an operation counts or cuts characters it counts
//   characters, never bytes, and never cuts inside one.
// - An absent text differs from an empty one. Arguments that may be absent
//   are `maybe_text` (std::nullopt for absent); results that may be absent are
//   std::optional<std::string>. Where absent input simply gives absent output
//   the operation takes a present text and the caller skips the call.
//
// The operations keep no state. Classes that use them a lot inherit the
// struct so that they call them unqualified.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct STRING_HELPER {
    using maybe_text = std::optional<std::string_view>;
    // A list of texts, items in order (the first item is item 1).
    using text_list = std::vector<std::string>;

    // ---- constants ----
    static constexpr char blank = ' ';
    static constexpr std::string_view encaps_sep = "$";
    static constexpr std::string_view comment_sign = ";";
    static constexpr std::string_view underscore = "_";
    static constexpr std::string_view dot = ".";
    static constexpr std::string_view backslash = "\\";
    static constexpr std::string_view slash = "/";
    static constexpr std::string_view single_quote = "'";
    static constexpr char single_quote_char = '\'';
    static constexpr char double_quote_char = '"';
    static constexpr std::string_view double_quote = "\"";
    static constexpr char carriage_return = '\r';
    static constexpr std::string_view dash = "-";
    // The directory separator of the platform.
    static constexpr std::string_view dir_sep = "/";

    // ---- keys and case ----
    // A lower-case copy (A to Z only).
    static std::string case_convention(std::string_view text);
    // The text equals its lower-case copy; an absent text satisfies it.
    static bool satisfies_case_convention(maybe_text text);
    // A copy without blanks, in lower case.
    static std::string standard_form(std::string_view text);
    // Both present and non-empty, and the standard form of `part` occurs in
    // the standard form of `text` (blanks and letter case ignored, tabs not).
    static bool contains(maybe_text text, maybe_text part);
    // Lower-case copies of every item.
    static text_list to_lower(const text_list& list);

    // ---- presence ----
    static bool non_empty(maybe_text text);

    // ---- SQL values and value texts ----
    // An SQL text literal for use where no database connection is at hand:
    // single quotes around the text, a backslash before every backslash and
    // quote, and NUL, line feed, carriage return and Ctrl-Z written as escapes,
    // so that no text can end the literal early.
    static std::string quote(std::string_view text);
    // The text between a leading and a trailing single quote, when it has
    // both (and at least two characters); otherwise the text itself.
    static std::string unquote(std::string_view text);
    // As unquote, also for a pair of double quotes; both ends must carry the
    // same kind of quote.
    static std::string unquote_single_and_double(std::string_view text);
    // "1" for true, "0" for false (booleans stored in the catalogue tables).
    static std::string bool_text(bool value);

    // An integer text: optional white space, an optional sign, decimal digits,
    // optional white space, and a value that fits 32 bits.
    static bool is_integer_text(std::string_view text);
    // A real text: optional white space, an optional sign, digits with an
    // optional decimal point (never a comma; at least one digit), an optional
    // exponent, optional white space, and a finite 32-bit value.
    static bool is_real_text(std::string_view text);
    // Absent or empty gives 0; any other text must be an integer text.
    static std::int32_t conv_to_int(maybe_text text);
    // The value of an integer text, 0 for anything else.
    static std::int32_t conv_to_int_safe(maybe_text text);
    // Absent or empty gives 0; any other text must be a real text.
    static float conv_to_real(maybe_text text);
    // The value of a real text, 0 for anything else.
    static float conv_to_real_safe(maybe_text text);

    // A price with two decimals: absent or empty gives "0.00", no point gets
    // ".00", one decimal gets "0"; everything else stays as it is.
    static std::string to_price(maybe_text text);
    // "%g" without the locale: six significant digits, no trailing zeros,
    // exponent form below 1e-4 and from 1e6 on ("0.5", "1e+06"). Requires a
    // finite value ("finite").
    static std::string general_text(double value);
    // A copy with every ',' turned into '.': a number typed with a decimal
    // comma, as German users type it, read the way is_real_text reads it.
    static std::string decimal_point_text(std::string_view text);
    // A copy without the blanks (code 32 only) at both ends; tabs stay.
    static std::string trimmed_blanks(std::string_view text);

    // ---- lists ----
    // The separator, then every item followed by the separator: $a$b$.
    static std::string encaps(const text_list& list, std::string_view separator);
    // The items joined by the separator; an empty list gives absent.
    static std::optional<std::string> concatenate(const text_list& list, std::string_view separator);

    // ---- words, heads and lines ----
    // The part before the first blank when it is not the first character,
    // else the whole text. Absent or empty gives absent.
    static std::optional<std::string> first_word(maybe_text text);
    // The first two blank-separated words (see the definition file).
    // Absent or empty gives absent.
    static std::optional<std::string> first_2words(maybe_text text);
    // The first n characters.
    static std::string string_head(std::string_view text, std::size_t n);
    // Every item longer than n characters cut to its first n characters.
    static text_list shorten(const text_list& list, int n);
    // A debug form of a long text: kept when it has at most 1800 characters,
    // else characters 1-100, "...   ", 101-1000, "...   " and the last 101.
    static std::string short_text(std::string_view text);
    // Breaks a text into lines of about |length| characters by replacing
    // blanks with line_end; a negative length measures from the text's end.
    static std::string formatted(std::string_view text, std::string_view line_end, int length);
    // Character position of the nearer of the first blank and the first
    // line_end at or after `start` (lowered to the text's length); 0 if none.
    static std::size_t next_blank_or_eol(std::string_view text, std::string_view line_end, std::size_t start);
    // Byte position of the first ";" in a line, 0 when there is none.
    static std::size_t comment_pos(std::string_view text);

    // ---- paths and files ----
    // The directory and the file name joined by exactly one separator; an
    // empty directory gives the file name, an empty file name the directory.
    static std::string full_fn(std::string_view directory, std::string_view file_name);
    // A file name made from data (a surname, a product number) that stays
    // one name inside its directory: every slash and backslash, every control
    // character (C0, DEL and C1) and every ".." turned into underscores, and
    // a lone "." into "_". Other characters, blanks included, stay.
    static std::string safe_file_name(std::string_view name);
    // Backslashes turned into the platform's separator.
    static std::string path_using_dir_sep(std::string_view path);
    // The part after the last separator; the whole path when it has none or
    // ends with one.
    static std::string short_fn(std::string_view path);
    // True only for an existing regular file (following links): callers read
    // the file next.
    static bool exists_as_file(maybe_text path);
    // The whole text file (UTF-8, or Windows-1252 converted to UTF-8) with
    // every carriage return removed; absent when the file does not exist.
    // A file that exists but cannot be read throws std::runtime_error.
    static std::optional<std::string> str_from_file(std::string_view path);
    // Creates or empties the file and writes the content byte for byte.
    // Throws std::runtime_error when that fails.
    static void save(std::string_view content, std::string_view path);

    // ---- handing characters to C interfaces
    // The address of the text's characters, followed by a zero byte; null
    // for an absent text. No copy is made: the address stays valid while the
    // text is neither changed nor released, so a temporary is refused.
    static const char* sptr(const std::string& text) { return text.c_str(); }
    static const char* sptr(const std::optional<std::string>& text) { return text ? text->c_str() : nullptr; }
    static const char* sptr(std::string&&) = delete;
    static const char* sptr(std::optional<std::string>&&) = delete;
    // The same address under the name the bitmap writer uses.
    static const char* string_to_pointer(const std::string& text) { return sptr(text); }
    static const char* string_to_pointer(const std::optional<std::string>& text) { return sptr(text); }
    static const char* string_to_pointer(std::string&&) = delete;
    static const char* string_to_pointer(std::optional<std::string>&&) = delete;
};
