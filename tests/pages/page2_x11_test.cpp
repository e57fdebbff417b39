// The frame-search page as built: the items of its criteria from the
// catalogue, the defaults, the frames per page, the seen flag of a caption,
// the slider setter, the operations the page offers without using them
// (the hue wedge, the wider left column, the double-click prompt), and the
// page's rules for slow connections, paging, the zoom window's size and
// place and the left column's growth.
#include <gtest/gtest.h>

#include <cmath>

#include "imaging/pixel.h"
#include "search_page.h"
#include "support/broken_contract.h"

// Last: the X headers define words that the test library uses.
#include "support/window_pixel.h"

namespace {

// The initializer runs before main, so the environment is registered by the time the tests start;
// googletest owns the object and deletes it.
const auto* const installation = testing::AddGlobalTestEnvironment(new SEARCH_INSTALLATION);

// Adds no set-up of its own: each test decides whether seed_catalogue() comes before
// open_search(). The order matters, because the criteria take their items from the catalogue as it
// stands when the page opens.
class SearchPageBuilt : public SEARCH_PAGE_TEST {};

}  // namespace

TEST_F(SearchPageBuilt, CriteriaHoldTheirItems) {
    seed_catalogue();
    open_search();
    EXPECT_EQ(search->page_no(), 2);
    EXPECT_EQ(items(search->kgruppe_combo()),
              (std::vector<std::string>{"Herrenbrillen", "Damenbrillen", "Herren/Damen", "Kinderbrillen"}));
    EXPECT_EQ(items(search->katalog_combo()), (std::vector<std::string>{"Kollektion egal", "KL", "SO", "WI"}))
        << "ZZ has no model with a photo";
    EXPECT_EQ(items(search->type_combo()),
              (std::vector<std::string>{"Typ egal", "Fernbrillen", "Nahbrillen", "Fern-Nah-Brillen", "Halbbrillen",
                                        "Sonnenbrillen"}));
    EXPECT_EQ(items(search->material_combo()), (std::vector<std::string>{"Material egal", "Metall", "Titan",
                                                                         "Kunststoff", "randlos", "kein Kunststoff"}));
    EXPECT_EQ(items(search->gestalt_combo()), (std::vector<std::string>{"Form egal", "Oval/rund", "Rechteck", "Pilot",
                                                                        "Katzenauge", "Brauenbetont"}));
    EXPECT_EQ(items(search->width_combo()), (std::vector<std::string>{"Größe egal", "48", "50", "52", "66"}));
    // Unlike the colours below, the sizes are kept exactly as the combo shows them.
    EXPECT_EQ(search->groessen(), items(search->width_combo()));

    // The long colour name is cut in the combo only.
    const std::vector<std::string> shown = items(search->farben_combo());
    // Equal lengths let a position in farben() serve as the index into the combo's items a few
    // lines down.
    ASSERT_EQ(shown.size(), search->farben().size());
    EXPECT_EQ(shown.front(), "Farbe egal");
    const auto full = std::find(search->farben().begin(), search->farben().end(), search_catalogue::long_colour);
    ASSERT_NE(full, search->farben().end());
    // The 22 characters come out as the 15 of "Dunkelblau-Tran", while farben() still holds the
    // whole name. A search by colour therefore has to go by farben(), not by the combo's text.
    EXPECT_EQ(search_catalogue::long_colour.size(), 22u);
    EXPECT_EQ(shown[static_cast<std::size_t>(full - search->farben().begin())], "Dunkelblau-Tran");
    EXPECT_NE(std::find(shown.begin(), shown.end(), "rot"), shown.end()) << "short names whole";

    EXPECT_TRUE(search->help_label()->shown());
    EXPECT_EQ(std::string(search->help_label()->getText().text()),
              STRING_HELPER::formatted("Auf eine Fassung klicken!", "\n", 18));
    EXPECT_EQ(std::string(search->thickness_sl()->chck()->getText().text()), "Randdicke");
    EXPECT_EQ(std::string(search->turn_forward()->getText().text()), "Vorwärts blättern");
    EXPECT_EQ(std::string(search->turn_backward()->getText().text()), "Rückwärts blättern");
    EXPECT_FALSE(search->zoom_popup()->shown());
    // FOX sends a widget's messages to its target under its selector. With another target or id,
    // the presses and double clicks on the list would not reach the page's handlers.
    EXPECT_EQ(search->icon_list()->getTarget(), search);
    EXPECT_EQ(search->icon_list()->getSelector(), FX::FXSelector(PAGE2::id_list));
}

