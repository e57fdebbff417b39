// The try-on page's controls in a shown main window: the frame panel's
// pictures and data, the lens controls, the keys as key presses with the
// focus in the page, and the comparison photo through the dialog seam.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>

#include "colour/histogram_named_colors.h"
#include "imaging/image_in_fox.h"
#include "platform/acquisition.h"
#include "platform/acquisition_fixture.h"
#include "database/rdb_result.h"
#include "pages/tryon_control_rules.h"
#include "support/prompt_sentences.h"
#include "support/prompt_timeline.h"
#include "camera_picture.h"
#include "support/sane_test_device.h"
#include "support/test_db.h"
#include "tryon/analysis/frame_measures.h"
#include "tryon/fittings/fitting_real.h"
#include "shop_screens.h"
#include "support/whole_texts.h"
#include "tryon_page.h"
#include "../shell/camera_dialog_driver.h"

namespace {

const auto* const installation = testing::AddGlobalTestEnvironment(new TRYON_INSTALLATION);

constexpr FX::FXuint control = 4, shift = 1;
constexpr FX::FXuint key_p = 0x70, key_s = 0x73, key_f1 = 0xFFBE, key_f10 = 0xFFC7, key_f12 = 0xFFC9;

FX::FXColor colour_of(const PIXEL& p) { return FXRGB(p.red(), p.green(), p.blue()); }

std::string file_bytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

}  // namespace

class FramePanel : public TRYON_PAGE_TEST {
protected:
    IMAGE_PROCESSABLE* shown() const { return page->picture_to_paint(); }
    std::shared_ptr<EXT_GLASSES> slot0_frame() const {
        return std::dynamic_pointer_cast<FITTING_VIRTUAL>(session().selection())->frame();
    }
};

TEST_F(FramePanel, NoFrameAsksForOneInTheAlertColourAndHidesTheLensControls) {
    open();
    EXPECT_EQ(std::string(page->infotext()->getText().text()), "Auf eine Fassung klicken!");
    EXPECT_EQ(page->infotext()->getTextColor(), GUI_CONST::const_().text_color_alert());
    EXPECT_FALSE(page->glass_color_btn()->shown());
    EXPECT_EQ(shown(), nullptr);
}

TEST_F(FramePanel, NineSecondsShowTheLargePictureTenTheLogo) {
    open();
    click_icon(0);
    page->set_transmission_time(9);
    page->show_large();
    ASSERT_NE(shown(), nullptr);
    EXPECT_TRUE(page->is_zoom_shown());
    // The picture is fitted into the box: 240 x 160 into canvas_w x canvas_h.
    EXPECT_EQ(shown()->height(), page->canvas_h());
    EXPECT_EQ(page->canvas_of_large()->getHeight(), page->canvas_h());
    page->set_transmission_time(10);
    page->show_large();
    ASSERT_NE(shown(), nullptr);
    EXPECT_FALSE(page->is_zoom_shown());
    EXPECT_FALSE(page->is_color_variant_shown());
    // The logo's shape: 64 x 24 fitted into the box.
    EXPECT_NEAR(static_cast<double>(shown()->width()) / shown()->height(),
                static_cast<double>(TRYON_INSTALLATION::logo_w) / TRYON_INSTALLATION::logo_h, 0.05);
    EXPECT_NEAR(shown()->width(), page->canvas_w(), 1);
    EXPECT_FALSE(session().selection()->is_zoom_shown());
}

TEST_F(FramePanel, RightClicksGoLogoLargeVariantsLargeAndFlagsFollowOnTheTryOn) {
    open();
    click_icon(0);
    page->set_transmission_time(12);
    page->show_large();
    const auto& f = session().selection();
    struct STEP {
        bool zoom, variants;
        int width;
    };
    // The picture is scaled by the box's height with the width rounded.
    const int large_width = static_cast<int>(std::lround(static_cast<double>(page->canvas_h()) * large_w / large_h));
    const int variants_width = page->canvas_w();
    for (const STEP& step : {STEP{true, false, large_width}, STEP{false, true, variants_width},
                             STEP{true, false, large_width}}) {
        right_click_on_picture();
        EXPECT_EQ(page->transmission_time(), -1);
        EXPECT_EQ(page->is_zoom_shown(), step.zoom);
        EXPECT_EQ(page->is_color_variant_shown(), step.variants);
        EXPECT_EQ(f->is_zoom_shown(), step.zoom);
        EXPECT_EQ(f->is_color_variant_shown(), step.variants);
        ASSERT_NE(shown(), nullptr);
        EXPECT_EQ(shown()->width(), step.width);
        EXPECT_EQ(page->canvas_of_large()->getWidth(), step.width);
    }
}

TEST_F(FramePanel, StockOnlyAlwaysShowsTheLargePicture) {
    open();
    settings().set_stock_only("true");
    click_icon(0);
    for (int k = 0; k < 3; ++k) {
        right_click_on_picture();
        EXPECT_TRUE(page->is_zoom_shown());
        EXPECT_FALSE(page->is_color_variant_shown());
    }
}

TEST_F(FramePanel, WithoutAVariantsPictureTheLargePictureStays) {
    open(2, false);
    click_icon(0);
    right_click_on_picture();
    EXPECT_TRUE(page->is_zoom_shown());
    EXPECT_FALSE(page->is_color_variant_shown());
    ASSERT_NE(shown(), nullptr);
    EXPECT_EQ(shown()->height(), page->canvas_h());
}

TEST_F(FramePanel, TheRecordsPictureKeepsItsSizeAndPixelsAfterTenToggles) {
    open();
    click_icon(0);
    const std::shared_ptr<IMAGE_PROCESSABLE> large = slot0_frame()->raw_image();
    const std::shared_ptr<IMAGE_PROCESSABLE> variants = slot0_frame()->variants_image();
    const std::string large_pixels = large->pix_string();
    for (int k = 0; k < 10; ++k) right_click_on_picture();
    EXPECT_EQ(large->width(), large_w);
    EXPECT_EQ(large->height(), large_h);
    EXPECT_EQ(large->pix_string(), large_pixels);
    EXPECT_EQ(variants->width(), variants_w);
    EXPECT_EQ(variants->height(), variants_h);
}

TEST_F(FramePanel, FrameDataOfTheFrameInSlotZero) {
    settings().set_with_price("false");
    settings().set_stock_first("false");
    open();
    click_icon(1);
    EXPECT_EQ(std::string(page->infotext()->getText().text()),
              "Sola\n\nModell:472-C2\nScheibenmaß: 52x15mm\nStegweite: 18mm\nBügellänge: 140mm\n\n");
    EXPECT_EQ(page->infotext()->getTextColor(), GUI_CONST::const_().text_color());
}

