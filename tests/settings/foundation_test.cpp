// Contracts, the exception trace and the UTF-8 text helpers.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "settings/contract.h"
#include "settings/exception_trace.h"
#include "settings/text_encoding.h"
#include "support/temp_dir.h"

TEST(Contract, BrokenClauseThrowsWithPlaceAndTag) {
    EXPECT_NO_THROW(require(true, "X.y: never"));
    try {
        require(false, "STRING_HELPER.short: valid_length");
        FAIL() << "no exception";
    } catch (const CONTRACT_VIOLATION& e) {
        EXPECT_STREQ(e.what(), "STRING_HELPER.short: valid_length");
    }
}

TEST(ExceptionTrace, GuardedRunAppendsTraceInStartDirectory) {
    TEMP_DIR dir;
    auto previous = std::filesystem::current_path();
    std::filesystem::current_path(dir.path());
    exception_trace::install();
    std::filesystem::current_path(previous);  // the log still goes to the start folder

    testing::internal::CaptureStderr();
    int code = exception_trace::run_guarded([]() -> int { require(false, "PAGE3.start: ready"); return 0; });
    std::string printed = testing::internal::GetCapturedStderr();
    exception_trace::run_guarded([]() -> int { throw 42; });

    EXPECT_EQ(code, exception_trace::exit_code);
    EXPECT_NE(printed.find("CONTRACT_VIOLATION: PAGE3.start: ready"), std::string::npos);
    std::ifstream log(dir.path() / exception_trace::log_name);
    std::stringstream content;
    content << log.rdbuf();
    EXPECT_NE(content.str().find("PAGE3.start: ready"), std::string::npos);
    EXPECT_NE(content.str().find("unhandled exception: int"), std::string::npos) << "appended, not replaced";
    EXPECT_EQ(exception_trace::run_guarded([] { return 3; }), 3);
}

namespace {
// An exception leaving a noexcept function goes straight to the terminate
// handler, as one escaping main would, without the test framework catching it.
void escape_uncaught() noexcept { contract_broken("GUI_INI.set_value: valid"); }
}  // namespace

TEST(ExceptionTraceDeathTest, UncaughtExceptionEndsWithTraceAndNonZeroCode) {
    TEMP_DIR dir;
    auto previous = std::filesystem::current_path();
    std::filesystem::current_path(dir.path());
    EXPECT_EXIT(
        {
            exception_trace::install();
            escape_uncaught();
        },
        testing::ExitedWithCode(exception_trace::exit_code), "GUI_INI.set_value: valid");
    EXPECT_TRUE(std::filesystem::exists(dir.path() / exception_trace::log_name));
    std::filesystem::current_path(previous);
}

TEST(Utf8, CountsAndCutsCharactersNotBytes) {
    const std::string word = "Abschlu\xC3\x9F";  // "Abschluß"
    EXPECT_EQ(text::char_count(word), 8u);
    EXPECT_EQ(text::first_chars(word, 8), word);
    EXPECT_EQ(text::first_chars(word, 7), "Abschlu");
    EXPECT_EQ(text::first_chars(word, 100), word);
    EXPECT_EQ(text::char_range("\xC3\xA4\xC3\xB6\xC3\xBC", 1, 1), "\xC3\xB6");
    EXPECT_EQ(text::char_count(""), 0u);
    // A damaged byte counts as one character and is never split further.
    EXPECT_EQ(text::char_count("a\xE4z"), 3u);
    EXPECT_EQ(text::first_chars("\xE2\x82\xAC" "x", 1), "\xE2\x82\xAC");
}

TEST(Utf8, Validity) {
    struct Case { const char* bytes; bool valid; } cases[] = {
        {"plain", true}, {"\xC3\xA4", true}, {"\xE2\x82\xAC", true}, {"\xF0\x9F\x98\x80", true},
        {"\xE4", false}, {"\xC3", false}, {"\xC0\xAF", false}, {"\xED\xA0\x80", false},
        {"\xF4\x90\x80\x80", false}, {"\xE0\x80\x80", false},
    };
    for (const auto& c : cases) EXPECT_EQ(text::is_valid_utf8(c.bytes), c.valid) << c.bytes;
}

