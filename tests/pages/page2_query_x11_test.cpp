// The frame-search page's query: every criterion item as wishes of the
// frame search, the order of a new search, when a query runs at all, the
// paging buttons after a query, and the filling of the list on a slow
// connection.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>

#include "combo_popup.h"
#include "search_page.h"

namespace {

// Registered before main runs, as googletest asks of a global environment, and owned by googletest
// from then on.
const auto* const installation = testing::AddGlobalTestEnvironment(new SEARCH_INSTALLATION);

// Drives the page in two ways. set_value() with update_models() puts criteria into the factory
// without a query; combo_pick() or slide() with enter_list() goes the user's way, where the change
// asks for a result and entering the list fetches it. Whether a query ran is seen from the list's
// first item.
class SearchPageQuery : public SEARCH_PAGE_TEST {
protected:
    void SetUp() override {
        SEARCH_PAGE_TEST::SetUp();
        // The base may have skipped or failed without leaving this function; seeding needs what it
        // sets up.
        if (IsSkipped() || HasFatalFailure()) return;
        seed_catalogue();
    }
    // Female, 40, the given dioptres; the page entered and its list filled.
    void entered(int diop = 0) {
        // The order matters: the page cannot be entered without a customer, and the log is cleared
        // last so that a test hears only what it causes itself.
        open_search();
        customer(false, 40, diop);
        enter_search();
        SHELL_INSTALLATION::clear_heard();
    }
    // Whether the list was filled anew since `before` was its first item.
    bool refilled(FX::FXIconItem* before) const { return first_item() != before; }
};

// One row of the table: `criteria` sets the page, `expect` reads the wishes that reached the
// factory, and `what` names the row in a failure.
struct WISH_CASE {
    const char* what;
    std::function<void(PAGE2&)> criteria;
    std::function<void(const GLASSES_FACTORY&)> expect;
};

}  // namespace

