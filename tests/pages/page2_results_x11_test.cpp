// The frame-search page's result list under the user's presses: paging,
// picking frames into the pre-selection, the zoom window, and a frame's
// colour variants and similar frames.
#include <gtest/gtest.h>

#include "search_page.h"
#include "shop_screens.h"

namespace {

const auto* const installation = testing::AddGlobalTestEnvironment(new SEARCH_INSTALLATION);

class SearchPageResults : public SEARCH_PAGE_TEST {
protected:
    void SetUp() override {
        SEARCH_PAGE_TEST::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        seed_catalogue();
        open_search();
        // A new customer's frames then come in random order.
        settings().set_stock_first("false");
        customer(false, 40, 0);
        enter_search();
        SHELL_INSTALLATION::clear_heard();
    }
    // The list shows the frames of a collection, material and shape.
    void show(int collection_item, int material_item, int shape_item) {
        search->katalog_combo()->set_value(collection_item);
        search->material_combo()->set_value(material_item);
        combo_pick(search->gestalt_combo(), shape_item);
        enter_list();
        SHELL_INSTALLATION::clear_heard();
    }
    int position_of(int id) {
        const std::vector<int> ids = shown_ids();
        const auto at = std::find(ids.begin(), ids.end(), id);
        return at == ids.end() ? 0 : static_cast<int>(at - ids.begin()) + 1;
    }
};

}  // namespace

TEST_F(SearchPageResults, PagingThroughTheResults) {
    ASSERT_TRUE(factory().order_is_random()) << "a new customer starts in random order without stock_first";
    const std::vector<int> random_first = shown_ids();
    turn(PAGE2::id_turn_forward);
    EXPECT_EQ(search->shown_models_start(), 0) << "a random order gives the first page again";
    EXPECT_TRUE(factory().order_by_produktnr()) << "now in the default order";
    const std::vector<int> first = shown_ids();
    ASSERT_EQ(first.size(), 12u);
    turn(PAGE2::id_turn_forward);
    EXPECT_EQ(search->shown_models_start(), 12);
    EXPECT_TRUE(search->turn_backward()->isEnabled());
    const std::vector<int> second = shown_ids();
    EXPECT_NE(second, first);
    turn(PAGE2::id_turn_backward);
    EXPECT_EQ(search->shown_models_start(), 0);
    EXPECT_EQ(shown_ids(), first);
    turn(PAGE2::id_turn_backward);
    EXPECT_EQ(search->shown_models_start(), 0);

    // A changed filter: the first page of the new result, whichever button.
    turn(PAGE2::id_turn_forward);
    ASSERT_EQ(search->shown_models_start(), 12);
    combo_pick(search->material_combo(), 2);
    turn(PAGE2::id_turn_backward);
    EXPECT_EQ(search->shown_models_start(), 0);
    EXPECT_FALSE(search->have_set_parameters_changed());
    for (int id : shown_ids()) {
        EXPECT_TRUE(search_catalogue::ids([](const search_catalogue::MODEL& m) { return m.material == "Metall"; })
                        .count(id))
            << id;
    }

    // A changed order: a new search, as entering the list would start.
    turn(PAGE2::id_turn_forward);
    slide();
    turn(PAGE2::id_turn_forward);
    EXPECT_EQ(search->shown_models_start(), 0);
    EXPECT_FALSE(search->have_order_parameters_changed());
    EXPECT_TRUE(factory().wichtig_dicke());
    EXPECT_FALSE(factory().order_is_random());
    (void)random_first;
}

