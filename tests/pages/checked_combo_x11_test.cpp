// The list criterion on a display: the drop-down list's size, importance
// with and without check button, what reaches the target and when, and the
// value as the box shows it whatever the mouse did in the open list.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "combo_popup.h"
#include "criterion_window.h"
#include "pages/checked_combo.h"
#include "settings/gui_const.h"
#include "support/broken_contract.h"

namespace {

using criterion_test::CRITERION_WINDOW;
using criterion_test::RECEIVED;

// The initialiser does the work: it runs before main starts the tests, so the display environment
// is in place for them. Nothing reads the pointer afterwards, hence maybe_unused.
[[maybe_unused]] testing::Environment* const installation = criterion_test::register_display_installation();

// Numbers the texts from 1, as the criterion counts its values: "Wahl 3" is value 3 but item 2 for
// the toolkit, which counts from 0.
CHECKED_COMBO::CHOICES texts(int count, const std::string& stem = "Wahl ") {
    CHECKED_COMBO::CHOICES result;
    for (int i = 1; i <= count; ++i) result.push_back(stem + std::to_string(i));
    return result;
}

// One row of the size table: the lengths of the list given at creation and of the one added later,
// then the expected total and the expected number of rows the drop-down shows.
struct VISIBLE_CASE {
    int first;
    int second;  // 0: no second list
    int items;
    int visible;
};

// Joins the window fixture with the table parameter; TEST_P needs both in one class.
class ComboList : public CRITERION_WINDOW, public testing::WithParamInterface<VISIBLE_CASE> {};

TEST_P(ComboList, ShowsAtMostEightItemsAndAppendsASecondList) {
    const VISIBLE_CASE c = GetParam();
    CHECKED_COMBO* widget =
        CHECKED_COMBO::make_no_radio(column(), "", criterion_id, texts(c.first), FX::COMBOBOX_STATIC, false);
    // A second set_choices call adds to the entries instead of replacing them, and the first text
    // stays current.
    if (c.second > 0) widget->set_choices(texts(c.second, "Mehr "));
    EXPECT_EQ(widget->combo()->getNumItems(), c.items);
    EXPECT_EQ(widget->max(), c.items);
    EXPECT_EQ(widget->combo()->getNumVisible(), c.visible);
    EXPECT_EQ(widget->value(), 1) << "the first text is current";
    EXPECT_EQ(widget->string_value(), "Wahl 1");
    if (c.second > 0) {
        // Toolkit indices start at 0, so index c.first is the first entry of the second list:
        // after 12 entries, index 12 holds "Mehr 1".
        EXPECT_EQ(widget->combo()->getItemText(c.first).text(), std::string("Mehr 1"));
    }
}

// The visible rows follow the list added last, with a ceiling of eight, not the total: 12 and then
// 3 entries give 15 items but 3 rows, while 4 and then 10 give 14 items and 8 rows.
INSTANTIATE_TEST_SUITE_P(Sizes, ComboList,
                         testing::Values(VISIBLE_CASE{4, 0, 4, 4}, VISIBLE_CASE{12, 0, 12, 8}, VISIBLE_CASE{8, 0, 8, 8},
                                         VISIBLE_CASE{12, 3, 15, 3}, VISIBLE_CASE{4, 10, 14, 8}));

using Combo = CRITERION_WINDOW;

TEST_F(Combo, NewComboStandsAtItemOneWithTheLook) {
    CHECKED_COMBO* widget = CHECKED_COMBO::make(column(), "Material", criterion_id, texts(3), FX::COMBOBOX_STATIC);
    realise();
    EXPECT_EQ(widget->value(), 1);
    EXPECT_EQ(widget->min(), 1);
    EXPECT_EQ(widget->ident(), criterion_id);
    // An assertion that ends the test, because the next line dereferences the button.
    ASSERT_NE(widget->chck(), nullptr);
    EXPECT_EQ(widget->chck()->getText(), "Material");
    EXPECT_FALSE(widget->is_important());
    EXPECT_FALSE(widget->combo()->isEditable());
    EXPECT_EQ(widget->combo()->getFont(), &GUI_CONST::const_().widget_font());
    EXPECT_EQ(widget->combo()->getBackColor(), GUI_CONST::const_().textf_bg_color());
    EXPECT_EQ(widget->getBackColor(), GUI_CONST::const_().bg_color());
    EXPECT_NE(dynamic_cast<FX::FXHorizontalFrame*>(widget->frame()), nullptr);
    // Asks the toolkit's own run-time type data, which is separate from the C++ class hierarchy
    // and must name the base class as well.
    EXPECT_TRUE(widget->isMemberOf(FXMETACLASS(CHECKED_COMBO)));
    EXPECT_TRUE(widget->isMemberOf(FXMETACLASS(CHECKED_COMPONENT)));
}

// What the widget relies on: FOX makes the first appended item current.
TEST_F(Combo, ToolkitMakesTheFirstAppendedItemCurrent) {
    // A bare toolkit box without target, so the result shows FOX's behaviour alone. The parent
    // window owns it and deletes it. An empty box has current item -1, and appending the first
    // entry moves that to 0.
    auto* plain = new FX::FXComboBox(column(), 8, nullptr, 0, FX::COMBOBOX_STATIC);
    EXPECT_EQ(plain->getCurrentItem(), -1);
    plain->appendItem("eins");
    plain->appendItem("zwei");
    EXPECT_EQ(plain->getCurrentItem(), 0);
    EXPECT_EQ(plain->getText(), "eins");
}

// With no button to consult, importance is derived from the value: item 1 means unimportant,
// another item means important. That is why set_important has no effect in either direction here.
TEST_F(Combo, WithoutCheckButtonTheChoiceAloneCounts) {
    CHECKED_COMBO* widget =
        CHECKED_COMBO::make_no_radio(column(), "", criterion_id, texts(4), FX::COMBOBOX_STATIC, true);
    aim_at_recorder(widget);
    realise();
    EXPECT_EQ(widget->chck(), nullptr);
    EXPECT_EQ(widget->combo()->getFont(), &GUI_CONST::const_().small_widget_font());
    EXPECT_FALSE(widget->is_important());
    widget->set_important(true);
    EXPECT_FALSE(widget->is_important()) << "set_important changes nothing without check button";

    // pick takes the toolkit's index, so 2 selects the third text and value becomes 3.
    pick(widget->combo(), 2);
    EXPECT_EQ(widget->value(), 3);
    EXPECT_EQ(widget->string_value(), "Wahl 3");
    EXPECT_TRUE(widget->is_important());
    widget->set_important(false);
    EXPECT_TRUE(widget->is_important());
    // Still one message: the pick was forwarded, the two set_important calls were not.
    ASSERT_EQ(received().size(), 1u);
    EXPECT_EQ(received()[0].sender, widget);
    EXPECT_EQ(received()[0].type, static_cast<FX::FXuint>(FX::SEL_COMMAND));
    EXPECT_EQ(received()[0].id, criterion_id);
}

// On a choice the widget first forwards the command and only then sets its button, checked for an
// item other than the first and unchecked for item 1. A target that asks is_important while
// handling the message therefore sees the state before the choice; swapping the two steps would
// change what targets read.
TEST_F(Combo, ChoiceSetsTheCheckButtonAfterTheTargetSawTheOldState) {
    CHECKED_COMBO* widget = CHECKED_COMBO::make(column(), "Form", criterion_id, texts(4), FX::COMBOBOX_STATIC);
    aim_at_recorder(widget);
    realise();

    pick(widget->combo(), 1);  // item 2
    EXPECT_TRUE(widget->is_important());
    pick(widget->combo(), 0);  // item 1
    EXPECT_FALSE(widget->is_important());
    ASSERT_EQ(received().size(), 2u);
    EXPECT_EQ(received()[0].checked_then, false) << "the target runs before the button is checked";
    EXPECT_EQ(received()[1].checked_then, true) << "the target runs before the button is unchecked";
    EXPECT_EQ(widget->value(), 1);
}

TEST_F(Combo, CheckButtonClickForwardsOnceAndLeavesValueAndList) {
    CHECKED_COMBO* widget = CHECKED_COMBO::make(column(), "Farbe", criterion_id, texts(4), FX::COMBOBOX_STATIC);
    aim_at_recorder(widget);
    realise();
    // Value 3 set by the program leaves the button unchecked, so the first click below checks it
    // and the second unchecks it.
    widget->set_value(3);

    // Unlike a choice in the list, a click on the button has already changed its state when the
    // target is called.
    click(widget->chck());
    ASSERT_EQ(received().size(), 1u);
    EXPECT_EQ(received()[0].sender, widget);
    EXPECT_EQ(received()[0].id, criterion_id);
    EXPECT_EQ(received()[0].checked_then, true) << "the button keeps the user's state";
    EXPECT_TRUE(widget->is_important());

    click(widget->chck());  // unchecking sends a null pointer, still a message
    ASSERT_EQ(received().size(), 2u);
    // The data pointer carries the new state of the button, so a null here means unchecked and
    // must not be taken for a missing event.
    EXPECT_TRUE(received()[1].data_null);
    EXPECT_FALSE(widget->is_important());
    EXPECT_EQ(widget->value(), 3);
    EXPECT_EQ(widget->max(), 4);
}

TEST_F(Combo, ProgramChangesSendNothing) {
    CHECKED_COMBO* widget = CHECKED_COMBO::make(column(), "Glasbreite", criterion_id, texts(4), FX::COMBOBOX_STATIC);
    aim_at_recorder(widget);
    realise();
    widget->set_important(true);
    // Picking item 1 by hand would uncheck the button; setting the same value from the program
    // must not.
    widget->set_value(1);
    EXPECT_TRUE(widget->is_important()) << "set_value leaves the check button alone";
    widget->set_value(4);
    EXPECT_EQ(widget->value(), 4);
    EXPECT_EQ(widget->string_value(), "Wahl 4");
    EXPECT_TRUE(received().empty());
}

// The button is updated only as part of forwarding to a target. Without one, the choice still
// changes the value, but importance stays as it was; the slider criterion differs in this.
TEST_F(Combo, WithoutTargetOnlyTheCurrentItemChanges) {
    CHECKED_COMBO* widget = CHECKED_COMBO::make(column(), "Kollektion", criterion_id, texts(4), FX::COMBOBOX_STATIC);
    realise();
    pick(widget->combo(), 2);
    EXPECT_EQ(widget->value(), 3);
    EXPECT_FALSE(widget->is_important()) << "no forward, no change of the check button";
}

using Commands = std::vector<RECEIVED>;

// The commands among the messages the target received (the toolkit's
// updates reach it too).
Commands commands(const std::vector<RECEIVED>& received) {
    Commands result;
    for (const RECEIVED& message : received)
        if (message.type == FX::SEL_COMMAND) result.push_back(message);
    return result;
}

// The open list's current item follows the mouse; closing the list without
// a choice leaves it there. The criterion counts what its box shows: only a
// click or Return on an entry changes it, with and without check button.
TEST_F(Combo, OnlyAChoiceInTheOpenListChangesTheValue) {
    struct CLOSING {
        const char* what;
        std::function<void(FX::FXComboBox*)> close;
    };
    const std::vector<CLOSING> closings = {{"Escape", combo_popup::escape},
                                           {"a click beside", combo_popup::click_beside}};
    CHECKED_COMBO* without =
        CHECKED_COMBO::make_no_radio(column(), "", criterion_id, texts(5), FX::COMBOBOX_STATIC, false);
    CHECKED_COMBO* with = CHECKED_COMBO::make(column(), "Farbe", criterion_id, texts(5), FX::COMBOBOX_STATIC);
    // Both widgets report to the same recorder under the same id, so only the sender tells them
    // apart.
    aim_at_recorder(without);
    aim_at_recorder(with);
    realise();
    for (CHECKED_COMBO* widget : {without, with}) {
        SCOPED_TRACE(widget->chck() ? "with check button" : "without check button");
        FX::FXComboBox* box = widget->combo();
        // The recorder is shared by both passes; without clearing it, the commands of the first
        // widget would be counted for the second.
        received().clear();
        widget->set_value(1);
        for (const CLOSING& closing : closings) {
            SCOPED_TRACE(closing.what);
            combo_popup::open(box);
            combo_popup::hover(box, 3);
            // Makes sure the list really has moved away from the box; otherwise the checks after
            // closing would pass without proving anything.
            ASSERT_EQ(box->getCurrentItem(), 3) << "the toolkit's list follows the mouse";
            closing.close(box);
            EXPECT_EQ(std::string(box->getText().text()), "Wahl 1");
            EXPECT_EQ(widget->value(), 1);
            EXPECT_EQ(widget->string_value(), "Wahl 1");
            // Holds for both widgets for different reasons: without a button the value is still 1,
            // with one nothing has checked it.
            EXPECT_FALSE(widget->is_important());
            EXPECT_TRUE(commands(received()).empty());
            // The toolkit's next update puts the list back on the item shown.
            app().forceRefresh();
            EXPECT_EQ(box->getCurrentItem(), 0);
            // Reopening checks the selection as well as the current item, since the two are
            // separate states of the toolkit's list.
            combo_popup::open(box);
            EXPECT_TRUE(combo_popup::list(box)->isItemSelected(0)) << "the list opens on the item shown";
            combo_popup::escape(box);
        }

        combo_popup::open(box);
        // Hovers over one entry and clicks another, so that value 4 can only come from the clicked
        // index 3.
        combo_popup::hover(box, 1);
        combo_popup::click(box, 3);
        EXPECT_EQ(std::string(box->getText().text()), "Wahl 4");
        EXPECT_EQ(widget->value(), 4);
        EXPECT_TRUE(widget->is_important());
        combo_popup::open(box);
        combo_popup::press_return(box, 2);
        EXPECT_EQ(widget->value(), 3);
        EXPECT_EQ(widget->string_value(), "Wahl 3");
        const Commands chosen = commands(received());
        // One command from the click and one from Return; opening, hovering and closing have added
        // none since the recorder was cleared.
        ASSERT_EQ(chosen.size(), 2u) << "one command per choice";
        EXPECT_EQ(chosen[0].sender, widget);
    }
}

// A program change and the wheel after the mouse left the closed list on
// another entry: the box shows the value set, the wheel steps from the item
// shown.
TEST_F(Combo, ProgramChangesAndTheWheelAfterTheMouseLeftTheList) {
    CHECKED_COMBO* widget =
        CHECKED_COMBO::make_no_radio(column(), "", criterion_id, texts(5), FX::COMBOBOX_STATIC, false);
    aim_at_recorder(widget);
    realise();
    FX::FXComboBox* box = widget->combo();
    combo_popup::open(box);
    // Leaves the closed list on index 2, the very item that set_value(3) asks for next. The list
    // then already stands there while the box still shows "Wahl 1", so the text has to be renewed
    // even though the current item does not change.
    combo_popup::hover(box, 2);
    combo_popup::escape(box);
    widget->set_value(3);
    EXPECT_EQ(std::string(box->getText().text()), "Wahl 3") << "the box shows the value set";
    EXPECT_EQ(widget->value(), 3);

    combo_popup::open(box);
    combo_popup::hover(box, 4);
    combo_popup::escape(box);
    // The update puts the list back from index 4 to index 2, the item shown. The wheel then steps
    // to index 3, value 4; from index 4, the last entry, a step down could not lead there.
    app().forceRefresh();
    combo_popup::wheel_down(box);
    EXPECT_EQ(widget->value(), 4) << "one step down from the item shown";
    EXPECT_EQ(std::string(box->getText().text()), "Wahl 4");
    EXPECT_EQ(commands(received()).size(), 1u);
}

TEST_F(Combo, ContractsNameTheirTags) {
    const CHECKED_COMBO::CHOICES none;
    // broken_contract yields the tag of the contract the call breaks, as routine and condition.
    // The exact text is compared, so renaming a tag breaks this test.
    EXPECT_EQ(broken_contract([] { CHECKED_COMBO::make(nullptr, "x", 1, texts(2), 0); }),
              "CHECKED_COMPONENT.make: parent_not_void");
    // A label without value is refused even where no check button is made; an empty text, as in
    // the tests above, is accepted.
    EXPECT_EQ(broken_contract([&] { CHECKED_COMBO::make_no_radio(column(), std::nullopt, 1, texts(2), 0, false); }),
              "CHECKED_COMPONENT.make: label_not_void");
    // The tag names set_choices although make was called, because creation passes its list through
    // that method.
    EXPECT_EQ(broken_contract([&] { CHECKED_COMBO::make(column(), "x", criterion_id, none, 0); }),
              "CHECKED_COMBO.set_choices: choices_exist");
    CHECKED_COMBO* widget = CHECKED_COMBO::make(column(), "x", criterion_id, texts(3), 0);
    EXPECT_EQ(broken_contract([&] { widget->set_choices(none); }), "CHECKED_COMBO.set_choices: choices_exist");
    // Three texts allow values 1 to 3; 0 and 4 are the nearest values outside.
    EXPECT_EQ(broken_contract([&] { widget->set_value(0); }), "CHECKED_COMBO.set_value: in_range");
    EXPECT_EQ(broken_contract([&] { widget->set_value(4); }), "CHECKED_COMBO.set_value: in_range");
    EXPECT_EQ(broken_contract([&] { widget->on_combo(nullptr, FXSEL(FX::SEL_COMMAND, 0), nullptr); }),
              "CHECKED_COMBO.on_combo: event_exists");
}

}  // namespace
