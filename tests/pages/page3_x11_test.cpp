// The try-on page: its widgets and bindings, entering and leaving it with
// the portrait under the slots, putting frames on and off in both views,
// dragging, the view switch and the spoken hints.
#include "try_on_page.h"

#include <filesystem>
#include <functional>
#include <optional>

#include "shop_screens.h"
#include "tryon/analysis/proc_portrait.h"

// Last: the X headers define words that the test library uses.
#include "support/recorded_dialogs.h"
#include "support/window_pixel.h"

namespace {

// The call registers the environment during static initialisation, before the tests run, and
// GoogleTest takes ownership of the object. The pointer is kept only because a call at namespace
// scope needs a declaration to stand in.
const auto* const installation = testing::AddGlobalTestEnvironment(new TRY_ON_INSTALLATION);

using Ids = std::vector<int>;

class TryOnPage : public TRY_ON_PAGE_TEST {};

}  // namespace

// ---- the page's widgets

TEST_F(TryOnPage, MakesFiveCanvasesWithTheirBindings) {
    open();
    // The bound is inclusive: canvas 0 belongs to the single view and sits in frame_1, canvases 1
    // to PAGE3::multiple are the places of the 2x2 view and sit in the matrix. The selectors must
    // be consecutive from id_canvas, because a canvas is told apart by its offset from that id.
    for (int k = 0; k <= PAGE3::multiple; ++k) {
        FX::FXCanvas* canvas = page->canvas(k);
        ASSERT_NE(canvas, nullptr);
        EXPECT_EQ(canvas->getParent(), k == 0 ? static_cast<FX::FXWindow*>(page->frame_1()) : page->matrix());
        EXPECT_EQ(canvas->getSelector(), PAGE3::id_canvas + k);
        EXPECT_EQ(canvas->getTarget(), page);
        for (FX::FXuint type : {FX::SEL_PAINT, FX::SEL_LEFTBUTTONPRESS, FX::SEL_MOTION, FX::SEL_LEFTBUTTONRELEASE,
                                FX::SEL_RIGHTBUTTONPRESS})
            EXPECT_TRUE(page->handlers().takes(type, PAGE3::id_canvas + k)) << k << " " << type;
    }
    const struct {
        FX::FXuint type, id;
    } bound[] = {{FX::SEL_COMMAND, PAGE3::id_list}, {FX::SEL_RIGHTBUTTONPRESS, PAGE3::id_list}};
    for (const auto& b : bound) EXPECT_TRUE(page->handlers().takes(b.type, b.id));
    // The text field must stay without handlers of the page for these four events, so this part
    // checks for refusals where the loops above check for bindings.
    for (FX::FXuint type : {FX::SEL_COMMAND, FX::SEL_PAINT, FX::SEL_LEFTBUTTONPRESS, FX::SEL_RIGHTBUTTONPRESS})
        EXPECT_FALSE(page->handlers().takes(type, PAGE3::id_text)) << type;
    EXPECT_EQ(page->left_frame()->getWidth(), 230);
    EXPECT_EQ(page->icon_list()->getParent(), page->left_frame());
    EXPECT_EQ(PAGE3::try_on_list()->icons(), page->icon_list());
    EXPECT_FALSE(page->matrix()->shown()) << "the new customer starts in the single view";
    EXPECT_TRUE(page->frame_1()->shown());
}

TEST_F(TryOnPage, EnteringBeforeTheLayoutNeitherCropsNorScales) {
    // Opened this way the window has no layout yet; the assertion below secures that precondition.
    // A canvas width of at most 1 must not count as a size to crop or scale to, so the portrait
    // keeps its 400 by 300 pixels and the largest canvas width on record stays 0.
    open(false);
    choose(1);
    ASSERT_LE(page->canvas(0)->getWidth(), 1) << "the toolkit's size before a layout";
    EXPECT_NO_THROW(enter());
    EXPECT_EQ(window->act_page(), 3);
    EXPECT_EQ(customer_portrait().proc_portrait()->width(), 400);
    EXPECT_EQ(page->portrait(1)->proc_portrait()->height(), 300) << "no page height to scale to";
    EXPECT_EQ(page->canvas_w_portrait(), 0);
}

// ---- entering and leaving

TEST_F(TryOnPage, LeavingGivesTheOtherPagesTheBarePortrait) {
    open();
    choose(3);
    // Taken before the page is entered, this is the reference for a portrait without a frame. It
    // is compared as a whole pixel string, so a single pixel left over from the frame would show.
    const std::string bare = pixels(customer_portrait());
    enter();
    click_icon(2);
    // The list reads slot 0 of the single view first, then places 1 to 4 of the 2x2 view, with 0
    // for an empty one; here frame 2 is on in the single view. The extra parentheses keep the
    // commas inside the braces from splitting the macro's arguments.
    EXPECT_EQ(slot_ids(), (Ids{2, 0, 0, 0, 0}));
    EXPECT_NE(pixels(customer_portrait()), bare) << "the frame is painted into the portrait";
    leave();
    EXPECT_EQ(pixels(customer_portrait()), bare);
    EXPECT_EQ(slot_ids(), (Ids{2, 0, 0, 0, 0})) << "the slots keep their try-ons";
    enter();
    EXPECT_NE(pixels(customer_portrait()), bare) << "painted back on entry";
}

