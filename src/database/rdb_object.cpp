/*
 * Breadth-first walks over one shared tree carry cells, foreign keys and writes to the rows, so a
 * parent is handled before its children. Filling comes first: put hands each cell to put_item,
 * which picks a row by table name. The two invariant methods then bring foreign keys in line with
 * parent ids, and both need a root that already has its id. store links new rows itself as it goes
 * down, so it also works on a tree whose root is new.
 */
#include "database/rdb_object.h"

#include "database/rdb_result.h"
#include "database/rdbms.h"
#include "settings/contract.h"

// ------------------------------------------------------------------ the tree

RDB_TABLE_TREE::NODE RDB_TABLE_TREE::make_root(std::shared_ptr<RDB_TABLE_ROW> row) {
    // The checks run before the old nodes are dropped, so a null row leaves the existing tree as
    // it was. Node numbers handed out for the old tree mean nothing afterwards.
    require(row != nullptr, "RDB_TABLE_TREE.make_root: row_exists");
    nodes_.clear();
    nodes_.push_back(ENTRY{std::move(row), std::nullopt, {}});
    return 0;
}

RDB_TABLE_TREE::NODE RDB_TABLE_TREE::add_child(NODE parent, std::shared_ptr<RDB_TABLE_ROW> row) {
    require(parent < nodes_.size(), "RDB_TABLE_TREE.add_child: parent_in_tree");
    require(row != nullptr, "RDB_TABLE_TREE.add_child: row_exists");
    const NODE node = nodes_.size();
    nodes_.push_back(ENTRY{std::move(row), parent, {}});
    // The parent is reached by index only after the push_back, because growing the vector may move
    // the entries and leave an earlier reference dangling.
    nodes_[parent].children.push_back(node);
    return node;
}

RDB_TABLE_ROW& RDB_TABLE_TREE::row(NODE node) const {
    require(node < nodes_.size(), "RDB_TABLE_TREE.row: node_in_tree");
    return *nodes_[node].row;
}

std::optional<RDB_TABLE_TREE::NODE> RDB_TABLE_TREE::parent(NODE node) const {
    require(node < nodes_.size(), "RDB_TABLE_TREE.parent: node_in_tree");
    return nodes_[node].parent;
}

std::vector<RDB_TABLE_TREE::NODE> RDB_TABLE_TREE::breadth_first() const {
    std::vector<NODE> order;
    if (nodes_.empty()) return order;
    order.push_back(0);
    // The order vector doubles as the queue: children are appended while next moves forward, so
    // the size must be read again on each turn. If node 0 has children 1 and 3, and 1 has child 2,
    // the result is 0, 1, 3, 2.
    for (std::size_t next = 0; next < order.size(); ++next) {
        for (NODE child : nodes_[order[next]].children) order.push_back(child);
    }
    return order;
}

// ---------------------------------------------------------------- the object

void RDB_OBJECT::put_item(std::string_view value, std::string_view table_name, std::string_view column_name) {
    for (RDB_TABLE_TREE::NODE node : table_tree_.breadth_first()) {
        RDB_TABLE_ROW& row = table_tree_.row(node);
        // The names are compared exactly, and the walk ends at the first match. When two rows
        // belong to the same table, the one nearer the root gets the value.
        if (row.head().name() == table_name) {
            row.put(value, column_name);
            return;
        }
    }
}

void RDB_OBJECT::put(const RDB_RESULT& result, const std::vector<std::string>& table_names,
                     const std::vector<std::string>& column_names) {
    // The name lists may be shorter than the result; its remaining columns are then not read.
    require(table_names.size() == column_names.size() &&
                table_names.size() <= static_cast<std::size_t>(result.field_count()),
            "RDB_OBJECT.put: names_of_result_columns");
    for (std::size_t i = 0; i < table_names.size(); ++i) {
        // The lists count from 0 and result columns from 1, so table_names[0] belongs to item 1.
        put_item(result.item(static_cast<int>(i) + 1), table_names[i], column_names[i]);
    }
}