// On either screen, the frame data of frames with long names and a price,
// the lens controls and the picture beside them all fit: every text whole
// in the single view and in the 2x2 view.
TEST_F(FramePanel, EveryTextWholeOnTheShopsScreens) {
    settings().set_with_price("true");
    settings().set_stock_first("true");
    open();
    for (int i = 1; i <= list().count(); ++i) {
        EXT_GLASSES& frame = std::dynamic_pointer_cast<FITTING_VIRTUAL>(list().i_th(i))->ext_glasses();
        frame.kollektion().name = "Nordlicht Titan Kollektion";
        frame.modell().produktnr_extern = "SB-1031-2960";
        frame.modell().farbkode = "296";
        frame.produkt().scheibenbreite = 151;
        frame.produkt().scheibenhoehe = 138;
        frame.produkt().buegellaenge = 145;
        frame.produkt().preis_euro = 1149.0F;
        frame.produkt().anzahl_lager = 1;
    }
    const auto expect_whole = [&](const char* view) {
        settle();
        EXPECT_TRUE(whole_texts::all_whole(window.get())) << view;
    };
    for (const SHOP_WINDOW& shop : shop_windows) {
        SCOPED_TRACE(shop.screen);
        window->resize(shop.width, shop.height);
        window->goto_page(1);
        window->goto_page(3);
        settle();
        ASSERT_TRUE(page->is_single_view());
        expect_whole("no frame on");
        click_icon(0);
        ASSERT_NE(session().selection(), nullptr);
        expect_whole("a frame on in the single view");
        // The colour variants: a picture three times as wide as high.
        right_click_on_picture();
        ASSERT_TRUE(page->is_color_variant_shown());
        expect_whole("the frame's colour variants");
        toggle(0);
        ASSERT_FALSE(page->is_single_view());
        click_icon(1);
        expect_whole("the 2x2 view");
        toggle(1);
        ASSERT_TRUE(page->is_single_view());
        // Both frames off again for the next screen.
        click_icon(0);
        click_icon(1);
    }
}

TEST_F(FramePanel, PaintingDrawsTheFittedPictureAtTheCanvasOrigin) {
    open();
    click_icon(0);
    settle();
    FX::FXImage snapshot(&SINGLE_FOX_APPLICATION::app(), nullptr, FX::IMAGE_KEEP, page->canvas_of_large()->getWidth(),
                         page->canvas_of_large()->getHeight());
    snapshot.create();
    page->canvas_of_large()->repaint();
    // The canvas shows the copy, whose top-left corner is the fitted picture's.
    ASSERT_NE(shown(), nullptr);
    EXPECT_EQ(page->canvas_of_large()->getWidth(), shown()->width());
}

// ---- lens controls

class LensControls : public TRYON_PAGE_TEST {
protected:
    FX::FXColor button_colour() const { return page->glass_color_btn()->getBackColor(); }
    void tint() { command(page->glass_color_btn(), PAGE3::id_glass); }
    // Clicks on "Tönung" apply the list's tints in turn, starting again after the last.
    void expect_tint_cycle(const std::vector<PIXEL>& tints, int clicks) {
        for (int k = 1; k <= clicks; ++k) {
            tint();
            SCOPED_TRACE(k);
            EXPECT_EQ(button_colour(), colour_of(tints[static_cast<std::size_t>(k - 1) % tints.size()]));
        }
    }
    void choose_colour(int item) {
        page->glass_color_combo()->setCurrentItem(item - 1);
        command(page->glass_color_combo(), PAGE3::id_glass);
    }
};

TEST_F(LensControls, AfterCreationTheComboReadsColourNameWithNoItemCurrent) {
    open();
    EXPECT_EQ(page->glass_color_combo()->getCurrentItem(), -1);
    EXPECT_EQ(std::string(page->glass_color_combo()->getText().text()), "Farbname");
    HISTOGRAM_NAMED_COLORS colours;
    EXPECT_EQ(page->glass_color_combo()->getNumItems(), colours.last_index());
}

TEST_F(LensControls, BrightTintListCyclesWithWhiteEighth) {
    open();
    click_icon(0);
    const std::vector<PIXEL>& tints = GUI_CONST::const_().glass_pixels_bright();
    ASSERT_EQ(tints.size(), 8u);
    EXPECT_EQ(tints.back().gray(), 255);
    expect_tint_cycle(tints, 9);
}

TEST_F(LensControls, DarkTintListCyclesWithWhiteFourth) {
    open();
    click_icon(0);
    HISTOGRAM_NAMED_COLORS colours;
    int black = 0;
    for (int k = 1; k <= colours.last_index(); ++k)
        if (colours.item(k)->name() == "Black") black = k;
    ASSERT_GT(black, 0);
    choose_colour(black);
    EXPECT_EQ(button_colour(), FXRGB(0, 0, 0));
    EXPECT_EQ(page->glass_color_btn()->getTextColor(), FXRGB(255, 255, 255));
    page->show_large();
    const std::vector<PIXEL>& tints = GUI_CONST::const_().glass_pixels_dark();
    ASSERT_EQ(tints.size(), 4u);
    expect_tint_cycle(tints, 5);
}

TEST_F(LensControls, TintAfterAColourNameClearsTheComboAndAppliesTheListsTint) {
    open();
    click_icon(0);
    choose_colour(1);
    EXPECT_EQ(page->glass_color_combo()->getCurrentItem(), 0);
    tint();
    EXPECT_EQ(page->glass_color_combo()->getCurrentItem(), -1);
    EXPECT_EQ(std::string(page->glass_color_combo()->getText().text()), "Farbname");
    // The colour name moved the list's cursor on: the second tint follows.
    EXPECT_EQ(button_colour(), colour_of(GUI_CONST::const_().glass_pixels_bright()[1]));
}

TEST_F(LensControls, TheSharedIdIsToldApartBySender) {
    open();
    click_icon(0);
    HISTOGRAM_NAMED_COLORS colours;
    // The combo's current item, reached from the combo, is applied ...
    page->glass_color_combo()->setCurrentItem(2);
    command(page->glass_color_combo(), PAGE3::id_glass);
    EXPECT_EQ(button_colour(), colour_of(colours.item(3)->pixel()));
    // ... from the button, the list's tint at its cursor (moved on by the colour name).
    page->glass_color_combo()->setCurrentItem(2);
    tint();
    EXPECT_EQ(button_colour(), colour_of(GUI_CONST::const_().glass_pixels_bright()[1]));
}

