/*
 * Builds vectors and text dumps on top of the virtual cell and cursor calls. row_vector is the
 * shared loop behind the single-row views. column, matrix and out read from the current row to the
 * end and use up the cursor, so a second such call finds no rows, while head_out and this_row_out
 * leave it where it is.
 */
#include "database/rdb_result.h"

#include "settings/contract.h"
#include "settings/text_encoding.h"

#include <algorithm>

void RDB_RESULT::require_valid_pos(int i, const char* where_and_tag) const {
    require(i >= 1 && i <= field_count_, where_and_tag);
}

// The callback is given column numbers from 1, so the text of column i lands at index i - 1.
std::vector<std::string> RDB_RESULT::row_vector(const std::function<std::string(int)>& column_text) const {
    std::vector<std::string> texts;
    texts.reserve(static_cast<std::size_t>(field_count_));
    for (int i = 1; i <= field_count_; ++i) texts.push_back(column_text(i));
    return texts;
}

std::vector<std::string> RDB_RESULT::row() const {
    require(data_exist_, "RDB_RESULT.row: got_data");
    return row_vector([this](int i) { return item(i); });
}

std::vector<std::string> RDB_RESULT::field_name_row() const {
    // Column metadata needs no current row, so only a failed result is ruled out here, whereas row
    // also demands data.
    require(!failed_, "RDB_RESULT.field_name_row: got_result");
    return row_vector([this](int i) { return field_name(i); });
}

std::vector<std::string> RDB_RESULT::table_name_row() const {
    require(!failed_, "RDB_RESULT.table_name_row: got_result");
    return row_vector([this](int i) { return table_name(i); });
}

std::vector<std::string> RDB_RESULT::field_type_row() const {
    require(!failed_, "RDB_RESULT.field_type_row: got_result");
    return row_vector([this](int i) { return field_type(i); });
}

std::vector<std::string> RDB_RESULT::column(int i) {
    require_valid_pos(i, "RDB_RESULT.column: valid_pos");
    require(data_exist_, "RDB_RESULT.column: got_data");
    std::vector<std::string> texts;
    // The cell must be copied before next_row, since item reads only the current row.
    for (; !is_off(); next_row()) texts.push_back(item(i));
    return texts;
}

std::vector<std::vector<std::string>> RDB_RESULT::matrix() {
    require(data_exist_, "RDB_RESULT.matrix: got_data");
    std::vector<std::vector<std::string>> rows;
    for (; !is_off(); next_row()) rows.push_back(row());
    return rows;
}

std::string RDB_RESULT::head_out() const {
    std::string head = cell_separator + " ";
    for (int i = 1; i <= field_count_; ++i) {
        head += table_name(i) + "." + field_name(i) + " " + cell_separator + " ";
    }
    return head;
}

namespace {

// Tab characters that pad a text of n characters towards `stops` tab stops.
std::string padding_tabs(std::size_t n, std::size_t stops) {
    // The added 1 counts the separator printed before the text. With 3 stops, a name of 10
    // characters fills 11 / 8 = 1 stop and gets 2 tabs; from 23 characters on it gets none.
    std::size_t used = (n + 1) / RDB_RESULT::tab_width;
    return std::string(used < stops ? stops - used : 0, '\t');
}

}  // namespace

std::string RDB_RESULT::this_row_out() const {
    // The limits come to 40 - 3 = 37 kept characters and 40 / 8 + 1 = 6 tab stops. A cut cell is
    // 40 characters long with its dots, fills 41 / 8 = 5 stops and still gets one tab.
    constexpr std::size_t kept_chars = max_shown_chars - ellipsis_chars;
    constexpr std::size_t name_stops = 3;
    constexpr std::size_t value_stops = max_shown_chars / tab_width + 1;
    std::string line = cell_separator;
    for (int i = 1; i <= field_count_; ++i) {
        std::string cell = item(i);
        std::string shown = text::first_chars(cell, kept_chars);
        // The full cell is measured, not the shortened text, so a cell of exactly 37 characters
        // gets no dots. Lengths are in characters, not bytes.
        if (text::char_count(cell) > kept_chars) shown += "...";
        if (!is_column_form_) {
            // Row form needs a placeholder for an empty cell to keep the columns aligned with the
            // head; column form names each cell and can leave empty ones out.
            line += (shown.empty() ? "-" : shown) + cell_separator;
        } else if (!shown.empty()) {
            std::string name = field_name(i);
            line += shift_str() + cell_separator + name + padding_tabs(text::char_count(name), name_stops) +
                    cell_separator + shown + padding_tabs(text::char_count(shown), value_stops) + cell_separator;
        }
    }
    return line;
}

std::string RDB_RESULT::out() {
    std::string dump = head_out() + "\n\n";
    for (; !is_off(); next_row()) {
        // The line starts with a separator even when all cells are empty, so safe_string_form gets
        // the non-empty text it expects.
        std::string line = this_row_out();
        // Control characters and quotes are shown escaped; the line keeps its
        // length, so what the escapes add pushes characters off its end.
        std::size_t length = text::char_count(line);
        line = text::first_chars(safe_string_form(line), length);
        dump += line + shift_str() + "\n";
    }
    return dump;
}
