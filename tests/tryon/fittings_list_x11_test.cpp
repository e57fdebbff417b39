// The try-on list bound to a realised icon list, filled from a page of the
// demo catalogue: item i shows try-on i through pruning, appending similar
// frames and highlighting, and the hits of the frames held reach the
// catalogue when the visit ends.
#include "catalogue/glasses_factory.h"
#include "demo_catalogue.h"
#include "imaging/icon_in_fox.h"
#include "settings/single_fox_application.h"
#include "support/broken_contract.h"
#include "support/db_test.h"
#include "tryon/fittings/fitting_virtual.h"
#include "tryon/fittings/fittings_list.h"

#include <fx.h>
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

class DISPLAY_ENVIRONMENT : public ::testing::Environment {
public:
    void SetUp() override { scope_.emplace(FOX_APPLICATION_SCOPE::DISPLAY::open); }
    void TearDown() override { scope_.reset(); }

private:
    std::optional<FOX_APPLICATION_SCOPE> scope_;
};

[[maybe_unused]] auto* const display = ::testing::AddGlobalTestEnvironment(new DISPLAY_ENVIRONMENT);

constexpr int frames = 8;

class FittingsList : public DB_TEST {
protected:
    static inline bool filled = false;

    void SetUp() override {
        DB_TEST::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        if (!filled) {
            test_db::create_tables(demo_catalogue::catalogue_tables());
            const demo_catalogue::DEMO_CATALOGUE catalogue = demo_catalogue::fill_demo_catalogue(db, frames, 11);
            ASSERT_TRUE(catalogue.rows.failure.empty()) << catalogue.rows.failure;
            filled = true;
        }
        factory_.emplace(db);
        factory_->set_bildchen_prototype(std::make_shared<ICON_IN_FOX>());
        factory_->set_unwichtig_kgruppe();
        factory_->set_order_by_produktnr(true);

        FX::FXApp& app = SINGLE_FOX_APPLICATION::app();
        window_ = new FX::FXMainWindow(&app, "Anprobe", nullptr, nullptr, FX::DECOR_ALL, 0, 0, 600, 400);
        icons_ = new FX::FXIconList(window_, nullptr, 0, FX::ICONLIST_BIG_ICONS | FX::ICONLIST_EXTENDEDSELECT |
                                                             FX::LAYOUT_FILL_X | FX::LAYOUT_FILL_Y);
        app.create();
        window_->show(FX::PLACEMENT_SCREEN);
        app.runWhileEvents();
    }

    void TearDown() override {
        list_.set_icon_list(nullptr);
        list_.wipe_out();
        delete window_;
    }

    // One page of the demo catalogue, by product number.
    GLASSES_FACTORY::OBJECTS page(int count) { return factory_->new_catalogue(0, count); }

    // Try-on ids of the list, and the texts of the icon items.
    std::vector<int> ids() const {
        std::vector<int> result;
        for (int i = 1; i <= list_.count(); ++i) result.push_back(list_.i_th(i)->id());
        return result;
    }
    // Item i shows try-on i: as many items, each with its try-on's subtitle.
    void expect_in_step() const {
        ASSERT_EQ(icons_->getNumItems(), list_.count());
        for (int i = 1; i <= list_.count(); ++i) {
            EXPECT_EQ(std::string(icons_->getItemText(i - 1).text()), list_.i_th(i)->subtitle()) << i;
            EXPECT_NE(icons_->getItemBigIcon(i - 1), nullptr) << i;
        }
    }
    int hits(int modell_id) { return std::stoi(cell("SELECT hits FROM zusatzinfo WHERE modell_id=" + std::to_string(modell_id))); }

    std::optional<GLASSES_FACTORY> factory_;
    FX::FXMainWindow* window_ = nullptr;
    FX::FXIconList* icons_ = nullptr;
    FITTINGS_LIST list_;
};