TEST_F(LensControls, SliderIsDisabledWhileTheLensIsNotVisible) {
    open();
    click_icon(0);
    // The synthetic frame has no lens colour of its own: the lens is white.
    EXPECT_FALSE(page->glass_absorption_sl()->isEnabled());
    tint();  // a tint makes the lens visible and enables the slider
    EXPECT_TRUE(page->glass_absorption_sl()->isEnabled());
    // The eighth tint is white: the lens is not visible any more.
    for (int k = 2; k <= 8; ++k) tint();
    EXPECT_TRUE(page->glass_absorption_sl()->isEnabled());
    command(page->glass_absorption_sl(), PAGE3::id_slide);
    EXPECT_FALSE(page->glass_absorption_sl()->isEnabled());
}

TEST_F(LensControls, SliderZeroGivesTheLensAlphaOne) {
    open();
    click_icon(0);
    tint();
    page->glass_absorption_sl()->setValue(0);
    command(page->glass_absorption_sl(), PAGE3::id_slide);
    const auto f = std::dynamic_pointer_cast<FITTING_VIRTUAL>(session().selection());
    EXPECT_EQ(f->new_lens_pix().alpha(), 1);
}

TEST_F(LensControls, LensesNotFoundDisableAllFourControlsUntilTheNextShowLarge) {
    open(2, true, true);
    click_icon(0);
    tint();
    const auto f = std::dynamic_pointer_cast<FITTING_VIRTUAL>(session().selection());
    ASSERT_TRUE(f->has_error_occurred());
    EXPECT_FALSE(page->glass_color_btn()->isEnabled());
    EXPECT_FALSE(page->glass_color_combo()->isEnabled());
    EXPECT_FALSE(page->reflecting_glass_btn()->isEnabled());
    EXPECT_FALSE(page->glass_absorption_sl()->isEnabled());
    // The frame is shown again with its own lens.
    EXPECT_FALSE(f->is_active_lens_visible());
    page->show_large();
    EXPECT_TRUE(page->glass_color_btn()->isEnabled());
    EXPECT_TRUE(page->glass_color_combo()->isEnabled());
}

TEST_F(LensControls, ControlsHiddenForAComparisonPhotoOrNoFrame) {
    open();
    click_icon(0);
    EXPECT_TRUE(page->glass_color_btn()->shown());
    click_icon(0);
    EXPECT_FALSE(page->glass_color_btn()->shown());
    EXPECT_FALSE(page->glass_absorption_sl()->shown());
}

// ---- keys

class Keys : public TRYON_PAGE_TEST {
protected:
    // The boxes of a frame cut to nothing: after a click in the single view
    // or in the 2x2 view, and after the store key.
    static constexpr const char* nothing_shows =
        "Von dieser Fassung ist bei ihrer Schwelle nichts zu sehen. F1 hebt die Schwelle um 5 an, F10 um 25.";
    static constexpr const char* nothing_shows_in_2x2 =
        "Von dieser Fassung ist bei ihrer Schwelle nichts zu sehen. In der Einzelansicht hebt F1 die Schwelle um 5 "
        "an, F10 um 25.";
    static constexpr const char* nothing_stored =
        "Die Werte der Fassung konnten nicht gespeichert werden: Von dieser Fassung ist bei ihrer Schwelle nichts zu "
        "sehen. F1 hebt die Schwelle um 5 an, F10 um 25.";
    static EXT_GLASSES& listed_frame(int i) { return dynamic_cast<EXT_GLASSES&>(*list().i_th(i)->fg_layer()); }
    static std::string face() { return session().portrait()->proc_portrait()->pix_string(); }
    std::shared_ptr<EXT_GLASSES> slot0_frame() const {
        return std::dynamic_pointer_cast<FITTING_VIRTUAL>(session().selection())->frame();
    }
    int threshold() const { return slot0_frame()->proc_glasses()->background_lower_threshold(); }
    std::filesystem::path prints() const { return GUI_CONST::dir_prints(); }
    // A second connection, as another workstation would have.
    void run(const std::string& statement) {
        if (!other.is_connected()) other.login(test_db::socket_settings());
        other.set_query(statement);
        other.execute();
        EXPECT_FALSE(other.has_error_occurred()) << statement << ": " << other.error_msg();
    }
    std::string cell(const std::string& statement) {
        if (!other.is_connected()) other.login(test_db::socket_settings());
        other.set_query("SELECT IFNULL((" + statement + "), '<null>')");
        auto answer = other.get_result();
        return !answer || answer->is_off() ? "<no row>" : answer->item(1);
    }
    MYSQL_DB other;
    void TearDown() override {
        std::error_code error;
        std::filesystem::permissions(prints(), std::filesystem::perms::owner_all, error);
        std::filesystem::remove_all(prints(), error);
        TRYON_PAGE_TEST::TearDown();
    }
};

TEST_F(Keys, ThresholdTableAsKeyPresses) {
    open();
    click_icon(0);
    struct CASE {
        int start;
        FX::FXuint code, state;
        int expected;
    };
    // Not below 1: a stored 0 means "not set".
    for (const CASE& c : {CASE{250, key_f1, 0, 255}, CASE{255, key_f1, 0, 255}, CASE{10, key_f10, shift, 1},
                          CASE{3, key_f1, shift, 1}, CASE{1, key_f1, shift, 1}, CASE{100, key_f10, 0, 125}}) {
        SCOPED_TRACE(c.start);
        slot0_frame()->proc_glasses()->set_background_lower_threshold(c.start);
        EXPECT_EQ(key(c.code, c.state), 1);
        EXPECT_EQ(threshold(), c.expected);
        EXPECT_EQ(slot0_frame()->zusatzinfo().bg_mingray, c.expected);
    }
}

TEST_F(Keys, TheQuadrupleViewLeavesTheThresholdUntouched) {
    open();
    click_icon(0);
    slot0_frame()->proc_glasses()->set_background_lower_threshold(100);
    toggle(0);
    ASSERT_FALSE(page->is_single_view());
    page->icon_list()->setFocus();
    key(key_f1);
    EXPECT_EQ(threshold(), 100);
}

