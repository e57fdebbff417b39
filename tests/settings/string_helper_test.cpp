// The string, path, file and conversion operations.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>

#include "settings/contract.h"
#include "settings/string_helper.h"
#include "settings/text_encoding.h"
#include "support/temp_dir.h"

using S = STRING_HELPER;
using std::nullopt;
using std::optional;
using std::string;

TEST(StringHelper, KeysAndCase) {
    // Only A to Z are folded; the bytes of Ä pass unchanged, so keys that differ in the case of an
    // umlaut remain different.
    EXPECT_EQ(S::case_convention("Hersteller \xC3\x84Z"), "hersteller \xC3\x84z") << "umlauts stay";
    EXPECT_TRUE(S::satisfies_case_convention("name_1"));
    EXPECT_FALSE(S::satisfies_case_convention("Name"));
    // An absent text has no capital letter that could break the rule.
    EXPECT_TRUE(S::satisfies_case_convention(nullopt));
    EXPECT_EQ(S::standard_form(" Newest\tFile "), "newest\tfile") << "blanks go, tabs stay";
    EXPECT_EQ(S::to_lower({"A", "bC"}), (S::text_list{"a", "bc"}));
}

TEST(StringHelper, ContainsIgnoresBlanksAndCaseButNotTabs) {
    // Both sides lose their blanks and capitals before the search: "Host Name" becomes hostname,
    // in which tname is found across the old gap. An empty or absent part is never contained,
    // unlike with std::string::find, which finds an empty text at position 0.
    struct Case { optional<string> text, part; bool expected; } cases[] = {
        {"192.168.0.5", ".", true},
        {"localhost", ".", false},
        {"Host Name", "tname", true},
        {"ABC", "b", true},
        {"a\tb", "ab", false},
        {"a\tb", "A\tB", true},
        {"", "a", false},
        {"a", "", false},
        {nullopt, "a", false},
        {"a", nullopt, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(S::contains(c.text, c.part), c.expected) << c.text.value_or("<absent>") << " / " << c.part.value_or("<absent>");
}

TEST(StringHelper, QuoteEscapesEverythingThatCouldEndTheLiteral) {
    // The row with a zero byte gives its length, since the literal would otherwise stop after the
    // a. Bytes of UTF-8 characters pass through unescaped.
    struct Case { string text, expected; } cases[] = {
        {"", "''"},
        {"O'Brien", "'O\\'Brien'"},
        {"a\\b", "'a\\\\b'"},
        {string("a\0b", 3), "'a\\0b'"},
        {"\n\r\x1A\"", "'\\n\\r\\Z\\\"'"},
        {"M\xC3\xBCller", "'M\xC3\xBCller'"},
    };
    for (const auto& c : cases) EXPECT_EQ(S::quote(c.text), c.expected);
}

TEST(StringHelper, Unquote) {
    // Quotes go only as a pair: the text needs at least two characters and the same mark at both
    // ends, so a lone quote stays. Escapes inside are not undone, which means that unquote does
    // not reverse quote for texts that needed escaping.
    struct Case { string text, single, both; } cases[] = {
        {"'", "'", "'"},
        {"''", "", ""},
        {"'abc'", "abc", "abc"},
        {"'abc", "'abc", "'abc"},
        {"\"abc\"", "\"abc\"", "abc"},
        {"'abc\"", "'abc\"", "'abc\""},
        {"'a\\'b'", "a\\'b", "a\\'b"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(S::unquote(c.text), c.single) << c.text;
        EXPECT_EQ(S::unquote_single_and_double(c.text), c.both) << c.text;
    }
    EXPECT_EQ(S::bool_text(true), "1");
    EXPECT_EQ(S::bool_text(false), "0");
}

TEST(StringHelper, IntegerConversion) {
    // The rows pair each limit of the 32-bit range with its neighbour outside it. One sign and
    // surrounding blanks are allowed, blanks between digits are not. The value column holds 0 for
    // refused texts, which is what the safe conversion returns for them.
    struct Case { optional<string> text; bool is_integer; std::int32_t value; } cases[] = {
        {" -7 ", true, -7},
        {"+5", true, 5},
        {"0012", true, 12},
        {"2147483647", true, INT32_MAX},
        {"-2147483648", true, INT32_MIN},
        {"12a", false, 0},
        {"1.5", false, 0},
        {"2147483648", false, 0},
        {"-2147483649", false, 0},
        {"99999999999999999999999", false, 0},
        {"+-5", false, 0},
        {"-", false, 0},
        {"1 2", false, 0},
    };
    for (const auto& c : cases) {
        // Every row has a text, so reading the optional is valid; the absent text is tested after
        // the loop.
        const string& t = *c.text;
        EXPECT_EQ(S::is_integer_text(t), c.is_integer) << t;
        EXPECT_EQ(S::conv_to_int_safe(t), c.value) << t;
        if (c.is_integer) {
            EXPECT_EQ(S::conv_to_int(t), c.value) << t;
        } else {
            // The strict conversion demands a valid text. The safe one answers 0 and so cannot
            // tell a bad text from a real zero; is_integer_text has to be asked for that.
            EXPECT_THROW(S::conv_to_int(t), CONTRACT_VIOLATION) << t;
        }
    }
    // Empty and absent texts are exempt from the strict rule and count as 0.
    EXPECT_EQ(S::conv_to_int(""), 0);
    EXPECT_EQ(S::conv_to_int(nullopt), 0);
    EXPECT_EQ(S::conv_to_int_safe(nullopt), 0);
}

TEST(StringHelper, RealConversion) {
    // A digit is needed on at least one side of the point, and an exponent needs digits of its
    // own. The words inf and nan and hex notation are refused although strtof would take them.
    // 1e39 has a correct form but exceeds the largest float, about 3.4e38.
    struct Case { string text; bool is_real; float value; } cases[] = {
        {"2.5", true, 2.5f},
        {" -2.5 ", true, -2.5f},
        {"+16", true, 16.0f},
        {".5", true, 0.5f},
        {"5.", true, 5.0f},
        {"1e3", true, 1000.0f},
        {"1.5E-1", true, 0.15f},
        {"2,5", false, 0},
        {".", false, 0},
        {"e5", false, 0},
        {"1e", false, 0},
        {"inf", false, 0},
        {"nan", false, 0},
        {"0x10", false, 0},
        {"1e39", false, 0},
        {"", false, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(S::is_real_text(c.text), c.is_real) << c.text;
        EXPECT_FLOAT_EQ(S::conv_to_real_safe(c.text), c.value) << c.text;
        // The strict conversion is run only on accepted rows; its refusal is shown once, after the
        // loop.
        if (c.is_real) {
            EXPECT_FLOAT_EQ(S::conv_to_real(c.text), c.value) << c.text;
        }
    }
    EXPECT_THROW(S::conv_to_real("2,5"), CONTRACT_VIOLATION);
    EXPECT_EQ(S::conv_to_real(nullopt), 0.0f);
}

TEST(StringHelper, ToPriceCompletesTwoDecimalsOnly) {
    // Zeros are only ever added, nothing is rounded or cut. A text without a point gets .00 and
    // one with a single decimal gets one 0, so 7.5 becomes 7.50. Three decimals, a point with
    // nothing behind it and a second point leave the text as it is, so the result need not be a
    // valid price.
    struct Case { optional<string> text; string expected; } cases[] = {
        {nullopt, "0.00"}, {"", "0.00"}, {"7", "7.00"}, {"7.5", "7.50"},
        {"7.50", "7.50"},  {"7.505", "7.505"}, {"7.", "7."}, {".5", ".50"},
        {"1.2.3", "1.2.3"},
    };
    for (const auto& c : cases) EXPECT_EQ(S::to_price(c.text), c.expected) << c.text.value_or("<absent>");
}

TEST(StringHelper, NumberTextsOfTheForms) {
    struct CASE {
        double value;
        const char* text;
    };
    // Six significant digits, as with the %g format: 12345.67 loses its last digit to rounding.
    // The notation changes to an exponent from 1e6 upwards and below 0.0001, so large amounts do
    // not come back in plain digits.
    for (const CASE& c : {CASE{0, "0"}, CASE{-1.25, "-1.25"}, CASE{149.5, "149.5"}, CASE{12345.67, "12345.7"},
                          CASE{1e6, "1e+06"}, CASE{0.0001, "0.0001"}, CASE{0.00001, "1e-05"}})
        EXPECT_EQ(S::general_text(c.value), c.text) << c.value;
    EXPECT_EQ(S::decimal_point_text("-1,25"), "-1.25");
    EXPECT_TRUE(S::is_real_text(S::decimal_point_text("49,5")));
    // Two commas cannot turn into one decimal point, so a number typed with grouping marks is
    // still refused and not misread.
    EXPECT_FALSE(S::is_real_text(S::decimal_point_text("1,234,5")));
    // Trimming stops at the tab, so the blank in front of it stays as well.
    EXPECT_EQ(S::trimmed_blanks("  Muster \t "), "Muster \t");
    EXPECT_EQ(S::trimmed_blanks("   "), "");
    EXPECT_EQ(S::trimmed_blanks("\tA"), "\tA");
}

TEST(StringHelper, Lists) {
    // The mark stands before each element and once more at the end, so that every element is
    // enclosed on both sides; an empty list keeps that single closing mark.
    EXPECT_EQ(S::encaps({"a", "b"}, "$"), "$a$b$");
    EXPECT_EQ(S::encaps({}, "$"), "$");
    EXPECT_EQ(S::concatenate({"a", "b", "c"}, ", "), "a, b, c");
    // Nothing to join gives no text at all, which a caller must tell apart from an empty one.
    EXPECT_EQ(S::concatenate({}, ", "), nullopt);
    // The limit counts characters: the four umlauts take eight bytes, and the cut leaves three of
    // them in six bytes, never half of one.
    EXPECT_EQ(S::shorten({"abcdef", "ab", "\xC3\xA4\xC3\xB6\xC3\xBC\xC3\x9F"}, 3),
              (S::text_list{"abc", "ab", "\xC3\xA4\xC3\xB6\xC3\xBC"}));
    EXPECT_THROW(S::shorten({"a"}, 0), CONTRACT_VIOLATION);
}

TEST(StringHelper, Words) {
    // A blank in the very first place does not end a word, so a text that starts with one comes
    // back whole. Trailing blanks are dropped once a word has been found, and a text with fewer
    // words than asked for is returned as far as it goes.
    struct Case { optional<string> text; optional<string> first_word, first_2words; } cases[] = {
        {nullopt, nullopt, nullopt},
        {"", nullopt, nullopt},
        {"Optik", "Optik", "Optik"},
        {" Optik M\xC3\xBCller", " Optik M\xC3\xBCller", " Optik M\xC3\xBCller"},
        {"Optik ", "Optik", "Optik"},
        {"Optik M\xC3\xBCller GmbH", "Optik", "Optik M\xC3\xBCller"},
        {"a b", "a", "a b"},
        {"a b ", "a", "a b"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(S::first_word(c.text), c.first_word) << c.text.value_or("<absent>");
        EXPECT_EQ(S::first_2words(c.text), c.first_2words) << c.text.value_or("<absent>");
    }
    // Two characters, but three bytes, because ä takes two.
    EXPECT_EQ(S::string_head("\xC3\xA4" "bc", 2), "\xC3\xA4" "b");
    EXPECT_EQ(S::string_head("ab", 5), "ab");
}

TEST(StringHelper, ShortKeepsDebugOutputBounded) {
    // 1800 characters is the longest text that is left alone.
    string exact(1800, 'x');
    EXPECT_EQ(S::short_text(exact), exact);

    string longer;
    // The running alphabet makes neighbouring positions differ, so a piece taken one place too
    // early or too late would be noticed.
    for (int i = 0; i < 1801; ++i) longer += static_cast<char>('a' + i % 26);
    string cut = S::short_text(longer);
    ASSERT_EQ(cut.size(), 1113u);  // 100 + 6 + 900 + 6 + 101
    EXPECT_EQ(cut.substr(0, 100), longer.substr(0, 100));
    EXPECT_EQ(cut.substr(100, 6), "...   ");
    EXPECT_EQ(cut.substr(106, 900), longer.substr(100, 900));
    EXPECT_EQ(cut.substr(1006, 6), "...   ");
    // The tail starts at position 1700 of 1801 characters, which makes 101. The 700 characters
    // from 1000 to 1699 are the ones left out.
    EXPECT_EQ(cut.substr(1012), longer.substr(1700));

    // Characters, not bytes: 1800 umlauts are short enough, 1801 are cut
    // into 1113 whole characters.
    string umlauts;
    for (int i = 0; i < 1800; ++i) umlauts += "\xC3\xA4";
    EXPECT_EQ(S::short_text(umlauts), umlauts);
    // A different last character, so that the final check can see that the tail reaches the true
    // end.
    umlauts += "\xC3\xB6";
    string cut_umlauts = S::short_text(umlauts);
    EXPECT_EQ(text::char_count(cut_umlauts), 1113u);
    EXPECT_TRUE(text::is_valid_utf8(cut_umlauts));
    EXPECT_EQ(cut_umlauts.substr(cut_umlauts.size() - 2), "\xC3\xB6");
}

TEST(StringHelper, FormattedBreaksAtBlanks) {
    // Candidates are the blanks and line ends, counted from 1. In "abc de fgh" with length 5 they
    // are 4 and 7: the first falls short by 1, the second overshoots by 2, so the break comes at
    // 4. In "abc d efgh" they are 4 and 6, both off by 1, so 4 is passed over and the break comes
    // at 6. Lines can therefore become longer than the given length.
    struct Case { string text; int length; string expected; } cases[] = {
        {"short", 10, "short"},
        {"aaa bbb ccc", 7, "aaa bbb\nccc"},
        // A negative length measures from the end: the remainder comes first.
        {"aaa bbb ccc", -7, "aaa\nbbb ccc"},
        // Break at v only when the next candidate overshoots by more than v falls short.
        {"abc de fgh", 5, "abc\nde fgh"},
        // A tie makes no break at v.
        {"abc d efgh", 5, "abc d\nefgh"},
        // A word longer than the line is never split.
        {"abcdefghij klm", 4, "abcdefghij\nklm"},
        // After a break the inserted line end counts towards the next line.
        {"aa bb cc", 4, "aa\nbb\ncc"},
        // With no candidate after v there is no break at v, even when the last
        // word makes the line too long.
        {"aaa bbbbbb", 5, "aaa bbbbbb"},
        // A line end already in the text is a candidate too.
        {"aaaa\nbb cc dd", 5, "aaaa\nbb\ncc dd"},
        // Characters, not bytes: the umlauts count once each.
        {"\xC3\xA4\xC3\xA4\xC3\xA4 bbb ccc", 7, "\xC3\xA4\xC3\xA4\xC3\xA4 bbb\nccc"},
    };
    for (const auto& c : cases) EXPECT_EQ(S::formatted(c.text, "\n", c.length), c.expected) << c.text << " / " << c.length;

    // A longer line end is inserted the right way round in both directions.
    EXPECT_EQ(S::formatted("aaa bbb ccc", "\r\n", 7), "aaa bbb\r\nccc");
    EXPECT_EQ(S::formatted("aaa bbb ccc", "\r\n", -7), "aaa\r\nbbb ccc");
    // An empty line end and a length of 0 are both refused; the sign of the length chooses the
    // direction, so 0 has no meaning.
    EXPECT_THROW(S::formatted("a b", "", 3), CONTRACT_VIOLATION);
    EXPECT_THROW(S::formatted("a b", "\n", 0), CONTRACT_VIOLATION);
}

TEST(StringHelper, NextBlankOrEolAndCommentPos) {
    // Positions count from 1, which leaves 0 free to mean that nothing was found. The character at
    // the start position is itself examined.
    EXPECT_EQ(S::next_blank_or_eol("a\nb c", "\n", 1), 2u);
    EXPECT_EQ(S::next_blank_or_eol("a\nb c", "\n", 3), 4u);
    EXPECT_EQ(S::next_blank_or_eol("abc ", "\n", 10), 4u) << "start lowered to the last character";
    // The start is lowered to 5, the d. The search only goes forward, so the blank at 3 is not
    // seen.
    EXPECT_EQ(S::next_blank_or_eol("ab cd", "\n", 10), 0u);
    EXPECT_EQ(S::next_blank_or_eol("\xC3\xA4 b", "\n", 1), 2u) << "character positions";
    EXPECT_THROW(S::next_blank_or_eol("", "\n", 1), CONTRACT_VIOLATION);
    EXPECT_THROW(S::next_blank_or_eol("a", "\n", 0), CONTRACT_VIOLATION);

    // The first semicolon counts, at position 10 when counted from 1; 0 again means that there is
    // none.
    EXPECT_EQ(S::comment_pos("host = x ; y; z"), 10u);
    EXPECT_EQ(S::comment_pos("host = x"), 0u);
    EXPECT_EQ(S::comment_pos(""), 0u);
}

TEST(StringHelper, PathJoiningAndShortNames) {
    // Exactly one slash joins the two parts, whichever of them brings its own. An empty part adds
    // none: a name without a directory stays relative instead of moving to the root, and a
    // directory without a name gets no slash at its end.
    struct Join { string dir, name, expected; } joins[] = {
        {"/opt/vexa/", "/bin", "/opt/vexa/bin"},
        {"/opt/vexa", "bin", "/opt/vexa/bin"},
        {"/opt/vexa/", "bin", "/opt/vexa/bin"},
        {"/opt/vexa", "/bin", "/opt/vexa/bin"},
        {"", "bin", "bin"},
        {"/opt/vexa", "", "/opt/vexa"},
    };
    for (const auto& j : joins) EXPECT_EQ(S::full_fn(j.dir, j.name), j.expected) << j.dir << " + " << j.name;

    // A path that ends in a slash has no name behind it and is returned whole, so the result can
    // still contain slashes.
    struct Short { string path, expected; } shorts[] = {
        {"/a/b/00_intro.wav", "00_intro.wav"},
        {"00_intro.wav", "00_intro.wav"},
        {"/a/b/", "/a/b/"},
    };
    for (const auto& s : shorts) EXPECT_EQ(S::short_fn(s.path), s.expected);
    EXPECT_THROW(S::short_fn(""), CONTRACT_VIOLATION);
    EXPECT_EQ(S::path_using_dir_sep("c:\\mysql\\bin"), "c:/mysql/bin");
}

// Names made from data stay one file inside their directory.
TEST(StringHelper, SafeFileName) {
    // Separators and control characters are replaced one for one by an underscore, counted in
    // characters: the two bytes C2 85 become a single mark. Dots matter only at the start, where
    // up to two are replaced, so "../x" turns into three underscores and x, while "Dr. Berg" keeps
    // its dot. Different names can give the same result, as a/b and a\b do, and an empty name
    // stays empty.
    struct Case { string name, expected; } cases[] = {
        {"Berg", "Berg"},
        {"von der Berg", "von der Berg"},
        {"Müller-Lüdenscheidt", "Müller-Lüdenscheidt"},
        {"a/b", "a_b"},
        {"a\\b", "a_b"},
        {"/etc/passwd", "_etc_passwd"},
        {"..", "__"},
        {".", "_"},
        {"...", "__."},
        {"../x", "___x"},
        {"Dr. Berg", "Dr. Berg"},
        {"line\nfeed\ttab", "line_feed_tab"},
        {string("nul\0byte", 8), "nul_byte"},
        {"del\x7F", "del_"},
        {"c1\xC2\x85next", "c1_next"},
        {"\xC2\xA0nbsp", "\xC2\xA0nbsp"},  // a printable character beyond ASCII stays
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(S::safe_file_name(c.name), c.expected) << c.name;
}

TEST(StringHelper, Files) {
    TEMP_DIR dir;
    // The literal is split before the c, which is a hex digit and would otherwise join the escape
    // for the Windows-1252 ä.
    auto file = dir.write("prompt.txt", "Bitte l\xE4" "cheln\r\nDanke\r\n");
    EXPECT_TRUE(S::exists_as_file(file.string()));
    EXPECT_FALSE(S::exists_as_file(dir.path().string())) << "a folder is not a file a caller can read";
    EXPECT_FALSE(S::exists_as_file((dir.path() / "missing").string()));
    EXPECT_FALSE(S::exists_as_file(""));
    EXPECT_FALSE(S::exists_as_file(nullopt));

    // Carriage returns go; a Windows-1252 file arrives as UTF-8.
    EXPECT_EQ(S::str_from_file(file.string()), "Bitte l\xC3\xA4" "cheln\nDanke\n");
    // A missing file is an ordinary answer without a text, whereas a path that exists but cannot
    // be read throws. Callers have to handle both.
    EXPECT_EQ(S::str_from_file((dir.path() / "missing.txt").string()), nullopt);
    EXPECT_THROW(S::str_from_file(dir.path().string()), std::runtime_error) << "exists but cannot be read";

    auto saved = (dir.path() / "saved.txt").string();
    S::save("eins\nzwei", saved);
    // The second text is shorter than the first, so leftovers of the old content would show in the
    // comparison.
    S::save("drei", saved);
    EXPECT_EQ(S::str_from_file(saved), "drei") << "an existing file is emptied first";
    // Missing parent folders are not created; the failure to write is thrown, not ignored.
    EXPECT_THROW(S::save("x", (dir.path() / "no" / "such" / "folder.txt").string()), std::runtime_error);
}