TEST_F(SearchPageQuery, EveryItemBecomesItsWishes) {
    // Entered with -3 so that the rows for distance glasses have dioptres to pass on. The rows run
    // on the same page without a reset, so each one also has to replace what the rows before it
    // left behind.
    entered(-3);
    const std::vector<WISH_CASE> cases = {
        {"Herrenbrillen", [](PAGE2& p) { p.kgruppe_combo()->set_value(1); },
         [](const GLASSES_FACTORY& f) {
             EXPECT_EQ(f.soll_kgruppe(), "Herren");
             EXPECT_EQ(f.wichtig_kgruppe(), GLASSES_WISHES::wichtig_gleich);
         }},
        {"Damenbrillen", [](PAGE2& p) { p.kgruppe_combo()->set_value(2); },
         [](const GLASSES_FACTORY& f) {
             EXPECT_EQ(f.soll_kgruppe(), "Damen");
             EXPECT_EQ(f.wichtig_kgruppe(), GLASSES_WISHES::wichtig_gleich);
         }},
        {"Herren/Damen: not for children", [](PAGE2& p) { p.kgruppe_combo()->set_value(3); },
         [](const GLASSES_FACTORY& f) {
             // The wish names a single group, so two groups are asked for by excluding the third:
             // unequal to "Kinder" leaves men's and women's frames.
             EXPECT_EQ(f.soll_kgruppe(), "Kinder");
             EXPECT_EQ(f.wichtig_kgruppe(), GLASSES_WISHES::wichtig_ungleich);
         }},
        {"Kinderbrillen", [](PAGE2& p) { p.kgruppe_combo()->set_value(4); },
         [](const GLASSES_FACTORY& f) {
             EXPECT_EQ(f.soll_kgruppe(), "Kinder");
             EXPECT_EQ(f.wichtig_kgruppe(), GLASSES_WISHES::wichtig_gleich);
         }},
        {"Typ egal", [](PAGE2& p) { p.type_combo()->set_value(1); },
         [](const GLASSES_FACTORY& f) {
             EXPECT_FALSE(f.wichtig_brillengruppe());
             // The customer's -3 was preset with fern on entry, so the 0 shows that dropping the
             // type also drops the dioptres.
             EXPECT_EQ(f.neg_diop(), 0.0f);
             EXPECT_EQ(f.pos_diop(), 0.0f);
         }},
        {"Fernbrillen: the customer's -3", [](PAGE2& p) { p.type_combo()->set_value(2); },
         [](const GLASSES_FACTORY& f) {
             EXPECT_TRUE(f.wichtig_brillengruppe());
             EXPECT_EQ(f.soll_brillengruppe(), "Normal");
             // The sign chooses the field: -3 goes to neg_diop and pos_diop stays 0.
             EXPECT_EQ(f.neg_diop(), -3.0f);
             EXPECT_EQ(f.pos_diop(), 0.0f);
         }},
        {"Nahbrillen", [](PAGE2& p) { p.type_combo()->set_value(3); },
         [](const GLASSES_FACTORY& f) {
             EXPECT_EQ(f.soll_brillengruppe(), "Normal");
             EXPECT_TRUE(f.wichtig_brillengruppe());
             // The group is "Normal" as for distance glasses; the two rows differ in the dioptres,
             // which are left out here.
             EXPECT_EQ(f.neg_diop(), 0.0f);
         }},
        {"Fern-Nah-Brillen", [](PAGE2& p) { p.type_combo()->set_value(4); },
         [](const GLASSES_FACTORY& f) {
             EXPECT_EQ(f.soll_brillengruppe(), "Normal");
             // The -3 has to come back after the row before set it to 0.
             EXPECT_EQ(f.neg_diop(), -3.0f);
         }},
        {"Halbbrillen", [](PAGE2& p) { p.type_combo()->set_value(5); },
         [](const GLASSES_FACTORY& f) {
             EXPECT_EQ(f.soll_brillengruppe(), "Halb");
             EXPECT_TRUE(f.wichtig_brillengruppe());
             EXPECT_EQ(f.neg_diop(), 0.0f);
         }},
        {"Sonnenbrillen", [](PAGE2& p) { p.type_combo()->set_value(6); },
         [](const GLASSES_FACTORY& f) { EXPECT_EQ(f.soll_brillengruppe(), "Sonnen"); }},
        {"Material egal", [](PAGE2& p) { p.material_combo()->set_value(1); },
         [](const GLASSES_FACTORY& f) { EXPECT_EQ(f.wichtig_material(), GLASSES_WISHES::unwichtig); }},
        {"Metall", [](PAGE2& p) { p.material_combo()->set_value(2); },
         [](const GLASSES_FACTORY& f) {
             EXPECT_EQ(f.soll_material(), "Metall");
             EXPECT_EQ(f.wichtig_material(), GLASSES_WISHES::wichtig_gleich);
         }},
        {"Titan", [](PAGE2& p) { p.material_combo()->set_value(3); },
         [](const GLASSES_FACTORY& f) { EXPECT_EQ(f.soll_material(), "Titan"); }},
        {"Kunststoff", [](PAGE2& p) { p.material_combo()->set_value(4); },
         [](const GLASSES_FACTORY& f) {
             EXPECT_EQ(f.soll_material(), "Kunststoff");
             EXPECT_EQ(f.wichtig_material(), GLASSES_WISHES::wichtig_gleich);
         }},
        {"randlos", [](PAGE2& p) { p.material_combo()->set_value(5); },
         [](const GLASSES_FACTORY& f) { EXPECT_EQ(f.soll_material(), "randlos"); }},
        {"kein Kunststoff", [](PAGE2& p) { p.material_combo()->set_value(6); },
         [](const GLASSES_FACTORY& f) {
             EXPECT_EQ(f.soll_material(), "Kunststoff");
             // Same material as the "Kunststoff" row; only the importance turns the wish into an
             // exclusion.
             EXPECT_EQ(f.wichtig_material(), GLASSES_WISHES::wichtig_ungleich);
         }},
        {"Form egal", [](PAGE2& p) { p.gestalt_combo()->set_value(1); },
         [](const GLASSES_FACTORY& f) { EXPECT_FALSE(f.wichtig_gestalt()); }},
        {"Oval/rund", [](PAGE2& p) { p.gestalt_combo()->set_value(2); },
         [](const GLASSES_FACTORY& f) {
             EXPECT_EQ(f.soll_gestalt(), "Oval");
             EXPECT_TRUE(f.wichtig_gestalt());
         }},
        {"Rechteck", [](PAGE2& p) { p.gestalt_combo()->set_value(3); },
         [](const GLASSES_FACTORY& f) { EXPECT_EQ(f.soll_gestalt(), "Rechteck"); }},
        {"Pilot", [](PAGE2& p) { p.gestalt_combo()->set_value(4); },
         [](const GLASSES_FACTORY& f) { EXPECT_EQ(f.soll_gestalt(), "Pilot"); }},
        {"Katzenauge", [](PAGE2& p) { p.gestalt_combo()->set_value(5); },
         [](const GLASSES_FACTORY& f) { EXPECT_EQ(f.soll_gestalt(), "Katzenauge"); }},
        {"Brauenbetont", [](PAGE2& p) { p.gestalt_combo()->set_value(6); },
         [](const GLASSES_FACTORY& f) { EXPECT_EQ(f.soll_gestalt(), "Brauen"); }},
        {"the long colour in full",
         [](PAGE2& p) {
             const auto& all = p.farben();
             // Box values count from 1 and the vector from 0, hence the + 1: a colour at index 4
             // is value 5. Index 0 belongs to value 1, the entry for any colour.
             p.farben_combo()->set_value(
                 static_cast<int>(std::find(all.begin(), all.end(), search_catalogue::long_colour) - all.begin()) + 1);
         },
         [](const GLASSES_FACTORY& f) {
             EXPECT_TRUE(f.wichtig_farbname());
             EXPECT_EQ(f.soll_farbname(), search_catalogue::long_colour);
         }},
        {"Farbe egal", [](PAGE2& p) { p.farben_combo()->set_value(1); },
         [](const GLASSES_FACTORY& f) { EXPECT_FALSE(f.wichtig_farbname()); }},
        {"collection SO", [](PAGE2& p) { p.katalog_combo()->set_value(3); },
         [](const GLASSES_FACTORY& f) {
             EXPECT_TRUE(f.wichtig_kollektion());
             EXPECT_EQ(f.soll_kollektion(), "SO");
         }},
        {"Kollektion egal", [](PAGE2& p) { p.katalog_combo()->set_value(1); },
         [](const GLASSES_FACTORY& f) { EXPECT_FALSE(f.wichtig_kollektion()); }},
        {"lens width 52", [](PAGE2& p) { p.width_combo()->set_value(4); },
         [](const GLASSES_FACTORY& f) {
             EXPECT_TRUE(f.wichtig_scheibenbreite());
             // Value 4 stands for 52 here, and value 3 for 50 in the query test below; value 1 is
             // the entry for any size.
             EXPECT_EQ(f.soll_scheibenbreite(), 52.0f);
             EXPECT_FALSE(f.wichtig_farbe()) << "never the colour similarity";
         }},
        {"Größe egal", [](PAGE2& p) { p.width_combo()->set_value(1); },
         [](const GLASSES_FACTORY& f) { EXPECT_FALSE(f.wichtig_scheibenbreite()); }},
        {"thickness important",
         [](PAGE2& p) {
             // Over the women's frames of any kind, whose rims differ.
             p.set_defaults();
             p.kgruppe_combo()->set_value(PAGE2::damen);
             // The last argument is the check box beside the slider. With true the position
             // becomes a wish; the next row passes the same 1.0 with false and no wish may remain.
             PAGE2::set_slider(p.thickness_sl(), 1.0, true);
         },
         [](const GLASSES_FACTORY& f) {
             EXPECT_TRUE(f.wichtig_dicke());
             // A fatal assertion inside a lambda leaves only the lambda, so the loop still goes on
             // to the remaining rows.
             ASSERT_NE(f.dicke(), nullptr);
             EXPECT_GT(f.soll_dicke(), 0.0f);
         }},
        {"thickness not important", [](PAGE2& p) { PAGE2::set_slider(p.thickness_sl(), 1.0, false); },
         [](const GLASSES_FACTORY& f) { EXPECT_FALSE(f.wichtig_dicke()); }},
    };
    for (const WISH_CASE& c : cases) {
        SCOPED_TRACE(c.what);
        FX::FXIconItem* before = first_item();
        c.criteria(*search);
        // Hands the criteria to the factory in any case but queries only when a new result was
        // asked for. That lets the rows check their wishes without refilling the list.
        search->update_models();
        c.expect(factory());
        EXPECT_FALSE(refilled(before)) << "no new result was wanted: no query";
    }
}

