// The scrambled settings entry.
#include <gtest/gtest.h>

#include <string>

#include "settings/contract.h"
#include "settings/ini_pwd.h"

namespace {
const std::string key(INI_PWD::default_scrambling_key);
}

TEST(IniPwd, DefaultKeyIs48PrintableCharacters) {
    ASSERT_EQ(key.size(), 48u);
    // Bytes from 128 up fail whether char is signed or not: as negative values they are not above
    // the blank, as positive ones not below 127.
    for (char c : key) EXPECT_TRUE(c > ' ' && c < 127 && c != ';' && c != '"' && c != '\'') << c;
}

TEST(IniPwd, RoundTripOverAllOffsets) {
    std::string every_byte_length;
    // Gives 47 bytes, the longest text encode accepts, with values from 7 to 237, so bytes beyond
    // ASCII take part too.
    for (int i = 0; i < 47; ++i) every_byte_length += static_cast<char>(i * 5 + 7);
    const std::string texts[] = {"", "m", "mirt", "Geheim 123; x=y", "M\xC3\xBCller", every_byte_length};
    for (const auto& text : texts) {
        // The offset is written as the first code of the list and must fit in a byte, so this
        // covers every offset encode accepts.
        for (int offset = 0; offset <= 255; ++offset) {
            const std::string list = INI_PWD::scrambled_entry(text, offset, key);
            ASSERT_EQ(INI_PWD::decode(INI_PWD::to_ascii_string(list), key), text) << "offset " << offset;
        }
    }
}

TEST(IniPwd, KnownScrambledForms) {
    // Worked out by hand from the built-in key; offset 46 reaches key
    // position 0, which takes the key's last character.
    EXPECT_EQ(INI_PWD::scrambled_entry("mirt", 5, key), "5,215,147,223,201");
    EXPECT_EQ(INI_PWD::scrambled_entry("mirt", 46, key), "46,229,215,194,232");
    EXPECT_EQ(INI_PWD::decode(INI_PWD::to_ascii_string("46,229,215,194,232"), key), "mirt");
}

TEST(IniPwd, OffsetsAMultipleOf48ApartDifferOnlyInTheFirstCode) {
    const std::string a = INI_PWD::scrambled_entry("mirt", 5, key);
    // The key has 48 characters and its positions repeat after that many steps, so offsets 5 and
    // 53 meet the same key characters.
    const std::string b = INI_PWD::scrambled_entry("mirt", 5 + 48, key);
    EXPECT_EQ(a.substr(0, 2), "5,");
    EXPECT_EQ(b.substr(0, 3), "53,");
    // Compared from the first comma on, because the offsets differ in length as well as in value.
    EXPECT_EQ(a.substr(a.find(',')), b.substr(b.find(',')));
}

TEST(IniPwd, CodeListParts) {
    EXPECT_EQ(INI_PWD::to_ascii_string(""), "");
    EXPECT_EQ(INI_PWD::to_ascii_string("65,66"), "AB");
    // Only 65 and 66 are numbers from 0 to 255; the other parts are skipped without an error.
    EXPECT_EQ(INI_PWD::to_ascii_string("65,,x,256,-1,66,"), "AB");
    // The length is given because a zero byte would otherwise end the text at once.
    EXPECT_EQ(INI_PWD::to_ascii_string("0,255"), std::string("\0\xFF", 2));
    EXPECT_EQ(INI_PWD::to_code_list(std::string("A\0\xFF", 3)), "65,0,255");
    EXPECT_EQ(INI_PWD::to_code_list(""), "");
}

TEST(IniPwd, SkippedPartsAreDroppedAndShiftTheRest) {
    const std::string list = INI_PWD::scrambled_entry("abc", 7, key);  // "7,x,y,z"
    // The first comma ends the offset, the second ends the code of the first character. The
    // stretch between them is therefore exactly the part that is replaced below.
    const std::size_t first = list.find(',');
    const std::size_t second = list.find(',', first + 1);
    // Empty parts and numbers beyond a byte add nothing: the same text comes back.
    const std::string padded = list.substr(0, first) + ",,999" + list.substr(first);
    EXPECT_EQ(INI_PWD::decode(INI_PWD::to_ascii_string(padded), key), "abc");
    // A part that is damaged drops its character, and every character behind it
    // is read with the key position of the one before it.
    const std::string damaged = list.substr(0, first) + ",oops" + list.substr(second);
    const std::string decoded = INI_PWD::decode(INI_PWD::to_ascii_string(damaged), key);
    EXPECT_EQ(decoded.size(), 2u);
    EXPECT_NE(decoded, "bc");
}

TEST(IniPwd, WhatAPwdLineGivesTheSetter) {
    // A marker that no case expects, so that an empty password handed over can be told from a
    // setter that was not called.
    std::string received = "unset";
    auto entry = INI_STRING::make<INI_PWD>([&](const std::string& v) { received = v; }, "pwd", "mirt");
    entry->set_to_default();
    EXPECT_EQ(received, "mirt") << "the default is given plain";

    // Unlike a plain text entry, this kind accepts an empty value and passes it on. A value
    // without any code and one with only the offset, such as 17, also give an empty password.
    struct Case { std::string line; std::string password; } cases[] = {
        {"pwd = " + INI_PWD::scrambled_entry("Geheim", 200, key), "Geheim"},
        {"pwd =", ""},
        {"pwd = abc", ""},
        {"pwd = 17", ""},
    };
    for (const auto& c : cases) {
        // Reset in each round, or the result of the previous line could pass for this one.
        received = "unset";
        entry->parse_and_set(c.line);
        EXPECT_TRUE(entry->has_passed_check()) << c.line;
        EXPECT_EQ(received, c.password) << c.line;
    }
}

TEST(IniPwd, TheKeySourceDecides) {
    std::string other_key = "another key";
    std::string received;
    // The source is a function and not a key, so the entry sees later changes of other_key; the
    // variable has to outlive the entry.
    auto entry = INI_STRING::make<INI_PWD>([&](const std::string& v) { received = v; }, "pwd", std::nullopt,
                                           INI_PWD::key_source([&] { return other_key; }));
    entry->parse_and_set("pwd = " + INI_PWD::scrambled_entry("secret", 3, other_key));
    EXPECT_EQ(received, "secret");
    other_key.clear();
    // The same entry worked a moment ago. The empty key is noticed only when a line has to be
    // decoded.
    EXPECT_THROW(entry->parse_and_set("pwd = 1,2"), CONTRACT_VIOLATION);
}

TEST(IniPwd, EncodeContracts) {
    // The text must be shorter than the 48 character key, so 47 is the limit; the offset must lie
    // between 0 and 255.
    EXPECT_THROW(INI_PWD::encode(std::string(48, 'x'), 0, key), CONTRACT_VIOLATION);
    EXPECT_NO_THROW(INI_PWD::encode(std::string(47, 'x'), 0, key));
    EXPECT_THROW(INI_PWD::encode("x", 256, key), CONTRACT_VIOLATION);
    EXPECT_THROW(INI_PWD::encode("x", -1, key), CONTRACT_VIOLATION);
    EXPECT_THROW(INI_PWD::decode("x", ""), CONTRACT_VIOLATION);
}