// No seeding here, so the lists that depend on the catalogue shrink to their first entry. That
// entry must remain, because set_defaults() selects item 1.
TEST_F(SearchPageBuilt, EmptyCatalogueGivesOnlyTheAnyItems) {
    open_search();
    EXPECT_EQ(items(search->katalog_combo()), std::vector<std::string>{"Kollektion egal"});
    EXPECT_EQ(items(search->farben_combo()), std::vector<std::string>{"Farbe egal"});
    EXPECT_EQ(search->farben(), std::vector<std::string>{"Farbe egal"});
    EXPECT_EQ(items(search->width_combo()), std::vector<std::string>{"Größe egal"});
}

TEST_F(SearchPageBuilt, DefaultsLeaveTheCustomerGroupAlone) {
    seed_catalogue();
    open_search();
    // Combo values count from 1, and 1 is the "egal" item. Setting 2 moves each of the six off its
    // default, so the reset below has something to undo.
    for (CHECKED_COMBO* combo : {search->material_combo(), search->katalog_combo(), search->gestalt_combo(),
                                 search->farben_combo(), search->width_combo(), search->type_combo()})
        combo->set_value(2);
    search->kgruppe_combo()->set_value(3);
    // Both the position and the importance differ from the defaults here, so a reset of just one
    // of them would be noticed.
    PAGE2::set_slider(search->thickness_sl(), 0.9, true);
    search->set_defaults();
    for (CHECKED_COMBO* combo : {search->material_combo(), search->katalog_combo(), search->gestalt_combo(),
                                 search->farben_combo(), search->width_combo(), search->type_combo()})
        EXPECT_EQ(combo->value(), 1);
    // The customer group is no search default: the value chosen before the call must survive it.
    EXPECT_EQ(search->kgruppe_combo()->value(), 3);
    EXPECT_EQ(search->thickness_sl()->value(), 50);
    EXPECT_FALSE(search->thickness_sl()->is_important());
}

// The cases fit slots of 200 x 104: 999 x 420 gives 4 columns by 4 rows, 16 in all, and 800 x 312
// gives 4 by 3, 12 in all. The minimum of 1 holds for the product, not for the columns alone: 150
// x 600 has no whole column and gives 1, not 5.
TEST_F(SearchPageBuilt, FramesPerPage) {
    struct CASE {
        int width, height, slots;
    };
    for (const CASE& c : {CASE{999, 420, 16}, CASE{150, 600, 1}, CASE{200, 104, 1}, CASE{0, 0, 1}, CASE{800, 312, 12}})
        EXPECT_EQ(PAGE2::icon_slots_for(c.width, c.height), c.slots) << c.width << " x " << c.height;
    open_search();
    // The page's count must follow the list's size as laid out, not a fixed number.
    EXPECT_EQ(search->count_icon_slots(),
              PAGE2::icon_slots_for(search->icon_list()->getWidth(), search->icon_list()->getHeight()));
    EXPECT_EQ(search->count_icon_slots(), 12) << "the window of the tests is sized for 12";
}

TEST_F(SearchPageBuilt, SliderSetter) {
    open_search();
    CHECKED_SLIDER* slider = search->thickness_sl();
    // The setter takes a fraction from 0 to 1 and the slider stands at its hundredfold, both ends
    // included.
    for (const auto& [v, position] : {std::pair{0.0, 0}, std::pair{0.5, 50}, std::pair{1.0, 100}}) {
        PAGE2::set_slider(slider, v, true);
        EXPECT_EQ(slider->value(), position);
        EXPECT_TRUE(slider->is_important());
    }
    PAGE2::set_slider(slider, 0.5, false);
    EXPECT_FALSE(slider->is_important());
    // broken_contract() hands back the class, method and clause of the precondition that the call
    // violated.
    EXPECT_EQ(broken_contract([&] { PAGE2::set_slider(slider, 1.5, true); }), "PAGE2.set_slider: valid_value");
    EXPECT_EQ(broken_contract([] { PAGE2::set_slider(nullptr, 0.5, true); }), "PAGE2.set_slider: slider_exists");
    // The refused 1.5 must not have moved the slider: it still stands where the last valid call
    // put it.
    EXPECT_EQ(slider->value(), 50);
}

TEST_F(SearchPageBuilt, SeenFramesGetAStarOnce) {
    seed_catalogue();
    open_search();
    customer(false, 40, 0);
    enter_search();
    ASSERT_GE(search->models().count(), 4);
    // models() and caption() count from 1, whereas the icon list's own items count from 0. So
    // frame 1 is item 0 in the setItemText() calls below.
    const FITTING& first = *search->models().i_th(1);
    const std::string plain = caption(1);
    search->highlight_text(first, 1);
    EXPECT_EQ(caption(1), plain) << "not seen";
    // The seen flag goes by the frame's id; the same call that left the caption alone before now
    // adds the star.
    PAGE::data().seen_models().extend(first.id());
    search->highlight_text(first, 1);
    EXPECT_EQ(caption(1), plain + " *");
    search->highlight_text(first, 1);
    EXPECT_EQ(caption(1), plain + " *") << "once";
    // A caption that already ends in a star gets no second one, even when no blank stands before
    // it.
    search->icon_list()->setItemText(0, "Sonne*");
    search->highlight_text(first, 1);
    EXPECT_EQ(caption(1), "Sonne*");
    search->icon_list()->setItemText(0, "");
    search->highlight_text(first, 1);
    EXPECT_EQ(caption(1), " *");
    // Valid indexes run from 1 to the number of frames listed; both neighbours of that range are
    // refused.
    EXPECT_EQ(broken_contract([&] { search->highlight_text(first, search->models().count() + 1); }),
              "PAGE2.highlight_text: valid_index");
    EXPECT_EQ(broken_contract([&] { search->highlight_text(first, 0); }), "PAGE2.highlight_text: valid_index");
}

