// The customer search against the throwaway server: which conditions it
// sends, that typed values reach the statement only escaped, and which rows
// come back as customer objects.
#include "customer_db_fixture.h"
#include "records/customer_factory.h"
#include "settings/contract.h"

#include <algorithm>
#include <vector>

namespace {

using CUSTOMER_SEARCH = CUSTOMER_DB;

std::vector<int> ids(const CUSTOMER_FACTORY::OBJECTS& found) {
    std::vector<int> out;
    for (const auto& object : found) out.push_back(object->kunde().id());
    return out;
}

TEST_F(CUSTOMER_SEARCH, ConditionsByWhatIsKnown) {
    const int anna = new_kunde("Anna", "Berg", "K-1");
    const int bert = new_kunde("Bert", "Berg", "K-2");
    const int carl = new_kunde("Carl", "Berg");
    new_kunde("Anna", "Cramer", "K-1");
    struct CASE {
        const char* name;
        const char* first_name;
        const char* knr;
        const char* condition;
        std::vector<int> found;
    };
    const CASE cases[] = {
        {"Berg", "", "", "kunde.name='Berg'", {anna, bert, carl}},
        {"Berg", "Bert", "", "kunde.name='Berg' and kunde.vorname='Bert'", {bert}},
        {"Berg", "Bert", "K-1", "kunde.name='Berg' and kunde.kundennr='K-1'", {anna}},  // the number outranks
        {"Berg", "", "K-2", "kunde.name='Berg' and kunde.kundennr='K-2'", {bert}},
        {"berg", "", "", "kunde.name='berg'", {anna, bert, carl}},  // the collation ignores case
        {"Berg", "Dora", "", "kunde.name='Berg' and kunde.vorname='Dora'", {}},
    };
    CUSTOMER_FACTORY factory(db);
    for (const CASE& c : cases) {
        factory.set_name(std::string(c.name));
        factory.set_first_name(std::string(c.first_name));
        factory.set_knr(std::string(c.knr));
        db.set_order("id");  // left over from another query; the search does not use it
        const CUSTOMER_FACTORY::OBJECTS found = factory.recherche_all();
        EXPECT_EQ(db.query(), std::string("SELECT * FROM kunde WHERE ") + c.condition);
        std::vector<int> sorted = ids(found);
        std::sort(sorted.begin(), sorted.end());
        EXPECT_EQ(sorted, c.found) << c.condition;
        EXPECT_EQ(factory.count(), static_cast<int>(c.found.size()));
    }
    db.set_order("");
}

// Without a surname nothing is asked, even with a number or first name.
TEST_F(CUSTOMER_SEARCH, NoSurnameNoQuery) {
    new_kunde("Anna", "Berg", "K-1");
    CUSTOMER_FACTORY factory(db);
    factory.set_name(std::string("Berg"));
    ASSERT_EQ(factory.recherche_all().size(), 1u);
    EXPECT_EQ(factory.count(), 1);
    for (const CUSTOMER_FACTORY::TEXT& name : {CUSTOMER_FACTORY::TEXT(""), CUSTOMER_FACTORY::TEXT()}) {
        factory.set_name(name);
        factory.set_knr(std::string("K-1"));
        factory.set_first_name(std::string("Anna"));
        db.set_query("-- untouched");
        EXPECT_TRUE(factory.recherche(0, 0).empty());
        EXPECT_EQ(db.query(), "-- untouched");
        EXPECT_EQ(factory.count(), 1);  // the last search's count stays
        EXPECT_THROW(factory.name_cond(), CONTRACT_VIOLATION);
    }
    factory.reset_wanted();
    EXPECT_EQ(factory.count(), 0);
    EXPECT_EQ(factory.wanted_name(), "");
    EXPECT_THROW(factory.knr_cond(), CONTRACT_VIOLATION);
    EXPECT_THROW(factory.vorname_cond(), CONTRACT_VIOLATION);
}

// Typed text is a value, never SQL: quotes, backslashes and comment signs
// are escaped and the search still finds the stored name.
TEST_F(CUSTOMER_SEARCH, TypedTextIsEscaped) {
    const int quoted = new_kunde("Anna", "O'Neil \\ Berg");
    new_kunde("Bert", "Cramer");
    CUSTOMER_FACTORY factory(db);
    factory.set_name(std::string("O'Neil \\ Berg"));
    EXPECT_EQ(factory.name_cond(), "kunde.name='O\\'Neil \\\\ Berg'");
    EXPECT_EQ(ids(factory.recherche_all()), std::vector<int>{quoted});
    for (const char* attack : {"x' OR '1'='1", "x' OR 1=1 -- ", "\\' OR 1=1 #", "x'; DELETE FROM kunde; --"}) {
        factory.set_name(std::string(attack));
        EXPECT_TRUE(factory.recherche_all().empty()) << attack;
        EXPECT_FALSE(db.has_error_occurred()) << attack << ": " << db.error_msg();
        factory.set_name(std::string("Cramer"));
        factory.set_first_name(std::string(attack));
        EXPECT_TRUE(factory.recherche_all().empty()) << attack;
        factory.set_first_name(std::string());
    }
    EXPECT_EQ(cell("SELECT COUNT(*) FROM kunde"), "2");
}

// A surname of blanks counts as set and is sent as it is.
TEST_F(CUSTOMER_SEARCH, BlankSurnameIsSearched) {
    CUSTOMER_FACTORY factory(db);
    factory.set_name(std::string(" "));
    EXPECT_TRUE(factory.is_name_set());
    factory.recherche_all();
    EXPECT_EQ(db.query(), "SELECT * FROM kunde WHERE kunde.name=' '");
    EXPECT_FALSE(db.has_error_occurred());
}

TEST_F(CUSTOMER_SEARCH, SizeCutsTheListOffsetDoesNot) {
    const int first = new_kunde("Anna", "Berg", "K-1");
    const int second = new_kunde("Anna", "Berg", "K-1");  // a namesake: both are hits
    CUSTOMER_FACTORY factory(db);
    factory.set_name(std::string("Berg"));
    factory.set_knr(std::string("K-1"));
    const auto all = factory.recherche_all();
    std::vector<int> found = ids(all);
    std::sort(found.begin(), found.end());
    EXPECT_EQ(found, (std::vector<int>{first, second}));
    EXPECT_EQ(ids(factory.recherche(5, 0)), ids(all));
    const auto one = factory.recherche(0, 1);
    ASSERT_EQ(one.size(), 1u);
    EXPECT_EQ(one.front()->kunde().id(), all.front()->kunde().id());
    EXPECT_EQ(factory.count(), 1);

    // Every search makes new objects on the search's connection.
    const auto again = factory.recherche_all();
    ASSERT_EQ(again.size(), all.size());
    for (std::size_t i = 0; i < all.size(); ++i) {
        EXPECT_NE(again[i], all[i]);
        EXPECT_TRUE(again[i]->is_root_known());
        EXPECT_EQ(&again[i]->brillen(), &db);
        EXPECT_EQ(again[i]->kunde().vorname, "Anna");
    }
    EXPECT_THROW(factory.recherche(-1, 0), CONTRACT_VIOLATION);
    EXPECT_THROW(factory.recherche(0, -1), CONTRACT_VIOLATION);
}

// The closing page's flow: search with the form's values, take a hit as the
// customer's master record, change it and store it back.
TEST_F(CUSTOMER_SEARCH, HitBecomesTheMasterRecord) {
    const int id = new_kunde("Anna", "Berg", "K-1");
    CUSTOMER_FACTORY factory(db);
    KUNDE k;
    k.make_stammdaten(factory.brillen());
    k.stammdaten()->kunde().set_name("", "Berg");
    k.stammdaten()->kunde().set_kundennr("K-1");
    factory.set_customer(*k.stammdaten());
    EXPECT_EQ(factory.wanted_name(), "Berg");
    EXPECT_EQ(factory.wanted_first_name(), "");
    EXPECT_EQ(factory.wanted_knr(), "K-1");
    const auto found = factory.recherche_all();
    ASSERT_EQ(found.size(), 1u);
    k.set_stammdaten(found.front());
    k.stammdaten()->kunde().set_tel("0211 1234");
    k.store();
    EXPECT_FALSE(k.stammdaten()->has_error_occurred()) << db.error_msg();
    EXPECT_EQ(k.stammdaten()->kunde().id(), id);
    EXPECT_EQ(cell("SELECT COUNT(*) FROM kunde"), "1");
    EXPECT_EQ(cell("SELECT tel FROM kunde"), "0211 1234");
}

}  // namespace
