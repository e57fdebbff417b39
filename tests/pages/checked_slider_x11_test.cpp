// The graded criterion on a display: its defaults, the relative value,
// what a move and a click on its check button send, and the touch-screen
// sizes.
#include <fx.h>
#include <gtest/gtest.h>

#include "criterion_window.h"
#include "pages/checked_slider.h"
#include "settings/gui_const.h"
#include "support/broken_contract.h"

namespace {

using criterion_test::CRITERION_WINDOW;

// Runs before main for its effect, registering the display environment; the pointer itself is not
// used.
[[maybe_unused]] testing::Environment* const installation = criterion_test::register_display_installation();

// Adds pointer positions on the toolkit's slider to the window fixture. They are computed from the
// slider's own measures, so the tests don't depend on fixed pixel sizes.
class Slider : public CRITERION_WINDOW {
protected:
    // The middle of the slider's head while it stands at its lower end.
    static int head_at_lower_end(FX::FXSlider* slider) {
        return slider->getBorderWidth() + slider->getPadLeft() + slider->getHeadSize() / 2;
    }
    static int middle_y(FX::FXSlider* slider) { return slider->getHeight() / 2; }
    // A press on the slot right of the head and its release: one step up.
    static void step_up(FX::FXSlider* slider) {
        // Three pixels from the right edge lies on the slot only while the head is further left.
        // Each step adds the increment, so with the defaults a first call moves 50 to 55.
        const int x = slider->getWidth() - 3;
        mouse(slider, FX::SEL_LEFTBUTTONPRESS, x, middle_y(slider));
        mouse(slider, FX::SEL_LEFTBUTTONRELEASE, x, middle_y(slider));
    }
};

TEST_F(Slider, NewSliderHasItsDefaults) {
    CHECKED_SLIDER* widget = CHECKED_SLIDER::make(column(), "Randdicke", criterion_id);
    realise();
    EXPECT_EQ(widget->min(), 0);
    EXPECT_EQ(widget->max(), 100);
    EXPECT_EQ(widget->range(), 100);
    EXPECT_EQ(widget->value(), 50) << "the toolkit's own start, the middle";
    EXPECT_EQ(widget->sl()->getIncrement(), 5);
    // Both start at -1, a value outside the expected range, so the checks below show that getRange
    // wrote them.
    FX::FXint lo = -1, hi = -1;
    widget->sl()->getRange(lo, hi);
    EXPECT_EQ(lo, 0);
    EXPECT_EQ(hi, 100);
    ASSERT_NE(widget->chck(), nullptr);
    EXPECT_EQ(widget->chck()->getText(), "Randdicke");
    EXPECT_FALSE(widget->is_important());
    EXPECT_EQ(widget->limits(), nullptr) << "no captions";
    EXPECT_NE(dynamic_cast<FX::FXVerticalFrame*>(widget->frame()), nullptr);
    EXPECT_EQ(widget->sl()->getBackColor(), GUI_CONST::const_().bg_color());
    EXPECT_EQ(widget->sl()->getSliderStyle() & (FX::SLIDER_HORIZONTAL | FX::SLIDER_ARROW_DOWN),
              static_cast<FX::FXuint>(FX::SLIDER_HORIZONTAL | FX::SLIDER_ARROW_DOWN));
    EXPECT_TRUE(widget->isMemberOf(FXMETACLASS(CHECKED_SLIDER)));
}

// One row of the table: the range, the relative value written, the whole position it must give and
// the relative value read back from that position.
struct REL_CASE {
    int low;
    int high;
    double written;
    int position;
    double read;
};

class SliderRelative : public CRITERION_WINDOW, public testing::WithParamInterface<REL_CASE> {};

// Writing gives low + rounded(written x range), and reading gives (position - low) / range without
// rounding. A value written and read back may therefore differ by up to half a step of the range.
TEST_P(SliderRelative, WritesRoundedAndReadsUnrounded) {
    const REL_CASE c = GetParam();
    // The window is not realised here: position and relative value work before the widget is
    // shown.
    CHECKED_SLIDER* widget = CHECKED_SLIDER::make(column(), "Randdicke", criterion_id);
    aim_at_recorder(widget);
    widget->set_range(c.low, c.high);
    widget->set_rel_value(c.written);
    EXPECT_EQ(widget->value(), c.position);
    EXPECT_DOUBLE_EQ(widget->rel_value(), c.read);
    EXPECT_FALSE(widget->is_important()) << "a program change leaves the check button";
    EXPECT_TRUE(received().empty()) << "a program change sends nothing";
}

// In 10..30, 0.025 x 20 = 0.5 rounds up to 1, so the position is 11 and reads back as 1 / 20 =
// 0.05. In -10..10, 0.25 x 20 = 5 gives -10 + 5 = -5, which shows that the lower end is added, not
// assumed to be 0.
INSTANTIATE_TEST_SUITE_P(Table, SliderRelative,
                         testing::Values(REL_CASE{0, 100, 0.5, 50, 0.5}, REL_CASE{0, 100, 0.124, 12, 0.12},
                                         REL_CASE{0, 100, 0.126, 13, 0.13}, REL_CASE{0, 100, 0.0, 0, 0.0},
                                         REL_CASE{0, 100, 1.0, 100, 1.0}, REL_CASE{10, 30, 0.5, 20, 0.5},
                                         REL_CASE{10, 30, 0.025, 11, 0.05}, REL_CASE{-10, 10, 0.25, -5, 0.25}));

TEST_F(Slider, ContractsNameTheirTags) {
    CHECKED_SLIDER* widget = CHECKED_SLIDER::make(column(), "Randdicke", criterion_id);
    EXPECT_EQ(broken_contract([&] { widget->set_rel_value(1.5); }), "CHECKED_SLIDER.set_rel_value: val_valid");
    EXPECT_EQ(broken_contract([&] { widget->set_rel_value(-0.01); }), "CHECKED_SLIDER.set_rel_value: val_valid");
    // Equal ends are refused as well as reversed ones: the relative value divides by the range,
    // which must not be 0.
    EXPECT_EQ(broken_contract([&] { widget->set_range(5, 5); }), "CHECKED_SLIDER.set_range: range_pos");
    EXPECT_EQ(broken_contract([&] { widget->set_range(6, 5); }), "CHECKED_SLIDER.set_range: range_pos");
    EXPECT_EQ(widget->range(), 100) << "a refused range changes nothing";
    EXPECT_EQ(broken_contract([&] { widget->set_value(101); }), "CHECKED_SLIDER.set_value: in_range");
    EXPECT_EQ(broken_contract([&] { widget->set_increment(0); }), "CHECKED_SLIDER.set_increment: increment_pos");
    // An empty caption counts as missing, and each end has its own tag, so the message tells which
    // caption was at fault.
    EXPECT_EQ(broken_contract([&] { widget->set_limit_names("", "dick"); }),
              "CHECKED_SLIDER.set_limit_names: low_exist");
    EXPECT_EQ(broken_contract([&] { widget->set_limit_names("dünn", std::nullopt); }),
              "CHECKED_SLIDER.set_limit_names: high_exist");
    EXPECT_EQ(broken_contract([&] { widget->on_slide(nullptr, FXSEL(FX::SEL_COMMAND, 0), nullptr); }),
              "CHECKED_SLIDER.on_slide: event_exists");
    EXPECT_EQ(broken_contract([&] { CHECKED_SLIDER::make(column(), std::nullopt, 1); }),
              "CHECKED_COMPONENT.make: label_not_void");
}

// Like the list criterion, the widget forwards the command before it checks its button, so the
// target still sees the unchecked state during the first move.
TEST_F(Slider, ReleaseForwardsOnceWhileUncheckedThenChecks) {
    CHECKED_SLIDER* widget = CHECKED_SLIDER::make(column(), "Randdicke", criterion_id);
    aim_at_recorder(widget);
    realise();
    step_up(widget->sl());
    EXPECT_EQ(widget->value(), 55);
    ASSERT_EQ(received().size(), 1u);
    EXPECT_EQ(received()[0].sender, widget);
    EXPECT_EQ(received()[0].type, static_cast<FX::FXuint>(FX::SEL_COMMAND));
    EXPECT_EQ(received()[0].id, criterion_id);
    EXPECT_EQ(received()[0].checked_then, false);
    EXPECT_TRUE(widget->is_important());
}

TEST_F(Slider, DragForwardsNothingUntilRelease) {
    CHECKED_SLIDER* widget = CHECKED_SLIDER::make(column(), "Randdicke", criterion_id);
    aim_at_recorder(widget);
    realise();
    // Puts the head at a known place, the lower end, from which the drag can start.
    widget->set_value(0);
    FX::FXSlider* slider = widget->sl();
    lay_out(slider);  // the head moves to the lower end
    // The drag goes over half the width, so the slider has to be wide enough for that to change
    // the value.
    ASSERT_GT(slider->getWidth(), 100);
    const int x = head_at_lower_end(slider);
    mouse(slider, FX::SEL_LEFTBUTTONPRESS, x, middle_y(slider));
    // A press on the slot right of the head would have stepped the value to 5 at once.
    ASSERT_EQ(widget->value(), 0) << "the press caught the head";
    mouse(slider, FX::SEL_MOTION, x + slider->getWidth() / 4, middle_y(slider));
    mouse(slider, FX::SEL_MOTION, x + slider->getWidth() / 2, middle_y(slider));
    EXPECT_GT(widget->value(), 0) << "the head follows the pointer";
    EXPECT_TRUE(received().empty()) << "changes during the drag are not forwarded";
    EXPECT_FALSE(widget->is_important());
    // Released where the last motion ended, so the release adds no movement of its own and the
    // single message comes from letting go.
    mouse(slider, FX::SEL_LEFTBUTTONRELEASE, x + slider->getWidth() / 2, middle_y(slider));
    ASSERT_EQ(received().size(), 1u);
    EXPECT_EQ(received()[0].checked_then, false);
    EXPECT_TRUE(widget->is_important());
}

TEST_F(Slider, UncheckingAfterAMoveKeepsThePosition) {
    CHECKED_SLIDER* widget = CHECKED_SLIDER::make(column(), "Randdicke", criterion_id);
    aim_at_recorder(widget);
    realise();
    // Two steps of 5 lead from 50 to 60. The second is forwarded too, although the button is
    // already checked.
    step_up(widget->sl());
    step_up(widget->sl());
    ASSERT_TRUE(widget->is_important());
    click(widget->chck());
    // Two moves and one click make three messages, so index 2 is the click.
    ASSERT_EQ(received().size(), 3u);
    EXPECT_EQ(received()[2].sender, widget);
    EXPECT_TRUE(received()[2].data_null) << "an unchecked box sends a null pointer";
    EXPECT_FALSE(widget->is_important());
    // Unchecking withdraws the importance but not the position: 60 of 0..100 reads as 0.6.
    EXPECT_DOUBLE_EQ(widget->rel_value(), 0.6);
}

// Here the button follows the move even with no target to forward to, unlike the list criterion,
// whose button then stays unchanged.
TEST_F(Slider, WithoutTargetAMoveStillChecksTheBox) {
    CHECKED_SLIDER* widget = CHECKED_SLIDER::make(column(), "Randdicke", criterion_id);
    realise();
    step_up(widget->sl());
    EXPECT_EQ(widget->value(), 55);
    EXPECT_TRUE(widget->is_important());
    click(widget->chck());
    EXPECT_FALSE(widget->is_important());
}

TEST_F(Slider, ProgramChangesSendNothing) {
    CHECKED_SLIDER* widget = CHECKED_SLIDER::make(column(), "Randdicke", criterion_id);
    aim_at_recorder(widget);
    realise();
    widget->set_value(40);
    widget->set_important(true);
    // The position 40 lies outside the new range and is pulled to its upper end, 20. That change
    // of value must not reach the target either.
    widget->set_range(0, 20);
    widget->set_increment(2);
    EXPECT_EQ(widget->value(), 20) << "the toolkit moves the position into the new range";
    EXPECT_EQ(widget->sl()->getIncrement(), 2);
    EXPECT_TRUE(widget->is_important());
    EXPECT_TRUE(received().empty());
}

TEST_F(Slider, LimitNamesAppendTwoCaptionsEachTime) {
    CHECKED_SLIDER* widget = CHECKED_SLIDER::make(column(), "Randdicke", criterion_id);
    widget->set_limit_names("dünn", "dick");
    FX::FXHorizontalFrame* row = widget->limits();
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->getParent(), widget) << "the row lies below the frame, in the widget";
    // Ends the test if the count is wrong, before the children are fetched by index.
    ASSERT_EQ(row->numChildren(), 2);
    auto* low = dynamic_cast<FX::FXLabel*>(row->childAtIndex(0));
    auto* high = dynamic_cast<FX::FXLabel*>(row->childAtIndex(1));
    ASSERT_NE(low, nullptr);
    ASSERT_NE(high, nullptr);
    EXPECT_EQ(low->getText(), "dünn");
    EXPECT_EQ(high->getText(), "dick");
    // Masks out the one flag, so other justification bits of the label don't matter.
    EXPECT_EQ(low->getJustify() & FX::JUSTIFY_LEFT, static_cast<FX::FXuint>(FX::JUSTIFY_LEFT));
    EXPECT_EQ(high->getJustify() & FX::JUSTIFY_RIGHT, static_cast<FX::FXuint>(FX::JUSTIFY_RIGHT));
    EXPECT_EQ(low->getFont(), &GUI_CONST::const_().text_font());
    widget->set_limit_names("schmal", "breit");
    // The second call reuses the row and adds its two captions behind the old ones, 2 + 2 = 4; it
    // does not replace them. A caller that wants one pair should call it once.
    EXPECT_EQ(widget->limits(), row);
    EXPECT_EQ(row->numChildren(), 4);
}