TEST_F(TryOnPage, ReenteringWithTheSamePortraitCopiesAndMergesNothing) {
    enter_with(3);
    click_icon(1);
    toggle(0);
    click_icon(2);
    const FITTING& placed = *PAGE::data().sel4()[1];
    // The frame's reference point is in portrait coordinates; the offset of the centred portrait
    // turns it into canvas coordinates. A press 3 to the right of that point and 2 above it sets
    // the correction (3, -2) without any motion, and this correction is what has to survive
    // leaving and entering again.
    const int x = placed.ref_point_x() + PAGE::x_offset(page->canvas(1), page->portrait(1)->proc_portrait().get());
    const int y = placed.ref_point_y() + PAGE::y_offset(page->canvas(1), page->portrait(1)->proc_portrait().get());
    on_canvas(FX::SEL_LEFTBUTTONPRESS, 1, x + 3, y - 2);
    on_canvas(FX::SEL_LEFTBUTTONRELEASE, 1, x + 3, y - 2);
    const std::vector<const EXT_PORTRAIT*> copies{page->portrait(1).get(), page->portrait(2).get()};
    // The addresses of the covers serve as evidence: a new merge would put another object in the
    // slot, while repainting keeps the one that is there. They are only compared, as are the
    // addresses of the copies.
    const PARTIAL_COVER* covers[] = {cover(0), cover(1)};
    leave();
    enter();
    EXPECT_EQ(page->portrait(1).get(), copies[0]);
    EXPECT_EQ(page->portrait(2).get(), copies[1]);
    EXPECT_EQ(cover(0), covers[0]) << "slot 0 repainted, not merged";
    EXPECT_EQ(cover(1), covers[1]);
    EXPECT_EQ(page->corr_x(1), 3);
    EXPECT_EQ(page->corr_y(1), -2);

    // A moved eye is a new portrait: copies rebuilt, corrections forgotten.
    leave();
    // The eye is moved while the page is left, so the change can only be noticed on entry. The
    // slots still keep their frames, 1 and 2, although the copies beneath them and the covers are
    // made anew.
    customer_portrait().proc_portrait()->eye_x().put(eyes.x1 + 2, 1);
    enter();
    EXPECT_NE(page->portrait(1).get(), copies[0]);
    EXPECT_NE(cover(0), covers[0]);
    EXPECT_EQ(page->corr_x(1), 0);
    EXPECT_EQ(page->corr_y(1), 0);
    EXPECT_EQ(slot_ids(), (Ids{1, 2, 0, 0, 0}));
    const int half_page = page->getHeight() / 2;
    // Half the page height comes from an integer division and the copy's height from scaling, so
    // one pixel of rounding either way is allowed.
    EXPECT_NEAR(page->portrait(1)->proc_portrait()->height(), half_page, 1);
}

TEST_F(TryOnPage, CropsToTheLargestCanvasSeen) {
    enter_with(1);
    const int w = page->canvas(0)->getWidth();
    const int h = page->canvas(0)->getHeight();
    ASSERT_GT(w, 400);
    ASSERT_GT(h, 300);
    const struct {
        int w, h;
        bool cropped;
    } cases[] = {{w - 10, h - 10, false}, {w, h, false}, {w + 40, h - 10, true}, {w - 10, h + 40, true},
                 {w + 40, h + 40, true}};
    // One side that is too large is enough to crop: w + 40 by h - 10 is cropped although its
    // height fits. A portrait of exactly w by h is not, so the comparison with the canvas is
    // strict.
    for (const auto& c : cases) {
        // The eyes lie 30 pixels either side of the centre, well inside the area that fits the
        // canvas, so each case differs only in its size.
        auto p = fitting_test::portrait_record(c.w, c.h, {c.w / 2 - 30, c.h / 2, c.w / 2 + 30, c.h / 2});
        page->crop_if_necessary(*p->proc_portrait());
        const int cw = p->proc_portrait()->width();
        const int ch = p->proc_portrait()->height();
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        if (c.cropped) {
            EXPECT_LE(cw, w);
            EXPECT_LE(ch, h);
            // The two checks above would also hold for a portrait that was small to begin with;
            // the smaller area shows that something was really cut off.
            EXPECT_LT(cw * ch, c.w * c.h);
        } else {
            EXPECT_EQ(cw, c.w);
            EXPECT_EQ(ch, c.h);
        }
    }
    // The limit is the largest canvas seen so far, not the present one. After the window shrinks,
    // a portrait of w by h is larger than the canvas and must still stay whole; the assertion
    // makes sure that the canvas did shrink, without which the rest would prove nothing.
    window->resize(900, 600);
    settle();
    ASSERT_LT(page->canvas(0)->getWidth(), w);
    auto p = fitting_test::portrait_record(w, h, {w / 2 - 30, h / 2, w / 2 + 30, h / 2});
    page->crop_if_necessary(*p->proc_portrait());
    EXPECT_EQ(p->proc_portrait()->width(), w) << "a shrinking canvas crops nothing more";
    EXPECT_EQ(page->canvas_w_portrait(), w);
    EXPECT_EQ(page->canvas_h_portrait(), h);
}

TEST_F(TryOnPage, AFrameThatLeftThePreSelectionLeavesItsSlot) {
    open();
    choose(3);
    const std::string bare = pixels(customer_portrait());
    enter();
    click_icon(2);
    toggle(0);
    click_icon(2);
    // Place 3 holds no frame, so its copy is bare, while the copy of place 1 already carries frame
    // 2. The copies of the places are alike when bare, which lets this one stand in as the
    // reference for place 1 at the end.
    const std::string bare_copy_before = pixels(*page->portrait(3));
    EXPECT_EQ(slot_ids(), (Ids{2, 2, 0, 0, 0}));
    leave();
    // The frame is pruned while the page is left, so entering has to find that slot 0 and place 1
    // both hold a frame the list no longer has. Both must be emptied and both pictures restored,
    // not just the one in view.
    list().prune(list().i_th(2).get());
    enter();
    EXPECT_EQ(slot_ids(), (Ids{0, 0, 0, 0, 0}));
    EXPECT_EQ(pixels(customer_portrait()), bare);
    EXPECT_EQ(pixels(*page->portrait(1)), bare_copy_before) << "place 1's copy is bare again";
}

// ---- putting frames on and off

TEST_F(TryOnPage, WhatTheUserSeesInTheSingleView) {
    enter_with(3);
    click_icon(1);
    EXPECT_EQ(slot_ids(), (Ids{1, 0, 0, 0, 0}));
    EXPECT_EQ(highlighted(), Ids{1});
    click_icon(3);
    EXPECT_EQ(slot_ids(), (Ids{3, 0, 0, 0, 0})) << "another frame replaces it";
    EXPECT_EQ(highlighted(), Ids{3});
    click_icon(3);
    EXPECT_EQ(slot_ids(), (Ids{0, 0, 0, 0, 0})) << "the highlighted frame comes off";
    EXPECT_TRUE(highlighted().empty());
    click_icon(2);
    // A right click does two things at once: it marks the frame for removal and takes it off the
    // face. The left click after it undoes the mark and puts the frame on in a single step, so no
    // second click is needed.
    right_click_icon(2);
    EXPECT_EQ(slot_ids(), (Ids{0, 0, 0, 0, 0}));
    EXPECT_EQ(caption(2), "* wird GELÖSCHT");
    EXPECT_TRUE(highlighted().empty());
    click_icon(2);
    EXPECT_EQ(slot_ids(), (Ids{2, 0, 0, 0, 0})) << "a left click withdraws the mark and puts it on";
    EXPECT_EQ(caption(2), list().i_th(2)->subtitle());
    EXPECT_FALSE(list().i_th(2)->is_marked_for_removal());
}

