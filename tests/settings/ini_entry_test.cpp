// Settings entries, their kinds and the table that reads the settings file.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "settings/contract.h"
#include "settings/ini_string.h"
#include "settings/ini_table.h"
#include "support/temp_dir.h"

namespace {

using CALLS = std::vector<std::pair<std::string, std::string>>;

// A setter that records which entry received which value.
INI_SETTER recorder(CALLS& calls, std::string name) {
    // The setter holds a reference to the vector but its own copy of the name: the parameter is
    // gone once recorder returns, while the vector must outlive every entry built with such a
    // setter.
    return [&calls, name](const std::string& value) { calls.emplace_back(name, value); };
}

// Stands in where only the entry itself is examined; a real function is needed because make
// refuses a null setter.
void ignore(const std::string&) {}

}  // namespace

// The four entries are made through the same factory and questioned through base class pointers,
// so each row shows the check of the kind that was asked for in the template argument.
TEST(IniEntryKinds, EachKindAcceptsItsOwnValues) {
    auto text = INI_STRING::make<INI_STRING>(ignore, "host", "localhost");
    auto flag = INI_STRING::make<INI_BOOL>(ignore, "with_price", "false");
    auto number = INI_STRING::make<INI_INT>(ignore, "fontsize", "10");
    auto real = INI_STRING::make<INI_REAL>(ignore, "mwst", "16");
    // The rows only borrow the entries, so the four owners above must live as long as the table.
    // The number rows fix the range of a signed 32-bit value: 2147483648 is one too large. Blanks
    // around a number are accepted, trailing letters are not, and a flag is one of the words true
    // or false in any case, never a digit.
    struct Case { const INI_STRING* entry; std::optional<std::string> value; bool accepted; } cases[] = {
        {text.get(), "x", true},      {text.get(), "", false},         {text.get(), std::nullopt, false},
        {number.get(), "12", true},   {number.get(), " -3 ", true},    {number.get(), "12a", false},
        {number.get(), "1.5", false}, {number.get(), "2147483648", false},
        {real.get(), "2.5", true},    {real.get(), "16", true},        {real.get(), "2,5", false},
        {flag.get(), "TRUE", true},   {flag.get(), "False", true},     {flag.get(), "true", true},
        {flag.get(), "1", false},     {flag.get(), "0", false},        {flag.get(), "yes", false},
        {flag.get(), "no", false},    {flag.get(), "true$false", false}, {flag.get(), "rue", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.entry->check_val(c.value), c.accepted) << c.entry->keyword() << " / " << c.value.value_or("<absent>");
}

// A default that its own kind would refuse is a programming error, so it is reported when the
// entry is made and not later, when the default would be handed out.
TEST(IniEntryKinds, MakeRunsTheKindsOwnCheckOnTheDefault) {
    EXPECT_THROW(INI_STRING::make<INI_BOOL>(ignore, "flag", "yes"), CONTRACT_VIOLATION);
    EXPECT_THROW(INI_STRING::make<INI_INT>(ignore, "size", "12a"), CONTRACT_VIOLATION);
    EXPECT_THROW(INI_STRING::make<INI_REAL>(ignore, "rate", "2,5"), CONTRACT_VIOLATION);
    EXPECT_THROW(INI_STRING::make<INI_STRING>(nullptr, "host", "x"), CONTRACT_VIOLATION);
    EXPECT_THROW(INI_STRING::make<INI_STRING>(ignore, "", "x"), CONTRACT_VIOLATION);

    // Only the keyword is folded to lower case; the default keeps its spelling, so a setter for a
    // flag must cope with TRUE as well as true.
    auto flag = INI_STRING::make<INI_BOOL>(ignore, "Flag", "TRUE");
    EXPECT_EQ(flag->keyword(), "flag");
    EXPECT_EQ(flag->default_keyval(), "TRUE");
    EXPECT_FALSE(flag->keyval().has_value()) << "making an entry sets no value";
    // An empty default counts as no default. That is why a number entry can be made with it,
    // although an empty text is no number.
    auto empty_default = INI_STRING::make<INI_INT>(ignore, "size", "");
    EXPECT_FALSE(empty_default->default_keyval().has_value());
}

TEST(IniEntryKinds, DefaultsGoThroughTheSetterOnlyWhenNotEmpty) {
    CALLS calls;
    auto with_default = INI_STRING::make<INI_STRING>(recorder(calls, "host"), "host", "localhost");
    auto without = INI_STRING::make<INI_STRING>(recorder(calls, "outlet"), "outlet", std::nullopt);
    // Both entries get the same call, but only host has something to deliver; the outlet setter
    // must stay silent instead of receiving an empty text.
    with_default->set_to_default();
    without->set_to_default();
    EXPECT_EQ(calls, (CALLS{{"host", "localhost"}}));
    EXPECT_TRUE(with_default->is_default_keyval());
    // Setting a value directly demands one that the kind accepts, and the text kind refuses the
    // empty text.
    EXPECT_THROW(with_default->set_keyval(""), CONTRACT_VIOLATION);
}

TEST(IniEntryKinds, ValueOfALine) {
    auto entry = INI_STRING::make<INI_STRING>(ignore, "a", std::nullopt);
    // The line is split at its first equals sign, so later ones belong to the value. An opening
    // quote takes off the first and the last character without looking at the last one: 'abc
    // becomes ab. Nothing after the equals sign gives an empty text, while a foreign key or a line
    // without an equals sign gives no value at all.
    struct Case { std::string line; std::optional<std::string> value; } cases[] = {
        {"a = b = c", "b = c"},
        {"A=  x  ", "x"},
        {"a = ' a b '", " a b "},
        {"a = 'abc", "ab"},
        {"a = \"\"", ""},
        {"a =", ""},
        {"x = 1", std::nullopt},
        {"a", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(entry->ini_value(c.line), c.value) << c.line;
}

TEST(IniTable, KeyOfALine) {
    // The key is what stands before the first equals sign, in lower case and without blanks. Tabs
    // stay in it, so a key followed by a tab differs from the plain key. An empty key and no key
    // are different answers: "= x" has the first, a section heading the second.
    struct Case { std::string line; std::optional<std::string> key; } cases[] = {
        {" Host = x", "host"}, {"a = b = c", "a"}, {"= x", ""}, {"a\t= b", "a\t"}, {"[Allgemein]", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(INI_TABLE::key_in(c.line), c.key) << c.line;
}

TEST(IniTable, ReadsTheSettingsFileLineByLine) {
    CALLS calls;
    INI_TABLE::entry_list entries;
    entries.push_back(INI_STRING::make<INI_STRING>(recorder(calls, "host"), "host", "localhost"));
    entries.push_back(INI_STRING::make<INI_STRING>(recorder(calls, "database"), "database", std::nullopt));
    entries.push_back(INI_STRING::make<INI_STRING>(recorder(calls, "uid"), "uid", std::nullopt));
    entries.push_back(INI_STRING::make<INI_STRING>(recorder(calls, "licensee"), "licensee", std::nullopt));
    entries.push_back(INI_STRING::make<INI_STRING>(recorder(calls, "outlet"), "outlet", std::nullopt));
    entries.push_back(INI_STRING::make<INI_STRING>(recorder(calls, "a"), "a", std::nullopt));
    entries.push_back(INI_STRING::make<INI_INT>(recorder(calls, "fontsize"), "fontsize", "10"));
    entries.push_back(INI_STRING::make<INI_BOOL>(recorder(calls, "with_price"), "with_price", "false"));
    entries.push_back(INI_STRING::make<INI_REAL>(recorder(calls, "mwst"), "mwst", "16"));
    entries.push_back(INI_STRING::make<INI_STRING>(recorder(calls, "camera"), "camera", "generic"));
    entries.push_back(INI_STRING::make<INI_STRING>(recorder(calls, "dir_portrait"), "dir_portrait", std::nullopt));
    // HOST becomes host, which is already taken. The first entry wins, so the setter named "second
    // host" must not turn up in any of the recorded calls.
    entries.push_back(INI_STRING::make<INI_STRING>(recorder(calls, "second host"), "HOST", "other"));
    INI_TABLE table(std::move(entries));
    EXPECT_EQ(table.count(), 11u) << "the second entry for host is dropped";

    TEMP_DIR dir;
    // Several lines are there to deliver nothing. The tab after outlet makes a key that no entry
    // has, the semicolon in the licensee line starts a comment even between quotes, and camera and
    // dir_portrait end up with empty values, which the text kind refuses.
    auto file = dir.write("vexa.ini",
                          "\xEF\xBB\xBF; settings of the test shop\r\n"
                          "[Allgemein]\r\n"
                          "HOST = db.laden.lan    ; the database host\r\n"
                          "database = ' a b '\r\n"
                          "uid = 'abc\r\n"
                          "licensee = \"a;b\"\r\n"
                          "outlet\t= Filiale Nord\r\n"
                          "a = b = c\r\n"
                          "fontsize = 12\r\n"
                          "fontsize = 1.5\r\n"
                          "fontsize = 14\r\n"
                          "with_price = TRUE\r\n"
                          "mwst = 2,5\r\n"
                          "= orphan\r\n"
                          "camera =\r\n"
                          "dir_portrait = \"\"");

    // Defaults go out before the file is read, so that accepted lines override them. The setters
    // run in the order of the entries, and those without a default are passed over.
    table.set_defaults();
    EXPECT_EQ(calls, (CALLS{{"host", "localhost"}, {"fontsize", "10"}, {"with_price", "false"}, {"mwst", "16"},
                            {"camera", "generic"}}));
    // Emptied so that the next comparison sees only what reading the file delivers.
    calls.clear();
    // Refused values and unknown keys do not make parse fail; the answer tells whether the file
    // could be read.
    ASSERT_TRUE(table.parse(file));
    // Calls follow the order of the lines, not of the entries. A repeated key is delivered each
    // time its value is accepted, so fontsize arrives as 12 and 14 while 1.5 between them is left
    // out.
    EXPECT_EQ(calls, (CALLS{{"host", "db.laden.lan"},
                            {"database", " a b "},
                            {"uid", "ab"},
                            {"a", "b = c"},
                            {"fontsize", "12"},
                            {"fontsize", "14"},
                            {"with_price", "TRUE"}}));
    EXPECT_EQ(table.item("fontsize")->keyval(), "14");
    // The flag speaks of the latest value tried: 1.5 failed, but 14 came after it and passed.
    EXPECT_TRUE(table.item("fontsize")->has_passed_check());
    EXPECT_EQ(table.item("mwst")->keyval(), "16") << "a refused value keeps the earlier one";
    EXPECT_FALSE(table.item("mwst")->has_passed_check());
    EXPECT_FALSE(table.item("outlet")->keyval().has_value());
    EXPECT_EQ(table.item("missing"), nullptr);

    // A missing file breaks the precondition and throws, so callers have to check for it first; a
    // path that exists but cannot be read is an ordinary false.
    EXPECT_THROW(table.parse(dir.path() / "none.ini"), CONTRACT_VIOLATION);
    EXPECT_FALSE(table.parse(dir.path())) << "a folder exists but cannot be read as a file";
    INI_TABLE::entry_list nothing;
    EXPECT_THROW(INI_TABLE{std::move(nothing)}, CONTRACT_VIOLATION);
}

TEST(IniTable, WindowsTextIsReadAsUtf8) {
    std::string licensee;
    INI_TABLE::entry_list entries;
    entries.push_back(INI_STRING::make<INI_STRING>([&](const std::string& v) { licensee = v; }, "licensee", std::nullopt));
    INI_TABLE table(std::move(entries));
    TEMP_DIR dir;
    // The byte FC is ü in Windows-1252 and cannot occur in UTF-8, so the text has to be converted
    // before the setter sees it as the two bytes C3 BC.
    table.parse(dir.write("vexa.ini", "licensee = Optik M\xFCller\n"));
    EXPECT_EQ(licensee, "Optik M\xC3\xBCller");
}

// Old Mac editors end lines with a lone CR: each line is still a line, and
// all three kinds of line end may meet in one file.
TEST(IniTable, LoneCarriageReturnEndsALine) {
    std::map<std::string, std::string> values;
    INI_TABLE::entry_list entries;
    for (const char* key : {"host", "uid", "licensee", "outlet"}) {
        // The key is captured by copy because the loop variable ends with each round, whereas the
        // setters run later, during parse.
        entries.push_back(INI_STRING::make<INI_STRING>(
            [&values, key](const std::string& v) { values[key] = v; }, key, std::nullopt));
    }
    INI_TABLE table(std::move(entries));
    TEMP_DIR dir;
    // The text starts with a comment that ends in a lone CR. If only LF ended a line, that comment
    // would swallow everything up to the licensee line, and outlet alone would arrive. The doubled
    // CR adds an empty line, which must do no harm.
    table.parse(dir.write("vexa.ini", "; shop\rhost = db.laden.lan ; comment\ruid = mirt\r\rlicensee = Optik\r\n"
                                      "outlet = Nord\n"));
    EXPECT_EQ(values, (std::map<std::string, std::string>{
                          {"host", "db.laden.lan"}, {"uid", "mirt"}, {"licensee", "Optik"}, {"outlet", "Nord"}}));
}
