// Row trees and object factories against the throwaway server: parents are
// stored before their children and hand them their ids; a failed parent
// keeps its children back; a factory turns the rows of an answer into trees.
#include "database/rdb_object.h"
#include "database/rdb_object_factory.h"
#include "fixture_db.h"
#include "settings/contract.h"
#include "settings/string_helper.h"

#include <memory>
#include <optional>
#include <string_view>

namespace {

using fixture::B_ARTIKEL;
using fixture::B_MARKE;
using fixture::MARKE_MIT_ARTIKEL;

using ROW_TREE = FIXTURE_DB;

TEST_F(ROW_TREE, new_root_with_new_child_gives_the_child_the_roots_id) {
    MARKE_MIT_ARTIKEL object(db);
    object.marke->name = "Acme";
    object.artikel->bezeichnung = "Brille";
    object.store();
    EXPECT_FALSE(object.has_error_occurred()) << db.error_msg();
    ASSERT_TRUE(object.all_known());
    EXPECT_EQ(object.artikel->marke_id, object.marke->id());
    EXPECT_EQ(cell("SELECT marke_id FROM artikel WHERE id=" + std::to_string(object.artikel->id())),
              std::to_string(object.marke->id()));

    // A second store updates both rows and inserts nothing.
    object.artikel->bezeichnung = "Sonnenbrille";
    object.store();
    EXPECT_FALSE(object.has_error_occurred());
    EXPECT_EQ(cell("SELECT COUNT(*) FROM artikel"), "1");
    EXPECT_EQ(cell("SELECT bezeichnung FROM artikel"), "Sonnenbrille");
}

TEST_F(ROW_TREE, known_root_with_new_child) {
    MARKE_MIT_ARTIKEL object(db);
    object.marke->name = "Acme";
    object.marke->store(db);
    object.artikel->bezeichnung = "Brille";
    object.establish_invariant();
    EXPECT_EQ(object.artikel->marke_id, object.marke->id());
    object.marke->notiz = "neu";
    object.store();
    EXPECT_TRUE(object.all_known());
    EXPECT_EQ(cell("SELECT notiz FROM marke"), "neu");
    EXPECT_EQ(cell("SELECT marke_id FROM artikel"), std::to_string(object.marke->id()));
}

// One row's text does not fit: no row of the object is written, and the
// row names the column.
TEST_F(ROW_TREE, unfit_text_in_one_row_writes_no_row) {
    MARKE_MIT_ARTIKEL object(db);
    object.marke->name = "Acme";
    object.artikel->bezeichnung = "Gl\xE4ser";  // Windows-1252
    object.store();
    EXPECT_TRUE(object.has_error_occurred());
    EXPECT_FALSE(object.outcome_unknown());
    EXPECT_FALSE(object.marke->is_known());
    EXPECT_EQ(object.artikel->refused_column(), fixture::H_ARTIKEL::id_bezeichnung);
    EXPECT_EQ(cell("SELECT COUNT(*) FROM marke"), "0");
    EXPECT_EQ(cell("SELECT COUNT(*) FROM artikel"), "0");

    object.artikel->bezeichnung = "Gläser";
    object.store();
    EXPECT_FALSE(object.has_error_occurred()) << db.error_msg();
    EXPECT_TRUE(object.all_known());
}

// The root's INSERT IGNORE is skipped (duplicate name): the child must not be
// stored pointing at no row, and the tree says so.
TEST_F(ROW_TREE, ignored_parent_insert_keeps_the_child_back) {
    new_marke("Acme");
    MARKE_MIT_ARTIKEL object(db);
    object.marke->name = "Acme";
    object.artikel->bezeichnung = "Brille";
    object.store();
    EXPECT_TRUE(object.has_error_occurred());
    EXPECT_FALSE(object.is_root_known());
    EXPECT_FALSE(object.artikel->is_known());
    EXPECT_EQ(object.artikel->marke_id, 0);
    EXPECT_EQ(cell("SELECT COUNT(*) FROM artikel"), "0");
}

// A failure of a row that is not the last one is not hidden by a later success.
TEST_F(ROW_TREE, failure_of_any_row_is_reported) {
    MARKE_MIT_ARTIKEL object(db);
    object.marke->name = "Acme";
    object.store();
    ASSERT_TRUE(object.is_root_known());
    run("INSERT INTO marke SET name='Taken'");
    object.marke->name = "Taken";  // the UPDATE of the root breaks the unique key
    object.artikel->bezeichnung = "Brille";
    db.set_waiter([](int) {});
    object.store();
    EXPECT_TRUE(object.has_error_occurred());
    EXPECT_TRUE(object.artikel->is_known());  // its parent is known: it was stored
}

TEST_F(ROW_TREE, invariant_upkeep) {
    MARKE_MIT_ARTIKEL object(db);
    EXPECT_THROW(object.establish_invariant(), CONTRACT_VIOLATION);  // root is new
    object.marke->set_id(5);
    object.artikel->set_id(9);
    object.artikel->marke_id = 4;
    object.establish_invariant();  // known rows keep their keys
    EXPECT_EQ(object.artikel->marke_id, 4);
    object.reestablish_invariant();
    EXPECT_EQ(object.artikel->marke_id, 5);
}

// An article row that keeps its foreign key unset until it is given one, as
// row classes with optional columns do, under a maker row.
class B_ARTIKEL_OPTIONAL_KEY final : public RDB_TABLE_ROW {
public:
    std::optional<int> marke_id;

