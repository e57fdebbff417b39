// The user-interface texts: exact spot checks, the encoding of every text,
// and that each text is one shared object for every heir.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "settings/gui_dictionary.h"
#include "settings/text_encoding.h"

namespace {

struct NAMED_TEXT {
    const char* name;
    const std::string& (*text)();
};

// Every text of the dictionary, straight from its list, so that a text added
// later is checked too.
const NAMED_TEXT every_text[] = {
#define GUI_TEXT(name, text) {#name, &GUI_DICTIONARY::name},
#include "settings/gui_texts.def"
#undef GUI_TEXT
};

// A class that shows texts, as the pages and the main window do.
struct SHOWING_PAGE : GUI_DICTIONARY {
    const std::string& closing_caption() const { return tab_closing(); }
};

// Whether a UTF-8 text holds only characters the toolkit's Latin-1 fonts
// draw: printable ASCII and U+00A0..U+00FF. This rules out controls,
// decomposed umlauts and typographic quotes.
bool is_printable_latin1(std::string_view utf8) {
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        unsigned char b = static_cast<unsigned char>(utf8[i]);
        if (b >= 0x20 && b < 0x7F) continue;
        if (i + 1 >= utf8.size()) return false;
        unsigned char next = static_cast<unsigned char>(utf8[++i]);
        if (b == 0xC2 && next >= 0xA0 && next <= 0xBF) continue;
        if (b == 0xC3 && next >= 0x80 && next <= 0xBF) continue;
        return false;
    }
    return true;
}

}  // namespace

TEST(GuiDictionary, SpotChecksOfExactTexts) {
    // Bytes spelled out, so that a source saved in another encoding shows.
    struct CASE {
        const std::string& text;
        const char* utf8;
        std::size_t characters;
    };
    const CASE cases[] = {
        {GUI_DICTIONARY::tab_closing(), "Abschlu\xC3\x9F", 8},
        {GUI_DICTIONARY::btn_tint(), "T\xC3\xB6nung", 6},
        {GUI_DICTIONARY::lbl_older_than(), "\xC3\x84lter als", 9},
        {GUI_DICTIONARY::word_marked_for_removal(), "* wird GEL\xC3\x96SCHT", 15},
        {GUI_DICTIONARY::msg_check_connection(), "Bitte Verbindung \xC3\xBC" "berpr\xC3\xBC" "fen!", 28},
        {GUI_DICTIONARY::word_presents(), "pr\xC3\xA4sentiert", 11},
        {GUI_DICTIONARY::product_name(), "Luxtora Morvek", 14},
        {GUI_DICTIONARY::internet_product_name(), "Quenlid Morvek", 14},
        {GUI_DICTIONARY::real_fitting(), "reale Anprobe", 13},
        {GUI_DICTIONARY::language_code(), "DE", 2},
        {GUI_DICTIONARY::dir_name_language(), "German", 6},
    };
    for (const CASE& c : cases) {
        EXPECT_EQ(c.text, c.utf8);
        EXPECT_EQ(text::char_count(c.text), c.characters) << c.utf8;
    }
}

TEST(GuiDictionary, PhotoHintIsTheOneTextWithALineBreak) {
    const std::string& hint = GUI_DICTIONARY::hint_take_photo();
    ASSERT_EQ(std::count(hint.begin(), hint.end(), '\n'), 1);
    std::size_t line_break = hint.find('\n');
    EXPECT_EQ(hint.substr(0, 3), "1. ");
    EXPECT_EQ(hint.substr(line_break + 1, 3), " 2.");
    EXPECT_TRUE(hint.substr(0, line_break).ends_with("Kamera dr\xC3\xBC" "cken"));

    std::vector<std::string> with_line_break;
    for (const NAMED_TEXT& t : every_text)
        if (t.text().find('\n') != std::string::npos) with_line_break.push_back(t.name);
    EXPECT_EQ(with_line_break, std::vector<std::string>{"hint_take_photo"});
}

TEST(GuiDictionary, EveryTextIsPrintableLatin1WrittenAsUtf8) {
    for (const NAMED_TEXT& t : every_text) {
        std::string line = t.text();
        std::erase(line, '\n');  // the photo hint's one line break, checked above
        EXPECT_TRUE(text::is_valid_utf8(t.text())) << t.name;
        EXPECT_TRUE(is_printable_latin1(line)) << t.name;
        ASSERT_FALSE(line.empty()) << t.name;
        EXPECT_NE(line.front(), ' ') << t.name;
        EXPECT_NE(line.back(), ' ') << t.name;
    }
}

TEST(GuiDictionary, EachTextIsOneSharedObjectForEveryCaller) {
    for (const NAMED_TEXT& t : every_text) EXPECT_EQ(&t.text(), &t.text()) << t.name;
    SHOWING_PAGE page;
    EXPECT_EQ(&page.closing_caption(), &GUI_DICTIONARY::tab_closing());
    EXPECT_EQ(&SHOWING_PAGE::dir_name_language(), &GUI_DICTIONARY::dir_name_language());

    // Two features with the same text stay two features.
    EXPECT_EQ(GUI_DICTIONARY::product_name(), GUI_DICTIONARY::product_title());
    EXPECT_NE(&GUI_DICTIONARY::product_name(), &GUI_DICTIONARY::product_title());
    EXPECT_EQ(GUI_DICTIONARY::word_off(), GUI_DICTIONARY::word_out());
    EXPECT_NE(&GUI_DICTIONARY::word_off(), &GUI_DICTIONARY::word_out());
}
