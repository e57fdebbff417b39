#pragma once
// A head object that belongs to one row (or one factory) alone. The heads of
// the customer-side tables are not shared: every row makes its own. Heads
// cannot be copied, so a row that holds its head through this wrapper stays
// copyable: a copy of the row makes a head of its own, and copying values
// into an existing row keeps that row's head.
#include "database/rdb_table_head.h"

#include <type_traits>

template <class HEAD>
class OWN_TABLE_HEAD {
    static_assert(std::is_base_of_v<RDB_TABLE_HEAD, HEAD>, "a table head");

public:
    OWN_TABLE_HEAD() = default;
    OWN_TABLE_HEAD(const OWN_TABLE_HEAD&) {}
    OWN_TABLE_HEAD& operator=(const OWN_TABLE_HEAD&) { return *this; }

    const HEAD& operator*() const { return head_; }
    const HEAD* operator->() const { return &head_; }

private:
    HEAD head_;
};