TEST_F(SearchPageBuilt, ColourWedgePaintsTheHueWedge) {
    seed_catalogue();
    open_search();
    // A window of its own, so that the whole wedge is on the screen; it goes
    // before the page, whose criterion the slider is.
    auto top = std::make_unique<FX::FXMainWindow>(&SINGLE_FOX_APPLICATION::app(), "wedge", nullptr, nullptr,
                                                  FX::DECOR_NONE, 0, 0, 240, 90);
    // The FOX parent deletes its child windows, so the column needs no delete of its own.
    auto* column = new FX::FXVerticalFrame(top.get(), FX::LAYOUT_FILL_X | FX::LAYOUT_FILL_Y);
    top->create();
    CHECKED_SLIDER* slider = search->make_color_wedge(column);
    EXPECT_EQ(std::string(slider->chck()->getText().text()), "Farbe");
    EXPECT_EQ(slider->getSelector(), FX::FXSelector(PAGE2::id_color));
    auto* wedge = dynamic_cast<FX::FXCanvas*>(slider->frame()->getLast());
    ASSERT_NE(wedge, nullptr);
    EXPECT_EQ(wedge->getTarget(), search);
    EXPECT_EQ(wedge->getSelector(), FX::FXSelector(PAGE2::id_wedge));
    // The canvas has to be laid out and on the screen before its size is measured and its pixels
    // are read back.
    top->show();
    top->layout();
    settle();
    EXPECT_EQ(wedge->getHeight(), 20);
    const int w = wedge->getWidth();
    ASSERT_GE(w, 90);

    // The paint event is made by hand and covers the whole canvas, so the check does not wait for
    // one from the window system.
    FX::FXEvent event{};
    event.type = FX::SEL_PAINT;
    event.rect = FX::FXRectangle(0, 0, static_cast<FX::FXshort>(w), static_cast<FX::FXshort>(wedge->getHeight()));
    search->handle(wedge, FXSEL(FX::SEL_PAINT, PAGE2::id_wedge), &event);
    // The hue grows evenly from left to right: at a width of 90, x = 30 stands for a third of the
    // circle. The rows 0, 10 and 19 are the top, middle and bottom of the 20 high canvas, so each
    // column must have one colour throughout.
    for (const int x : {0, w / 3, 2 * w / 3}) {
        PIXEL hue;
        hue.put_hsi(x * PIXEL::two_pi / w, 0.5, 0.5);
        for (const int y : {0, 10, 19})
            EXPECT_EQ(window_pixel(*wedge, x, y), FXRGB(hue.red(), hue.green(), hue.blue())) << x << "," << y;
    }
    EXPECT_NE(window_pixel(*wedge, 0, 10), window_pixel(*wedge, w / 3, 10)) << "a wedge, not one colour";

    // The colour combo and the wedge's slider share their id: each still
    // reports its own kind of change.
    combo_pick(search->farben_combo(), 2);
    // The combo goes first: once the slider has reported, the order flag is set and could no
    // longer show that the combo left it alone.
    EXPECT_TRUE(search->have_set_parameters_changed());
    EXPECT_FALSE(search->have_order_parameters_changed());
    // Sends the command the inner slider would send when the user moves it, through its real
    // target and selector.
    slider->sl()->getTarget()->handle(slider->sl(), FXSEL(FX::SEL_COMMAND, slider->sl()->getSelector()), nullptr);
    EXPECT_TRUE(search->have_order_parameters_changed());
    EXPECT_EQ(broken_contract([&] { search->on_paint_wedge(wedge, nullptr); }), "PAGE2.on_paint_wedge: event_exists");
}

