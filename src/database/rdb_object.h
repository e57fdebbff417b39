#pragma once
// The rows of one object that spans several tables (a catalogue folder, a
// frame record, a customer, an owner-profile entry), kept in a tree along
// the tables' foreign keys: the row of the parent table above the rows of its
// child tables. The object routes the cells of one joined result row to the
// rows of their tables, keeps the foreign keys of new rows in step with their
// parent rows, and stores the tree parents first, so that a new parent has
// its id before its new children are inserted.
#include "database/rdb_table_head.h"
#include "database/rdb_table_row.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class RDBMS;
class RDB_RESULT;

// A tree of rows; nodes are numbered in the order they were added, the root
// is node 0. Walks go breadth first: the root, its children from first to
// last, then the grandchildren level by level.
class RDB_TABLE_TREE {
public:
    using NODE = std::size_t;

    // Makes the row the root of a new, otherwise empty tree.
    NODE make_root(std::shared_ptr<RDB_TABLE_ROW> row);
    // Adds the row as the last child of the node.
    NODE add_child(NODE parent, std::shared_ptr<RDB_TABLE_ROW> row);

    bool is_empty() const { return nodes_.empty(); }
    std::size_t count() const { return nodes_.size(); }
    RDB_TABLE_ROW& row(NODE node) const;
    // The parent node; nothing for the root.
    std::optional<NODE> parent(NODE node) const;
    // Every node in breadth-first order.
    std::vector<NODE> breadth_first() const;

private:
    struct ENTRY {
        std::shared_ptr<RDB_TABLE_ROW> row;
        std::optional<NODE> parent;
        std::vector<NODE> children;
    };
    std::vector<ENTRY> nodes_;
};

class RDB_OBJECT {
public:
    virtual ~RDB_OBJECT() = default;

    // Creates every row of the object empty and builds the tree from them.
    virtual void make_data_fields() = 0;
    // Takes the connection and makes the rows afresh.
    virtual void prepare_for_data(RDBMS& db) = 0;
    // The connection through which `store` writes the rows.
    virtual RDBMS& brillen() const = 0;
    // A head that numbers the object's tables (the catalogue database head),
    // or nothing when the object finds its rows by table name.
    virtual const RDB_HEAD* head() const { return nullptr; }

    // Puts the value into the named column of the object's row of the named
    // table (through that row's `put`); a table of which the object has no
    // row is ignored. Here: the first row of the tree, breadth first, whose
    // head has that name.
    virtual void put_item(std::string_view value, std::string_view table_name, std::string_view column_name);
    // Every cell of the result's current row, in column order, to put_item
    // with its source table and column name (the result's table_name_row and
    // field_name_row).
    void put(const RDB_RESULT& result, const std::vector<std::string>& table_names,
             const std::vector<std::string>& column_names);

    // Gives every new row below the root its parent row's id (a row whose
    // parent is new as well is left; `store` links it). Requires a known root.
    virtual void establish_invariant();
    // Corrects the foreign key of every row below the root that does not hold
    // its known parent row's id. Requires a known root.
    virtual void reestablish_invariant();

    // Writes every row, parents first (UPDATE for known rows, INSERT for new
    // ones, each new row given its parent's id first). A row whose parent
    // stayed new is not written, nor is anything below it. When a text of
    // any row does not fit its column, no row is written: that row records
    // the refusal (its refused_column).
    void store();
    // The last `store` left a row unwritten: a statement failed, an insert
    // stored nothing, an update matched nothing, a text did not fit, or a
    // parent stayed new.
    bool has_error_occurred() const { return has_error_occurred_; }
    // The last `store` lost the answer of a write: a row may have been
    // written without the object knowing it (see RDB_TABLE_ROW).
    bool outcome_unknown() const { return outcome_unknown_; }

    // Every row of the tree is known to the database.
    bool all_known() const;
    virtual bool is_root_known() const;

    const RDB_TABLE_TREE& table_tree() const { return table_tree_; }

protected:
    RDB_OBJECT() = default;
    RDB_OBJECT(const RDB_OBJECT&) = delete;
    RDB_OBJECT& operator=(const RDB_OBJECT&) = delete;

    RDB_TABLE_TREE table_tree_;

private:
    bool has_error_occurred_ = false;
    bool outcome_unknown_ = false;

    // Lets every row with a text that does not fit record its refusal;
    // whether there was one.
    bool refuse_unfit_rows(RDBMS& db);
};
