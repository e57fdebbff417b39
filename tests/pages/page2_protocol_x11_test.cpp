// The frame-search page's protocol: when it may be entered, the presets of
// customer group and glasses type, the chore's query, the prompts of the
// visits and the prompts recorded for the audio-help tab.
#include <gtest/gtest.h>

#include "search_page.h"

namespace {

// Registered while globals are initialised, so googletest sets it up once before the first test.
// googletest owns the object and deletes it after the run; nothing here may delete it.
const auto* const installation = testing::AddGlobalTestEnvironment(new SEARCH_INSTALLATION);

// Puts the seeded catalogue under the shared page fixture. The tests either call goto_page(2) and
// run_chores() apart, to look at the page between its presets and its query, or call
// enter_search(), after which the query has run.
class SearchPageProtocol : public SEARCH_PAGE_TEST {
protected:
    void SetUp() override {
        SEARCH_PAGE_TEST::SetUp();
        // A skip or a fatal failure in the base SetUp only returns from that function, so it has
        // to be asked for here. Otherwise the catalogue would be seeded although the base was not
        // set up.
        if (IsSkipped() || HasFatalFailure()) return;
        seed_catalogue();
    }
};

}  // namespace

TEST_F(SearchPageProtocol, EnteredOnlyWithASexAndBothEyesPlaced) {
    open_search();
    EXPECT_FALSE(search->start_condition()) << "no portrait";
    // The reference is kept so that later changes reach the same customer the page checks.
    KUNDE& kunde = customer(true, 40, 0);
    EXPECT_TRUE(search->start_condition());
    kunde.set_sex_undefined();
    EXPECT_FALSE(search->start_condition()) << "no sex";
    // The sex is put back first, so that the eye is the only reason left for a refusal.
    kunde.set_maennlich(false);
    PAGE::data().portrait()->proc_portrait()->eye_x().put(20, 1);
    EXPECT_FALSE(search->start_condition()) << "an eye too near the border";
    window->goto_page(2);
    EXPECT_EQ(window->act_page(), 1) << "the page is not entered";
}

TEST_F(SearchPageProtocol, FirstVisitPresetsFromTheCustomer) {
    struct CASE {
        bool male;
        int age, diop, group, type;
    };
    // Ages 10 and 12 lie on the two sides of the children's limit: 10 gives kinder for either sex,
    // 12 already gives damen. Dioptres of either sign (-3, 2) preset fern, 0 presets typ_egal.
    for (const CASE& c : {CASE{true, 10, 0, PAGE2::kinder, PAGE2::typ_egal}, CASE{false, 10, -3, PAGE2::kinder, PAGE2::fern},
                          CASE{true, 40, -3, PAGE2::herren, PAGE2::fern}, CASE{false, 40, 0, PAGE2::damen, PAGE2::typ_egal},
                          CASE{false, 12, 2, PAGE2::damen, PAGE2::fern}}) {
        SCOPED_TRACE(std::to_string(c.age) + (c.male ? " male " : " female ") + std::to_string(c.diop));
        open_search();
        customer(c.male, c.age, c.diop);
        SHELL_INSTALLATION::clear_heard();
        window->goto_page(2);
        EXPECT_EQ(search->kgruppe_combo()->value(), c.group);
        EXPECT_EQ(search->type_combo()->value(), c.type);
        // Fails only if both flags are up, so a request still waiting for the chore is allowed
        // here.
        EXPECT_FALSE(search->models_requested_changed() && search->have_set_parameters_changed())
            << "presets are no change of the user";
        EXPECT_FALSE(heard("02_howto_start_search.wav"));
        EXPECT_EQ(search->models().count(), 0) << "the query waits for the chore";
        run_chores();
        EXPECT_FALSE(PAGE::data().has_kgruppe_changed());
        EXPECT_GT(search->models().count(), 0);
        // An upper bound, not equality: a group such as the children's frames may have fewer
        // models than the list has slots.
        EXPECT_LE(search->models().count(), search->count_icon_slots());
        // The window goes at the end of each round, so that the next customer meets a new page and
        // again a first visit.
        window.reset();
    }
}