    const RDB_TABLE_HEAD& head() const override { return fixture::h_artikel(); }
    bool is_valid() const override { return true; }

protected:
    void put_column(std::string_view value, int column_id) override {
        if (column_id == fixture::H_ARTIKEL::id_marke_id) marke_id = STRING_HELPER::conv_to_int_safe(value);
    }
    RDB_VALUE column_item(int column_id) const override {
        if (column_id == fixture::H_ARTIKEL::id_marke_id && marke_id) return RDB_VALUE::integer(*marke_id);
        return RDB_VALUE::none();
    }
};

class MARKE_MIT_OPTIONALEM_ARTIKEL final : public RDB_OBJECT {
public:
    std::shared_ptr<B_MARKE> marke;
    std::shared_ptr<B_ARTIKEL_OPTIONAL_KEY> artikel;

    explicit MARKE_MIT_OPTIONALEM_ARTIKEL(RDBMS& db) : db_(&db) { make_data_fields(); }
    void make_data_fields() override {
        marke = std::make_shared<B_MARKE>();
        artikel = std::make_shared<B_ARTIKEL_OPTIONAL_KEY>();
        table_tree_.add_child(table_tree_.make_root(marke), artikel);
    }
    void prepare_for_data(RDBMS& db) override {
        db_ = &db;
        make_data_fields();
    }
    RDBMS& brillen() const override { return *db_; }

private:
    RDBMS* db_;
};

// A known row whose foreign key was never set does not hold its parent's id:
// the upkeep gives it that id instead of failing on the missing value.
TEST_F(ROW_TREE, invariant_upkeep_sets_a_missing_foreign_key) {
    MARKE_MIT_OPTIONALEM_ARTIKEL object(db);
    object.marke->set_id(5);
    object.artikel->set_id(9);
    object.reestablish_invariant();
    EXPECT_EQ(object.artikel->marke_id, 5);
}

TEST_F(ROW_TREE, put_routes_cells_by_table) {
    int marke_id = new_marke("Acme");
    new_artikel(marke_id, "Brille", 10.0f);
    db.set_query("SELECT artikel.bezeichnung, marke.id, marke.name, artikel.id, 'x' AS name "
                 "FROM marke, artikel WHERE artikel.marke_id=marke.id");
    auto answer = db.get_result();
    MARKE_MIT_ARTIKEL object(db);
    object.put(*answer, answer->table_name_row(), answer->field_name_row());
    EXPECT_EQ(object.marke->name, "Acme");
    EXPECT_EQ(object.marke->id(), marke_id);
    EXPECT_EQ(object.artikel->bezeichnung, "Brille");
    EXPECT_TRUE(object.all_known());
}

// A factory whose list query reads makers with their articles, ordered.
class ARTIKEL_FACTORY final : public RDB_OBJECT_FACTORY<MARKE_MIT_ARTIKEL> {
public:
    explicit ARTIKEL_FACTORY(RDBMS& db) : RDB_OBJECT_FACTORY(db) {}
    std::vector<int> doppelgaenger_indexes;