TEST(Utf8, WrapsAtBlanksToAWidthAndBreaksOnlyOverlongWordsBetweenCharacters) {
    const auto characters = [](std::string_view line) { return static_cast<int>(text::char_count(line)); };
    struct Case {
        const char* text;
        int width;
        const char* wrapped;
    } cases[] = {
        {"kurz", 10, "kurz"},
        {"aaa bbb", 7, "aaa bbb"},
        {"aaa bbb ccc", 7, "aaa bbb\nccc"},
        {"aaa bbb ccc ddd eee", 7, "aaa bbb\nccc ddd\neee"},
        // Characters, not bytes: three umlauts and a blank fit in four.
        {"\xC3\xA4\xC3\xB6\xC3\xBC x", 5, "\xC3\xA4\xC3\xB6\xC3\xBC x"},
        // The blanks at a break are dropped; an indent stays.
        {"aa   bb", 3, "aa\nbb"},
        {"  aa bb", 5, "  aa\nbb"},
        // Line ends stay, and each line is wrapped on its own.
        {"aaaa\nbb cc dd", 5, "aaaa\nbb cc\ndd"},
        {"a\n\nb", 1, "a\n\nb"},
        // A path without blanks is broken hard, on a line of its own.
        {"socket '/tmp/a/b/c.sock'", 8, "socket\n'/tmp/a/\nb/c.sock\n'"},
        // ... never inside a character.
        {"\xC3\xA4\xC3\xA4\xC3\xA4\xE2\x82\xAC\xE2\x82\xAC", 2,
         "\xC3\xA4\xC3\xA4\n\xC3\xA4\xE2\x82\xAC\n\xE2\x82\xAC"},
        // A row holds a character even where none fits.
        {"ab", 0, "a\nb"},
    };
    for (const Case& c : cases) EXPECT_EQ(text::wrap_to_width(c.text, c.width, characters), c.wrapped) << c.text;

    // The measure decides, not the count: a measure in which "W" is three
    // times as wide as any other character.
    const auto wide_w = [](std::string_view line) {
        return static_cast<int>(text::char_count(line) + 2 * std::count(line.begin(), line.end(), 'W'));
    };
    EXPECT_EQ(text::wrap_to_width("WWW iii WWW", 9, wide_w), "WWW\niii\nWWW");
    EXPECT_EQ(text::wrap_to_width("iii iii iii", 9, wide_w), "iii iii\niii");
}

TEST(LegacyText, Utf8KeptWindows1252ConvertedBomStripped) {
    EXPECT_EQ(text::legacy_to_utf8("Gr\xC3\xB6\xC3\x9F" "e"), "Gr\xC3\xB6\xC3\x9F" "e");
    EXPECT_EQ(text::legacy_to_utf8("Gr\xF6\xDF" "e"), "Gr\xC3\xB6\xC3\x9F" "e");
    EXPECT_EQ(text::legacy_to_utf8("\x80 \x9F"), "\xE2\x82\xAC \xC5\xB8");
    EXPECT_EQ(text::legacy_to_utf8("\xEF\xBB\xBF" "key = 1"), "key = 1");

    TEMP_DIR dir;
    EXPECT_EQ(text::read_legacy_file(dir.write("a.txt", "M\xFC" "nchen")), "M\xC3\xBC" "nchen");
    EXPECT_FALSE(text::read_legacy_file(dir.path() / "missing.txt").has_value());
    EXPECT_FALSE(text::read_legacy_file(dir.path()).has_value()) << "a folder is not a file";
    // A regular file that opens but fails while it is read (an I/O error):
    // nothing, not an exception.
    EXPECT_FALSE(text::read_legacy_file("/proc/self/mem").has_value());
}

TEST(AsciiLower, ChangesOnlyAToZ) {
    EXPECT_EQ(text::ascii_lower("Hersteller \xC3\x84Z az"), "hersteller \xC3\x84z az");
    EXPECT_TRUE(text::has_control_chars("a\tb"));
    EXPECT_FALSE(text::has_control_chars("M\xC3\xBCller"));
}
