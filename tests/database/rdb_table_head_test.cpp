// Table heads and the database head: lookups both ways, key and image
// columns, passes in id order, and the SQL texts composed from heads.
#include "database/rdb_object_factory.h"
#include "database/rdb_table_head.h"
#include "fixture_tables.h"
#include "settings/contract.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using fixture::H_ARTIKEL;
using fixture::H_MARKE;

class H_AB final : public RDB_TABLE_HEAD {
public:
    H_AB() : RDB_TABLE_HEAD("ab", nullptr, {{"a", 1}, {"b", 2}}, {}) {}
};

class H_ONLY_ID final : public RDB_TABLE_HEAD {
public:
    H_ONLY_ID() : RDB_TABLE_HEAD("t", nullptr, {{"id", 1}}, {1, 0, 0}) {}
};

// A head with a short and a long text column, a counter and a secret.
class H_KONTO final : public RDB_TABLE_HEAD {
public:
    H_KONTO()
        : RDB_TABLE_HEAD("konto", nullptr,
                         {{"id", 1}, {"kurz", 2, varchar(3)}, {"notiz", 3, text_type}, {"stand", 4}, {"geheim", 5},
                          {"angelegt_am", 6}},
                         {1, 0, 6}) {}
    bool is_counter_id(int column_id) const override { return column_id == 4; }
    bool is_secret_id(int column_id) const override { return column_id == 5; }
};

class H_LAGER final : public RDB_HEAD {
public:
    H_LAGER() : RDB_HEAD("Lager", {{"marke", 1}, {"artikel", 2}}) {}
};

TEST(RDB_TABLE_HEAD, lookups_both_ways) {
    H_AB head;
    EXPECT_EQ(head.fi("a"), 1);
    EXPECT_EQ(head.fi("c"), 0);
    EXPECT_EQ(head.fn(2), "b");
    EXPECT_EQ(head.fn(0), std::nullopt);
    EXPECT_EQ(head.fn(3), std::nullopt);
    EXPECT_EQ(head.lower(), 1);
    EXPECT_EQ(head.upper(), 2);
    EXPECT_EQ(head.no(), 2);
    EXPECT_EQ(head.out(), "(a, b)");
    EXPECT_EQ(H_ONLY_ID().out(), "(id)");
    EXPECT_EQ(head.id_parent_id(), 0);
    EXPECT_FALSE(head.has_parent());
    EXPECT_THROW(head.fi("A"), CONTRACT_VIOLATION);  // names are asked in lower case
}

TEST(RDB_TABLE_HEAD, name_is_lower_case_and_parent_kept) {
    H_MARKE marke;
    H_ARTIKEL artikel(&marke);
    EXPECT_EQ(marke.name(), "marke");
    EXPECT_EQ(artikel.parent(), &marke);
    EXPECT_TRUE(artikel.has_parent());
}