// Every list criterion counts what its box shows: the mouse over another
// entry of the open list and Escape change none, and ask for no search.
// The search then has no colour wish; a click on a colour makes it the wish.
TEST_F(SearchPageQuery, OnlyAChoiceInAnOpenListChangesTheSearch) {
    entered();
    for (CHECKED_COMBO* criterion :
         {search->kgruppe_combo(), search->katalog_combo(), search->type_combo(), search->material_combo(),
          search->gestalt_combo(), search->farben_combo(), search->width_combo()}) {
        FX::FXComboBox* box = criterion->combo();
        SCOPED_TRACE(box->getItemText(0).text());
        // Value and shown text are both kept, because moving over an open list could change one
        // without the other.
        const int before = criterion->value();
        const std::string shown = box->getText().text();
        combo_popup::open(box);
        // Values count from 1 and the entries of the open list from 0, so `before` used as an
        // index is the entry after the current one. With value 1 of 6 the mouse goes to index 1,
        // the second entry; with value 6 the remainder is 0 and it goes round to the first. The
        // entry is therefore another one whenever the box has more than one.
        combo_popup::hover(box, before % criterion->max());
        combo_popup::escape(box);
        EXPECT_EQ(criterion->value(), before);
        EXPECT_EQ(std::string(box->getText().text()), shown);
    }
    EXPECT_FALSE(search->models_requested_changed()) << "nothing was chosen";

    // The colours of the frames shown.
    const auto colours_shown = [this] {
        // The list gives only ids, so the colours are looked up in the seeded models. An id not
        // found there is left out.
        const std::vector<search_catalogue::MODEL> all = search_catalogue::models();
        std::set<std::string> shown;
        for (const int id : shown_ids()) {
            const auto model = std::find_if(all.begin(), all.end(), [id](const auto& m) { return m.id == id; });
            if (model != all.end()) shown.insert(model->colour);
        }
        return shown;
    };
    FX::FXComboBox* colours = search->farben_combo()->combo();
    // Taken before the list is opened, to compare with what the box shows after Escape and a
    // search.
    const std::string no_colour = colours->getText().text();
    combo_popup::open(colours);
    // The same entry is clicked further down, so the two halves differ only in Escape against a
    // click.
    combo_popup::hover(colours, 2);
    combo_popup::escape(colours);
    combo_pick(search->type_combo(), 1);  // a choice elsewhere asks for a new result
    enter_list();
    EXPECT_EQ(std::string(colours->getText().text()), no_colour);
    EXPECT_FALSE(factory().wichtig_farbname()) << "no colour wish";
    // More than one colour among the frames shows that the search was not narrowed by the entry
    // the mouse had passed over.
    EXPECT_GT(colours_shown().size(), 1u) << "frames of every colour";

    combo_popup::open(colours);
    combo_popup::click(colours, 2);
    EXPECT_TRUE(search->models_requested_changed()) << "the choice asks for a search";
    enter_list();
    // Entry 2 of the open list and index 2 of farben() both count from 0, so they name the same
    // colour.
    const std::string wished = search->farben()[2];
    EXPECT_TRUE(factory().wichtig_farbname());
    EXPECT_EQ(factory().soll_farbname(), wished);
    EXPECT_EQ(colours_shown(), std::set<std::string>{wished});
}