TEST_F(FittingsList, IconItemsFollowFillingAndPruning) {
    list_.set_icon_list(icons_);
    const GLASSES_FACTORY::OBJECTS frames_of_page = page(6);
    ASSERT_EQ(frames_of_page.size(), 6u);
    list_.fill_list(frames_of_page);
    expect_in_step();
    const std::vector<int> filled_ids = ids();
    EXPECT_EQ(filled_ids.front(), frames_of_page.front()->id());

    // Two neighbours marked: both go, the others keep their order and icons.
    list_.i_th(2)->set_marked_for_removal(true);
    list_.i_th(3)->set_marked_for_removal(true);
    list_.prune_marked_for_removal();
    EXPECT_EQ(ids(), (std::vector<int>{filled_ids[0], filled_ids[3], filled_ids[4], filled_ids[5]}));
    expect_in_step();

    // Another object for the same frame finds the held one and its icon.
    std::shared_ptr<FITTING> twin = FITTING_VIRTUAL::make(frames_of_page[4]->copy());
    EXPECT_EQ(list_.position(twin.get()), 3);
    list_.prune(twin.get());
    EXPECT_EQ(ids(), (std::vector<int>{filled_ids[0], filled_ids[3], filled_ids[5]}));
    expect_in_step();
    list_.prune(twin.get());  // no longer held: nothing
    EXPECT_EQ(list_.count(), 3);
    EXPECT_EQ(list_.position(nullptr), 0);

    // Selection of item i is the selection of try-on i.
    list_.highlight(1, true);
    list_.highlight(3, true);
    EXPECT_TRUE(icons_->isItemSelected(0));
    EXPECT_FALSE(icons_->isItemSelected(1));
    EXPECT_TRUE(icons_->isItemSelected(2));
    list_.highlight_none();
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(icons_->isItemSelected(i));
    EXPECT_EQ(broken_contract([&] { list_.highlight(4, true); }), "FITTINGS_LIST.highlight: valid_index");

    // Binding needs an empty icon list; unbinding empties it.
    EXPECT_EQ(broken_contract([&] { list_.set_icon_list(icons_); }), "FITTINGS_LIST.set_icon_list: empty_list");
    list_.set_icon_list(nullptr);
    EXPECT_EQ(icons_->getNumItems(), 0);
    EXPECT_EQ(list_.count(), 3);
    list_.highlight_none();
    list_.set_icon_list(icons_);
    expect_in_step();
}

TEST_F(FittingsList, SimilarFramesAreAppendedStrictlyBelowTheLimitAndOnce) {
    list_.set_icon_list(icons_);
    const GLASSES_FACTORY::OBJECTS all = page(5);
    ASSERT_EQ(all.size(), 5u);
    list_.append(FITTING_VIRTUAL::make(all[0]));
    list_.prepend(FITTING_VIRTUAL::make(all[1]));
    EXPECT_EQ(ids(), (std::vector<int>{all[1]->id(), all[0]->id()}));
    // Held and close; at the limit; just below; far; close.
    const GLASSES_FACTORY::OBJECTS similar = page(5);
    const float distances[] = {0.0f, 0.08f, 0.0799f, 0.5f, 0.01f};
    for (std::size_t i = 0; i < similar.size(); ++i) similar[i]->set_sim(distances[i]);
    list_.append_list(similar, 0.08);
    EXPECT_EQ(ids(), (std::vector<int>{all[1]->id(), all[0]->id(), all[2]->id(), all[4]->id()}));
    expect_in_step();
}

TEST_F(FittingsList, TheEndOfTheVisitCountsOneHitPerFrameHeld) {
    list_.set_icon_list(icons_);
    const GLASSES_FACTORY::OBJECTS chosen = page(frames);
    std::vector<std::shared_ptr<EXT_GLASSES>> with_extra_values;
    for (const auto& frame : chosen) {
        const bool other_model = with_extra_values.empty() || with_extra_values[0]->modell().id() != frame->modell().id();
        if (frame->zusatzinfo().is_known() && other_model && with_extra_values.size() < 2) {
            with_extra_values.push_back(frame);
        }
    }
    ASSERT_EQ(with_extra_values.size(), 2u);
    const int modell_a = with_extra_values[0]->modell().id(), modell_b = with_extra_values[1]->modell().id();
    const int before_a = hits(modell_a), before_b = hits(modell_b);
    // Another workstation counts a hit meanwhile: it is kept.
    run("UPDATE zusatzinfo SET hits=hits+1 WHERE modell_id=" + std::to_string(modell_b));
    list_.fill_list(with_extra_values);
    list_.remake();
    EXPECT_EQ(hits(modell_a), before_a + 1);
    EXPECT_EQ(hits(modell_b), before_b + 2);
    EXPECT_TRUE(list_.is_empty());
    EXPECT_TRUE(list_.is_before());
    EXPECT_EQ(icons_->getNumItems(), 0);
    // An empty list only empties its (empty) icon list.
    list_.remake();
    EXPECT_EQ(hits(modell_a), before_a + 1);
}

}  // namespace
