#pragma once
// One row of one database table. A concrete row class (B_ + table name) holds
// one typed attribute per column and answers and takes them by column id; the
// primary key `id` is kept here. On top of that this base gives every row the
// same protocol: filling by column name or from a result row, the keys, and
// writing back: the whole row (UPDATE of a known row, INSERT IGNORE of a new
// one, which then takes the id the database gave it) or one column.
//
// Table and column names come from the row's head; values become literals
// only on the connection, through RDB_VALUE. Whether the last write of the
// row worked is the row's own `has_error_occurred`: it also catches an
// INSERT IGNORE that the server skipped (a duplicate key), which the
// connection does not count as an error, and an UPDATE that matched no row
// (the row was deleted meanwhile).
//
// Nothing is cut or changed silently: a text that is not well-formed UTF-8,
// or longer than its column (as the head knows it), is refused before
// anything is sent, insert and update alike; `refused_column` names it.
// Counters are never written from memory: `change_counts` raises or lowers
// them in the database itself and reads them back.
#include "database/rdb_table_head.h"
#include "database/rdb_value.h"

#include <initializer_list>
#include <istream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class RDBMS;
class RDB_RESULT;

class RDB_TABLE_ROW {
public:
    virtual ~RDB_TABLE_ROW() = default;

    // The head of the row's table.
    virtual const RDB_TABLE_HEAD& head() const = 0;
    // The row class's own test of its content.
    virtual bool is_valid() const = 0;
    // Gives the columns their default values; concrete constructors call it
    // (nothing here).
    virtual void set_defaults() {}
    // The row's text form for traces; nothing here.
    virtual std::optional<std::string> out() const { return std::nullopt; }

    // --- columns ---
    // The primary key; 0 while the row is not (known to be) in the database.
    int id() const { return id_; }
    bool is_known() const { return id_ != 0; }

    // Sets a column from its text (a result cell, decimal digits for keys).
    // An id that is no column of the row (0 included) is ignored. A key text
    // that is no integer leaves the key at 0.
    void put_byid(std::string_view value, int column_id);
    // put_byid with the id of the named column (lower case); a name that is
    // no column of the head is ignored.
    void put(std::string_view value, std::string_view column_name);
    // Puts every cell of the result's current row whose source table is this
    // row's table. The cursor does not move.
    void put_fields(const RDB_RESULT& result);
    // The column's value; void for an id that is no column of the row.
    RDB_VALUE item(int column_id) const;

    // --- keys ---
    // Require n > 0.
    void set_id(int n);
    // Sets the foreign key; nothing for a head without one.
    void set_parent_id(int n);
    // The foreign key's value. Requires a head with a foreign key.
    int parent_id() const;

    // --- writing (requires a connected database) ---
    // The whole row: UPDATE by id when known, else INSERT IGNORE and take the
    // new id. The columns included (include_in_store) that have a value are
    // written, in id order. When no column has a value nothing is sent and
    // the write counts as failed; so does a text that does not fit its
    // column, an INSERT that stored no row and an UPDATE that matched none.
    void store(RDBMS& db);
    // One column of a known row, image columns included. A text that does
    // not fit is refused, and an UPDATE that matched no row fails, as in store.
    void store_field(RDBMS& db, int column_id);
    // One column of a known row from bytes (an image).
    void store_binary_string(RDBMS& db, std::string_view bytes, int column_id);
    // One column of a known row from the rest of an open file.
    void store_binary_file(RDBMS& db, std::istream& file, int column_id);
    // The last write of this row failed (statement refused, link lost, an
    // INSERT that stored no row, an UPDATE that matched none, a text that
    // did not fit, nothing to write).
    bool has_error_occurred() const { return has_error_occurred_; }
    // The last write lost its answer: it failed as far as the program knows,
    // but the server may have carried it out (a new row may exist without
    // this row knowing its id). Look before writing again.
    bool outcome_unknown() const { return outcome_unknown_; }
    // The column whose text made the last write refuse (too long, or not
    // UTF-8); 0 when the last write was not refused for a text.
    int refused_column() const { return refused_column_; }
    // The first column, in id order, whose text a whole-row store would
    // refuse; 0 when every text fits.
    int first_unfit_column() const;

    // --- text forms ---
    // The column as plain text (a text column without quotes).
    std::string item_out(int column_id) const;
    // item_out cut to 20 characters and "..." when it is longer.
    std::string item_short(int column_id) const;

protected:
    RDB_TABLE_ROW() = default;
    RDB_TABLE_ROW(const RDB_TABLE_ROW&) = default;
    RDB_TABLE_ROW& operator=(const RDB_TABLE_ROW&) = default;

    // Sets a column of the row class (never the primary key, which this base
    // keeps); ids that are no column of the row are not passed.
    virtual void put_column(std::string_view value, int column_id) = 0;
    // The value of a column of the row class (never the primary key).
    virtual RDB_VALUE column_item(int column_id) const = 0;

    // A change of a counter column by `by` (a decrease stops at 0).
    struct COUNT_CHANGE {
        int column_id;
        int by;
    };
    // Changes counters of this known row in one UPDATE, computed by the
    // database from the stored counts (x = x + n, x = GREATEST(x - n, 0)),
    // so that another row object, another workstation or a restock between
    // reading and writing is never overwritten; then reads the changed
    // columns back into the row. When the read fails the row applies the
    // same change to its own counts. Answers (and records in
    // has_error_occurred) whether the UPDATE worked and matched the row.
    // Requires a connected database, a stored row and changes of distinct
    // columns of the head.
    bool change_counts(RDBMS& db, std::initializer_list<COUNT_CHANGE> changes);

private:
    int id_ = 0;
    bool has_error_occurred_ = false;
    bool outcome_unknown_ = false;
    int refused_column_ = 0;

    void store_value(RDBMS& db, const RDB_VALUE& value, int column_id);
    // Starts a write: no failure, no refusal yet.
    void begin_write();
    // Refuses the write for the column's text; nothing is sent.
    void refuse(int column_id);
    // Sends the UPDATE the connection holds and records its outcome.
    void execute_update(RDBMS& db);
    bool fits(int column_id, const RDB_VALUE& value) const;
    void read_back(RDBMS& db, const std::vector<int>& column_ids);
    std::string id_condition() const;
};
