#pragma once
// What the program knows of one database table: its name, its columns both as
// lower-case names and as ids 1 … no, its primary key, its foreign key to the
// table above it, the column the database fills with the creation time, and
// which columns hold images. Rows address their columns by id and ask the
// head for the names; every table and column name in composed SQL comes from
// a head, so no name is spelled anywhere else.
//
// Passes over the columns run in id order (`column_ids`), so composed
// statements come out the same on every run, and they keep no cursor in the
// head: passes over one head may nest, and several row objects may share it.
//
// A head also knows how much text each text column holds, as the table's
// schema declares it, so that a row refuses a text that does not fit before
// anything is sent: the server would otherwise cut it (INSERT IGNORE turns
// "data too long" into a warning), and a cut name is no longer found.
#include "settings/hash_table_for_stringkeys.h"
#include "settings/singleton.h"

#include <initializer_list>
#include <optional>
#include <ranges>
#include <string>
#include <string_view>
#include <vector>

class RDB_TABLE_HEAD : public SINGLETON_POLYMORPH {
public:
    // How much a text column holds: at most `chars` characters (a VARCHAR
    // column) or at most `bytes` bytes of UTF-8 (a TEXT column). Neither for
    // a column that holds no text (numbers, times, image bytes) or whose
    // width the head does not know.
    struct WIDTH {
        int chars = 0;
        int bytes = 0;
        bool is_known() const { return chars > 0 || bytes > 0; }
        bool operator==(const WIDTH&) const = default;
    };
    // VARCHAR(n) and TEXT.
    static constexpr WIDTH varchar(int chars) { return WIDTH{chars, 0}; }
    static constexpr WIDTH text_type{0, 65535};

    // One column as a concrete head registers it: its lower-case name, its
    // id and, for a text column, its width.
    struct COLUMN {
        std::string_view name;
        int id;
        WIDTH width{};
    };
    // The ids of the key columns; 0 where the table has no such column.
    struct KEYS {
        int id_id = 0;
        int id_parent_id = 0;
        int id_zeitstempel = 0;
    };

    // The table's name as the database knows it, in lower case.
    const std::string& name() const { return name_; }
    // The head of the table whose primary key this table's foreign key holds.
    const RDB_TABLE_HEAD* parent() const { return parent_; }
    bool has_parent() const { return parent_ != nullptr; }

    int lower() const { return 1; }
    int no() const { return static_cast<int>(field_names_.size()); }
    int upper() const { return no(); }
    // Every column id, in id order.
    auto column_ids() const { return std::views::iota(lower(), upper() + 1); }

    int id_id() const { return keys_.id_id; }
    int id_parent_id() const { return keys_.id_parent_id; }
    int id_zeitstempel() const { return keys_.id_zeitstempel; }

    // The id of the named column, 0 when there is none. The name must be in
    // lower case (a capital letter is a contract violation).
    int fi(std::string_view column_name) const;
    // The name of the column with that id; nothing for an id outside 1 … no.
    std::optional<std::string> fn(int column_id) const;
    bool is_column_id(int column_id) const { return column_id >= lower() && column_id <= upper(); }

    // Whether the column holds image bytes; no column does unless a head says so.
    virtual bool is_blob_id(int column_id) const;
    // Whether the column is a count that the database keeps (stock, sold,
    // try-ons): it is changed only relatively, x = x + n, in the database
    // itself, never written from a count held in memory.
    virtual bool is_counter_id(int column_id) const;
    // Whether the column holds a secret that the program never writes (nor
    // puts into a statement that a trace could show).
    virtual bool is_secret_id(int column_id) const;
    // Whether a whole-row write includes the column: every column except the
    // primary key, the creation time, image columns, counters and secrets
    // (the foreign key is in).
    bool include_in_store(int column_id) const;

    // The column's width; unknown for an id outside 1 … no.
    WIDTH width(int column_id) const;
    // Whether the text may be written into the column: well-formed UTF-8
    // (the tables hold utf8mb4) and, where the width is known, within it.
    bool fits(int column_id, std::string_view text) const;

    // "(" + the column names in id order, separated by ", " + ")".
    std::string out() const;

protected:
    // Registers the columns (ids 1 … n, each once, names in lower case) and
    // builds the id → name table. The table literal is brought into lower case.
    RDB_TABLE_HEAD(std::string_view table_literal, const RDB_TABLE_HEAD* parent, std::initializer_list<COLUMN> columns,
                   KEYS keys);

private:
    std::string name_;
    const RDB_TABLE_HEAD* parent_;
    HASH_TABLE_FOR_STRINGKEYS<int> field_name_ids_;
    std::vector<std::string> field_names_;  // the name of id i at index i - 1
    std::vector<WIDTH> widths_;             // the width of id i at index i - 1
    KEYS keys_;

    void make_field_names_table();
};

// The head of a whole database: the same machinery with the database's
// tables numbered 1 … no in place of columns. It has no key columns and no
// parent; its name is the database's.
class RDB_HEAD : public RDB_TABLE_HEAD {
public:
    // The number of the named table, 0 when there is none (lower case only).
    int ti(std::string_view table_name) const { return fi(table_name); }
    // The name of table number n; nothing for a number outside 1 … no.
    std::optional<std::string> table_name(int table_id) const { return fn(table_id); }

protected:
    RDB_HEAD(std::string_view database_literal, std::initializer_list<COLUMN> tables)
        : RDB_TABLE_HEAD(database_literal, nullptr, tables, KEYS{}) {}
};

namespace rdb {

// The head's table name, ".", the column's name: kunde.name. Requires a
// column id of the head.
std::string qual_fn(const RDB_TABLE_HEAD& head, int column_id);
// The join condition child.foreign_key=parent.id, without blanks:
// kollektion.hersteller_id=hersteller.id. Requires a child head with a
// foreign key and a parent head with a primary key.
std::string id_equality(const RDB_TABLE_HEAD& child, const RDB_TABLE_HEAD& parent);

}  // namespace rdb
