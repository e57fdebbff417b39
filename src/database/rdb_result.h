#pragma once
// The answer of one statement: a cursor over rows of byte-exact text cells
// with the names, tables and types of its columns. Columns count from 1 in
// the order of the select list; a NULL cell reads as the empty text. The
// first row is current as soon as the result exists; readers read a row's
// cells, call next_row and stop at is_off. Nothing rewinds.
//
// On top of the cursor: views that copy cells and column metadata into
// vectors, and text dumps for debug traces (they print cell contents, that
// is customer data, so they belong in traces behind a debug switch only).
//
// Cells are copies: they stay valid after the result is gone. The result
// itself may outlive the next statement but not its connection (the dumps
// escape through it).
#include <functional>
#include <string>
#include <string_view>
#include <vector>

class RDB_RESULT {
public:
    virtual ~RDB_RESULT() = default;
    RDB_RESULT(const RDB_RESULT&) = delete;
    RDB_RESULT& operator=(const RDB_RESULT&) = delete;

    // The statement should have produced rows but no answer could be fetched.
    bool failed() const { return failed_; }
    // The statement produced a result set (possibly of zero rows).
    bool data_exist() const { return data_exist_; }
    int field_count() const { return field_count_; }
    // Number of the current row from 1; 0 before any row was read; after the
    // cursor went off, the number of the last row read.
    int current_row_index() const { return current_row_index_; }
    int current_col_index() const { return current_col_index_; }

    virtual bool result_accessed() const = 0;
    // Cell i of the current row, byte for byte. Requires a current row.
    virtual std::string item(int i) const = 0;
    virtual void next_row() = 0;
    virtual bool is_off() const = 0;
    virtual int row_count() const = 0;
    virtual int field_declared_length(int i) const = 0;
    // Column name, table name and type name, in lower case (A-Z only).
    virtual std::string field_name(int i) const = 0;
    virtual std::string table_name(int i) const = 0;
    virtual std::string field_type(int i) const = 0;
    // The connection's escaped form of a non-empty text.
    virtual std::string safe_string_form(std::string_view text) const = 0;

    // Column cursor; every row move sets it to 1.
    void start_col() { current_col_index_ = 1; }
    void next_col() { ++current_col_index_; }
    bool col_is_off() const { return current_col_index_ < 1 || current_col_index_ > field_count_; }
    std::string curr_item() const { return item(current_col_index_); }

    // --- views (vectors from index 0 for column 1 / the first row read) ---
    std::vector<std::string> row_vector(const std::function<std::string(int)>& column_text) const;
    std::vector<std::string> row() const;  // cells of the current row
    std::vector<std::string> field_name_row() const;
    std::vector<std::string> table_name_row() const;
    std::vector<std::string> field_type_row() const;
    // Column i of every row from the current one on; leaves the cursor off.
    std::vector<std::string> column(int i);
    // Every cell of every row from the current one on; leaves the cursor off.
    std::vector<std::vector<std::string>> matrix();

    // --- text dumps ---
    inline static const std::string cell_separator = "|";
    static constexpr std::size_t max_shown_chars = 40;
    static constexpr std::size_t ellipsis_chars = 3;
    static constexpr std::size_t tab_width = 8;
    bool is_column_form() const { return is_column_form_; }
    void set_row_form() { is_column_form_ = false; }
    void set_column_form() { is_column_form_ = true; }
    std::string shift_str() const { return is_column_form_ ? "\n" : "\t"; }
    // "| table.column | table.column | "
    std::string head_out() const;
    // The current row: "|cell|-|cell|" in row form, one line per non-empty
    // cell in column form; cells longer than 37 characters are cut to 37
    // characters and "...".
    std::string this_row_out() const;
    // Head, a blank line and every row from the current one on; leaves the cursor off.
    std::string out();

protected:
    RDB_RESULT() = default;

    void require_valid_pos(int i, const char* where_and_tag) const;

    bool failed_ = false;
    bool data_exist_ = false;
    bool is_column_form_ = false;
    int current_row_index_ = 0;
    int current_col_index_ = 0;
    int field_count_ = 0;
};