TEST_F(SearchPageQuery, FernbrillenForACustomerWithoutDioptresAskNoDioptres) {
    entered(0);
    // Without dioptres the type still asks for the group "Normal", but both dioptre wishes stay 0.
    // A customer with -3 gets -3 for the same type.
    search->type_combo()->set_value(PAGE2::fern);
    search->update_models();
    EXPECT_EQ(factory().soll_brillengruppe(), "Normal");
    EXPECT_EQ(factory().neg_diop(), 0.0f);
    EXPECT_EQ(factory().pos_diop(), 0.0f);
}

TEST_F(SearchPageQuery, QueriesBringTheFramesOfTheCriteria) {
    entered();
    struct CASE {
        const char* what;
        std::function<void(PAGE2&)> criteria;
        // A plain function pointer, so the predicates may not capture anything. They judge the
        // seeded models directly, which gives an expected result that does not depend on the
        // page's query.
        bool (*wanted)(const search_catalogue::MODEL&);
    };
    const std::vector<CASE> cases = {
        {"Herren/Damen, kein Kunststoff, Pilot",
         [](PAGE2& p) {
             p.kgruppe_combo()->set_value(PAGE2::herren_damen);
             p.material_combo()->set_value(6);
             p.gestalt_combo()->set_value(4);
         },
         [](const search_catalogue::MODEL& m) { return !m.kinder && m.material != "Kunststoff" && m.gestalt == "Pilot"; }},
        {"Kinderbrillen", [](PAGE2& p) { p.kgruppe_combo()->set_value(PAGE2::kinder); },
         [](const search_catalogue::MODEL& m) { return m.kinder; }},
        {"Damen, collection SO, width 50",
         [](PAGE2& p) {
             p.katalog_combo()->set_value(3);
             p.width_combo()->set_value(3);
         },
         [](const search_catalogue::MODEL& m) { return m.damen && m.kollektion == 2 && m.width == 50; }},
        {"Damen, the long colour",
         [](PAGE2& p) {
             const auto& all = p.farben();
             p.farben_combo()->set_value(
                 static_cast<int>(std::find(all.begin(), all.end(), search_catalogue::long_colour) - all.begin()) + 1);
         },
         [](const search_catalogue::MODEL& m) { return m.damen && m.colour == search_catalogue::long_colour; }},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.what);
        search->set_defaults();
        // The group is set before the row's criteria, so that a row such as "Kinderbrillen" can
        // still replace it.
        search->kgruppe_combo()->set_value(PAGE2::damen);
        c.criteria(*search);
        // Comes last and stands for the user: it raises the request without which entering the
        // list would query nothing. The value 1 itself leaves the type open.
        combo_pick(search->type_combo(), 1);  // the user's change asks for a new result
        const std::set<int> expected = search_catalogue::ids(c.wanted);
        // The list shows at most 12 frames at a time, so a larger expected set could not match and
        // would only give a misleading difference below.
        ASSERT_LE(expected.size(), 12u) << "one page";
        enter_list();
        const std::vector<int> shown = shown_ids();
        // Compared as sets, because a new search may bring its frames in random order.
        EXPECT_EQ(std::set<int>(shown.begin(), shown.end()), expected);
    }
}