// On either screen the portrait keeps its place and size as the first
// frame goes on, another replaces it and the last comes off: the frame
// panel below it keeps its height whether it shows the hint or a frame's
// data, and whatever width the data takes from the picture beside it.
TEST_F(TryOnPage, ThePortraitStaysInPlaceAsFramesGoOnAndOff) {
    open();
    choose(2);
    for (const SHOP_WINDOW& shop : shop_windows) {
        SCOPED_TRACE(shop.screen);
        window->resize(shop.width, shop.height);
        // Leaving and entering again after the resize makes the page prepare the portrait for this
        // screen's size. The last step of each round takes the frame off, so the next screen also
        // starts with an empty slot.
        leave();
        enter();
        FX::FXCanvas* portrait = page->canvas(0);
        // Empty until the first measurement, which is then compared with itself and so sets the
        // baseline. Each later state is compared with the one before it; as long as all of them
        // pass, the portrait has not moved since the first.
        std::optional<FX::FXRectangle> steady;
        const auto expect_steady = [&](const char* state) {
            SCOPED_TRACE(state);
            // Pending events and the layout must be finished before measuring, or the old geometry
            // would be read and a shift caused by the new panel contents would go unseen.
            settle();
            window->layout();
            FX::FXint x = 0, y = 0;
            // The canvas's own origin is expressed in coordinates of the whole window. A position
            // relative to its parent would stay the same even if the parent itself moved.
            portrait->translateCoordinatesTo(x, y, window.get(), 0, 0);
            const FX::FXRectangle now(static_cast<FX::FXshort>(x), static_cast<FX::FXshort>(y),
                                      static_cast<FX::FXshort>(portrait->getWidth()),
                                      static_cast<FX::FXshort>(portrait->getHeight()));
            const FX::FXRectangle was = steady.value_or(now);
            EXPECT_TRUE(now.x == was.x && now.y == was.y && now.w == was.w && now.h == was.h)
                << "the portrait at " << now.x << "," << now.y << " " << now.w << "x" << now.h << ", before at "
                << was.x << "," << was.y << " " << was.w << "x" << was.h;
            steady = now;
        };
        expect_steady("no frame on");
        click_icon(1);
        ASSERT_EQ(slot_ids()[0], 1);
        expect_steady("the first frame on");
        click_icon(2);
        ASSERT_EQ(slot_ids()[0], 2);
        expect_steady("another frame on");
        click_icon(2);
        ASSERT_EQ(slot_ids()[0], 0);
        expect_steady("the frame off");
    }
}

// Gives the list's frame i a blank catalogue photograph (product "LQ-<i>",
// colour 7), keeping its stored analysis values or dropping them.
static void blank_photograph(int i, bool keep_values) {
    // The cast to a reference throws std::bad_cast when the layer is not an EXT_GLASSES, so a
    // wrong kind of frame ends the test here. The number and colour set below give the text
    // "LQ-2-7" for frame 2, by which the message box names the frame.
    auto& blank = dynamic_cast<EXT_GLASSES&>(*PAGE3::try_on_list()->i_th(i)->fg_layer());
    fitting_test::show_no_frame(blank, keep_values);
    blank.modell().produktnr_extern = "LQ-" + std::to_string(i);
    blank.modell().farbkode = "7";
}

// A frame whose catalogue photograph shows no frame, without analysis
// values in its catalogue row (2) or with them (3), is not laid on the
// face: a German box says so, the slot and the icon stay empty and the
// portrait stays bare.
TEST_F(TryOnPage, AFrameWhosePhotographShowsNoFrameIsNotLaidOn) {
    RECORDED_DIALOGS_SCOPE recorded;
    enter_with(3);
    blank_photograph(2, false);
    blank_photograph(3, true);
    const std::string bare = pixels(customer_portrait());
    // The frames are 2 and 3 and each click adds exactly one box, so i - 1 boxes are expected
    // after frame i: one after frame 2, two after frame 3.
    for (const int i : {2, 3}) {
        SCOPED_TRACE(i);
        click_icon(i);
        EXPECT_EQ(slot_ids(), (Ids{0, 0, 0, 0, 0}));
        EXPECT_TRUE(highlighted().empty());
        EXPECT_EQ(pixels(customer_portrait()), bare);
        ASSERT_EQ(recorded.dialogs().messages.size(), static_cast<std::size_t>(i - 1));
        EXPECT_EQ(recorded.dialogs().messages.back().text,
                  "Diese Fassung kann nicht aufgesetzt werden: Auf ihrem Katalogfoto lassen sich Fassung und Gläser nicht sicher vermessen.\n"
                  "LQ-" + std::to_string(i) + "-7");
    }
    click_icon(1);
    EXPECT_EQ(slot_ids(), (Ids{1, 0, 0, 0, 0})) << "the next frame goes on as usual";

    // Frame 1 takes place 1, so the refused frame 2 would have gone into place 2, which is index 2
    // of the slots. Its refusal brings the third box.
    toggle(0);
    click_icon(1);
    click_icon(2);
    EXPECT_EQ(slot_ids()[2], 0) << "nor into a place of the 2x2 view";
    EXPECT_EQ(recorded.dialogs().messages.size(), 3u);
}

