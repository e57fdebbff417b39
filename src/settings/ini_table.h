#pragma once
// The table of settings entries by lower-case key. It applies the defaults,
// reads the settings file and hands each line to the entry of its key.
//
// The file: "key = value" lines; everything from the first ";" on is a
// comment (also inside quotes); a line without "=" or with an unknown key is
// skipped; keys match in any letter case, values keep theirs; a blank is the
// space character only, so a tab before "=" makes a key no entry has. Lines
// apply in file order, so the last accepted value of a key stays in force; a
// refused value changes nothing. Line ends may be LF, CR LF or a lone CR; a UTF-8 byte-order
// mark is dropped, and a file that is not UTF-8 is read as Windows-1252.
#include <cstddef>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "settings/hash_table_for_stringkeys.h"
#include "settings/ini_string.h"
#include "settings/string_helper.h"

class INI_TABLE : public STRING_HELPER {
public:
    using entry_list = std::vector<std::unique_ptr<INI_STRING>>;

    // Takes the entries; contract: the list is not empty ("non_trivial").
    // Entries are taken up to the first null one; of two entries with the same
    // keyword, the first keeps the key and the second is dropped.
    explicit INI_TABLE(entry_list entries);

    // The key of a settings line: the text before its first "=", without
    // surrounding blanks, in lower case (possibly empty). Absent for an empty
    // line and for a line without "=".
    static std::optional<std::string> key_in(std::string_view line);

    // Gives every entry its default, in the table's order.
    void set_defaults();
    // Reads the settings file and applies its lines. Contract: the file exists
    // ("file_exists"). Answers false, applying nothing, when it cannot be read.
    bool parse(const std::filesystem::path& file);
    // Applies the lines of a settings text already read.
    void parse_text(std::string_view content);

    // The entry under a lower-case key, or null.
    const INI_STRING* item(std::string_view key) const;
    std::size_t count() const { return entries_.count(); }

private:
    HASH_TABLE_FOR_STRINGKEYS<std::unique_ptr<INI_STRING>> entries_;
};