TEST_F(SearchPageProtocol, FirstVisitFillsTheListAlsoWhenThePortraitPageChangedNothing) {
    open_search();
    customer(false, 40, 0);
    // An adult woman without dioptres: the search's own defaults, so the
    // portrait page raised no flag.
    PAGE::data().set_kgruppe_changed(false);
    window->goto_page(2);
    EXPECT_EQ(search->models().count(), 0);
    run_chores();
    EXPECT_EQ(search->models().count(), search->count_icon_slots()) << "filled with no pointer event";
    EXPECT_EQ(search->icon_list()->getNumItems(), search->models().count());
    // The query takes the request back. If the flag stayed up, entering the list would search
    // again.
    EXPECT_FALSE(search->models_requested_changed());
    EXPECT_EQ(search->shown_models_start(), 0);
}

// A quick tab click leaves the page before the toolkit had a moment to run
// the chore: the page shown lists nothing into the page left, and the
// portrait page's change waits for the next visit.
TEST_F(SearchPageProtocol, TheChoreDoesNothingOnceThePageWasLeft) {
    open_search();
    customer(false, 40, -3);
    PAGE::data().set_kgruppe_changed(true);
    window->goto_page(2);
    // The chore asked for by goto_page(2) is still pending here; it runs only in the next line,
    // when another page is shown.
    leave_search();
    run_chores();
    EXPECT_EQ(search->models().count(), 0) << "no query ran";
    EXPECT_EQ(search->icon_list()->getNumItems(), 0);
    // Both flags have to outlast the skipped chore, because the next visit learns from them that a
    // query is due.
    EXPECT_TRUE(search->models_requested_changed());
    EXPECT_TRUE(PAGE::data().has_kgruppe_changed()) << "the change flag stays";
    // Entered again, the chore queries with the change.
    window->goto_page(2);
    run_chores();
    EXPECT_GT(search->models().count(), 0);
    // The -3 reaching the factory shows that the query ran with the customer's dioptres and not
    // with the defaults.
    EXPECT_EQ(factory().neg_diop(), -3.0f);
    EXPECT_FALSE(PAGE::data().has_kgruppe_changed());
}

TEST_F(SearchPageProtocol, TheFirstQuerySeesTheLaidOutList) {
    open_search();
    customer(false, 40, 0);
    enter_search();
    // The query asks for as many models as the list has slots, and the slots can be counted only
    // after the layout. At the fixture's window size both numbers are 12.
    EXPECT_EQ(search->count_icon_slots(), 12);
    EXPECT_EQ(search->models().count(), 12);
}

TEST_F(SearchPageProtocol, AManualGroupSurvivesTheNextVisit) {
    open_search();
    customer(false, 40, 0);
    enter_search();
    combo_pick(search->kgruppe_combo(), PAGE2::herren_damen);
    leave_search();
    enter_search();
    EXPECT_EQ(search->kgruppe_combo()->value(), PAGE2::herren_damen);
    // The pick raised the request, and the second visit leaves it up: a manual change waits until
    // the pointer enters the list.
    EXPECT_TRUE(search->models_requested_changed()) << "the chore did not query";
}

TEST_F(SearchPageProtocol, ChangedDioptresPresetAgainAndTheChoreQueries) {
    open_search();
    KUNDE& kunde = customer(false, 40, 0);
    enter_search();
    combo_pick(search->kgruppe_combo(), PAGE2::herren_damen);
    // Runs the search asked for by the pick, so that a later refill can come only from the new
    // dioptres.
    enter_list();
    leave_search();
    // The portrait page took new dioptres.
    kunde.set_diop(-3);
    PAGE::data().set_kgruppe_changed(true);
    // The first item serves as a marker: it stays the same over goto_page(2) and changes once the
    // chore has filled the list anew.
    FX::FXIconItem* before = first_item();
    window->goto_page(2);
    // New dioptres override the group picked by hand, unlike a plain second visit, which keeps it.
    EXPECT_EQ(search->kgruppe_combo()->value(), PAGE2::damen);
    EXPECT_EQ(search->type_combo()->value(), PAGE2::fern);
    EXPECT_EQ(first_item(), before);
    run_chores();
    EXPECT_NE(first_item(), before) << "the chore queried";
    EXPECT_EQ(factory().neg_diop(), -3.0f);
    EXPECT_FALSE(PAGE::data().has_kgruppe_changed());
    EXPECT_EQ(search->shown_models_start(), 0);
}