// In the single view, a frame that cannot be laid on leaves the frame shown
// before on the face: the same picture, the same highlight, its frame data
// and lens controls; it comes off as usual afterwards.
TEST_F(TryOnPage, ARefusedFrameLeavesTheShownFrameOnTheFace) {
    RECORDED_DIALOGS_SCOPE recorded;
    enter_with(2);
    fitting_test::show_no_frame(dynamic_cast<EXT_GLASSES&>(*list().i_th(2)->fg_layer()));
    const std::string bare = pixels(customer_portrait());
    click_icon(1);
    const std::string shown = pixels(customer_portrait());
    // The frame has to be visible first, otherwise the later comparisons with this picture would
    // hold for a bare portrait too. Comparing inside EXPECT_TRUE keeps the long pixel strings out
    // of the failure message, where EXPECT_EQ would print them.
    ASSERT_TRUE(shown != bare);
    const std::string frame_data = page->infotext()->getText().text();
    click_icon(2);
    ASSERT_EQ(recorded.dialogs().messages.size(), 1u) << "the box says why";
    EXPECT_EQ(slot_ids(), (Ids{1, 0, 0, 0, 0}));
    EXPECT_EQ(highlighted(), Ids{1});
    EXPECT_TRUE(pixels(customer_portrait()) == shown);
    EXPECT_EQ(page->infotext()->getText().text(), frame_data);
    EXPECT_TRUE(page->glass_color_btn()->shown());
    // Leaving and entering paints the frame again from the slot. This shows that the slot still
    // holds frame 1 in a usable state and that the refused frame 2 left nothing behind in the bare
    // portrait.
    leave();
    EXPECT_TRUE(pixels(customer_portrait()) == bare);
    enter();
    EXPECT_TRUE(pixels(customer_portrait()) == shown) << "painted back on entry";
    click_icon(1);
    EXPECT_EQ(slot_ids(), (Ids{0, 0, 0, 0, 0}));
    EXPECT_TRUE(pixels(customer_portrait()) == bare);
}

TEST_F(TryOnPage, TheToolkitsOwnClickOnTheFirstIconTogglesItsFrame) {
    enter_with(2);
    // The event goes to the icon list's own handlers, as the toolkit would send it, and reaches
    // the page from there. The list counts from 0 while the test helpers count from 1, so the
    // first icon has index 0, which must not be mistaken for no icon. Both the press and the
    // release are sent for one click.
    FX::FXEvent event = at_icon(1);
    event.code = FX::LEFTBUTTON;
    event.click_count = 1;
    const auto click = [&] {
        icons().handle(&icons(), FXSEL(FX::SEL_LEFTBUTTONPRESS, 0), &event);
        icons().handle(&icons(), FXSEL(FX::SEL_LEFTBUTTONRELEASE, 0), &event);
    };
    click();
    EXPECT_EQ(slot_ids(), (Ids{1, 0, 0, 0, 0})) << "index 0 is the first icon";
    EXPECT_EQ(highlighted(), Ids{1});
    click();
    EXPECT_EQ(slot_ids(), (Ids{0, 0, 0, 0, 0}));
    EXPECT_TRUE(highlighted().empty());
}

TEST_F(TryOnPage, WhatTheUserSeesInTheQuadrupleView) {
    enter_with(6);
    toggle(0);
    for (int i : {1, 2, 3}) click_icon(i);
    EXPECT_EQ(slot_ids(), (Ids{0, 1, 2, 3, 0}));
    EXPECT_EQ(highlighted(), (Ids{1, 2, 3}));
    EXPECT_EQ(caption(2), list().i_th(2)->subtitle() + " Bild 2");
    // Taking out frame 2 leaves a gap between places 1 and 3. The next frame, 4, fills that gap
    // instead of going behind frame 3, and frame 5 then takes place 4, so the sixth frame finds no
    // room.
    click_icon(2);
    EXPECT_EQ(slot_ids(), (Ids{0, 1, 0, 3, 0})) << "out of its place";
    EXPECT_EQ(caption(2), list().i_th(2)->subtitle());
    click_icon(4);
    EXPECT_EQ(slot_ids(), (Ids{0, 1, 4, 3, 0})) << "into the first free place";
    click_icon(5);
    EXPECT_EQ(slot_ids(), (Ids{0, 1, 4, 3, 5}));
    // Cleared just before the click so that the count below covers the sixth frame alone.
    SHELL_INSTALLATION::clear_heard();
    click_icon(6);
    EXPECT_EQ(slot_ids(), (Ids{0, 1, 4, 3, 5})) << "all four places taken";
    EXPECT_EQ(times_started("03_msg_too_many_marked.wav"), 1);
    EXPECT_EQ(highlighted(), (Ids{1, 3, 4, 5})) << "the clicked icon loses its highlight";
    right_click_icon(5);
    EXPECT_EQ(slot_ids(), (Ids{0, 1, 4, 3, 0}));
    EXPECT_EQ(caption(5), "* wird GELÖSCHT");
    EXPECT_EQ(highlighted(), (Ids{1, 3, 4}));
    right_click_icon(5);
    EXPECT_EQ(caption(5), list().i_th(5)->subtitle()) << "unmarked";
    EXPECT_EQ(slot_ids(), (Ids{0, 1, 4, 3, 0})) << "but not put back";
    // A right click beside the icons changes nothing.
    FX::FXEvent beside{};
    // A point two pixels from the lower right corner of the list; the assertion makes sure that no
    // icon lies there, for which getItemAt returns a negative index.
    beside.win_x = icons().getWidth() - 2;
    beside.win_y = icons().getHeight() - 2;
    ASSERT_LT(icons().getItemAt(beside.win_x, beside.win_y), 0);
    page->handle(&icons(), FXSEL(FX::SEL_RIGHTBUTTONPRESS, PAGE3::id_list), &beside);
    EXPECT_EQ(slot_ids(), (Ids{0, 1, 4, 3, 0}));
}

TEST_F(TryOnPage, SlotsHoldCopiesFoundById) {
    enter_with(2);
    click_icon(1);
    toggle(0);
    click_icon(2);
    click_icon(1);
    // A slot holds its own copy of a frame, so comparing a slot's pointer with the list's would
    // never match; the search goes by id. Slots 0 and 2 both hold frame 1 here, and the search
    // gives 2: a place of the 2x2 view rather than slot 0.
    const PAGE_DATA::SEL4& sel4 = PAGE::data().sel4();
    EXPECT_EQ(slot_ids(), (Ids{1, 2, 1, 0, 0}));
    EXPECT_NE(sel4[0].get(), list().i_th(1).get());
    EXPECT_NE(sel4[2].get(), sel4[0].get()) << "each slot merges its own copy";
    EXPECT_EQ(page->search_in_sel4(list().i_th(1).get()), 2);
    // Slot 0 and place 2 hold the same frame: one click empties both.
    click_icon(1);
    EXPECT_EQ(slot_ids(), (Ids{0, 2, 0, 0, 0}));
    EXPECT_EQ(highlighted(), Ids{2});
}