void RDB_OBJECT::establish_invariant() {
    require(is_root_known(), "RDB_OBJECT.establish_invariant: root_is_not_new");
    for (RDB_TABLE_TREE::NODE node : table_tree_.breadth_first()) {
        std::optional<RDB_TABLE_TREE::NODE> parent = table_tree_.parent(node);
        if (!parent) continue;
        RDB_TABLE_ROW& row = table_tree_.row(node);
        const RDB_TABLE_ROW& parent_row = table_tree_.row(*parent);
        // Known rows keep the foreign key they were filled with, even a differing one; correcting
        // those is left to reestablish_invariant.
        if (!row.is_known() && parent_row.is_known()) row.set_parent_id(parent_row.id());
    }
}

void RDB_OBJECT::reestablish_invariant() {
    require(is_root_known(), "RDB_OBJECT.reestablish_invariant: root_is_not_new");
    for (RDB_TABLE_TREE::NODE node : table_tree_.breadth_first()) {
        std::optional<RDB_TABLE_TREE::NODE> parent = table_tree_.parent(node);
        if (!parent) continue;
        RDB_TABLE_ROW& row = table_tree_.row(node);
        const RDB_TABLE_ROW& parent_row = table_tree_.row(*parent);
        // A parent column id of 0 means the table has no foreign key column, so there is nothing
        // to compare or set.
        if (row.head().id_parent_id() == 0 || !parent_row.is_known()) continue;
        // A foreign key that was never set holds no id, so not the parent's.
        const RDB_VALUE key = row.item(row.head().id_parent_id());
        const bool holds_parent_id =
            key.kind() == RDB_VALUE::KIND::integer && key.as_integer() == parent_row.id();
        if (!holds_parent_id) row.set_parent_id(parent_row.id());
    }
}

bool RDB_OBJECT::refuse_unfit_rows(RDBMS& db) {
    bool refused = false;
    for (RDB_TABLE_TREE::NODE node : table_tree_.breadth_first()) {
        RDB_TABLE_ROW& row = table_tree_.row(node);
        // The walk goes on after a refusal, so that each unfit row records its own.
        if (row.first_unfit_column() == 0) continue;
        row.store(db);  // refuses before sending anything
        refused = true;
    }
    return refused;
}

void RDB_OBJECT::store() {
    RDBMS& db = brillen();
    // Both flags describe one call only, so they are cleared before any row can set them.
    has_error_occurred_ = false;
    outcome_unknown_ = false;
    // Nothing is written when one row could not be written whole.
    if (refuse_unfit_rows(db)) {
        has_error_occurred_ = true;
        return;
    }
    for (RDB_TABLE_TREE::NODE node : table_tree_.breadth_first()) {
        RDB_TABLE_ROW& row = table_tree_.row(node);
        if (std::optional<RDB_TABLE_TREE::NODE> parent = table_tree_.parent(node)) {
            const RDB_TABLE_ROW& parent_row = table_tree_.row(*parent);
            if (!parent_row.is_known()) {
                // The parent's write failed: a child inserted now would point
                // at no row. It waits for the next store.
                has_error_occurred_ = true;
                continue;
            }
            // This must wait until the parent has been written: a new parent gets its id from its
            // own insert, earlier in this same walk.
            if (!row.is_known()) row.set_parent_id(parent_row.id());
        }
        row.store(db);
        // A failed row does not end the walk; siblings and other branches are still written, and
        // the flags gather what happened to any of them.
        if (row.has_error_occurred()) has_error_occurred_ = true;
        if (row.outcome_unknown()) outcome_unknown_ = true;
    }
    require(has_error_occurred_ || all_known(), "RDB_OBJECT.store: all_rows_known_in_db");
}

bool RDB_OBJECT::all_known() const {
    for (RDB_TABLE_TREE::NODE node : table_tree_.breadth_first()) {
        if (!table_tree_.row(node).is_known()) return false;
    }
    return true;
}

bool RDB_OBJECT::is_root_known() const {
    // The emptiness test comes first because row(0) requires a node; an empty tree counts as
    // having no known root, although all_known is true for it.
    return !table_tree_.is_empty() && table_tree_.row(0).is_known();
}