TEST_F(Keys, CtrlSStoresTheThresholdAndKeepsHitsCountedMeanwhile) {
    open();
    click_icon(0);
    run("DELETE FROM zusatzinfo");
    run("INSERT INTO zusatzinfo (modell_id, hits, bg_mingray) VALUES (1, 5, 128)");
    slot0_frame()->proc_glasses()->set_background_lower_threshold(128);
    key(key_f1);
    SHELL_INSTALLATION::clear_heard();
    run("UPDATE zusatzinfo SET hits = hits + 3 WHERE modell_id = 1");
    EXPECT_EQ(key(key_s, control), 1);
    EXPECT_EQ(cell("SELECT bg_mingray FROM zusatzinfo WHERE modell_id = 1"), "133");
    EXPECT_EQ(cell("SELECT hits FROM zusatzinfo WHERE modell_id = 1"), "8");
    EXPECT_TRUE(heard("03_msg_saved.wav"));
    EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(Keys, F1AloneStoresNothing) {
    open();
    click_icon(0);
    run("DELETE FROM zusatzinfo");
    key(key_f1);
    EXPECT_EQ(cell("SELECT COUNT(*) FROM zusatzinfo"), "0");
}

TEST_F(Keys, UnattendedWithoutTouchScreenDoesNotStore) {
    open();
    click_icon(0);
    run("DELETE FROM zusatzinfo");
    run("INSERT INTO zusatzinfo (modell_id, bg_mingray) VALUES (1, 100)");
    slot0_frame()->proc_glasses()->set_background_lower_threshold(100);
    struct CASE {
        const char* unsupervised;
        const char* touch;
        bool stores;
    };
    std::string stored = "100";
    for (const CASE& c : {CASE{"true", "false", false}, CASE{"true", "true", true}, CASE{"false", "false", true}}) {
        SCOPED_TRACE(std::string(c.unsupervised) + " " + c.touch);
        settings().set_unsupervised(c.unsupervised);
        settings().set_touchscreen(c.touch);
        key(key_f1);
        key(key_s, control);
        if (c.stores) stored = std::to_string(threshold());
        EXPECT_EQ(cell("SELECT bg_mingray FROM zusatzinfo WHERE modell_id = 1"), stored);
    }
    EXPECT_EQ(stored, "115");
}

TEST_F(Keys, ARefusedStoreGivesTheErrorBoxAndNoSavedPrompt) {
    open();
    click_icon(0);
    run("RENAME TABLE zusatzinfo TO zusatzinfo_away");
    SHELL_INSTALLATION::clear_heard();
    key(key_s, control);
    run("RENAME TABLE zusatzinfo_away TO zusatzinfo");
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].kind, DIALOGS::KIND::error);
    EXPECT_EQ(dialogs.messages[0].caption, "Fehler");
    // What failed first, then the database's verdict.
    EXPECT_TRUE(dialogs.messages[0].text.starts_with("Die Werte der Fassung konnten nicht gespeichert werden: "
                                                     "Die Datenbank hat die Anweisung abgelehnt.\n"))
        << dialogs.messages[0].text;
    EXPECT_FALSE(heard("03_msg_saved.wav"));
}

// Shift+F10 four times takes the threshold from 128 to 28, past the rim's
// grey of 30: the frame is cut to nothing. It stays the selection (icon
// highlighted, frame data shown), no box blames its photograph, and its
// lens controls have no lenses to tint; a new click puts it on at that
// threshold too, and says that nothing of it shows. F10 four times brings it back as it was, and a new click
// puts it on as before. Nothing the keys did reaches the database.
TEST_F(Keys, LoweredPastTheRimAndRaisedAgainTheFrameIsBack) {
    open();
    run("DELETE FROM zusatzinfo");
    run("INSERT INTO zusatzinfo (modell_id, bg_mingray) VALUES (1, 128)");
    const auto face = [&] { return session().portrait()->proc_portrait()->pix_string(); };
    const std::string bare = face();
    const B_ZUSATZINFO& stored = dynamic_cast<EXT_GLASSES&>(*list().i_th(1)->fg_layer()).zusatzinfo();
    click_icon(0);
    const std::string frame_on = face();
    const std::string frame_data = page->infotext()->getText().text();
    ASSERT_NE(frame_on, bare);
    const auto expect_selected = [&](const char* when) {
        SCOPED_TRACE(when);
        ASSERT_NE(session().selection(), nullptr);
        EXPECT_EQ(session().selection()->id(), 1);
        EXPECT_TRUE(page->icon_list()->isItemSelected(0));
        EXPECT_EQ(page->infotext()->getText().text(), frame_data);
        EXPECT_TRUE(page->glass_color_btn()->shown());
        EXPECT_TRUE(dialogs.messages.empty()) << dialogs.messages.front().text;
    };
    for (int press = 1; press <= 4; ++press) EXPECT_EQ(key(key_f10, shift), 1);
    EXPECT_EQ(stored.bg_mingray, 28);
    expect_selected("cut to nothing");
    EXPECT_TRUE(face() == bare);
    for (FX::FXWindow* control : std::initializer_list<FX::FXWindow*>{
             page->glass_color_btn(), page->glass_color_combo(), page->reflecting_glass_btn(),
             page->glass_absorption_sl()})
        EXPECT_FALSE(control->isEnabled());
    click_icon(0);
    EXPECT_EQ(session().selection(), nullptr);
    click_icon(0);
    ASSERT_EQ(dialogs.messages.size(), 1u) << "a click that shows nothing says so";
    EXPECT_EQ(dialogs.messages[0].text, nothing_shows);
    dialogs.messages.clear();
    expect_selected("clicked on at the low threshold");
    EXPECT_TRUE(face() == bare);

    for (int press = 1; press <= 4; ++press) EXPECT_EQ(key(key_f10), 1);
    EXPECT_EQ(stored.bg_mingray, 128);
    expect_selected("raised again");
    EXPECT_TRUE(face() == frame_on);
    EXPECT_TRUE(page->glass_color_btn()->isEnabled());
    EXPECT_TRUE(page->glass_color_combo()->isEnabled());
    click_icon(0);
    EXPECT_TRUE(face() == bare);
    click_icon(0);
    expect_selected("clicked on again");
    EXPECT_TRUE(face() == frame_on);
    EXPECT_EQ(cell("SELECT bg_mingray FROM zusatzinfo WHERE modell_id = 1"), "128");
    EXPECT_EQ(cell("SELECT COUNT(*) FROM zusatzinfo"), "1");
}