TEST_F(SearchPageResults, ClickingAFrameTwice) {
    const std::shared_ptr<FITTING> a = search->models().i_th(2);
    const int photo_width_before = a->image()->width();
    press(2);
    EXPECT_TRUE(selected(2));
    EXPECT_EQ(pre_selected_ids(), std::vector<int>{a->id()});
    auto& pre = dynamic_cast<FITTINGS_PRE_SELECTION&>(PAGE::data().pre_selection()).list();
    EXPECT_NE(pre.first().get(), a.get()) << "a copy";
    EXPECT_TRUE(PAGE::data().seen_models().has(a->id()));
    EXPECT_FALSE(search->help_label()->shown());
    EXPECT_TRUE(heard("02_howto_proceed.wav"));
    // The zoom: a copy scaled to half the main window's width.
    ASSERT_NE(search->zoom_img(), nullptr);
    EXPECT_TRUE(search->zoom_popup()->shown());
    EXPECT_EQ(search->zoom_img()->width(), (window->getWidth() / 4) * 2);
    EXPECT_EQ(search->zoom_popup()->getWidth(), search->zoom_img()->width());
    EXPECT_EQ(search->zoom_popup()->getHeight(), search->zoom_img()->height());
    EXPECT_EQ(a->image()->width(), photo_width_before) << "the record keeps its photograph";
    EXPECT_EQ(photo_width_before, photo_width);
    release();
    EXPECT_FALSE(search->zoom_popup()->shown());
    EXPECT_FALSE(heard("02_howto_search.wav")) << "first visit";

    const std::string plain = caption(2);
    press(2);
    release();
    EXPECT_FALSE(selected(2));
    EXPECT_EQ(caption(2), plain + " *");
    EXPECT_TRUE(pre_selected_ids().empty());
    EXPECT_TRUE(search->help_label()->shown());
    EXPECT_FALSE(search->zoom_popup()->shown());
}

TEST_F(SearchPageResults, ThePreSelectionNewestFirstEachFrameOnce) {
    turn(PAGE2::id_turn_forward);  // the first page again, in the default order
    const std::vector<int> ids = shown_ids();
    click(1);
    click(2);
    click(3);
    EXPECT_EQ(pre_selected_ids(), (std::vector<int>{ids[2], ids[1], ids[0]}));
    // A refill shows the pre-selected frames selected; a click then deselects.
    turn(PAGE2::id_turn_forward);
    for (int k = 1; k <= search->models().count(); ++k) EXPECT_FALSE(selected(k));
    turn(PAGE2::id_turn_backward);
    ASSERT_EQ(shown_ids(), ids);
    for (int k = 1; k <= search->models().count(); ++k) {
        const int id = search->models().i_th(k)->id();
        const bool chosen = id == ids[0] || id == ids[1] || id == ids[2];
        EXPECT_EQ(selected(k), chosen) << id;
    }
    const int at = position_of(ids[1]);
    ASSERT_GT(at, 0);
    click(at);
    EXPECT_EQ(pre_selected_ids(), (std::vector<int>{ids[2], ids[0]}));
    click(at);
    EXPECT_EQ(pre_selected_ids(), (std::vector<int>{ids[1], ids[2], ids[0]})) << "no id twice, newest first";

    // A press off the items changes nothing.
    show(3, 3, 4);
    const FX::FXPoint off = empty_point();
    ASSERT_EQ(search->icon_list()->getItemAt(off.x, off.y), -1);
    SHELL_INSTALLATION::clear_heard();
    list_event(FX::SEL_LEFTBUTTONPRESS, off.x, off.y);
    EXPECT_EQ(pre_selected_ids().size(), 3u);
    EXPECT_TRUE(prompts_heard().empty());
    EXPECT_FALSE(search->zoom_popup()->shown());
}

TEST_F(SearchPageResults, TheZoomWindowSitsOverThePressInsideTheList) {
    const FX::FXPoint p = point_of(1);
    list_event(FX::SEL_LEFTBUTTONPRESS, p.x, p.y);
    ASSERT_TRUE(search->zoom_popup()->shown());
    const int w = search->zoom_img()->width();
    const int h = search->zoom_img()->height();
    FX::FXIconList* list = search->icon_list();
    // The events carry the screen position 300, 100 to the right of and
    // below the window position.
    EXPECT_EQ(search->zoom_popup()->getX(), 300 + PAGE2::zoom_edge(p.x, w, list->getWidth()));
    EXPECT_EQ(search->zoom_popup()->getY(), 100 + PAGE2::zoom_edge(p.y, h, list->getHeight()));
    release();
    // A second zoom starts from the original picture again.
    window->resize(window->getWidth() - 100, window->getHeight());
    settle();
    list_event(FX::SEL_LEFTBUTTONPRESS, p.x, p.y);
    list_event(FX::SEL_LEFTBUTTONRELEASE, p.x, p.y);
    list_event(FX::SEL_LEFTBUTTONPRESS, p.x, p.y);
    ASSERT_NE(search->zoom_img(), nullptr);
    EXPECT_EQ(search->zoom_img()->width(), (window->getWidth() / 4) * 2);
    release();
}