TEST_F(TryOnPage, IsSingleAsksSlotZeroAndThePlaces) {
    enter_with(3);
    click_icon(1);
    toggle(0);
    click_icon(1);
    click_icon(2);
    // The slots read 1, 1, 2, 0, 0. Frame 1 is in slot 0 and in place 1 and gives true, frame 2 is
    // in place 2 only and gives false, and frame 3 is in none and gives true.
    const struct {
        int frame;
        bool single;
    } cases[] = {{1, true}, {2, false}, {3, true}};
    for (const auto& c : cases) EXPECT_EQ(page->is_single(*list().i_th(c.frame)), c.single) << c.frame;
}

TEST_F(TryOnPage, CaptionsWithTheirPlaceCountCharacters) {
    // With a one-digit place, 17 characters stay whole and an 18th cuts the caption back to 17
    // plus dots. Umlauts count as one character each: 17 of them take 34 bytes in UTF-8 and are
    // not cut. A very long place leaves six characters of the caption, and an empty caption keeps
    // the space before the place.
    const struct {
        std::string caption, place, expected;
    } cases[] = {
        {"ABCDEFGHIJKLMNOPQ", "1", "ABCDEFGHIJKLMNOPQ Bild 1"},
        {"ABCDEFGHIJKLMNOPQR", "1", "ABCDEFGHIJKLMNOPQ...Bild 1"},
        {"ABCDEFGHIJKLMNOPQRSTUVW", "3", "ABCDEFGHIJKLMNOPQ...Bild 3"},
        {"ÄÖÜäöüßÄÖÜäöüßÄÖÜ", "4", "ÄÖÜäöüßÄÖÜäöüßÄÖÜ Bild 4"},
        {"ÄÖÜäöüßÄÖÜäöüßÄÖÜä", "4", "ÄÖÜäöüßÄÖÜäöüßÄÖÜ...Bild 4"},
        {"ABCDEFGH", "12345678901234567", "ABCDEF...Bild 12345678901234567"},
        {"", "2", " Bild 2"},
    };
    for (const auto& c : cases) EXPECT_EQ(PAGE3::subtitle_with_place(c.caption, c.place), c.expected) << c.caption;
}

TEST_F(TryOnPage, ReleasesPicturesOnlyAboveTwentyFiveFrames) {
    // The two counts lie either side of the limit: with 25 frames in the list the pictures stay in
    // memory, with 26 they are released. The same steps run for both, so the only difference is
    // the length of the list.
    for (int frames : {25, 26}) {
        SCOPED_TRACE(frames);
        enter_with(frames);
        // The frames are held here by shared pointers so that their pictures can still be examined
        // after the slots have let go of them.
        const std::shared_ptr<EXT_GLASSES> first = std::dynamic_pointer_cast<FITTING_VIRTUAL>(list().i_th(1))->frame();
        const std::shared_ptr<EXT_GLASSES> second = std::dynamic_pointer_cast<FITTING_VIRTUAL>(list().i_th(2))->frame();
        click_icon(1);
        toggle(0);
        click_icon(1);
        toggle(1);
        // Decoding first makes sure there is a picture to release; without it a null picture below
        // could simply mean that none had been loaded.
        first->server_image();  // decoded
        click_icon(2);          // replaces frame 1 in slot 0; it still stands in place 1
        EXPECT_EQ(first->modell().bild() == nullptr, frames > 25);
        // A place's frame that is not slot 0's keeps its pictures.
        toggle(0);
        click_icon(3);
        ASSERT_EQ(slot_ids(), (Ids{2, 1, 3, 0, 0}));
        const std::shared_ptr<EXT_GLASSES> third = std::dynamic_pointer_cast<FITTING_VIRTUAL>(list().i_th(3))->frame();
        third->server_image();
        second->server_image();
        // Frame 3 leaves place 2 here but was never slot 0's frame, so its picture stays for
        // either list length. Frame 2 next enters and leaves place 3 while it is also in slot 0,
        // and that is the case that releases with 26 frames.
        page->put_on_glasses(list().i_th(4)->clone_nocover(), 2, true, false);
        EXPECT_NE(third->modell().bild(), nullptr) << "frame 3 stood in place 2 only";
        page->put_on_glasses(list().i_th(2)->clone_nocover(), 3, true, false);
        page->put_on_glasses(list().i_th(5)->clone_nocover(), 3, true, false);
        EXPECT_EQ(second->modell().bild() == nullptr, frames > 25) << "frame 2 is slot 0's frame";
        // This round's window is taken down before the next round opens one with the other number
        // of frames.
        window->hide();
        window.reset();
    }
}

// ---- canvases

TEST_F(TryOnPage, DragCorrectionsPerView) {
    enter_with(3);
    click_icon(1);
    const FITTING& f = *PAGE::data().selection();
    const PROC_PORTRAIT& image = *customer_portrait().proc_portrait();
    ASSERT_EQ(image.width(), 400);
    // The point of the canvas on which the frame's reference point lies, without any correction.
    // Every distance below is measured from it.
    const int x0 = f.ref_point_x() + PAGE::x_offset(page->canvas(0), &image);
    const int y0 = f.ref_point_y() + PAGE::y_offset(page->canvas(0), &image);
    on_canvas(FX::SEL_MOTION, 0, x0 + 20, y0);
    EXPECT_EQ(page->corr_x(0), 0) << "a motion before a press does nothing";
    // A press up to 43 pixels sideways or 30 up or down from the reference point takes the frame
    // there. At 44 sideways or 33 down it is out of reach and the correction goes back to 0, 0,
    // even after the accepted press before it. It still counts as a button held down.
    const struct {
        int dx, dy, corr_x, corr_y;
    } cases[] = {{0, 0, 0, 0}, {43, 5, 43, 5}, {44, 5, 0, 0}, {-43, -30, -43, -30}, {10, 30, 10, 30}, {10, 33, 0, 0}};
    for (const auto& c : cases) {
        on_canvas(FX::SEL_LEFTBUTTONPRESS, 0, x0 + c.dx, y0 + c.dy);
        EXPECT_TRUE(page->is_down());
        EXPECT_EQ(page->corr_x(0), c.corr_x) << c.dx << "," << c.dy;
        EXPECT_EQ(page->corr_y(0), c.corr_y) << c.dx << "," << c.dy;
        on_canvas(FX::SEL_LEFTBUTTONRELEASE, 3, 0, 0);
        EXPECT_FALSE(page->is_down()) << "a release on any canvas ends the drag";
    }
    // A drag in place 3 moves the shared correction of the 2x2 view only.
    on_canvas(FX::SEL_LEFTBUTTONPRESS, 0, x0 + 12, y0 - 4);
    on_canvas(FX::SEL_MOTION, 0, x0 + 12, y0 - 4);
    on_canvas(FX::SEL_LEFTBUTTONRELEASE, 0, 0, 0);
    toggle(0);
    for (int i : {2, 3, 1}) click_icon(i);
    ASSERT_EQ(slot_ids(), (Ids{1, 2, 3, 1, 0}));
    const FITTING& g = *PAGE::data().sel4()[3];
    const PROC_PORTRAIT& small = *page->portrait(3)->proc_portrait();
    const int x3 = g.ref_point_x() + PAGE::x_offset(page->canvas(3), &small);
    const int y3 = g.ref_point_y() + PAGE::y_offset(page->canvas(3), &small);
    on_canvas(FX::SEL_LEFTBUTTONPRESS, 3, x3, y3);
    on_canvas(FX::SEL_MOTION, 3, x3 + 6, y3 + 2);
    on_canvas(FX::SEL_LEFTBUTTONRELEASE, 3, x3 + 6, y3 + 2);
    // This motion comes after the release and must not count: the correction stays at 6 and does
    // not become 9. It is read from canvas 1 although the drag was on canvas 3, because the four
    // places share it.
    on_canvas(FX::SEL_MOTION, 3, x3 + 9, y3 + 2);
    EXPECT_EQ(page->corr_x(1), 6);
    EXPECT_EQ(page->corr_y(1), 2);
    EXPECT_EQ(page->corr_x(0), 12) << "slot 0's correction untouched";
    EXPECT_EQ(page->corr_y(0), -4);
}