    OBJECTS new_list(int offset, int size) override {
        RDBMS& db = database();
        db.reset_query();
        db.set_projected_fields({qual_fn(fixture::h_marke(), fixture::H_MARKE::id_id),
                                 qual_fn(fixture::h_marke(), fixture::H_MARKE::id_name),
                                 qual_fn(fixture::h_artikel(), fixture::H_ARTIKEL::id_id),
                                 qual_fn(fixture::h_artikel(), fixture::H_ARTIKEL::id_bezeichnung)});
        db.set_equijoined_tables({fixture::h_marke().name(), fixture::h_artikel().name()});
        db.set_equality_condition(id_equality(fixture::h_artikel(), fixture::h_marke()));
        db.set_order(qual_fn(fixture::h_artikel(), fixture::H_ARTIKEL::id_id));
        db.set_output_filter_limits(RDBMS::ROW_WINDOW{offset, size});
        db.form_join_query();
        db.get_result();
        return new_from_reply(0);
    }
    std::shared_ptr<MARKE_MIT_ARTIKEL> new_object() override {
        return std::make_shared<MARKE_MIT_ARTIKEL>(database());
    }

protected:
    void treat_doppelgaenger(const OBJECTS& made, MARKE_MIT_ARTIKEL& object, int index) override {
        EXPECT_EQ(static_cast<int>(made.size()), index - 1);
        EXPECT_TRUE(object.is_root_known());
        doppelgaenger_indexes.push_back(index);
    }
};

using FACTORY = FIXTURE_DB;

TEST_F(FACTORY, makes_one_object_per_row_up_to_the_maximum) {
    int acme = new_marke("Acme");
    for (int i = 1; i <= 5; ++i) new_artikel(acme, "Modell " + std::to_string(i), 10.0f * i);
    ARTIKEL_FACTORY factory(db);
    EXPECT_EQ(factory.new_list(0, 100).size(), 5u);

    struct CASE {
        int max;
        std::size_t made;
        int cursor_row;  // where the answer's cursor is left; 0: off
    };
    for (CASE c : {CASE{0, 5, 0}, CASE{-1, 5, 0}, CASE{2, 2, 3}, CASE{5, 5, 0}, CASE{9, 5, 0}}) {
        SCOPED_TRACE(c.max);
        // Without the article's id its row is new and takes the maker's id.
        db.set_query("SELECT marke.id, marke.name, artikel.bezeichnung FROM marke, artikel "
                     "WHERE artikel.marke_id=marke.id ORDER BY artikel.id");
        db.get_result();
        factory.doppelgaenger_indexes.clear();
        ARTIKEL_FACTORY::OBJECTS objects = factory.new_from_reply(c.max);
        ASSERT_EQ(objects.size(), c.made);
        EXPECT_EQ(factory.count(), static_cast<int>(c.made));
        EXPECT_EQ(factory.doppelgaenger_indexes.size(), c.made);
        EXPECT_EQ(objects.front()->artikel->bezeichnung, "Modell 1");
        EXPECT_EQ(objects.back()->artikel->bezeichnung, "Modell " + std::to_string(c.made));
        EXPECT_EQ(objects.back()->artikel->marke_id, acme);
        if (c.cursor_row == 0) {
            EXPECT_TRUE(db.data()->is_off());
        } else {
            EXPECT_EQ(db.data()->current_row_index(), c.cursor_row);
        }
    }
}

TEST_F(FACTORY, empty_answer_gives_no_objects) {
    ARTIKEL_FACTORY factory(db);
    EXPECT_TRUE(factory.new_list(0, 10).empty());
    EXPECT_EQ(factory.count(), 0);
    EXPECT_TRUE(factory.new_list_from_reply(0).empty());
    // The first product of an empty list is a new empty object.
    std::shared_ptr<MARKE_MIT_ARTIKEL> product = factory.new_product();
    ASSERT_NE(product, nullptr);
    EXPECT_FALSE(product->is_root_known());
}

TEST_F(FACTORY, first_product_and_row_window) {
    int acme = new_marke("Acme");
    for (int i = 1; i <= 3; ++i) new_artikel(acme, "Modell " + std::to_string(i), 1.0f);
    ARTIKEL_FACTORY factory(db);
    EXPECT_EQ(factory.new_product()->artikel->bezeichnung, "Modell 1");
    ARTIKEL_FACTORY::OBJECTS window = factory.new_list(1, 2);
    ASSERT_EQ(window.size(), 2u);
    EXPECT_EQ(window[0]->artikel->bezeichnung, "Modell 2");
}

}  // namespace