TEST_F(SearchPageProtocol, PromptsOfTheVisits) {
    open_search();
    customer(false, 40, 0);
    SHELL_INSTALLATION::clear_heard();
    enter_search();
    EXPECT_TRUE(heard("02_do_mark_1st_glasses.wav"));
    leave_search();
    // The log is cleared before each visit, so that each check sees the prompts of that visit
    // alone.
    SHELL_INSTALLATION::clear_heard();
    enter_search();
    EXPECT_EQ(prompts_heard(), std::vector<std::string>{"02_howto_search.wav"});
    leave_search();
    SHELL_INSTALLATION::clear_heard();
    enter_search();
    EXPECT_EQ(prompts_heard(), std::vector<std::string>{"02_howto_show_similar.wav"});
    ASSERT_FALSE(SHELL_INSTALLATION::heard().empty());
    EXPECT_EQ(SHELL_INSTALLATION::heard().front(), "stop") << "the running prompt is cut off first";
    leave_search();
    SHELL_INSTALLATION::clear_heard();
    enter_search();
    EXPECT_TRUE(prompts_heard().empty()) << "the fourth visit: played already";

    // Back from the audio-help tab: nothing, even on the second visit.
    search->remake();
    // After remake() this counts as the first visit again, so start(-1) below is the second, which
    // played 02_howto_search.wav when entered from a page. The log has to stay empty altogether,
    // without even a "stop".
    search->start(1);
    search->finish(-1);
    SHELL_INSTALLATION::clear_heard();
    search->start(-1);
    EXPECT_TRUE(SHELL_INSTALLATION::heard().empty()) << "second visit, from the help tab";
    // Runs off the chore left by the starts before the fixture is torn down.
    run_chores();
}

TEST_F(SearchPageProtocol, PromptsAreRecordedForTheHelpTabAtOnce) {
    open_search();
    EXPECT_EQ(search->audio_history()->entries(),
              (std::vector<std::string>{"02_howto_getback_catalogue.wav", "02_howto_show_similar.wav",
                                        "02_howto_start_search.wav", "02_howto_search.wav", "02_howto_proceed.wav",
                                        "02_do_look_select.wav"}));
    EXPECT_EQ(search->audio_history()->item(), "02_do_look_select.wav") << "the last one newest";
    EXPECT_FALSE(heard("02_howto_search.wav")) << "recorded, not played";
}

TEST_F(SearchPageProtocol, ANewCustomerResetsTheCriteria) {
    open_search();
    customer(false, 40, 0);
    enter_search();
    combo_pick(search->material_combo(), 3);
    combo_pick(search->kgruppe_combo(), PAGE2::herren_damen);
    // Makes the slider important and raises the order flag, so that remake() has both to take
    // back.
    slide();
    search->remake();
    EXPECT_EQ(search->material_combo()->value(), 1);
    EXPECT_EQ(search->kgruppe_combo()->value(), PAGE2::herren_damen) << "the customer group is left alone";
    EXPECT_FALSE(search->thickness_sl()->is_important());
    // The request stays up while the flags of the user's changes go down: the new customer needs a
    // result, though nobody has changed a criterion yet.
    EXPECT_TRUE(search->models_requested_changed());
    EXPECT_FALSE(search->have_set_parameters_changed());
    EXPECT_FALSE(search->have_order_parameters_changed());
    EXPECT_FALSE(search->changed());
    EXPECT_FALSE(search->is_slow_connection());
}

TEST_F(SearchPageProtocol, TheThicknessSliderOnlyWhereTheColumnFits) {
    open_search();
    customer(false, 40, 0);
    // The height is changed while the page is left, and settle() lets the layout follow before the
    // page is entered. A height of 300 is too low for the column, 900 is enough.
    window->resize(window_width, 300);
    settle();
    enter_search();
    EXPECT_FALSE(search->thickness_sl()->shown()) << "the column is taller than the page";
    leave_search();
    window->resize(window_width, 900);
    settle();
    enter_search();
    EXPECT_TRUE(search->thickness_sl()->shown());
    leave_search();
    // Entered once more without a resize: the slider shown now must not upset the decision.
    enter_search();
    EXPECT_TRUE(search->thickness_sl()->shown());
}