TEST_F(SearchPageResults, NoZoomOnASlowConnection) {
    search->set_slow_connection(true);
    press(1);
    EXPECT_TRUE(selected(1));
    EXPECT_EQ(pre_selected_ids().size(), 1u);
    EXPECT_EQ(search->zoom_img(), nullptr);
    EXPECT_FALSE(search->zoom_popup()->shown());
    release();
    press(1);
    EXPECT_FALSE(selected(1));
    EXPECT_TRUE(pre_selected_ids().empty());
}

TEST_F(SearchPageResults, TheSearchHintAtAReleaseOnlyInTheSecondVisit) {
    click(1);
    EXPECT_FALSE(heard("02_howto_search.wav"));
    leave_search();
    enter_search();  // the second visit plays it on entering: reset it
    search->audio_search().reset();
    SHELL_INSTALLATION::clear_heard();
    click(2);
    EXPECT_TRUE(heard("02_howto_search.wav"));
    SHELL_INSTALLATION::clear_heard();
    click(3);
    EXPECT_FALSE(heard("02_howto_search.wav")) << "once";
    leave_search();
    enter_search();
    search->audio_search().reset();
    SHELL_INSTALLATION::clear_heard();
    click(4);
    EXPECT_FALSE(heard("02_howto_search.wav")) << "third visit";
}

TEST_F(SearchPageResults, RightClickShowsVariantsThenSimilarFrames) {
    show(3, 3, 4);  // SO, Titan, Pilot: R and its variant
    ASSERT_GT(position_of(search_catalogue::frame_r), 0);
    const int start = search->shown_models_start();
    const bool forward = search->turn_forward()->isEnabled();
    right_click(position_of(search_catalogue::frame_r));
    const std::vector<int> ids = shown_ids();
    ASSERT_GE(ids.size(), 3u);
    const std::set<int> first_two{ids[0], ids[1]};
    EXPECT_EQ(first_two, (std::set<int>{search_catalogue::frame_r, search_catalogue::variant_of_r})) << "variants first";
    EXPECT_GT(position_of(search_catalogue::similar_0799), 2) << "0.0799 is below the limit";
    EXPECT_EQ(position_of(search_catalogue::similar_008), 0) << "0.08 is not";
    EXPECT_EQ(std::set<int>(ids.begin(), ids.end()).size(), ids.size()) << "no frame twice";
    EXPECT_TRUE(heard("02_howto_getback_catalogue.wav"));
    EXPECT_EQ(search->shown_models_start(), start);
    EXPECT_EQ(search->turn_forward()->isEnabled(), forward);
    EXPECT_FALSE(search->models_requested_changed());
    EXPECT_EQ(search->getDefaultCursor(), search->getApp()->getDefaultCursor(FX::DEF_ARROW_CURSOR))
        << "the page's cursor back";
    SHELL_INSTALLATION::clear_heard();
    right_click(1);
    EXPECT_FALSE(heard("02_howto_getback_catalogue.wav")) << "once per customer";
}

TEST_F(SearchPageResults, TwentyVariantsFillOnePageThenSimilarFrames) {
    show(4, 2, 2);  // WI, Metall, Oval: the 20 variants
    ASSERT_EQ(search->count_icon_slots(), 12);
    ASSERT_EQ(search->models().count(), 12);
    right_click(1);
    const std::vector<int> ids = shown_ids();
    ASSERT_GE(ids.size(), 12u);
    EXPECT_LE(ids.size(), 24u);
    for (std::size_t i = 0; i < 12; ++i) {
        EXPECT_GE(ids[i], search_catalogue::first_variant);
        EXPECT_LT(ids[i], search_catalogue::first_variant + search_catalogue::variants);
    }
    EXPECT_EQ(std::set<int>(ids.begin(), ids.end()).size(), ids.size());
}

