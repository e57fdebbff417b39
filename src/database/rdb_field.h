#pragma once
// One column of one table, optionally restricted to the rows that satisfy a
// condition on the table's parent table. The object sets the connection's
// query parts for its column and asks for the number of its values or for
// all of them. The numeric kind runs one statistics query when it is made and
// keeps the column's minimum, maximum, mean and standard deviation: the
// frame search keeps one per range control and makes a new one only when its
// condition changes.
//
// The condition is kept and sent in lower case as a whole, literals
// included; the tables therefore compare texts case-insensitively (their
// collation is a _ci one).
#include "database/rdb_table_head.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

class RDBMS;

class RDB_FIELD {
public:
    virtual ~RDB_FIELD() = default;

    const RDB_TABLE_HEAD& head() const { return *head_; }
    // The column's name, in lower case.
    const std::string& name() const { return name_; }
    RDBMS& database() const { return *database_; }
    // The subset condition in lower case; nothing when none was given.
    const std::optional<std::string>& subset_cond() const { return subset_cond_; }

    void set_subset(std::optional<std::string_view> subset);
    void set_field_name(std::string_view field_name);
    void set_tablehead(const RDB_TABLE_HEAD& head) { head_ = &head; }
    void set_db(RDBMS& db) { database_ = &db; }

    bool is_subset_set() const { return subset_cond_ && !subset_cond_->empty(); }

    // Sets the connection's query parts for this column: its table, its name
    // and, when the condition names the parent table (blanks and case
    // ignored), the join with the parent and the condition. A condition that
    // does not name the parent (or a head without parent) is not applied.
    void set_query_options() const;
    // The number of non-NULL values of the column over the subset.
    int count() const;

    static std::string qual_fn(const RDB_TABLE_HEAD& head, int column_id) { return rdb::qual_fn(head, column_id); }
    static std::string id_equality(const RDB_TABLE_HEAD& child, const RDB_TABLE_HEAD& parent) {
        return rdb::id_equality(child, parent);
    }

protected:
    // Requires a connected database.
    RDB_FIELD(std::optional<std::string_view> subset, std::string_view field_name, const RDB_TABLE_HEAD& head,
              RDBMS& db);

    // The column's values over the subset as texts, in the server's order.
    std::vector<std::string> range_texts() const;

private:
    const RDB_TABLE_HEAD* head_;
    std::string name_;
    RDBMS* database_;
    std::optional<std::string> subset_cond_;
};

class RDB_FIELD_REAL : public RDB_FIELD {
public:
    // Requires a connected database; runs the statistics query.
    RDB_FIELD_REAL(std::optional<std::string_view> subset, std::string_view field_name, const RDB_TABLE_HEAD& head,
                   RDBMS& db);

    float min() const { return min_; }
    float max() const { return max_; }
    float mean() const { return mean_; }
    float stddev() const { return stddev_; }

    void new_statistics();
    void put_min(float value) { min_ = value; }
    void put_max(float value) { max_ = value; }
    void put_mean(float value) { mean_ = value; }
    void put_stddev(float value) { stddev_ = value; }

    // One cell as the column's value: 0 for an empty cell (NULL) and for a
    // cell that is no number.
    static float convert_to_type(std::string_view text);
    // Every value of the column over the subset, in the server's order.
    std::vector<float> range() const;

private:
    float min_ = 0.0f;
    float max_ = 0.0f;
    float mean_ = 0.0f;
    float stddev_ = 0.0f;
};