TEST_F(SearchPageBuilt, WiderLeftColumnKeptByTheLayout) {
    open_search();
    FX::FXVerticalFrame* left = search->left_frame();
    const int before = left->getWidth();
    // Worked out before the column changes, since the rule starts from its present width.
    const int growth =
        PAGE2::left_frame_growth(search->getWidth(), search->getPadLeft(), search->getPadRight(), before);
    ASSERT_GT(growth, 0) << "the test window leaves room to spare";
    const int list_before = search->icon_list()->getWidth();
    search->adapt_left_frame_width();
    // The page asked for a new layout, which the event loop makes when idle.
    window->layout();
    EXPECT_EQ(left->getWidth(), before + growth);
    // The list pays for the growth pixel by pixel; the page itself stays as wide as it was.
    EXPECT_EQ(search->icon_list()->getWidth(), list_before - growth);
}

TEST_F(SearchPageBuilt, DoubleClickAsksForOneClick) {
    open_search();
    SHELL_INSTALLATION::clear_heard();
    // In FOX a handler returns 1 to say that the message is dealt with.
    EXPECT_EQ(search->on_list_double_click(), 1);
    EXPECT_EQ(prompts_heard(), std::vector<std::string>{"02_msg_use_single_click.wav"});
}

// Page 614 gives v = 614 - 410 = 204, so the growth falls back to 0, while 613 gives v = 203, cut
// to 100. Page 300 lies below 410 and gives 0, never a negative growth. The margin counts on both
// sides: 470 - 2 * 5 - 410 = 50.
TEST(SearchPageRules, LeftColumnGrowth) {
    struct CASE {
        int page_width, pads, growth;
    };
    // A left column 180 wide: the page's width beyond 30 + 180 + 200 and
    // its margins is v; the column grows by v mod 204, at most by 100.
    for (const CASE& c : {CASE{300, 0, 0}, CASE{410, 0, 0}, CASE{460, 0, 50}, CASE{470, 5, 50}, CASE{510, 0, 100},
                          CASE{511, 0, 100}, CASE{613, 0, 100}, CASE{614, 0, 0}, CASE{664, 0, 50}})
        EXPECT_EQ(PAGE2::left_frame_growth(c.page_width, c.pads, c.pads, 180), c.growth)
            << c.page_width << " with margins " << c.pads;
}

// Up to five frames allow no verdict, however long they took, and the empty optional keeps that
// apart from "not slow". Three seconds are slow for 6 to 20 frames but no longer for 25; 30 frames
// need four seconds to count as slow.
TEST(SearchPageRules, SlowConnection) {
    struct CASE {
        int frames, seconds;
        std::optional<bool> slow;
    };
    for (const CASE& c : {CASE{5, 100, std::nullopt}, CASE{0, 9, std::nullopt}, CASE{6, 3, true}, CASE{6, 2, false},
                          CASE{16, 3, true}, CASE{20, 2, false}, CASE{20, 3, true}, CASE{25, 3, false},
                          CASE{30, 3, false}, CASE{30, 4, true}})
        EXPECT_EQ(PAGE2::slow_connection_after(c.frames, c.seconds), c.slow) << c.frames << " in " << c.seconds;
}

// Forward adds the frames shown, back subtracts the slots: 24 with 7 shown goes on to 31, not 36,
// so no frame is skipped. Going back stops at 0, as from 5, and ignores how many were shown: 12
// with 3 shown gives 0.
TEST(SearchPageRules, PagingPositions) {
    struct CASE {
        int start;
        bool forward;
        int shown, slots, expected;
    };
    for (const CASE& c : {CASE{0, false, 12, 12, 0}, CASE{5, false, 12, 12, 0}, CASE{24, false, 12, 12, 12},
                          CASE{0, true, 12, 12, 12}, CASE{24, true, 7, 12, 31}, CASE{12, false, 3, 12, 0}})
        EXPECT_EQ(PAGE2::paged_start(c.start, c.forward, c.shown, c.slots), c.expected)
            << c.start << (c.forward ? " forward " : " back ") << c.shown << "/" << c.slots;
}

// The window is centred on the press and then kept inside the list: 400 - 250 = 150, while 10
// would give a negative edge and becomes 0, and 790 is held at 800 - 500 = 300.
TEST(SearchPageRules, ZoomWindow) {
    // Left edges of a 500 wide window on an 800 wide list.
    for (const auto& [x, left] : {std::pair{10, 0}, std::pair{790, 300}, std::pair{400, 150}})
        EXPECT_EQ(PAGE2::zoom_edge(x, 500, 800), left) << x;
    EXPECT_EQ(PAGE2::zoom_edge(50, 900, 800), 0) << "larger than the list: at its start";
    EXPECT_DOUBLE_EQ(PAGE2::zoom_factor(1024, 800), 0.64);
    // The window's width is divided by 4 in whole numbers before it is doubled: 1022 gives 255 * 2
    // = 510, not 511. The page tests expect the zoomed picture to have this same width.
    EXPECT_DOUBLE_EQ(PAGE2::zoom_factor(1022, 800), 510.0 / 800.0);
    EXPECT_DOUBLE_EQ(PAGE2::zoom_factor(1024, 512), 1.0);
}