TEST_F(SearchPageResults, ARightClickBesideTheFramesDoesNothing) {
    show(3, 3, 4);
    const std::vector<int> before = shown_ids();
    const FX::FXPoint off = empty_point();
    ASSERT_EQ(search->icon_list()->getItemAt(off.x, off.y), -1);
    list_event(FX::SEL_RIGHTBUTTONPRESS, off.x, off.y);
    EXPECT_EQ(shown_ids(), before);
    EXPECT_TRUE(prompts_heard().empty());
}

// Thumbnails as large as a slot of the list: its items take more room than
// the slots counted, and the user scrolls to see the last ones.
class SearchPageLargeThumbnails : public SEARCH_PAGE_TEST {
protected:
    void SetUp() override {
        SEARCH_PAGE_TEST::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        seed_catalogue(PAGE::icon_width - 10, PAGE::icon_height);
        open_search();
        settings().set_stock_first("true");
        customer(false, 40, 0);
        enter_search();
    }
    FX::FXIconList* list() const { return search->icon_list(); }
    // The list scrolled to its bottom, as far as it goes.
    void scroll_to_the_bottom() {
        list()->setPosition(0, -(list()->getContentHeight() - list()->getViewportHeight()));
        settle();
        ASSERT_LT(list()->getYPosition(), 0) << "the list scrolls";
    }
};

TEST_F(SearchPageLargeThumbnails, ANewListShowsFromItsTop) {
    ASSERT_EQ(shown_ids().size(), 12u);
    scroll_to_the_bottom();
    turn(PAGE2::id_turn_forward);
    settle();
    EXPECT_EQ(search->shown_models_start(), 12);
    EXPECT_EQ(list()->getYPosition(), 0) << "the next page of results";

    scroll_to_the_bottom();
    combo_pick(search->material_combo(), 2);
    enter_list();
    settle();
    EXPECT_EQ(search->shown_models_start(), 0);
    EXPECT_EQ(list()->getYPosition(), 0) << "a new search";

    scroll_to_the_bottom();
    leave_search();
    window->restart(1);
    customer(true, 30, 0);
    enter_search();
    EXPECT_EQ(list()->getYPosition(), 0) << "the next customer";
    PAGE::data().wait_for_customer();
}

// On either screen, the list's columns share its width: the band left empty
// on its right is no wider than the gap between two frames beside each
// other and the scroll bar's room; a list sized to its widest item left a
// band almost as wide as a frame there.
TEST_F(SearchPageLargeThumbnails, TheColumnsFillTheListsWidth) {
    for (const SHOP_WINDOW& shop : shop_windows) {
        SCOPED_TRACE(shop.screen);
        leave_search();
        window->resize(shop.width, shop.height);
        window->restart(1);
        customer(false, 40, 0);
        enter_search();
        ASSERT_GE(shown_ids().size(), 2u);
        // The items across the first row, each from its left to its right edge.
        const int y = list()->getItemHeight() / 3;
        std::vector<std::pair<int, int>> across;
        int previous = -1;
        for (int x = 0; x < list()->getWidth(); ++x) {
            const int item = list()->getItemAt(x, y);
            if (item >= 0 && item != previous) across.emplace_back(x, x);
            if (item >= 0) across.back().second = x;
            previous = item;
        }
        ASSERT_GE(across.size(), 2u) << "two frames beside each other";
        const int gap = across[1].first - across[0].second - 1;
        const int band = list()->getWidth() - 1 - across.back().second;
        EXPECT_LE(band, gap + list()->verticalScrollBar()->getDefaultWidth())
            << across.size() << " columns, a gap of " << gap << " between them";
    }
    PAGE::data().wait_for_customer();
}