// Goes through all four pairs of setting and slider. An important slider wins over both other
// orders; without it the setting decides between stock first and random.
TEST_F(SearchPageQuery, TheOrderOfANewSearch) {
    entered();
    for (const bool stock_first : {false, true}) {
        settings().set_stock_first(stock_first ? "true" : "false");
        for (const bool important : {false, true}) {
            SCOPED_TRACE(std::string(stock_first ? "stock first, " : "") + (important ? "slider important" : ""));
            // Clears the order left by the round before, so that the flags checked below come from
            // this search.
            factory().set_order_off();
            PAGE2::set_slider(search->thickness_sl(), 0.3, important);
            slide();
            // slide() makes the slider important by itself, so the wanted state has to be set
            // again after it. The slide is still needed, because it raises the request that makes
            // entering the list query.
            search->thickness_sl()->set_important(important);
            enter_list();
            EXPECT_EQ(factory().order_by_lager(), stock_first && !important);
            EXPECT_EQ(factory().order_is_random(), !stock_first && !important);
            EXPECT_EQ(factory().wichtig_dicke(), important);
            EXPECT_FALSE(search->have_order_parameters_changed());
            EXPECT_EQ(search->shown_models_start(), 0);
        }
    }
}

TEST_F(SearchPageQuery, OnlyEnteringTheListQueriesAndOnlyOnce) {
    entered();
    FX::FXIconItem* before = first_item();
    ASSERT_NE(before, nullptr);
    combo_pick(search->material_combo(), 2);
    EXPECT_FALSE(refilled(before)) << "a combo change queries nothing";
    EXPECT_TRUE(search->models_requested_changed());
    EXPECT_TRUE(search->have_set_parameters_changed());
    // The waiting search is shown at the forward button: alert colour and enabled, while back is
    // off. After the query the normal colour returns.
    EXPECT_EQ(search->turn_forward()->getTextColor(), FX::FXColor(GUI_CONST::const_().text_color_alert()));
    EXPECT_TRUE(search->turn_forward()->isEnabled());
    EXPECT_FALSE(search->turn_backward()->isEnabled());
    EXPECT_TRUE(heard("02_howto_start_search.wav"));
    // Cleared so that the next check hears only the second change.
    SHELL_INSTALLATION::clear_heard();
    combo_pick(search->gestalt_combo(), 3);
    EXPECT_FALSE(heard("02_howto_start_search.wav")) << "once per customer";

    enter_list();
    EXPECT_TRUE(refilled(before));
    EXPECT_FALSE(search->models_requested_changed());
    EXPECT_FALSE(search->have_set_parameters_changed());
    EXPECT_EQ(search->turn_forward()->getTextColor(), FX::FXColor(GUI_CONST::const_().text_color()));
    // The marker has to be taken anew, since the query has just replaced the items.
    before = first_item();
    enter_list();
    EXPECT_FALSE(refilled(before)) << "nothing changed: no query";
}

