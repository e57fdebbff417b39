// The help-text hook and the table with lower-case text keys.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "settings/contract.h"
#include "settings/hash_table_for_stringkeys.h"
#include "settings/text_helper.h"

TEST(TextHelper, HookIsInstalledThenCalledOncePerText) {
    TEXT_HELPER helper;
    EXPECT_FALSE(helper.is_helper_routine_defined());
    // Showing a text before a routine is installed is a contract violation, not a silent no-op, so
    // callers can ask is_helper_routine_defined first.
    EXPECT_THROW(helper.show_texthelp("Bitte l\xC3\xA4" "cheln"), CONTRACT_VIOLATION);
    EXPECT_THROW(helper.set_texthelper_routine(nullptr), CONTRACT_VIOLATION);

    std::vector<std::string> shown;
    helper.set_texthelper_routine([&](const std::string& text) { shown.push_back(text); });
    EXPECT_TRUE(helper.is_helper_routine_defined());
    // The percent sign must reach the routine untouched: the text is not a format string.
    helper.show_texthelp("100 % sicher");
    EXPECT_EQ(shown, std::vector<std::string>{"100 % sicher"});
}

TEST(HashTableForStringKeys, KeysMustBeLowerCase) {
    using TABLE = HASH_TABLE_FOR_STRINGKEYS<int>;
    EXPECT_TRUE(TABLE::valid_key("hersteller"));
    // The literal is split because e is a hex digit and would otherwise be read as part of the
    // escape before it.
    EXPECT_TRUE(TABLE::valid_key("gr\xC3\x96\xC3\x9F" "e")) << "only A to Z must be lower case";
    // A bad key throws here instead of giving false, and the lookups below do the same, so callers
    // must fold keys beforehand.
    EXPECT_THROW(TABLE::valid_key("Hersteller"), CONTRACT_VIOLATION);

    TABLE table;
    EXPECT_THROW(table.put("Name", 1), CONTRACT_VIOLATION);
    EXPECT_THROW(table.item("NAME"), CONTRACT_VIOLATION);
    EXPECT_THROW(table.has("Name"), CONTRACT_VIOLATION);
    EXPECT_THROW(table.remove("Name"), CONTRACT_VIOLATION);
}

TEST(HashTableForStringKeys, OrdinaryOperationsKeepInsertionOrder) {
    HASH_TABLE_FOR_STRINGKEYS<int> table;
    EXPECT_TRUE(table.put("name", 1));
    EXPECT_TRUE(table.put("ort", 2));
    EXPECT_TRUE(table.put("plz", 3));
    EXPECT_FALSE(table.put("name", 9)) << "put does not replace";
    EXPECT_EQ(*table.item("name"), 1);
    // Unlike put, force overwrites an existing key, and it also adds a missing one, as with
    // strasse further down.
    table.force("name", 7);
    EXPECT_EQ(*table.item("name"), 7);
    EXPECT_EQ(table.item("strasse"), nullptr);
    EXPECT_TRUE(table.remove("ort"));
    EXPECT_FALSE(table.remove("ort"));
    // Added after a removal, so it must go to the end and not into the gap that ort left.
    table.force("strasse", 4);
    EXPECT_EQ(*table.item("plz"), 3) << "removal keeps the other entries reachable";

    std::vector<std::string> keys;
    for (const auto& [key, value] : table) keys.push_back(key);
    // Replacing the value of name did not move it from the first place.
    EXPECT_EQ(keys, (std::vector<std::string>{"name", "plz", "strasse"}));
    EXPECT_EQ(table.count(), 3u);
}

TEST(HashTableForStringKeys, InverseKeepsTheFirstKeyOfADuplicateItem) {
    HASH_TABLE_FOR_STRINGKEYS<int> empty;
    EXPECT_TRUE(empty.inverse().empty());

    HASH_TABLE_FOR_STRINGKEYS<int> table;
    table.put("name", 1);
    table.put("ort", 2);
    table.put("wohnort", 2);
    // Keys and items change places. Two keys share item 2, so three entries give only two, and ort
    // wins because it was put in before wohnort.
    auto inverse = table.inverse();
    EXPECT_EQ(inverse.size(), 2u);
    EXPECT_EQ(inverse.at(1), "name");
    EXPECT_EQ(inverse.at(2), "ort");
    EXPECT_EQ(table.count(), 3u) << "the table itself is unchanged";
}