TEST_F(Slider, TouchScreenEnlargesHeadAndSlot) {
    GUI_CONST_REPOS& look = GUI_CONST::const_();
    // An untouched toolkit slider supplies the normal sizes, so the expected values hold whatever
    // FOX's defaults are.
    auto* plain = new FX::FXSlider(column(), nullptr, 0, FX::SLIDER_HORIZONTAL);
    look.set_touchscreen("true");
    CHECKED_SLIDER* widget = CHECKED_SLIDER::make(column(), "Randdicke", criterion_id);
    // The look is shared by the whole program, so the switch is reset at once to keep it from
    // later widgets. The enlarged sizes are checked after the reset, which shows that they are
    // fixed when the widget is made.
    look.set_touchscreen("false");
    // Two and a half times in whole numbers: multiplying first keeps the half, so a head of 9
    // would give 45 / 2 = 22, not 18.
    EXPECT_EQ(widget->sl()->getHeadSize(), plain->getHeadSize() * 5 / 2);
    EXPECT_EQ(widget->sl()->getSlotSize(), plain->getSlotSize() * 2);
    CHECKED_SLIDER* desk = CHECKED_SLIDER::make(column(), "Randdicke", criterion_id);
    EXPECT_EQ(desk->sl()->getHeadSize(), plain->getHeadSize());
    EXPECT_EQ(desk->sl()->getSlotSize(), plain->getSlotSize());
}

}  // namespace