TEST_F(SearchPageQuery, ASliderMoveOnlyAsksForASearch) {
    entered();
    FX::FXIconItem* before = first_item();
    slide();
    EXPECT_FALSE(refilled(before));
    EXPECT_TRUE(search->thickness_sl()->is_important());
    EXPECT_TRUE(search->models_requested_changed());
    // A slider move raises the order flag and not the one for set parameters, which belongs to the
    // boxes. Both kinds of change raise the common request.
    EXPECT_TRUE(search->have_order_parameters_changed());
    EXPECT_FALSE(search->have_set_parameters_changed());
    EXPECT_EQ(search->turn_forward()->getTextColor(), FX::FXColor(GUI_CONST::const_().text_color_alert()));
    EXPECT_TRUE(search->turn_forward()->isEnabled());
    EXPECT_FALSE(search->turn_backward()->isEnabled());
    EXPECT_EQ(prompts_heard(), std::vector<std::string>{"02_howto_start_search.wav"});
    SHELL_INSTALLATION::clear_heard();
    slide();
    EXPECT_TRUE(prompts_heard().empty()) << "the prompt plays once";
    // Unchecking the box is a change of the order too.
    search->thickness_sl()->on_check(search->thickness_sl()->chck(), 0, nullptr);
    EXPECT_TRUE(search->have_order_parameters_changed());
}

TEST_F(SearchPageQuery, PagingButtonsAfterAQuery) {
    entered();
    // Damen frames fill more than one page: on the first page back is off.
    EXPECT_EQ(search->models().count(), 12);
    EXPECT_FALSE(search->turn_backward()->isEnabled());
    EXPECT_TRUE(search->turn_forward()->isEnabled());
    // A short first page: forward stays on.
    search->katalog_combo()->set_value(3);
    search->material_combo()->set_value(3);
    combo_pick(search->gestalt_combo(), 4);
    enter_list();
    EXPECT_EQ(shown_ids().size(), 2u) << "R and its variant";
    EXPECT_FALSE(search->turn_backward()->isEnabled());
    EXPECT_TRUE(search->turn_forward()->isEnabled());
    // Nothing found: the prompt, an empty list.
    search->material_combo()->set_value(2);
    combo_pick(search->gestalt_combo(), 4);
    enter_list();
    EXPECT_TRUE(search->models().is_empty());
    EXPECT_EQ(search->icon_list()->getNumItems(), 0);
    EXPECT_TRUE(heard("02_msg_nothing_found.wav"));
}

