// The session data: one object per scope, shrinking a portrait to its
// canvas, the held portrait freed once, the try-on places, the test
// portrait, the catalogue order for a new customer and for paging, elapsed
// seconds on the steady clock, the visit row with its duration, frames and
// installation id (written on the throwaway server, skipped without a
// connection), moving the searches to a second database while the owner
// profile stays, the selling price and the product identification.
#include <gtest/gtest.h>

#include "../imaging/image_test_support.h"
#include "catalogue/cat_factory.h"
#include "catalogue/glasses_factory.h"
#include "imaging/image_help.h"
#include "records/customer_factory.h"
#include "shell/page_data.h"
#include "shell/db_owner.h"
#include "support/broken_contract.h"
#include "support/shell_installation.h"
#include "support/try_on_stand_ins.h"
#include "tryon/analysis/proc_portrait.h"
#include "tryon/records/ext_glasses.h"
#include "tryon/records/ext_portrait.h"

namespace {

// GoogleTest takes ownership of the environment and deletes it after the run. The pointer is there
// because registration has to happen while namespace-scope objects are initialised, before the
// tests start.
const auto* const installation = testing::AddGlobalTestEnvironment(new SHELL_INSTALLATION);

// The settings are one object for the whole process, so a test that changes a value has to put the
// old one back or later tests run with it.
GUI_CONST_REPOS& settings() { return GUI_CONST::const_(); }

// A portrait that counts how often its pictures were freed.
class COUNTED_PORTRAIT final : public EXT_PORTRAIT {
public:
    // Counts the calls before handing on to the base, so a second call would show in the counter
    // even if the base had nothing left to free.
    void delete_images() override {
        ++frees;
        EXT_PORTRAIT::delete_images();
    }
    int frees = 0;
};

using PageDataTest = SESSION_DATA_TEST;

}  // namespace

TEST_F(PageDataTest, OneObjectPerScope) {
    EXPECT_TRUE(PAGE_DATA::is_made());
    EXPECT_EQ(&PAGE_DATA::current(), &data);
    EXPECT_EQ(broken_contract([] { PAGE_DATA_SCOPE second; }), "PAGE_DATA_SCOPE.make: first");
    // -1 stands until a first visit has ended; from then on the value is the number of frames seen
    // in the visit that ended last.
    EXPECT_EQ(data.old_no_models_seen(), -1);
    EXPECT_EQ(data.pre_selection().count(), 0);
    EXPECT_FALSE(data.valid_page(1));  // no main window
    EXPECT_TRUE(data.is_waiting_for_customer());
    EXPECT_EQ(data.database(), nullptr);
}

// A plain TEST, because the fixture used elsewhere here makes a session object of its own and the
// state without one could not be seen there.
TEST(PageDataScope, NoObjectOutsideAScope) {
    EXPECT_FALSE(PAGE_DATA::is_made());
    EXPECT_EQ(broken_contract([] { PAGE_DATA::current(); }), "PAGE_DATA.current: made");
    PAGE_DATA_SCOPE scope;
    EXPECT_EQ(PAGE_DATA::current().pre_selection().count(), 0);
}