TEST_F(TryOnPage, DraggingMovesTheFrameOnThePortrait) {
    enter_with(1);
    click_icon(1);
    const PROC_PORTRAIT& image = *customer_portrait().proc_portrait();
    const FITTING& f = *PAGE::data().selection();
    const int x0 = f.ref_point_x() + PAGE::x_offset(page->canvas(0), &image);
    const int y0 = f.ref_point_y() + PAGE::y_offset(page->canvas(0), &image);
    const fitting_test::PAINTED before = fitting_test::painted_box(image);
    // The press is exactly on the reference point, so it causes no shift of its own and the motion
    // by 15 and 8 pixels is the whole movement. The box around the painted pixels must move by the
    // same amounts.
    on_canvas(FX::SEL_LEFTBUTTONPRESS, 0, x0, y0);
    on_canvas(FX::SEL_MOTION, 0, x0 + 15, y0 + 8);
    const fitting_test::PAINTED after = fitting_test::painted_box(image);
    EXPECT_EQ(after.left, before.left + 15);
    EXPECT_EQ(after.top, before.top + 8);
    on_canvas(FX::SEL_LEFTBUTTONRELEASE, 0, x0 + 15, y0 + 8);
    on_canvas(FX::SEL_MOTION, 0, x0 + 40, y0 + 8);
    EXPECT_EQ(fitting_test::painted_box(image).left, before.left + 15) << "released: the frame stays";
}

TEST_F(TryOnPage, AnEmptySlotShowsTheBarePortraitCentred) {
    enter_with(1);
    FX::FXCanvas& canvas = *page->canvas(0);
    const PROC_PORTRAIT& image = *customer_portrait().proc_portrait();
    const int left = PAGE::x_offset(&canvas, &image);
    const int top = PAGE::y_offset(&canvas, &image);
    // The test needs a margin beside the portrait, otherwise the point two pixels left of it would
    // lie outside the canvas.
    ASSERT_GT(left, 0);
    canvas.update();
    // The repaint draws at once what the update has marked, so the pixels read next come from a
    // finished drawing. In the 400 by 300 portrait the points at 2, 2 and 397, 297 lie just inside
    // opposite corners.
    canvas.repaint();
    EXPECT_EQ(window_pixel(canvas, left + 2, top + 2), FXRGB(205, 170, 150));
    EXPECT_EQ(window_pixel(canvas, left + 397, top + 297), FXRGB(205, 170, 150));
    EXPECT_EQ(window_pixel(canvas, left - 2, top + 2), canvas.getBackColor());
    EXPECT_EQ(window_pixel(canvas, left + 2, top - 2), canvas.getBackColor());
}

TEST_F(TryOnPage, TheQuadrupleHintPlaysOnceOnAPressInTheSingleViewOfTheFirstVisit) {
    enter_with(1);
    click_icon(1);
    // Hints wait while another prompt plays, so the clock first moves past the one that the click
    // on the frame may have started. The reset then makes the hint unspent again, and the second
    // press shows that the first one has used it up.
    clock.advance(seconds_span(5));
    page->audio_msg_do_quadruple().reset();
    SHELL_INSTALLATION::clear_heard();
    on_canvas(FX::SEL_LEFTBUTTONPRESS, 0, 300, 300);
    on_canvas(FX::SEL_MOTION, 0, 310, 300);
    on_canvas(FX::SEL_LEFTBUTTONRELEASE, 0, 310, 300);
    on_canvas(FX::SEL_LEFTBUTTONPRESS, 0, 300, 300);
    EXPECT_EQ(times_started("03_msg_do_quadruple.wav"), 1);
}

// ---- views

TEST_F(TryOnPage, ARightClickOnAPlaceBringsItsFrameIntoTheSingleView) {
    enter_with(3);
    click_icon(1);
    // An argument of 0 switches from the single view to the 2x2 view; from there a number from 1
    // to 4 switches back and brings that place's frame along.
    toggle(0);
    EXPECT_FALSE(page->is_single_view());
    click_icon(3);
    click_icon(2);
    click_icon(1);
    ASSERT_EQ(slot_ids(), (Ids{1, 3, 2, 1, 0}));
    const PARTIAL_COVER* before = cover(0);
    toggle(3);
    EXPECT_TRUE(page->is_single_view());
    EXPECT_EQ(slot_ids(), (Ids{1, 3, 2, 1, 0})) << "same frame: slot 0 unchanged";
    EXPECT_EQ(cover(0), before) << "and not merged again";
    EXPECT_EQ(highlighted(), Ids{1});
    toggle(0);
    EXPECT_EQ(highlighted(), (Ids{1, 2, 3}));
    // Place 2 holds frame 2 while slot 0 holds frame 1, so this time the frame is replaced and
    // merged. The slot gets a copy of its own and place 2 keeps its frame.
    toggle(2);
    EXPECT_EQ(slot_ids(), (Ids{2, 3, 2, 1, 0})) << "B replaces A in slot 0";
    EXPECT_NE(cover(0), nullptr);
    EXPECT_NE(PAGE::data().sel4()[0].get(), PAGE::data().sel4()[2].get());
    toggle(0);
    toggle(4);
    EXPECT_EQ(slot_ids(), (Ids{2, 3, 2, 1, 0})) << "an empty place only switches";
}

