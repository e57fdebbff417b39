#pragma once
// A factory runs the queries for one kind of object and turns the rows of
// their answer into objects: for each row a new empty object, filled with the
// row's cells, its foreign keys brought into order, shown to the duplicate
// hook and collected in order. It also gives every factory the two pieces of
// SQL text they all compose from the heads: the table-qualified column name
// and the join condition between a child table and its parent.
//
// OBJECT is the factory's kind of object, an heir of RDB_OBJECT.
#include "database/rdb_object.h"
#include "database/rdb_result.h"
#include "database/rdb_table_head.h"
#include "database/rdbms.h"
#include "settings/contract.h"

#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace rdb {

// (value - lower) / (upper - lower), in 0 … 1; 0 when lower = upper.
// Requires lower ≤ value ≤ upper.
double interpolate(double lower, double value, double upper);

}  // namespace rdb

template <class OBJECT>
class RDB_OBJECT_FACTORY {
    static_assert(std::is_base_of_v<RDB_OBJECT, OBJECT>, "a factory makes row trees");

public:
    using OBJECTS = std::vector<std::shared_ptr<OBJECT>>;

    virtual ~RDB_OBJECT_FACTORY() = default;
    RDB_OBJECT_FACTORY(const RDB_OBJECT_FACTORY&) = delete;
    RDB_OBJECT_FACTORY& operator=(const RDB_OBJECT_FACTORY&) = delete;

    // The connection the factory queries (the concrete factories' `brillen`).
    RDBMS& database() const { return *database_; }
    bool is_db_connected() const { return database_->is_connected(); }
    // Moves the factory to another connection. The connection held so far
    // is disconnected when it is another object and still connected.
    virtual void change_db(RDBMS& database);
    // The number of objects the last new_from_reply made.
    int count() const { return count_; }

    // The factory's list query: runs its statement and turns the answer into
    // objects with new_from_reply, from row `offset` on, at most `size` of them.
    virtual OBJECTS new_list(int offset, int size) = 0;
    // A new empty object of the factory's kind.
    virtual std::shared_ptr<OBJECT> new_object() = 0;

    // The objects of the last query's answer, from its current row on, in the
    // order of the rows: all of them when max ≤ 0, else at most max. The
    // answer's cursor is left on the first row not read. Every object's root
    // row must be known after filling (the query brings the root's id).
    OBJECTS new_from_reply(int max);
    // The same, under the name the customer search and the owner profile use.
    OBJECTS new_list_from_reply(int max) { return new_from_reply(max); }
    // The first object of new_list(0, 1); a new empty object when there is none.
    std::shared_ptr<OBJECT> new_product();

    static std::string qual_fn(const RDB_TABLE_HEAD& head, int column_id) { return rdb::qual_fn(head, column_id); }
    static std::string id_equality(const RDB_TABLE_HEAD& child, const RDB_TABLE_HEAD& parent) {
        return rdb::id_equality(child, parent);
    }
    static double interpolate(double lower, double value, double upper) {
        return rdb::interpolate(lower, value, upper);
    }

protected:
    explicit RDB_OBJECT_FACTORY(RDBMS& database) : database_(&database) {}

    // Forgets the number of objects made (a factory whose search was reset).
    void reset_count() { count_ = 0; }

    // The hook for duplicates among the answer's rows: `made` holds the
    // objects 1 … index - 1 (index counts from 1). Nothing here.
    virtual void treat_doppelgaenger(const OBJECTS& made, OBJECT& /*object*/, int index) {
        require(index <= static_cast<int>(made.size()) + 1, "RDB_OBJECT_FACTORY.treat_doppelgaenger: upperbound_ok");
    }

private:
    RDBMS* database_;
    int count_ = 0;
};

template <class OBJECT>
typename RDB_OBJECT_FACTORY<OBJECT>::OBJECTS RDB_OBJECT_FACTORY<OBJECT>::new_from_reply(int max) {
    require(is_db_connected(), "RDB_OBJECT_FACTORY.new_from_reply: db_is_connected");
    const std::shared_ptr<RDB_RESULT>& reply = database_->data();
    require(reply != nullptr, "RDB_OBJECT_FACTORY.new_from_reply: result_exists");
    OBJECTS made;
    if (reply->data_exist()) {
        int limit = reply->row_count();
        if (max > 0 && max < limit) limit = max;
        made.reserve(static_cast<std::size_t>(limit));
        const std::vector<std::string> names = reply->field_name_row();
        const std::vector<std::string> tables = reply->table_name_row();
        for (int i = 1; !reply->is_off() && i <= limit; ++i) {
            std::shared_ptr<OBJECT> object = new_object();
            require(object != nullptr, "RDB_OBJECT_FACTORY.new_object: new_created");
            object->put(*reply, tables, names);
            treat_doppelgaenger(made, *object, i);
            object->establish_invariant();
            made.push_back(std::move(object));
            reply->next_row();
        }
    }
    count_ = static_cast<int>(made.size());
    return made;
}

template <class OBJECT>
void RDB_OBJECT_FACTORY<OBJECT>::change_db(RDBMS& database) {
    if (&database != database_ && database_->is_connected()) database_->disconnect();
    database_ = &database;
}

template <class OBJECT>
std::shared_ptr<OBJECT> RDB_OBJECT_FACTORY<OBJECT>::new_product() {
    OBJECTS first = new_list(0, 1);
    std::shared_ptr<OBJECT> product = first.empty() ? new_object() : first.front();
    require(product != nullptr, "RDB_OBJECT_FACTORY.new_product: new_created");
    return product;
}