// The ratio r is the larger of picture width by canvas width and picture height by canvas height.
// Above 1.5 both sides are multiplied by 1.5 / r. For 900x600 on 400x300, r = max(2.25, 2) = 2.25,
// so the factor is 2/3 and the result 600x400. At 1.5 or below the picture keeps its size.
TEST_F(PageDataTest, PortraitShrinksToOneAndAHalfTimesItsCanvas) {
    struct CASE {
        int canvas_w, canvas_h, w, h, expected_w, expected_h;
    };
    // In the first row the ratio would be 900 / 100 = 9, far above the limit, so it is the canvas
    // side of 100 that keeps the picture from shrinking.
    const CASE cases[] = {
        {100, 800, 900, 600, 900, 600},  // a canvas side of 100 never shrinks
        {0, 0, 900, 600, 900, 600},
        {400, 300, 900, 600, 600, 400},  // r = 2.25
        {400, 300, 600, 300, 600, 300},  // r = 1.5 exactly
        {400, 300, 300, 200, 300, 200},  // never enlarged
    };
    FX::FXMainWindow top(&SINGLE_FOX_APPLICATION::app(), "canvas");
    // The canvas belongs to its parent window, which deletes it; the raw pointer stays valid to
    // the end of the test because the window outlives the loop.
    auto* canvas = new FX::FXCanvas(&top);
    for (const CASE& c : cases) {
        canvas->setWidth(c.canvas_w);
        canvas->setHeight(c.canvas_h);
        PROC_PORTRAIT portrait;
        // The portrait takes encoded bytes and a decoder, so the generated picture is first turned
        // into BMP. The test stops here on failure, as sizes of a portrait that was not loaded
        // would say nothing.
        ASSERT_TRUE(portrait.make_special(image_test::fox_image(c.w, c.h, image_test::pattern)->to_string(IMAGE_HELP::bmp),
                                          IMAGE_IN_FOX()));
        // The eyes have to be set before the reduction, since the reduction is what moves them.
        // With 900 pixels of width the eye stands at 300 and is expected at 300 * 600 / 900 = 200
        // afterwards; the tolerance of one pixel leaves room for rounding.
        portrait.eye_x().put(c.w / 3, 1);
        portrait.eye_y().put(c.h / 2, 1);
        PAGE_DATA::reduce_if_necessary(canvas, &portrait);
        EXPECT_EQ(portrait.width(), c.expected_w) << c.canvas_w << 'x' << c.canvas_h << ' ' << c.w << 'x' << c.h;
        EXPECT_EQ(portrait.height(), c.expected_h) << c.canvas_w << 'x' << c.canvas_h << ' ' << c.w << 'x' << c.h;
        // The eyes go with the picture.
        EXPECT_NEAR(portrait.eye_x().item(1), c.w / 3 * c.expected_w / static_cast<double>(c.w), 1.0);
    }
    PROC_PORTRAIT portrait;
    EXPECT_EQ(broken_contract([&] { PAGE_DATA::reduce_if_necessary(nullptr, &portrait); }),
              "PAGE_DATA.reduce_if_necessary: canvas_exists");
    EXPECT_EQ(broken_contract([&] { PAGE_DATA::reduce_if_necessary(canvas, nullptr); }),
              "PAGE_DATA.reduce_if_necessary: portrait_exists");
}

// Replacing the held portrait frees the pictures of the old one. The test keeps its own shared
// pointers, so both counters can still be read after the session has let the portraits go.
TEST_F(PageDataTest, ReplacedPortraitIsFreedOnce) {
    auto first = std::make_shared<COUNTED_PORTRAIT>();
    auto second = std::make_shared<COUNTED_PORTRAIT>();
    data.set_portrait(first);
    // Setting the portrait that is already held must not free it, or the session would go on
    // holding a portrait without pictures.
    data.set_portrait(first);
    EXPECT_EQ(first->frees, 0);
    data.set_portrait(second);
    EXPECT_EQ(first->frees, 1);
    EXPECT_EQ(data.portrait(), second);
    // Setting null also counts as a replacement and frees the held portrait. The first one,
    // released earlier, must stay at one.
    data.set_portrait(nullptr);
    EXPECT_EQ(second->frees, 1);
    EXPECT_EQ(first->frees, 1);
    EXPECT_EQ(data.customer(), nullptr);
}

TEST_F(PageDataTest, TryOnPlaces) {
    const auto single = stand_in_fitting();
    EXPECT_EQ(data.selection(), nullptr);
    data.set_selection(single);
    EXPECT_EQ(data.selection(), single);
    EXPECT_EQ(data.sel4_count(), 0);  // place 0 is not counted
    // Places 1 and 3 are filled with a gap between them, so the count must come from the occupied
    // places and not from the highest index.
    data.sel4()[1] = stand_in_fitting();
    data.sel4()[3] = stand_in_fitting();
    EXPECT_EQ(data.sel4_count(), 2);

    // update() keeps the selection as long as the preselection still holds that fitting. After the
    // preselection is remade the fitting is no longer known there and update() clears the
    // selection. The fittings in places 1 and 3 stay both times, although neither was entered in
    // the held set.
    listed->held.insert(single.get());
    data.update();
    EXPECT_EQ(data.selection(), single);
    data.pre_selection().remake();
    data.update();
    EXPECT_EQ(data.selection(), nullptr);
    EXPECT_EQ(data.sel4_count(), 2);

    data.discard_items();
    EXPECT_EQ(data.sel4_count(), 0);
    // The loop takes in place 0 as well, which sel4_count() leaves out and so could not vouch for.
    for (const auto& place : data.sel4()) EXPECT_EQ(place, nullptr);
}