TEST_F(TryOnPage, MarkedFramesArePrunedOnEverySwitch) {
    enter_with(4);
    // Marking alone removes nothing: the list still counts four until the next switch. The two
    // switches go in opposite directions, and after them frames 3 and 4 are left, with the id of
    // the first entry still 3 although its position is now 1.
    right_click_icon(2);
    ASSERT_EQ(list().count(), 4);
    toggle(0);
    EXPECT_EQ(list().count(), 3);
    EXPECT_EQ(icons().getNumItems(), 3);
    right_click_icon(1);
    toggle(1);
    EXPECT_EQ(list().count(), 2);
    EXPECT_EQ(list().i_th(1)->id(), 3);
}

TEST_F(TryOnPage, TheTryInQuadrupleHintOnTheSecondVisitNotTheThird) {
    for (int visits : {2, 3}) {
        SCOPED_TRACE(visits);
        enter_with(1);
        // enter_with is already the first visit, so the loop starts at 1 and adds one visit for a
        // total of two, or two for a total of three.
        for (int v = 1; v < visits; ++v) {
            leave();
            enter();
        }
        ASSERT_EQ(page->visit_count(), visits);
        clock.advance(seconds_span(5));
        SHELL_INSTALLATION::clear_heard();
        toggle(0);
        EXPECT_EQ(times_started("03_do_tryon_in_quadruple.wav"), visits == 2 ? 1 : 0);
        window->hide();
        window.reset();
    }
}

// ---- prompts

TEST_F(TryOnPage, PromptObjectsStandInTheHistoryFromTheStart) {
    open();
    std::vector<std::string> names;
    // The history holds file names with their paths, which are shortened for the comparison. The
    // page has only been opened, not entered, so the prompts are listed without having been
    // played.
    for (const std::string& entry : page->audio_history()->entries()) names.push_back(STRING_HELPER::short_fn(entry));
    for (const char* prompt :
         {"03_howto_proceed.wav", "03_howto_switch_views.wav", "03_howto_compare_old_glasses.wav",
          "03_howto_use_photo_with_glasses.wav", "03_do_goback.wav", "03_howto_shift_glasses.wav",
          "03_do_tryon_in_quadruple.wav", "03_msg_do_quadruple.wav"})
        EXPECT_NE(std::find(names.begin(), names.end(), prompt), names.end()) << prompt;
    EXPECT_TRUE(page->audio_howto_shift_glasses().is_important_msg());
}

TEST_F(TryOnPage, HintsFollowTheVisitsAndThePromptsPlaying) {
    open();
    choose(6);
    // One step of the consultation, then the prompts started by it.
    struct STEP {
        const char* what;
        std::function<void()> act;
        std::vector<std::string> started;
    };
    // Five seconds are enough for a running prompt to count as finished. Steps without this call
    // happen while the previous prompt still plays.
    const auto quiet = [this] { clock.advance(seconds_span(5)); };
    // The steps build on each other and must keep their order, since each hint depends on the
    // visit, on the hints already spent and on whether a prompt is running. The click on frame 2,
    // for instance, follows the shift hint at once and starts nothing; the click on frame 3 after
    // a pause starts the quadruple hint.
    const std::vector<STEP> steps{
        {"first visit", [&] { enter(); }, {"03_do_click_1st_glasses.wav"}},
        {"first selection", [&] { quiet(); click_icon(1); }, {"03_howto_shift_glasses.wav"}},
        {"quadruple hint waits for the running prompt", [&] { click_icon(2); }, {}},
        {"quadruple hint once quiet", [&] { quiet(); click_icon(3); }, {"03_msg_do_quadruple.wav"}},
        {"not again", [&] { quiet(); click_icon(4); }, {}},
        {"to the empty 2x2 view", [&] { quiet(); toggle(0); }, {"03_do_tryon_in_quadruple.wav"}},
        {"go back after the 2x2 hint", [&] { quiet(); click_icon(4); }, {"03_do_goback.wav"}},
        {"each once", [&] { quiet(); click_icon(4); }, {}},
        {"second visit", [&] { leave(); enter(); }, {"03_howto_put_on.wav"}},
        {"views hint first", [&] { quiet(); click_icon(5); }, {"03_howto_switch_views.wav"}},
        {"compare hint waits", [&] { click_icon(5); }, {}},
        {"compare hint", [&] { quiet(); click_icon(5); }, {"03_howto_compare_old_glasses.wav"}},
        {"proceed hint", [&] { quiet(); click_icon(5); }, {"03_howto_proceed.wav"}},
        {"each once", [&] { quiet(); click_icon(5); }, {}},
        {"third visit stops", [&] { leave(); enter(); }, {}},
    };
    for (const STEP& step : steps) {
        SHELL_INSTALLATION::clear_heard();
        step.act();
        std::vector<std::string> started;
        // An entry counts as started only when it ends in " 1", and those two characters are cut
        // off, so "03_do_goback.wav 1" becomes "03_do_goback.wav".
        for (const std::string& played : prompts_played())
            if (played.ends_with(" 1")) started.push_back(played.substr(0, played.size() - 2));
        EXPECT_EQ(started, step.started) << step.what;
    }
    // The record is cleared at the start of each step, so what is left here belongs to the third
    // visit alone.
    const std::vector<std::string> last = SHELL_INSTALLATION::heard();
    EXPECT_NE(std::find(last.begin(), last.end(), "stop"), last.end()) << "the third visit stops the prompt";
}

