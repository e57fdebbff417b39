/*
 * Owns the entries and routes settings text to them. parse reads the file and passes it to
 * parse_text, which cuts it into lines, strips comments and lets key_in name the entry whose
 * parse_and_set takes the line. Defaults are applied only by set_defaults, which has to run before
 * parsing, or it would overwrite values already read.
 */
#include "settings/ini_table.h"

#include "settings/contract.h"
#include "settings/text_encoding.h"

INI_TABLE::INI_TABLE(entry_list entries) : entries_(entries.size()) {
    require(!entries.empty(), "INI_TABLE.make: non_trivial");
    for (auto& entry : entries) {
        if (!entry) break;
        // The key is copied before the entry is moved, since an emptied pointer could no longer be
        // asked for it.
        const std::string key = entry->keyword();
        entries_.put(key, std::move(entry));
    }
}

std::optional<std::string> INI_TABLE::key_in(std::string_view line) {
    const std::size_t equal_at = line.find('=');
    if (line.empty() || equal_at == std::string_view::npos) return std::nullopt;
    std::string_view key = line.substr(0, equal_at);
    while (!key.empty() && key.front() == blank) key.remove_prefix(1);
    while (!key.empty() && key.back() == blank) key.remove_suffix(1);
    return case_convention(key);
}

void INI_TABLE::set_defaults() {
    for (const auto& [key, entry] : entries_) entry->set_to_default();
}

bool INI_TABLE::parse(const std::filesystem::path& file) {
    std::error_code error;
    require(std::filesystem::exists(file, error), "INI_TABLE.parse: file_exists");
    const std::optional<std::string> content = text::read_legacy_file(file);
    if (!content) return false;
    parse_text(*content);
    return true;
}

void INI_TABLE::parse_text(std::string_view content) {
    // A line ends at LF, at CR LF, or at a lone CR (files from old Mac editors).
    while (!content.empty()) {
        const std::size_t line_end = content.find_first_of("\r\n");
        std::string_view line = content.substr(0, line_end);
        if (line_end == std::string_view::npos) {
            content = std::string_view();
        } else {
            // substr allows a start at the very end, so a CR as the last character needs no
            // special case.
            const bool cr_lf = content[line_end] == carriage_return && content.substr(line_end + 1, 1) == "\n";
            content = content.substr(line_end + (cr_lf ? 2 : 1));
        }

        // comment_pos counts from 1, with 0 for no comment: for "x=1;note" it answers 4 and three
        // characters stay.
        if (const std::size_t comment = comment_pos(line); comment > 0) line = line.substr(0, comment - 1);
        if (line.empty()) continue;
        const std::optional<std::string> key = key_in(line);
        if (!key) continue;
        if (auto* entry = entries_.item(*key)) (*entry)->parse_and_set(line);
    }
}

// The table keeps ownership, so the pointer is good only while the table lives.
const INI_STRING* INI_TABLE::item(std::string_view key) const {
    const auto* entry = entries_.item(key);
    return entry ? entry->get() : nullptr;
}