// The portrait is recognised by comparing the text of its source path with that of the default
// portrait, without regard to case. No picture is decoded, so any content will do for the file.
TEST_F(PageDataTest, TestPortraitByItsPathInAnyCase) {
    SHELL_INSTALLATION::root().write("inst/images/portraits/default_portrait.jpg", "stands for a picture");
    const std::optional<std::string>& test_portrait = GUI_CONST::default_portrait_file();
    ASSERT_TRUE(test_portrait.has_value());
    const std::string path = *test_portrait;
    std::string capitals = path;
    for (char& c : capitals) {
        // Only the letters a to z are changed, which keeps the result independent of the process
        // locale and leaves other bytes of the path as they are.
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    const std::string folder = path.substr(0, path.rfind('/'));
    struct CASE {
        std::optional<std::string> file;
        bool expected;
    };
    const CASE cases[] = {
        {path, true},
        {capitals, true},
        {folder + "/./default_portrait.jpg", false},  // the same file by another path
        {folder + "/my_photo.jpg", false},
        {std::nullopt, false},
    };
    // With no portrait held the answer is plainly false; a null portrait breaks no contract here.
    EXPECT_FALSE(data.is_test_portrait());  // no portrait
    for (const CASE& c : cases) {
        auto portrait = std::make_shared<COUNTED_PORTRAIT>();
        portrait->set_source_file(c.file);
        data.set_portrait(portrait);
        EXPECT_EQ(data.is_test_portrait(), c.expected) << c.file.value_or("<none>");
    }
}

TEST_F(PageDataTest, CatalogueOrderFollowsStockFirst) {
    MYSQL_DB db;
    GLASSES_FACTORY factory(db);
    // Both orders are set on the frame search, so a session without one refuses the call.
    EXPECT_EQ(broken_contract([&] { data.set_start_order(); }), "PAGE_DATA.set_start_order: factory_exists");
    data.set_factory(&factory);
    EXPECT_NE(factory.bildchen_prototype(), nullptr);
    // The session's database is that of the search it was given; before a search is set it is
    // null.
    EXPECT_EQ(data.database(), &db);
    // Kept so that it can be restored in the last line. Only EXPECT checks stand between, so a
    // failed check does not skip the restoring.
    const bool stock_first = settings().is_stockfirst();
    settings().set_stock_first("true");
    data.set_start_order();
    EXPECT_TRUE(factory.order_by_lager());
    // Clears the order left by set_start_order(), so the next check proves that
    // set_default_order() sets the stock order itself.
    factory.set_order_off();
    data.set_default_order();
    EXPECT_TRUE(factory.order_by_lager());
    settings().set_stock_first("false");
    // Without stock first the two orders differ: a new customer gets a random order, while paging
    // goes by product number. With stock first both go by stock.
    data.set_start_order();
    EXPECT_TRUE(factory.order_is_random());
    EXPECT_FALSE(factory.order_by_lager());
    // Called while the random order is still set, so it must also switch that off and not merely
    // add the product number.
    data.set_default_order();
    EXPECT_TRUE(factory.order_by_produktnr());
    EXPECT_FALSE(factory.order_is_random());
    settings().set_stock_first(stock_first ? "true" : "false");
}

TEST_F(PageDataTest, SecondsPassedCountOnAcrossMidnight) {
    data.set_time_to_now();
    EXPECT_EQ(data.seconds_passed(), 0);
    clock.advance(seconds_span(0.4));
    EXPECT_EQ(data.seconds_passed(), 0);
    clock.advance(seconds_span(0.2));  // into the next clock second
    // Only 0.6 seconds have gone by, yet the answer is 1: it turns over with the clock's own
    // second and does not wait for a full second since the start.
    EXPECT_EQ(data.seconds_passed(), 1);
    // Half a second before a day's end in the clock's own count, read two
    // seconds later.
    clock.set(CLOCK_READING(std::chrono::hours(24 * 365) - std::chrono::milliseconds(500)));
    data.set_time_to_now();
    clock.advance(std::chrono::seconds(2));
    // With N as the day's end, the start N - 0.5 lies in second N - 1 and the reading N + 1.5 in
    // second N + 1, which makes 2. A count that began again each day would turn negative here.
    EXPECT_EQ(data.seconds_passed(), 2);
}

TEST_F(PageDataTest, VisitRowDurationFramesAndInstallation) {
    struct DURATION {
        double seconds;
        std::string minutes;
    };
    // Started minutes count in full: 60 seconds are 1 minute and 61 are 2, while no time at all
    // stays 0. The first element names its type because the braces after it cannot tell the
    // compiler theirs.
    for (const DURATION& d : {DURATION{0, "0"}, {59, "1"}, {60, "1"}, {61, "2"}, {59.9, "1"}, {3600, "60"}}) {
        data.set_start_of_session_now();
        // The end is passed in and the clock itself stays where it is, so each round starts from
        // the same reading.
        const CLOCK_READING end = clock.now() + seconds_span(d.seconds);
        EXPECT_EQ(data.new_visit_row(end)->item_out(H_BESUCHE::id_dauer_min), d.minutes) << d.seconds;
    }
    // Frames are counted once however often they were tried on: 7, 9, 9, 12 make 3.
    for (int id : {7, 9, 9, 12}) data.seen_models().extend(id);
    EXPECT_EQ(data.new_visit_row(clock.now())->item_out(H_BESUCHE::id_brillen_aufgesetzt), "3");

    const std::string licensee = settings().licensee(), instid = settings().instid();
    settings().set_licensee("Optik Muster");
    struct INSTALLATION {
        std::string configured, id;
    };
    // A configured id is used as it stands, so K17 stays K17. Without one the id is put together
    // from a fixed prefix and the licensee, which is why the licensee is set first.
    for (const INSTALLATION& i : {INSTALLATION{"", "2.2-Optik Muster"}, {"K17", "K17"}}) {
        settings().set_instid(i.configured);
        EXPECT_EQ(data.new_visit_row(clock.now())->item_out(H_BESUCHE::id_instid), i.id) << i.configured;
    }
    settings().set_licensee(licensee);
    settings().set_instid(instid);
}

TEST_F(PageDataTest, VisitEndsWithoutRowWhenNoConnectionTakesIt) {
    MYSQL_DB never_opened;
    GLASSES_FACTORY factory(never_opened);
    data.seen_models().extend(4);
    // Ending a visit does its bookkeeping even when no row can be written: the count of seen
    // frames moves to old_no_models_seen() and the session time starts anew.
    data.store_session_data();  // no frame search: no row
    EXPECT_EQ(data.old_no_models_seen(), 1);
    EXPECT_EQ(data.time(), clock.now());
    data.set_factory(&factory);
    // Moves the clock on, so the check of the time below cannot pass with the reading left by the
    // first call.
    clock.advance(std::chrono::seconds(30));
    data.store_session_data();  // a connection that is not open: no row
    EXPECT_EQ(data.time(), clock.now());
    EXPECT_TRUE(data.is_waiting_for_customer());

    // The list of seen frames is emptied only after its count has been taken over; the other way
    // round old_no_models_seen() would be 0 here. The single remake of the preselection shows that
    // storing alone did not touch it.
    data.remake();
    EXPECT_EQ(listed->remakes, 1);
    EXPECT_EQ(data.seen_models().count(), 0);
    EXPECT_EQ(data.old_no_models_seen(), 1);
}

TEST_F(PageDataTest, VisitRowIsWrittenOnTheOpenConnection) {
    STUDIO_REQUIRE_TEST_DB();
    MYSQL_DB db;
    db.login(test_db::socket_settings());
    ASSERT_TRUE(db.is_connected());
    // The database is shared with other tests. Rows left there would break the check at the end
    // that exactly one visit was written.
    db.set_query("DELETE FROM besuche");
    db.execute();
    GLASSES_FACTORY factory(db);
    data.set_factory(&factory);
    data.set_start_of_session_now();
    data.seen_models().extend(7);
    data.seen_models().extend(9);
    clock.advance(std::chrono::seconds(61));
    // remake() ends the running visit by itself, so the row is written without a call of
    // store_session_data() from here.
    data.remake();
    // CONCAT gives NULL as soon as one of its parts is NULL, so a column left unset could not go
    // unnoticed.
    db.set_query("SELECT CONCAT(dauer_min, '/', brillen_aufgesetzt, '/', besucher_id) FROM besuche");
    auto rows = db.get_result();
    ASSERT_FALSE(rows->is_off());
    // 61 seconds give 2 minutes, the frames 7 and 9 give 2, and the last part is the installation
    // id built from the licensee. Columns of a result are counted from 1.
    EXPECT_EQ(rows->item(1), "2/2/2.2-Optik Beispiel GmbH");
    rows->next_row();
    // The result ends after one step, so there was one row and no second.
    EXPECT_TRUE(rows->is_off());
    EXPECT_EQ(data.old_no_models_seen(), 2);
}

TEST_F(PageDataTest, ChangeDbMovesTheThreeSearchesAndLeavesTheOwnerProfile) {
    STUDIO_REQUIRE_TEST_DB();
    EXPECT_EQ(broken_contract([&] { data.change_db(nullptr); }), "PAGE_DATA.change_db: db_non_void");
    test_db::create_tables(SHELL_INSTALLATION::tables(), test_db::second_database_name());
    // Only the database name differs from the first connection; server and login are the same.
    DB_CONNECTION_SETTINGS other = test_db::socket_settings();
    other.database = test_db::second_database_name();
    MYSQL_DB first, second;
    first.login(test_db::socket_settings());
    second.login(other);
    ASSERT_TRUE(first.is_connected() && second.is_connected());
    // A customer only the second database knows.
    second.set_query("INSERT INTO kunde (name, vorname) VALUES ('Zweitdaten', 'Ida')");
    second.execute();
    // Stops the test if the customer was not stored, since the search further down depends on that
    // row.
    ASSERT_FALSE(second.has_error_occurred()) << second.error_msg();

    GLASSES_FACTORY frames(first);
    CAT_FACTORY collections(first);
    CUSTOMER_FACTORY customers(first);
    DB_OWNER owner(first);
    data.set_factory(&frames);
    data.set_cat_factory(&collections);
    data.set_cust_factory(&customers);
    data.set_owner(&owner);
    // Leaves a known text as the last query of the first connection. If it is still there at the
    // end, none of the searches went to the first database after the move.
    first.set_query("SELECT 1");

    // Hands the new connection to the three searches and closes the one they had before. The
    // session's database() follows the searches, not the owner.
    data.change_db(&second);
    EXPECT_EQ(data.database(), &second);
    EXPECT_EQ(&frames.database(), &second);
    EXPECT_EQ(&collections.brillen(), &second);
    EXPECT_EQ(&customers.brillen(), &second);
    EXPECT_EQ(&owner.brillen(), &first) << "the owner profile stays";
    EXPECT_FALSE(first.is_connected()) << "the first database is let go";
    EXPECT_TRUE(second.is_connected());

    // Each search now asks the second database.
    frames.new_catalogue(0, 4);
    EXPECT_FALSE(second.has_error_occurred()) << second.error_msg();
    // Checking for the search table in the query text shows that the frame search really ran here,
    // as a lack of errors alone would also fit a search that asked nothing.
    EXPECT_NE(second.query().find(GLASSES_QUERY::search_table), std::string::npos) << second.query();
    EXPECT_TRUE(collections.new_nonempty_catalogues().has_value());
    customers.set_name("Zweitdaten");
    const CUSTOMER_FACTORY::OBJECTS found = customers.recherche_all();
    // Has to be an ASSERT, because front() on an empty list is undefined behaviour.
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(&found.front()->brillen(), &second);
    EXPECT_EQ(first.query(), "SELECT 1");

    // Moving to the connection already held lets nothing go.
    data.change_db(&second);
    // The earlier move closed the connection it left. When old and new are the same, closing the
    // old one would cut off the searches, so this case must be told apart.
    EXPECT_TRUE(second.is_connected());
}

namespace {

// The base makes no session object, since the prices are computed by static methods from their
// arguments alone. The connection is never opened; the frame needs one to be made but its prices
// are set in memory.
class PriceTest : public SHELL_TEST {
protected:
    MYSQL_DB db;
    // Must stay below db: members are initialised in the order of their declaration, and the frame
    // is made with the connection.
    std::shared_ptr<EXT_GLASSES> frame = EXT_GLASSES::make(db, std::make_shared<IMAGE_IN_FOX>());

    // Sets both prices each time, so nothing from the row before is carried over.
    void priced(float produkt, float modell) {
        frame->produkt().preis_euro = produkt;
        frame->modell().preis_euro = modell;
    }
};

}  // namespace

// A customer's price is the catalogue price with tax and margin applied one after the other, then
// raised to the next ten: 100 * 1.16 * 1.40 = 162.4 becomes 170. A result already on a ten stays.
// Without a margin, or for an optician, the catalogue price is shown with neither tax nor
// rounding. The word "ca." goes with the raised prices only.
TEST_F(PriceTest, SellingPriceAndItsCurrencyForm) {
    struct CASE {
        float produkt, modell;
        bool optician;
        float mwst, margin;
        std::string price, formatted;
    };
    // The model's price is used when the product has none. When both are 0 the text is empty, and
    // the formatted form leaves out the currency too.
    const CASE cases[] = {
        {100.0F, 0.0F, false, 16, 40, "170.00", "EUR ca.170.00 "},  // 162.4 raised to tens
        {150.0F, 0.0F, false, 0, 100, "300.00", "EUR ca.300.00 "},  // exactly 300
        {150.5F, 0.0F, false, 0, 100, "310.00", "EUR ca.310.00 "},  // 301
        {100.0F, 0.0F, true, 16, 40, "100.00", "EUR 100.00 "},      // an optician shows the catalogue price
        {129.9F, 0.0F, false, 16, 0, "129.90", "EUR 129.90 "},      // no margin
        {99.95F, 0.0F, false, 16, 0, "99.95", "EUR 99.95 "},
        {1234.567F, 0.0F, false, 16, 0, "1234.57", "EUR 1234.57 "},  // six significant digits
        {129.0F, 0.0F, true, 16, 40, "129.00", "EUR 129.00 "},
        {0.0F, 89.0F, true, 16, 0, "89.00", "EUR 89.00 "},  // the model's price
        {0.0F, 0.0F, false, 16, 40, "", ""},
    };
    for (const CASE& c : cases) {
        priced(c.produkt, c.modell);
        EXPECT_EQ(PAGE_DATA::selling_price_for(*frame, c.optician, c.mwst, c.margin), c.price) << c.produkt;
        EXPECT_EQ(PAGE_DATA::formatted_price_for(*frame, c.optician, c.mwst, c.margin, std::string("EUR")), c.formatted)
            << c.produkt;
    }
    priced(100.0F, 0.0F);
    // Without a currency the blank before the price stays, so the text starts with a space.
    EXPECT_EQ(PAGE_DATA::formatted_price_for(*frame, true, 16, 0, std::nullopt), " 100.00 ");

    PAGE_DATA_SCOPE scope;
    // The frame is checked before the owner: this new session has no owner either, yet a null
    // frame is what gets reported.
    EXPECT_EQ(broken_contract([&] { PAGE_DATA::current().selling_price(nullptr); }), "PAGE_DATA.selling_price: eg_exists");
    EXPECT_EQ(broken_contract([&] { PAGE_DATA::current().selling_price(frame.get()); }),
              "PAGE_DATA.selling_price: owner_exists");
    EXPECT_EQ(broken_contract([&] { PAGE_DATA::current().selling_price_formatted(frame.get()); }),
              "PAGE_DATA.selling_price_formatted: owner_exists");
}

TEST_F(PriceTest, ProductIdentification) {
    // No frame gives an empty text and breaks no contract, unlike the selling price.
    EXPECT_EQ(PAGE_DATA::prod_id(nullptr), "");
    struct CASE {
        std::optional<std::string> number, colour;
        std::string id;
    };
    // A missing part counts as empty but the dash always stays, so a colour without a number can
    // be told from a number without a colour.
    const CASE cases[] = {
        {"4711", "020", "4711-020"},
        {std::nullopt, "020", "-020"},
        {"4711", std::nullopt, "4711-"},
        {std::nullopt, std::nullopt, "-"},
    };
    for (const CASE& c : cases) {
        frame->modell().produktnr_extern = c.number;
        frame->modell().farbkode = c.colour;
        EXPECT_EQ(PAGE_DATA::prod_id(frame.get()), c.id);
    }
}