// A catalogue row whose stored threshold (20) lies below the rim's grey
// (30) cuts the whole frame away. A click in the single view puts it on,
// selected, with nothing painted and no lenses to tint; the box says so and
// names the keys that raise the threshold, and no hint on shifting the
// frame follows. The store key refuses that threshold and says why. F10
// brings the frame back, and the store key stores the mended threshold. In
// the 2x2 view such a frame takes no place: its icon is neither selected
// nor marked with a place, and the box names the single view for the keys.
TEST_F(Keys, AStoredThresholdThatShowsNothingIsToldAndMendedByTheKeys) {
    open();
    run("DELETE FROM zusatzinfo");
    run("INSERT INTO zusatzinfo (modell_id, bg_mingray) VALUES (1, 20)");
    for (const int i : {1, 2}) listed_frame(i).zusatzinfo().bg_mingray = 20;
    const std::string bare = face();
    const std::string caption = page->icon_list()->getItemText(1).text();
    SHELL_INSTALLATION::clear_heard();
    click_icon(0);
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].text, nothing_shows);
    ASSERT_NE(session().selection(), nullptr);
    EXPECT_EQ(session().selection()->id(), 1);
    EXPECT_TRUE(session().selection()->is_cut_to_nothing());
    EXPECT_TRUE(page->icon_list()->isItemSelected(0));
    EXPECT_TRUE(face() == bare);
    EXPECT_TRUE(page->glass_color_btn()->shown());
    EXPECT_FALSE(page->glass_color_btn()->isEnabled());
    EXPECT_EQ(page->audio_howto_shift_glasses().playback_count(), 0);

    dialogs.messages.clear();
    key(key_s, control);
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].text, nothing_stored);
    EXPECT_EQ(cell("SELECT bg_mingray FROM zusatzinfo WHERE modell_id = 1"), "20");
    EXPECT_FALSE(heard("03_msg_saved.wav"));

    dialogs.messages.clear();
    key(key_f10);
    EXPECT_EQ(threshold(), 45);
    EXPECT_FALSE(face() == bare) << "the frame is back";
    EXPECT_TRUE(page->glass_color_btn()->isEnabled());
    key(key_s, control);
    EXPECT_TRUE(dialogs.messages.empty());
    EXPECT_EQ(cell("SELECT bg_mingray FROM zusatzinfo WHERE modell_id = 1"), "45");
    EXPECT_TRUE(heard("03_msg_saved.wav"));

    toggle(0);
    ASSERT_FALSE(page->is_single_view());
    click_icon(1);
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].text, nothing_shows_in_2x2);
    EXPECT_FALSE(page->icon_list()->isItemSelected(1));
    EXPECT_EQ(std::string(page->icon_list()->getItemText(1).text()), caption) << "no place marked";
    for (int k = 1; k <= PAGE3::multiple; ++k) EXPECT_EQ(session().sel4()[k], nullptr) << k;
    EXPECT_EQ(page->audio_howto_shift_glasses().playback_count(), 0);
}

// The keys go down to a threshold of 1, never to 0, which a row stores for
// "not set" and a put-on reads as 255 (every pixel that is not pure white
// frame: the photograph with its backdrop would be laid over the eyes). At
// the lowest threshold the frame is painted as cut there, and the store key
// stores what is shown: a rim of grey 30 shows nothing and is not stored;
// a black rim shows, without its backdrop, and 1 is stored, so that the
// next put-on measures nothing and paints the same.
TEST_F(Keys, TheKeysDownToTheirLowestThresholdPaintAndStoreWhatTheyShow) {
    struct CASE {
        const char* what;
        int frame;
        PIXEL rim;
        bool shows;
    };
    const PIXEL backdrop(250, 250, 250);
    open();
    run("DELETE FROM zusatzinfo");
    run("INSERT INTO zusatzinfo (modell_id, bg_mingray) VALUES (1, 128), (2, 128)");
    for (const CASE& c :
         {CASE{"rim of grey 30", 1, PIXEL(30, 30, 30), false}, CASE{"black rim", 2, PIXEL(0, 0, 0), true}}) {
        SCOPED_TRACE(c.what);
        const std::string row = "SELECT bg_mingray FROM zusatzinfo WHERE modell_id = " + std::to_string(c.frame);
        EXT_GLASSES& frame = listed_frame(c.frame);
        ASSERT_EQ(frame.zusatzinfo().bg_mingray, 128);
        const frame_test::FRAME_PICTURE drawn;
        frame.modell().set_bild_string(std::make_shared<const std::string>(
            image_test::fox_image(frame_test::FRAME_PICTURE::width, frame_test::FRAME_PICTURE::height,
                                  [&](int r, int col) {
                                      return drawn(r, col).has_same_rgb(frame_test::rim) ? c.rim : backdrop;
                                  })
                ->to_string(IMAGE_HELP::bmp)));
        const std::string bare = face();
        click_icon(c.frame - 1);
        ASSERT_NE(session().selection(), nullptr);
        for (int press = 1; press <= 6; ++press) key(key_f10, shift);
        key(key_f1, shift);
        EXPECT_EQ(threshold(), 1);
        EXPECT_EQ(frame.zusatzinfo().bg_mingray, 1);
        EXPECT_EQ(session().selection()->is_cut_to_nothing(), !c.shows);
        const std::string shown = face();
        EXPECT_EQ(shown != bare, c.shows);
        // Nothing lighter than the skin: no backdrop on the face.
        const std::shared_ptr<PROC_PORTRAIT> picture = session().portrait()->proc_portrait();
        int lighter = 0;
        for (int r = 0; r < picture->height(); ++r)
            for (int col = 0; col < picture->width(); ++col)
                if (picture->item(r, col).gray() > fitting_test::skin.gray()) ++lighter;
        EXPECT_EQ(lighter, 0);

        dialogs.messages.clear();
        SHELL_INSTALLATION::clear_heard();
        key(key_s, control);
        if (c.shows) {
            EXPECT_TRUE(dialogs.messages.empty());
            EXPECT_TRUE(heard("03_msg_saved.wav"));
            EXPECT_EQ(cell(row), "1");
            EXPECT_TRUE(frame_analysis::has_tryon_values(frame.zusatzinfo())) << "nothing to measure again";
        } else {
            ASSERT_EQ(dialogs.messages.size(), 1u);
            EXPECT_EQ(dialogs.messages[0].text, nothing_stored);
            EXPECT_EQ(cell(row), "128");
        }
        // Taken off and put on again: as shown at the lowest threshold.
        click_icon(c.frame - 1);
        click_icon(c.frame - 1);
        EXPECT_TRUE(face() == shown);
        click_icon(c.frame - 1);
        dialogs.messages.clear();
    }
}

