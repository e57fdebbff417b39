/*
 * Describes a table's columns by number and answers questions about names, widths and storing from
 * that description. The constructor fills the name-to-id map, derives the id-to-name list from it
 * and only then indexes by id, because that step proves the ids gapless. The SQL helpers at the
 * end build qualified names and join conditions from finished heads.
 */
#include "database/rdb_table_head.h"

#include "database/rdbms.h"
#include "settings/contract.h"
#include "settings/string_helper.h"
#include "settings/text_encoding.h"

RDB_TABLE_HEAD::RDB_TABLE_HEAD(std::string_view table_literal, const RDB_TABLE_HEAD* parent,
                               std::initializer_list<COLUMN> columns, KEYS keys)
    : name_(STRING_HELPER::case_convention(table_literal)),
      parent_(parent),
      field_name_ids_(columns.size()),
      keys_(keys) {
    for (const COLUMN& column : columns) {
        require(field_name_ids_.put(column.name, column.id), "RDB_TABLE_HEAD.make: column_names_unique");
    }
    make_field_names_table();
    // Widths are indexed by id - 1, whatever order the columns were listed in. This relies on
    // make_field_names_table having confirmed that the ids run from 1 to n.
    widths_.assign(field_names_.size(), WIDTH{});
    for (const COLUMN& column : columns) {
        require(column.width.chars >= 0 && column.width.bytes >= 0, "RDB_TABLE_HEAD.make: widths_not_negative");
        widths_[static_cast<std::size_t>(column.id - 1)] = column.width;
    }
    for (int key : {keys_.id_id, keys_.id_parent_id, keys_.id_zeitstempel}) {
        // A key of 0 says that the table has no such column; any other value must name an existing
        // one.
        require(key == 0 || is_column_id(key), "RDB_TABLE_HEAD.make: keys_are_columns");
    }
}

void RDB_TABLE_HEAD::make_field_names_table() {
    // The ids must be exactly 1 … n: every id in range and none twice.
    const auto inverse = field_name_ids_.inverse();
    const int n = static_cast<int>(field_name_ids_.count());
    // Inverting merges equal ids, so ids 1, 2, 2 give 2 entries for 3 names and fail here. Ids 1,
    // 2, 4 pass this test but fail the range check below, as 4 exceeds 3.
    require(static_cast<int>(inverse.size()) == n, "RDB_TABLE_HEAD.make: column_ids_unique");
    field_names_.assign(static_cast<std::size_t>(n), std::string());
    for (const auto& [id, column_name] : inverse) {
        require(id >= 1 && id <= n, "RDB_TABLE_HEAD.make: column_ids_from_1_to_no");
        field_names_[static_cast<std::size_t>(id - 1)] = column_name;
    }
}

int RDB_TABLE_HEAD::fi(std::string_view column_name) const {
    const int* id = field_name_ids_.item(column_name);
    // Column ids start at 1, which leaves 0 free to mean an unknown name.
    return id ? *id : 0;
}

std::optional<std::string> RDB_TABLE_HEAD::fn(int column_id) const {
    if (!is_column_id(column_id)) return std::nullopt;
    return field_names_[static_cast<std::size_t>(column_id - 1)];
}

bool RDB_TABLE_HEAD::is_blob_id(int) const {
    return false;
}

bool RDB_TABLE_HEAD::is_counter_id(int) const {
    return false;
}

bool RDB_TABLE_HEAD::is_secret_id(int) const {
    return false;
}

bool RDB_TABLE_HEAD::include_in_store(int column_id) const {
    // A key id of 0 matches no real column, so a table without that key loses nothing here. The
    // foreign key column is not excluded as such.
    return column_id != id_id() && column_id != id_zeitstempel() && !is_blob_id(column_id) &&
           !is_counter_id(column_id) && !is_secret_id(column_id);
}

RDB_TABLE_HEAD::WIDTH RDB_TABLE_HEAD::width(int column_id) const {
    if (!is_column_id(column_id)) return WIDTH{};
    return widths_[static_cast<std::size_t>(column_id - 1)];
}

bool RDB_TABLE_HEAD::fits(int column_id, std::string_view text) const {
    // Encoding is checked first and applies to columns without a limit too; counting characters
    // makes sense only on valid text.
    if (!text::is_valid_utf8(text)) return false;
    const WIDTH w = width(column_id);
    // A limit of 0 means unlimited, and both limits must hold. "Größe" has 5 characters but 7
    // bytes, so it fits a width of 5 characters, yet not one of 6 bytes.
    if (w.chars > 0 && text::char_count(text) > static_cast<std::size_t>(w.chars)) return false;
    if (w.bytes > 0 && text.size() > static_cast<std::size_t>(w.bytes)) return false;
    return true;
}

std::string RDB_TABLE_HEAD::out() const {
    std::string text = "(";
    for (int id : column_ids()) {
        if (id > lower()) text += ", ";
        text += field_names_[static_cast<std::size_t>(id - 1)];
    }
    return text + ")";
}

namespace rdb {

std::string qual_fn(const RDB_TABLE_HEAD& head, int column_id) {
    std::optional<std::string> column = head.fn(column_id);
    // Key ids of 0 end up here as well: id_equality requires a child with a parent key and a
    // parent with an id column.
    require(column.has_value(), "RDB_OBJECT_FACTORY.qual_fn: column_exists");
    return head.name() + RDBMS::qdot + *column;
}

std::string id_equality(const RDB_TABLE_HEAD& child, const RDB_TABLE_HEAD& parent) {
    return qual_fn(child, child.id_parent_id()) + "=" + qual_fn(parent, parent.id_id());
}

}  // namespace rdb