// The columns were registered out of order; every pass goes by id.
TEST(RDB_TABLE_HEAD, passes_run_in_id_order_and_agree_with_lookups) {
    H_ARTIKEL head(nullptr);
    std::vector<int> ids;
    for (int id : head.column_ids()) {
        ids.push_back(id);
        ASSERT_TRUE(head.fn(id).has_value());
        EXPECT_EQ(head.fi(*head.fn(id)), id);
        for (int inner : head.column_ids()) (void)inner;  // passes may nest
    }
    EXPECT_EQ(ids, (std::vector<int>{1, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(head.out(), "(id, marke_id, bezeichnung, preis, vorraetig, angelegt_am, bild)");
}

TEST(RDB_TABLE_HEAD, whole_row_writes_leave_out_key_time_and_images) {
    H_ARTIKEL head(nullptr);
    std::vector<int> stored;
    for (int id : head.column_ids())
        if (head.include_in_store(id)) stored.push_back(id);
    EXPECT_EQ(stored, (std::vector<int>{H_ARTIKEL::id_marke_id, H_ARTIKEL::id_bezeichnung, H_ARTIKEL::id_preis,
                                        H_ARTIKEL::id_vorraetig}));
    EXPECT_TRUE(head.is_blob_id(H_ARTIKEL::id_bild));
    EXPECT_FALSE(head.is_blob_id(H_ARTIKEL::id_preis));
}

TEST(RDB_TABLE_HEAD, columns_must_be_numbered_one_to_n) {
    struct BAD final : RDB_TABLE_HEAD {
        BAD(std::initializer_list<COLUMN> columns, KEYS keys) : RDB_TABLE_HEAD("bad", nullptr, columns, keys) {}
    };
    EXPECT_THROW(BAD({{"a", 1}, {"b", 3}}, {}), CONTRACT_VIOLATION);              // gap
    EXPECT_THROW(BAD({{"a", 1}, {"b", 1}}, {}), CONTRACT_VIOLATION);              // id twice
    EXPECT_THROW(BAD({{"a", 1}, {"a", 2}}, {}), CONTRACT_VIOLATION);              // name twice
    EXPECT_THROW(BAD({{"A", 1}}, {}), CONTRACT_VIOLATION);                        // not lower case
    EXPECT_THROW(BAD({{"a", 1}}, {2, 0, 0}), CONTRACT_VIOLATION);                 // key is no column
    EXPECT_NO_THROW(BAD({{"a", 1}}, {1, 0, 0}));
}

// Several heads of one class may exist (the customer-side rows make their own).
TEST(RDB_TABLE_HEAD, several_heads_of_one_class) {
    H_MARKE first;
    H_MARKE second;
    EXPECT_EQ(first.the_singleton(), &first);
    EXPECT_EQ(second.the_singleton(), &first);
    EXPECT_EQ(second.fi("notiz"), first.fi("notiz"));
}

TEST(RDB_HEAD, numbers_the_tables_of_a_database) {
    H_LAGER lager;
    EXPECT_EQ(lager.name(), "lager");
    EXPECT_EQ(lager.ti("artikel"), 2);
    EXPECT_EQ(lager.ti("kunde"), 0);
    EXPECT_EQ(lager.ti(""), 0);
    EXPECT_EQ(lager.table_name(1), "marke");
    EXPECT_EQ(lager.no(), 2);
    EXPECT_EQ(lager.id_zeitstempel(), 0);
    EXPECT_FALSE(lager.has_parent());
}

TEST(RDB_OBJECT_FACTORY, qualified_names_and_join_condition) {
    H_MARKE marke;
    H_ARTIKEL artikel(&marke);
    EXPECT_EQ(rdb::qual_fn(marke, H_MARKE::id_name), "marke.name");
    EXPECT_EQ(rdb::id_equality(artikel, marke), "artikel.marke_id=marke.id");
    EXPECT_THROW(rdb::qual_fn(marke, 9), CONTRACT_VIOLATION);
    EXPECT_THROW(rdb::id_equality(marke, artikel), CONTRACT_VIOLATION);  // marke has no foreign key
}

TEST(RDB_OBJECT_FACTORY, interpolate) {
    EXPECT_DOUBLE_EQ(rdb::interpolate(0, 5, 10), 0.5);
    EXPECT_DOUBLE_EQ(rdb::interpolate(2, 2, 4), 0.0);
    EXPECT_DOUBLE_EQ(rdb::interpolate(3, 3, 3), 0.0);
    EXPECT_THROW(rdb::interpolate(4, 5, 4), CONTRACT_VIOLATION);
}

}  // namespace

namespace {

// Characters are counted, not bytes; TEXT columns are limited in bytes; a
// text that is not UTF-8 fits nowhere.
TEST(RDB_TABLE_HEAD, texts_fit_their_columns_by_width_and_encoding) {
    H_KONTO head;
    EXPECT_EQ(head.width(2), RDB_TABLE_HEAD::varchar(3));
    EXPECT_EQ(head.width(3), RDB_TABLE_HEAD::text_type);
    EXPECT_FALSE(head.width(4).is_known());
    EXPECT_FALSE(head.width(99).is_known());
    struct CASE {
        int column;
        std::string text;
        bool fits;
    };
    const CASE cases[] = {
        {2, "", true},
        {2, "abc", true},
        {2, "abcd", false},
        {2, "äöü", true},  // six bytes, three characters
        {2, "äöüß", false},
        {2, "M\xFC", false},  // Windows-1252 ü
        {2, "\xC3", false},   // a cut UTF-8 sequence
        {3, std::string(65535, 'x'), true},
        {3, std::string(65536, 'x'), false},
        {3, std::string(32768, 'x') + "ä" + std::string(32766, 'x'), false},  // 65536 bytes
        {4, "M\xFCller", false},  // no width known: the encoding still counts
        {4, std::string(1000, 'x'), true},
    };
    for (const CASE& c : cases) EXPECT_EQ(head.fits(c.column, c.text), c.fits) << c.column << " " << c.text.size();
}

TEST(RDB_TABLE_HEAD, counters_and_secrets_stay_out_of_the_whole_row_store) {
    H_KONTO head;
    std::vector<int> stored;
    for (int id : head.column_ids()) {
        if (head.include_in_store(id)) stored.push_back(id);
    }
    EXPECT_EQ(stored, (std::vector<int>{2, 3}));
}

}  // namespace