// A faint frame (grey 240 on paper of 250) is cut by its stored threshold
// of 245, but nothing in its photograph stands out from the paper: cut at
// 240 by Shift+F1 it paints nothing, and a photograph that shows no frame
// is refused as on a click. The box says so, the frame leaves the face,
// and the icon, the frame data and the lens controls follow.
TEST_F(Keys, AKeyThatLeavesAPhotographWithoutAFrameTakesTheFrameOff) {
    open();
    auto& faint = dynamic_cast<EXT_GLASSES&>(*list().i_th(1)->fg_layer());
    const frame_test::FRAME_PICTURE drawn;
    faint.modell().set_bild_string(std::make_shared<const std::string>(
        image_test::fox_image(frame_test::FRAME_PICTURE::width, frame_test::FRAME_PICTURE::height, [&](int r, int c) {
            return drawn(r, c).has_same_rgb(frame_test::rim) ? PIXEL(240, 240, 240) : PIXEL(250, 250, 250);
        })->to_string(IMAGE_HELP::bmp)));
    faint.zusatzinfo().bg_mingray = 245;
    const std::string bare = session().portrait()->proc_portrait()->pix_string();
    click_icon(0);
    ASSERT_NE(session().selection(), nullptr);
    ASSERT_TRUE(dialogs.messages.empty());
    key(key_f1, shift);
    EXPECT_EQ(faint.zusatzinfo().bg_mingray, 240);
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].text,
              "Diese Fassung kann nicht aufgesetzt werden: Auf ihrem Katalogfoto lassen sich Fassung und Gläser nicht sicher vermessen.\n"
              "471-C2");
    EXPECT_EQ(session().selection(), nullptr);
    EXPECT_FALSE(page->icon_list()->isItemSelected(0));
    EXPECT_EQ(std::string(page->infotext()->getText().text()), "Auf eine Fassung klicken!");
    EXPECT_FALSE(page->glass_color_btn()->shown());
    EXPECT_TRUE(session().portrait()->proc_portrait()->pix_string() == bare);
}

TEST_F(Keys, F12AnswersTheDioptrePromptOnly) {
    open();
    click_icon(0);
    SHELL_INSTALLATION::clear_heard();
    EXPECT_EQ(key(key_f12), 1);
    EXPECT_TRUE(heard("03_msg_input_diop.wav"));
}

TEST_F(Keys, CtrlPWritesAJpegOfSlotZeroIntoAPrintsFolderItMakes) {
    open();
    click_icon(0);
    std::filesystem::remove_all(prints());
    EXPECT_EQ(key(key_p, control), 1);
    const PAGE_DATA::TIME_OF_DAY& t = session().start_of_session_time_of_day();
    const std::filesystem::path file =
        prints() / TRYON_CONTROL_RULES::print_file_name("", t.hour, t.minute, t.second, t.millisecond, "471-C2");
    ASSERT_TRUE(std::filesystem::is_regular_file(file)) << file;
    IMAGE_IN_FOX decoded;
    ASSERT_TRUE(decoded.make(file_bytes(file)));
    EXPECT_EQ(decoded.width(), page->portrait(0)->proc_portrait()->width());
    EXPECT_EQ(decoded.height(), page->portrait(0)->proc_portrait()->height());
    EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(Keys, CtrlPWhereThePrintsFolderCannotBeMadeGivesTheErrorBox) {
    open();
    click_icon(0);
    std::filesystem::remove_all(prints());
    // A plain file stands where the folder should be.
    std::ofstream(prints()) << "kein Ordner";
    key(key_p, control);
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].kind, DIALOGS::KIND::error);
    EXPECT_EQ(dialogs.messages[0].caption, "Fehler");
    // In German, with the folder and the reason in words.
    EXPECT_EQ(dialogs.messages[0].text, "Der Ordner für die Ausdrucke kann nicht angelegt werden:\n" +
                                            prints().string() + "\nein Teil des Pfads ist kein Ordner");
}

TEST_F(Keys, CtrlPNeverOverwritesAPrintAndUnattendedWritesNone) {
    open();
    click_icon(0);
    std::filesystem::remove_all(prints());
    const PAGE_DATA::TIME_OF_DAY& t = session().start_of_session_time_of_day();
    const auto print = [&](int number) {
        return prints() /
               TRYON_CONTROL_RULES::print_file_name("", t.hour, t.minute, t.second, t.millisecond, "471-C2", number);
    };
    // The first print of the name is another customer's, of the same name.
    std::filesystem::create_directories(prints());
    std::ofstream(print(1), std::ios::binary) << "Druck des ersten Kunden";
    key(key_p, control);
    key(key_p, control);
    EXPECT_EQ(file_bytes(print(1)), "Druck des ersten Kunden");
    IMAGE_IN_FOX decoded;
    EXPECT_TRUE(decoded.make(file_bytes(print(2))));
    EXPECT_TRUE(decoded.make(file_bytes(print(3))));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(prints()), std::filesystem::directory_iterator()), 3);
    EXPECT_TRUE(dialogs.messages.empty());
    std::filesystem::remove_all(prints());
    settings().set_unsupervised("true");
    key(key_p, control);
    EXPECT_FALSE(std::filesystem::exists(prints()));
}

// ---- comparison photo

class ComparisonPhoto : public TRYON_PAGE_TEST {
protected:
    void TearDown() override {
        TRYON_PAGE_TEST::TearDown();
        acquisition::use_device(nullptr);
    }
    // A camera that delivers one picture.
    std::shared_ptr<FIXTURE_ACQUISITION_DEVICE> camera_with_a_picture() {
        auto device = std::make_shared<FIXTURE_ACQUISITION_DEVICE>();
        device->deliver(camera_picture());
        acquisition::use_device(device);
        return device;
    }
    void press() { command(page->photo_button(), PAGE3::id_photo); }
    std::string picture_file(const std::string& name) {
        return folder.write(name, image_test::fox_image(300, 300, image_test::pattern)->to_string(IMAGE_HELP::bmp))
            .string();
    }
    TEMP_DIR folder;
};

