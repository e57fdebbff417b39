// When the try-on page and the closing page may be entered: the try-on page
// with a pre-selected frame and a portrait whose eyes and scale are known,
// the closing page with a try-on in the single view or in a place of the
// four-frame view.
#include <gtest/gtest.h>

#include "../imaging/image_test_support.h"
#include "imaging/image_help.h"
#include "pages/page3.h"
#include "pages/page4.h"
#include "pages/stand_in_page.h"
#include "shell/page_data.h"
#include "support/broken_contract.h"
#include "support/shell_installation.h"
#include "support/try_on_stand_ins.h"
#include "tryon/analysis/proc_portrait.h"
#include "tryon/records/ext_portrait.h"

namespace {

const auto* const installation = testing::AddGlobalTestEnvironment(new SHELL_INSTALLATION);

class EntryConditionTest : public SESSION_DATA_TEST {
protected:
    FX::FXMainWindow top{&SINGLE_FOX_APPLICATION::app(), "pages"};
};

}  // namespace

TEST_F(EntryConditionTest, TryOnPageNeedsAFrameAndAMeasuredPortrait) {
    PAGE3* page = new PAGE3(&top);
    EXPECT_EQ(page->page_no(), 3);
    const auto frame = stand_in_fitting();
    auto portrait = EXT_PORTRAIT::make_from_string(
        image_test::fox_image(300, 200, image_test::pattern)->to_string(IMAGE_HELP::bmp), nullptr,
        std::make_shared<IMAGE_IN_FOX>());
    ASSERT_NE(portrait, nullptr);
    EXPECT_FALSE(page->start_condition());  // nothing at all
    data.set_portrait(portrait);
    EXPECT_FALSE(page->start_condition());  // no frame picked
    listed->held.insert(frame.get());
    EXPECT_FALSE(page->start_condition());  // eyes not marked
    std::shared_ptr<PROC_PORTRAIT> analysis = portrait->cached_portrait();
    ASSERT_NE(analysis, nullptr);
    analysis->eye_x().put(120, 1);
    analysis->eye_y().put(100, 1);
    analysis->eye_x().put(180, 2);
    analysis->eye_y().put(100, 2);
    analysis->set_apparent_eye_distance_in_mm(60.0);
    EXPECT_TRUE(page->start_condition());
    data.pre_selection().remake();
    EXPECT_FALSE(page->start_condition());  // the frames were dropped
    listed->held.insert(frame.get());
    data.set_portrait(nullptr);
    EXPECT_FALSE(page->start_condition());
}

TEST_F(EntryConditionTest, ClosingPageNeedsAChosenTryOn) {
    PAGE4* page = new PAGE4(&top);
    EXPECT_EQ(page->page_no(), 4);
    EXPECT_FALSE(page->start_condition());
    data.set_selection(stand_in_fitting());
    EXPECT_TRUE(page->start_condition());
    data.set_selection(nullptr);
    data.sel4()[2] = stand_in_fitting();
    EXPECT_TRUE(page->start_condition());
    data.discard_items();
    EXPECT_FALSE(page->start_condition());
}

TEST_F(EntryConditionTest, StandInPagesTakeTheirNumber) {
    for (int p : {-1, 0, 1, 2, 5}) {
        STAND_IN_PAGE* page = new STAND_IN_PAGE(&top, p);
        EXPECT_EQ(page->page_no(), p);
        EXPECT_TRUE(page->start_condition());
    }
    EXPECT_EQ(broken_contract([&] { STAND_IN_PAGE(&top, 6); }), "STAND_IN_PAGE.make: page_number");
}