TEST_F(SearchPageQuery, AFailedSearchIsSaidNotTakenForNothingFound) {
    entered();
    // Shows that searching worked before the table goes, so the failure below can be put down to
    // the missing table.
    ASSERT_EQ(search->models().count(), 12);
    // The products go from under the page: the next search fails on the server.
    test_db::admin_execute("DROP TABLE `" + test_db::database_name() + "`.produkt");
    // Cleared so that the single message counted below comes from this search.
    dialogs.messages.clear();
    // A change is needed for the failure to show at all: without a request, entering the list
    // would send no query.
    search->material_combo()->set_value(2);
    combo_pick(search->gestalt_combo(), 4);
    enter_list();
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].kind, DIALOGS::KIND::error);
    EXPECT_EQ(dialogs.messages[0].caption, "Fehler");
    // rfind() from position 0 can match only at the very start, so a result of 0 means the text
    // begins with this prefix.
    EXPECT_EQ(dialogs.messages[0].text.rfind("Die Fassungssuche ist fehlgeschlagen: ", 0), 0u)
        << dialogs.messages[0].text;
    // Only the table's name is looked for, because the rest of the wording is the server's.
    EXPECT_NE(dialogs.messages[0].text.find("produkt"), std::string::npos) << "the server's message";
    EXPECT_FALSE(heard("02_msg_nothing_found.wav"));
}

TEST_F(SearchPageQuery, SlowConnectionFillsStepwiseFromThreeFrames) {
    entered();
    // The frames come straight from the factory and go to fill_list() by hand, so their number can
    // be chosen exactly on both sides of the limit: two are filled at once, three step by step.
    const PAGE2::FRAMES frames = factory().new_catalogue(0, 3);
    ASSERT_EQ(frames.size(), 3u);
    const PAGE2::FRAMES two(frames.begin(), frames.begin() + 2);
    search->set_slow_connection(true);
    search->fill_list(&two);
    EXPECT_FALSE(search->was_filled_stepwise());
    EXPECT_EQ(search->icon_list()->getNumItems(), 2);

    // The stepwise filling handles no other event meanwhile.
    struct CHORE_TARGET : FX::FXObject {
        long handle(FX::FXObject*, FX::FXSelector, void*) override { return ++ran; }
        long ran = 0;
    } target;
    // FOX runs a chore when its event loop is idle. If the filling let the loop run between two
    // rows, the counter would rise above 0.
    SINGLE_FOX_APPLICATION::app().addChore(&target, FXSEL(FX::SEL_CHORE, 1));
    search->fill_list(&frames);
    EXPECT_TRUE(search->was_filled_stepwise());
    EXPECT_EQ(search->icon_list()->getNumItems(), 3);
    EXPECT_EQ(target.ran, 0);
    // The application keeps the bare address of the target, so the chore has to go before the
    // local object does. The checks before it are EXPECT and not ASSERT, so that a failure still
    // reaches this line.
    SINGLE_FOX_APPLICATION::app().removeChore(&target, FXSEL(FX::SEL_CHORE, 1));

    search->set_slow_connection(false);
    // The same three frames again: on a fast connection their number no longer leads to stepwise
    // filling.
    search->fill_list(&frames);
    EXPECT_FALSE(search->was_filled_stepwise());
}

TEST_F(SearchPageQuery, ARemoteHostMeansRowsWithoutPictures) {
    entered();
    EXPECT_FALSE(search->is_slow_connection()) << "localhost";
    const std::string host = window->db()->hostname();
    // The foreign name is in place only while remake() judges the connection. The real host is put
    // back at once, so that the query below still reaches the test database.
    window->db()->set_host("db.example.org");
    search->remake();
    window->db()->set_host(host);
    // Still slow although the old host is back: the judgement was made in remake() and is kept
    // until a query corrects it.
    EXPECT_TRUE(search->is_slow_connection());
    combo_pick(search->type_combo(), 1);
    enter_list();
    // The rows come without their pictures, so the list is filled step by step while the
    // thumbnails are fetched.
    EXPECT_TRUE(factory().is_retrieve_without_blobs());
    EXPECT_TRUE(search->was_filled_stepwise());
    EXPECT_EQ(search->models().count(), 12) << "thumbnails read one by one";
    // The query was quick: more than five frames in no time make the connection fast.
    EXPECT_FALSE(search->is_slow_connection());
}