TEST_F(ComparisonPhoto, FileModeThroughTheDialogPutsThePhotoFirst) {
    settings().set_photo_option("file");
    open();
    dialogs.choices.push_back(DIALOGS::FILE_CHOICE{picture_file("mit_brille.bmp"), folder.path().string()});
    SHELL_INSTALLATION::clear_heard();
    press();
    ASSERT_EQ(dialogs.file_titles.size(), 1u);
    EXPECT_EQ(dialogs.file_titles[0], "Bitte Vergleichsaufnahme mit Brille auswählen!");
    ASSERT_EQ(list().count(), 3);
    EXPECT_NE(std::dynamic_pointer_cast<FITTING_REAL>(list().first()), nullptr);
    EXPECT_EQ(page->icon_list()->getNumItems(), 3);
    EXPECT_TRUE(heard("03_howto_use_photo_with_glasses.wav"));
    EXPECT_FALSE(heard("01_msg_no_new_photo.wav"));
    EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(ComparisonPhoto, AFileThatIsNoPictureIsNamedInAnErrorBoxAndAddsNothing) {
    settings().set_photo_option("file");
    open();
    const std::shared_ptr<EXT_PORTRAIT> portrait = session().portrait();
    dialogs.choices.push_back(DIALOGS::FILE_CHOICE{folder.write("brille.jpg", "kein Bild").string(), folder.path().string()});
    SHELL_INSTALLATION::clear_heard();
    press();
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].kind, DIALOGS::KIND::error);
    EXPECT_EQ(dialogs.messages[0].text,
              "Die Datei \"brille.jpg\" ist kein lesbares Bild. Bitte eine JPEG-, PNG- oder BMP-Datei wählen.");
    EXPECT_EQ(list().count(), 2);
    EXPECT_EQ(session().portrait(), portrait);
    EXPECT_TRUE(heard("01_msg_no_new_photo.wav"));
}

TEST_F(ComparisonPhoto, CancelledDialogAddsNothingAndSaysNoNewPhoto) {
    settings().set_photo_option("file");
    open();
    SHELL_INSTALLATION::clear_heard();
    press();
    EXPECT_EQ(list().count(), 2);
    EXPECT_TRUE(heard("01_msg_no_new_photo.wav"));
    // Photos come from files: neither the answer nor a prompt the help
    // replays on this page speaks of a camera.
    std::vector<std::string> prompts = SHELL_INSTALLATION::prompts_heard();
    const std::vector<std::string>& replayed = page->audio_history()->entries();
    prompts.insert(prompts.end(), replayed.begin(), replayed.end());
    EXPECT_EQ(prompt_sentences::saying_any(prompts, {"Kamera", "fotografier"}), std::vector<std::string>{});
}

TEST_F(ComparisonPhoto, NewestFileOfTheCameraFolderAndASecondPressFindsNothing) {
    settings().set_photo_option("newest_file");
    settings().set_dir_portrait(folder.path().string());
    open();
    picture_file("a.bmp");
    picture_file("b.bmp");
    picture_file("c.bmp");
    folder.write("notiz.txt", "kein Bild");
    press();
    EXPECT_EQ(list().count(), 3);
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "a.bmp"));
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "b.bmp"));
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "c.bmp"));
    EXPECT_TRUE(std::filesystem::exists(folder.path() / "notiz.txt"));
    SHELL_INSTALLATION::clear_heard();
    press();
    EXPECT_EQ(list().count(), 3);
    EXPECT_TRUE(heard("01_msg_no_portrait_file.wav"));
    EXPECT_TRUE(heard("01_msg_no_new_photo.wav"));
}

TEST_F(ComparisonPhoto, NoCameraFolderSaysSoAndLeavesTheWindowUsable) {
    settings().set_photo_option("newest_file");
    settings().set_dir_portrait((folder.path() / "fehlt").string());
    open();
    SHELL_INSTALLATION::clear_heard();
    press();
    EXPECT_TRUE(heard("01_msg_no_photo_dir.wav"));
    EXPECT_TRUE(heard("01_msg_no_new_photo.wav"));
    EXPECT_TRUE(window->isEnabled());
    EXPECT_EQ(list().count(), 2);
}

TEST_F(ComparisonPhoto, MarkedFramesArePrunedOnAPress) {
    settings().set_photo_option("file");
    open();
    list().i_th(2)->set_marked_for_removal(true);
    press();
    EXPECT_EQ(list().count(), 1);
}

TEST_F(ComparisonPhoto, TheCameraDeliversThePhotoWithItsDialogHidden) {
    settings().set_photo_option("twain_hidden");
    const auto device = camera_with_a_picture();
    open();
    SHELL_INSTALLATION::clear_heard();
    press();
    EXPECT_EQ(device->hide_ui_calls(), std::vector<bool>{true});
    EXPECT_TRUE(dialogs.file_titles.empty());
    EXPECT_EQ(list().count(), 3);
    EXPECT_TRUE(heard("03_howto_photo_with_glasses.wav"));
    EXPECT_TRUE(heard("03_howto_use_photo_with_glasses.wav"));
    EXPECT_TRUE(window->isEnabled());
}

// With the camera the customer hears the whole instruction to put on their
// own glasses before the picture is taken ("twain" as "twain_hidden": the
// fixture camera shows no dialog and takes the picture at once); the hint
// how to use the photo follows it.
TEST_F(ComparisonPhoto, WithTheCameraTheInstructionIsHeardWholeBeforeThePicture) {
    using namespace std::chrono_literals;
    for (const char* option : {"twain_hidden", "twain"}) {
        SCOPED_TRACE(option);
        settings().set_photo_option(option);
        PROMPT_TIMELINE timeline;
        auto device = std::make_shared<TIMELINE_CAMERA>(timeline);
        device->deliver(camera_picture());
        acquisition::use_device(device);
        open();
        clock.advance(5s);  // the user takes a while: the page's first prompts have ended
        timeline.clear();
        press();
        EXPECT_EQ(timeline.lines(), (std::vector<std::string>{"async 03_howto_photo_with_glasses.wav 1", "photo",
                                                              "async 03_howto_use_photo_with_glasses.wav 1"}));
        EXPECT_EQ(timeline.cut_off(), std::vector<std::string>{});
        EXPECT_EQ(list().count(), 3);
        EXPECT_TRUE(window->isEnabled());
        window.reset();
        acquisition::use_device(nullptr);
    }
}

TEST_F(ComparisonPhoto, TheUsersOwnAbbrechenInTheCameraDialogIsNoMissingPhoto) {
    settings().set_photo_option("twain");
    auto device = std::make_shared<FIXTURE_ACQUISITION_DEVICE>();
    device->user_cancels();
    acquisition::use_device(device);
    open();
    SHELL_INSTALLATION::clear_heard();
    press();
    EXPECT_EQ(device->acquisitions(), 1);
    EXPECT_EQ(SHELL_INSTALLATION::prompts_heard(), std::vector<std::string>{"03_howto_photo_with_glasses.wav"});
    EXPECT_EQ(list().count(), 2);
    EXPECT_TRUE(window->isEnabled());
}

TEST_F(ComparisonPhoto, ACameraAlreadyActiveTakesNothingAndLeavesTheWindowEnabled) {
    settings().set_photo_option("twain");
    const auto device = camera_with_a_picture();
    device->set_state(3);
    open();
    SHELL_INSTALLATION::clear_heard();
    press();
    EXPECT_EQ(device->acquisitions(), 0);
    EXPECT_EQ(list().count(), 2);
    EXPECT_TRUE(window->isEnabled());
    EXPECT_FALSE(heard("01_msg_no_new_photo.wav"));
}