TEST_F(TryOnPage, OnDemandOnlyTheShiftHintSpeaksAndANewCustomerHearsItAgain) {
    GUI_INI& settings = GUI_CONST::const_();
    // The settings are shared by the whole program and the reference changes them in place. The
    // copy puts them back before the new customer starts, so the on-demand mode neither reaches
    // that part nor later tests.
    const GUI_INI before = settings;
    settings.set_audio_on_demand("true");
    enter_with(3);
    const auto started_after = [this](const std::function<void()>& act) {
        clock.advance(seconds_span(5));
        SHELL_INSTALLATION::clear_heard();
        act();
        std::vector<std::string> started;
        for (const std::string& played : prompts_played())
            if (played.ends_with(" 1")) started.push_back(played.substr(0, played.size() - 2));
        return started;
    };
    EXPECT_EQ(started_after([&] { click_icon(1); }), std::vector<std::string>{"03_howto_shift_glasses.wav"});
    EXPECT_TRUE(started_after([&] { click_icon(2); }).empty()) << "the others are only recorded";
    // In this mode a hint that is due counts as played although nothing was heard, so it is spent.
    // The restart makes the prompt objects anew and the count begins at 0.
    EXPECT_EQ(page->audio_msg_do_quadruple().playback_count(), 1);
    settings = before;
    window->restart(1);
    enter();
    EXPECT_EQ(page->audio_msg_do_quadruple().playback_count(), 0) << "made anew for the new customer";
    EXPECT_EQ(started_after([&] { click_icon(3); }), std::vector<std::string>{"03_howto_shift_glasses.wav"});
    EXPECT_EQ(slot_ids(), (Ids{3, 0, 0, 0, 0}));
}

// The server stops while the try-on page is left. Entering it again reads
// the frame's pictures in vain (after the retries the connection makes, as
// before): the German box the other pages show says so, once, and the
// frame stays on the face. A frame whose photograph could not be read is
// not laid on, and the box says why, not that its photograph shows no frame.
TEST_F(TryOnPage, WithTheServerDownEnteringSaysWhatHappened) {
    open(true, linked_server());
    choose(2);
    enter();
    click_icon(1);
    leave();
    stop_linked_server(*window->db());
    int waits = 0;
    // The connection calls this function where it would wait between its attempts, so the retries
    // are counted without spending real time on them.
    window->db()->set_waiter([&waits](int) { ++waits; });
    enter();
    EXPECT_GT(waits, 0) << "the connection tries again as before";
    const std::string lead = "Die Bilder der Fassung konnten nicht gelesen werden: ";
    const auto expect_told = [&](const RECORDED_DIALOGS::MESSAGE& box) {
        EXPECT_EQ(box.kind, DIALOGS::KIND::error);
        EXPECT_EQ(box.caption, "Fehler");
        EXPECT_EQ(box.text.substr(0, lead.size()), lead) << box.text;
        // The starting position is limited to the text's length because substr throws when it lies
        // beyond the end. A text that is too short then fails the comparison instead of ending the
        // test with an exception.
        const std::string why = box.text.substr(std::min(box.text.size(), lead.size()));
        EXPECT_TRUE(why.rfind("Der Datenbankserver ist nicht erreichbar.\n", 0) == 0 ||
                    why.rfind("Die Verbindung zur Datenbank ist unterbrochen.\n", 0) == 0)
            << box.text;
    };
    ASSERT_EQ(dialogs.messages.size(), 1u);
    expect_told(dialogs.messages[0]);
    EXPECT_EQ(slot_ids()[0], 1) << "the frame stays on the face";

    auto& second = dynamic_cast<EXT_GLASSES&>(*list().i_th(2)->fg_layer());
    // Without its picture string the photograph has to be read from the database, which fails
    // while the server is down. This is a failed read, not a photograph without a frame, and the
    // box must tell the two apart.
    second.modell().set_bild_string(nullptr);
    click_icon(2);
    ASSERT_EQ(dialogs.messages.size(), 2u);
    expect_told(dialogs.messages[1]);
}

// "Sitzt die Brille nicht richtig ..." speaks of a frame on the face. A
// frame click that puts none on (its photograph shows no frame, or the
// server is down: the German box) leaves the hint unheard and unspent; the
// next frame that goes on plays it, once.
TEST_F(TryOnPage, TheShiftHintWaitsForAFrameOnTheFace) {
    struct FAILURE {
        const char* what;
        std::function<void()> cause;
        std::function<void()> mend;
    };
    const std::vector<FAILURE> failures = {
        {"a photograph that shows no frame", [] { blank_photograph(2, true); }, [] {}},
        {"the server down",
         [this] {
             // Its photograph is read from the database.
             dynamic_cast<EXT_GLASSES&>(*list().i_th(2)->fg_layer()).modell().set_bild_string(nullptr);
             // The link to the server's socket must be gone after this, since the mending step
             // creates it again and create_symlink throws when the path already exists.
             stop_linked_server(*window->db());
         },
         [] { std::filesystem::create_symlink(test_db::socket_settings().socket, linked_socket()); }},
    };
    for (const FAILURE& failure : failures) {
        SCOPED_TRACE(failure.what);
        open(true, linked_server());
        choose(2);
        enter();
        clock.advance(seconds_span(5));
        failure.cause();
        // Both records are emptied after the failure has been set up, so that the box and the
        // prompts counted next come from the click alone.
        dialogs.messages.clear();
        SHELL_INSTALLATION::clear_heard();
        click_icon(2);
        ASSERT_EQ(dialogs.messages.size(), 1u) << "the German box";
        EXPECT_EQ(slot_ids(), (Ids{0, 0, 0, 0, 0}));
        EXPECT_EQ(times_started("03_howto_shift_glasses.wav"), 0);
        EXPECT_EQ(page->audio_howto_shift_glasses().playback_count(), 0);

        // Mending comes before the click on frame 1. For the blank photograph there is nothing to
        // mend, because only frame 2 was changed.
        failure.mend();
        clock.advance(seconds_span(5));
        SHELL_INSTALLATION::clear_heard();
        click_icon(1);
        ASSERT_EQ(slot_ids(), (Ids{1, 0, 0, 0, 0}));
        EXPECT_EQ(times_started("03_howto_shift_glasses.wav"), 1) << "the frame went on";
        clock.advance(seconds_span(5));
        // The first click takes frame 1 off and the second puts it on again. The record has not
        // been cleared since the first time it went on, so a count of 1 covers both and shows that
        // the hint was not repeated.
        click_icon(1);
        click_icon(1);
        EXPECT_EQ(times_started("03_howto_shift_glasses.wav"), 1) << "once";
        window.reset();
    }
}