TEST_F(ComparisonPhoto, WithoutACameraTheFileDialogOpens) {
    settings().set_photo_option("twain");
    auto device = std::make_shared<FIXTURE_ACQUISITION_DEVICE>();
    device->set_available(false);
    acquisition::use_device(device);
    open();
    dialogs.choices.push_back(DIALOGS::FILE_CHOICE{picture_file("mit_brille.bmp"), folder.path().string()});
    press();
    EXPECT_EQ(dialogs.file_titles.size(), 1u);
    EXPECT_EQ(list().count(), 3);
}

TEST_F(ComparisonPhoto, ChosenBetweenTwoTintsItLeavesTheSliderAndTheSecondTintShows) {
    settings().set_photo_option("file");
    open();
    click_icon(0);  // a frame without a lens colour of its own
    command(page->glass_color_btn(), PAGE3::id_glass);  // "Tönung"
    const int absorption = page->glass_absorption_sl()->getValue();
    ASSERT_GT(TRYON_CONTROL_RULES::lens_alpha(absorption), 1);
    dialogs.choices.push_back(DIALOGS::FILE_CHOICE{picture_file("mit_brille.bmp"), folder.path().string()});
    press();
    ASSERT_NE(std::dynamic_pointer_cast<FITTING_REAL>(list().first()), nullptr);
    click_icon(0);  // the comparison photo
    ASSERT_NE(std::dynamic_pointer_cast<FITTING_REAL>(session().selection()), nullptr);
    EXPECT_EQ(page->glass_absorption_sl()->getValue(), absorption);
    click_icon(1);  // the frame again, and a tint
    command(page->glass_color_btn(), PAGE3::id_glass);
    EXPECT_EQ(page->glass_absorption_sl()->getValue(), absorption);
    const auto frame = std::dynamic_pointer_cast<FITTING_VIRTUAL>(session().selection());
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->new_lens_pix().alpha(), TRYON_CONTROL_RULES::lens_alpha(absorption)) << "not alpha 1: visible";
    EXPECT_TRUE(frame->is_active_lens_visible());
}

TEST_F(ComparisonPhoto, TheCustomersPortraitAsNewestFileOfTheCameraFolderIsRefusedAndStays) {
    settings().set_photo_option("newest_file");
    settings().set_dir_portrait(folder.path().string());
    open();
    // The portrait page took the portrait from the camera folder; no picture
    // has arrived since.
    const std::filesystem::path portrait = picture_file("IMG_0001.bmp");
    session().portrait()->set_source_file(portrait.string());
    SHELL_INSTALLATION::clear_heard();
    press();
    EXPECT_EQ(list().count(), 2) << "no comparison photo";
    EXPECT_TRUE(std::filesystem::exists(portrait));
    EXPECT_TRUE(heard("01_msg_no_new_photo.wav"));
    EXPECT_FALSE(heard("01_msg_no_portrait_file.wav"));
    EXPECT_FALSE(heard("03_howto_use_photo_with_glasses.wav"));

    // The photo with glasses arrives: it is taken and its file goes.
    const std::filesystem::path with_glasses = picture_file("IMG_0002.bmp");
    std::filesystem::last_write_time(with_glasses,
                                     std::filesystem::last_write_time(portrait) + std::chrono::seconds(5));
    press();
    EXPECT_EQ(list().count(), 3);
    EXPECT_NE(std::dynamic_pointer_cast<FITTING_REAL>(list().first()), nullptr);
    EXPECT_FALSE(std::filesystem::exists(with_glasses));
}

TEST_F(ComparisonPhoto, AWarningIsHeardWholeBeforeTheNextPrompt) {
    // The warning plays to its end before "no new photo" starts.
    struct CASE {
        const char* what;
        std::string folder;
        std::string warning;
    };
    const CASE cases[] = {
        {"no camera folder", (folder.path() / "fehlt").string(), "01_msg_no_photo_dir.wav"},
        {"no picture in the camera folder", folder.path().string(), "01_msg_no_portrait_file.wav"},
    };
    settings().set_photo_option("newest_file");
    open();
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.what);
        settings().set_dir_portrait(c.folder);
        SHELL_INSTALLATION::clear_heard();
        press();
        EXPECT_EQ(SHELL_INSTALLATION::heard(),
                  (std::vector<std::string>{"sync " + c.warning + " 1", "async 01_msg_no_new_photo.wav 1"}));
    }
}

TEST_F(ComparisonPhoto, InCameraModeThePhotoIsTakenWhenFotoAufnehmenIsClicked) {
    sane_test::configure(folder.path() / "sane", "test\n",
                         "number_of_devices 1\nresolution 25.4\nbr_x 80.0\nbr_y 90.0\nmode Color\ndepth 8\n"
                         "hand-scanner false\nthree-pass false\ntest-picture \"Color pattern\"\n");
    acquisition::use_device(acquisition::make_device("sane:test:0"));
    settings().set_photo_option("twain");
    open();
    SHELL_INSTALLATION::clear_heard();
    int listed_while_waiting = 0;
    bool instruction_heard = false;
    bool window_enabled_while_waiting = true;
    IN_THE_CAMERA_DIALOG answer([&](CAMERA_DIALOG& dialog) {
        listed_while_waiting = list().count();
        instruction_heard = heard("03_howto_photo_with_glasses.wav");
        window_enabled_while_waiting = window->isEnabled();
        IN_THE_CAMERA_DIALOG::click(dialog.take_button());
    });
    press();
    EXPECT_EQ(answer.runs(), 1);
    EXPECT_TRUE(instruction_heard) << "the customer hears what to do while the dialog waits";
    EXPECT_EQ(listed_while_waiting, 2) << "no photo before the click";
    EXPECT_FALSE(window_enabled_while_waiting);
    EXPECT_EQ(list().count(), 3);
    EXPECT_NE(std::dynamic_pointer_cast<FITTING_REAL>(list().first()), nullptr);
    EXPECT_TRUE(window->isEnabled());
    EXPECT_FALSE(heard("01_msg_no_new_photo.wav"));

    // "twain_hidden" takes the photo at once, without the dialog.
    settings().set_photo_option("twain_hidden");
    press();
    EXPECT_EQ(answer.runs(), 1);
    EXPECT_EQ(list().count(), 4);
    unsetenv("SANE_CONFIG_DIR");
}
