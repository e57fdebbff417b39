// The try-on page's lens controls and the lenses they change, on both shop
// screens: after every step of a consultation the tint buttons, the colour
// names and the lens pixels at the customer's pupils agree. A step that puts
// the frame on again with its own lenses shows clear lenses and neutral
// controls; a step that only shows the frame again (the 2x2 view and back,
// leaving the page and coming back, a drag, a frame that cannot be laid on)
// shows what the user last saw, tint and reflection included.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "colour/histogram_named_colors.h"
#include "pages/tryon_control_rules.h"
#include "shop_screens.h"
#include "tryon_page.h"

namespace {

const auto* const installation = testing::AddGlobalTestEnvironment(new TRYON_INSTALLATION);

constexpr FX::FXuint control = 4;
constexpr FX::FXuint key_s = 0x73, key_f1 = 0xFFBE;

FX::FXColor colour_of(const PIXEL& p) { return FXRGB(p.red(), p.green(), p.blue()); }

std::string rgb_text(const PIXEL& p) {
    return std::to_string(p.red()) + "," + std::to_string(p.green()) + "," + std::to_string(p.blue());
}

}  // namespace

class LensesAndTheirControls : public TRYON_PAGE_TEST {
protected:
    // Three frames: the first two lay on as usual, the third's photograph
    // shows no frame.
    static constexpr int frames = 3;

    // The synthetic frame is small: on eyes 22.5 mm apart its lens centres
    // lie on the pupils.
    static constexpr double pupil_distance_mm = 22.5;

    void new_customer() {
        window->restart(1);
        customer(frames);
        session().portrait()->proc_portrait()->set_apparent_eye_distance_in_mm(pupil_distance_mm);
        fitting_test::show_no_frame(dynamic_cast<EXT_GLASSES&>(*list().i_th(frames)->fg_layer()));
    }
    void tint() { command(page->glass_color_btn(), PAGE3::id_glass); }
    void reflect() { command(page->reflecting_glass_btn(), PAGE3::id_reflecting_glass); }
    // The combo item (from 1) of a colour name.
    static int colour_item(const std::string& name) {
        HISTOGRAM_NAMED_COLORS colours;
        for (int k = 1; k <= colours.last_index(); ++k)
            if (colours.item(k)->name() == name) return k;
        ADD_FAILURE() << "no colour " << name;
        return 0;
    }
    // The user chooses the colour by its name; the tint it gives the lenses.
    PIXEL choose_colour(const std::string& name) {
        const int k = colour_item(name);
        page->glass_color_combo()->setCurrentItem(k - 1);
        command(page->glass_color_combo(), PAGE3::id_glass);
        PIXEL tint = HISTOGRAM_NAMED_COLORS().item(k)->pixel();
        tint.put_alpha(TRYON_CONTROL_RULES::lens_alpha(page->glass_absorption_sl()->getValue()));
        return tint;
    }
    // A drag on the large canvas away from the frame's place and back to it.
    void drag_away_and_back() {
        const std::shared_ptr<PROC_PORTRAIT> picture = session().portrait()->proc_portrait();
        FX::FXCanvas* canvas = page->canvas(0);
        const int x = picture->eyes_center_x() + (canvas->getWidth() - picture->width()) / 2 + page->corr_x(0);
        const int y = picture->eyes_center_y() + (canvas->getHeight() - picture->height()) / 2 + page->corr_y(0);
        for (const auto& [type, dx] : {std::pair{FX::SEL_LEFTBUTTONPRESS, 0}, std::pair{FX::SEL_MOTION, 6},
                                       std::pair{FX::SEL_MOTION, 0}, std::pair{FX::SEL_LEFTBUTTONRELEASE, 0}}) {
            FX::FXEvent event{};
            event.type = type;
            event.win_x = x + dx;
            event.win_y = y + dx / 2;
            page->handle(canvas, FXSEL(type, PAGE3::id_canvas), &event);
        }
    }
    static std::string portrait_pixels() { return session().portrait()->proc_portrait()->pix_string(); }
    // The slider moved by `by` as the user moves it; the lenses' alpha then.
    int slide_by(int by) {
        page->glass_absorption_sl()->setValue(page->glass_absorption_sl()->getValue() + by);
        command(page->glass_absorption_sl(), PAGE3::id_slide);
        return TRYON_CONTROL_RULES::lens_alpha(page->glass_absorption_sl()->getValue());
    }

    // A step of a consultation, and the frame then on the face.
    struct STEP {
        const char* what;
        std::function<void()> act;
        int frame = 1;
    };
    // On each shop screen, each step for a new customer with the first frame
    // on: `run` takes it from there.
    void for_each_step(const std::vector<STEP>& steps, const std::function<void(const STEP&)>& run) {
        open(frames);
        for (const SHOP_WINDOW& shop : shop_windows) {
            SCOPED_TRACE(shop.screen);
            window->resize(shop.width, shop.height);
            for (const STEP& step : steps) {
                SCOPED_TRACE(step.what);
                new_customer();
                click_icon(0);
                run(step);
            }
        }
    }
    // After the step the single view shows the step's frame.
    static void expect_on_the_face(const STEP& step) {
        ASSERT_NE(session().selection(), nullptr);
        EXPECT_EQ(session().selection()->id(), step.frame);
    }

    // Frame i's photograph and catalogue row show lenses tinted `own`.
    static void give_own_tint(int i, const PIXEL& own) {
        const frame_test::FRAME_PICTURE picture;
        auto& tinted = dynamic_cast<EXT_GLASSES&>(*list().i_th(i)->fg_layer());
        tinted.modell().set_bild_string(std::make_shared<const std::string>(portrait_test::bmp_of(
            frame_test::FRAME_PICTURE::width, frame_test::FRAME_PICTURE::height, [&](int r, int c) {
                return picture.is_left_opening(r, c) || picture.is_right_opening(r, c) ? own : picture(r, c);
            })));
        tinted.zusatzinfo().set_lens_rgb(own.red(), own.green(), own.blue());
    }

    // Everything the lens controls show and allow.
    struct CONTROLS {
        bool shown = false;
        int slider = 0;
        bool slider_enabled = false, reflection_enabled = false, tint_enabled = false, names_enabled = false;
        FX::FXColor tint_back = 0, tint_text = 0, reflection_back = 0, reflection_text = 0;
        std::string name;
        int name_item = 0;
        bool operator==(const CONTROLS&) const = default;
        friend std::ostream& operator<<(std::ostream& out, const CONTROLS& c) {
            const auto on = [](bool enabled) { return enabled ? " on" : " off"; };
            return out << (c.shown ? "shown" : "hidden") << ", slider " << c.slider << on(c.slider_enabled)
                       << ", spiegelnd" << on(c.reflection_enabled) << " " << std::hex << c.reflection_back << "/"
                       << c.reflection_text << ", Tönung" << on(c.tint_enabled) << " " << c.tint_back << "/"
                       << c.tint_text << std::dec << ", names" << on(c.names_enabled) << " " << c.name << " ("
                       << c.name_item << ")";
        }
    };
    CONTROLS controls() const {
        CONTROLS now;
        now.shown = page->glass_color_btn()->shown();
        now.slider = page->glass_absorption_sl()->getValue();
        now.slider_enabled = page->glass_absorption_sl()->isEnabled();
        now.reflection_enabled = page->reflecting_glass_btn()->isEnabled();
        now.tint_enabled = page->glass_color_btn()->isEnabled();
        now.names_enabled = page->glass_color_combo()->isEnabled();
        now.tint_back = page->glass_color_btn()->getBackColor();
        now.tint_text = page->glass_color_btn()->getTextColor();
        now.reflection_back = page->reflecting_glass_btn()->getBackColor();
        now.reflection_text = page->reflecting_glass_btn()->getTextColor();
        now.name = page->glass_color_combo()->getText().text();
        now.name_item = page->glass_color_combo()->getCurrentItem();
        return now;
    }

    // The tint buttons and the colour names show `tint` (none: the frame's
    // own lenses), named `name` when it was chosen by its name.
    void expect_controls_show(const std::optional<PIXEL>& tint, const std::string& name) const {
        const PIXEL back = tint.value_or(PIXEL(255, 255, 255));
        for (FX::FXButton* button : {page->glass_color_btn(), page->reflecting_glass_btn()}) {
            SCOPED_TRACE(button->getText().text());
            EXPECT_TRUE(button->shown());
            EXPECT_EQ(button->getBackColor(), colour_of(back));
            EXPECT_EQ(button->getTextColor(), colour_of(TRYON_CONTROL_RULES::button_text_pixel(back.gray())));
        }
        EXPECT_EQ(std::string(page->glass_color_combo()->getText().text()), name);
        EXPECT_EQ(page->glass_color_combo()->getCurrentItem(), name == "Farbname" ? -1 : colour_item(name) - 1);
    }
    // The same, and the lenses at both pupils show that tint over the skin
    // (the frame's own lenses are clear).
    void expect_lenses_show(const std::optional<PIXEL>& tint, const std::string& name) const {
        expect_controls_show(tint, name);
        const std::shared_ptr<PROC_PORTRAIT> picture = session().portrait()->proc_portrait();
        const PIXEL expected = tint ? tint->alpha_composite(fitting_test::skin) : fitting_test::skin;
        for (int eye : {1, 2}) {
            const PIXEL at_pupil = picture->item(picture->eye_y().item(eye), picture->eye_x().item(eye));
            EXPECT_TRUE(at_pupil.has_same_rgb(expected))
                << "eye " << eye << ": " << rgb_text(at_pupil) << " instead of " << rgb_text(expected);
        }
    }
};

// Steps that put the frame on again with its own lenses: the lenses are
// clear and the controls neutral afterwards, whatever tint was chosen.
TEST_F(LensesAndTheirControls, AFramePutOnWithItsOwnLensesShowsClearLensesAndNeutralControls) {
    const std::vector<STEP> steps = {
        {"the store key", [&] { key(key_s, control); }},
        {"a threshold key", [&] { key(key_f1); }},
        {"the next frame put on", [&] { click_icon(1); }, 2},
        {"the 2x2 view and back to another frame",
         [&] {
             toggle(0);
             click_icon(1);
             toggle(1);
         },
         2},
        {"the next customer",
         [&] {
             new_customer();
             click_icon(0);
         }},
    };
    for_each_step(steps, [&](const STEP& step) {
        expect_lenses_show(std::nullopt, "Farbname");
        const PIXEL brown = choose_colour("Brown");
        expect_lenses_show(brown, "Brown");
        step.act();
        ASSERT_TRUE(page->is_single_view());
        expect_on_the_face(step);
        expect_lenses_show(std::nullopt, "Farbname");
    });
}

// Steps that show the frame again without putting it on anew: the portrait
// shows exactly what the user last saw, the tint laid in place and the
// reflection included, and the controls show the same tint.
TEST_F(LensesAndTheirControls, ShowingTheFrameAgainShowsWhatTheUserLastSaw) {
    const std::vector<STEP> steps = {
        {"the 2x2 view and back",
         [&] {
             toggle(0);
             toggle(1);
         }},
        {"the 2x2 view with the same frame and back",
         [&] {
             toggle(0);
             click_icon(0);
             toggle(1);
         }},
        {"a right click on the frame's picture", [&] { right_click_on_picture(); }},
        {"leaving the page and coming back",
         [&] {
             window->goto_page(1);
             settle();
             window->goto_page(3);
             settle();
         }},
        {"a drag away and back", [&] { drag_away_and_back(); }},
        {"a frame that cannot be laid on", [&] { click_icon(frames - 1); }},
    };
    for_each_step(steps, [&](const STEP& step) {
        choose_colour("Brown");
        // "Tönung" after a dark colour puts the frame on anew with the
        // list's next tint (the colour name moved the list on); the slider
        // then re-tints it in place.
        tint();
        PIXEL shown = GUI_CONST::const_().glass_pixels_bright()[1];
        shown.put_alpha(slide_by(30));
        expect_lenses_show(shown, "Farbname");
        const std::string tinted = portrait_pixels();
        reflect();
        const std::string seen = portrait_pixels();
        ASSERT_NE(seen, tinted) << "the reflection shows";
        step.act();
        settle();
        ASSERT_TRUE(page->is_single_view());
        expect_on_the_face(step);
        EXPECT_TRUE(portrait_pixels() == seen) << "the lenses as last seen";
        expect_controls_show(shown, "Farbname");
    });
}

// A colour chosen by its name keeps its name while the lenses show it, at
// another absorption too.
TEST_F(LensesAndTheirControls, AColourChosenByNameKeepsItsNameWhileTheLensesShowIt) {
    const std::vector<STEP> steps = {{"the 2x2 view and back", [&] {
                                          toggle(0);
                                          toggle(1);
                                      }}};
    for_each_step(steps, [&](const STEP& step) {
        PIXEL brown = choose_colour("Brown");
        brown.put_alpha(slide_by(-20));
        expect_lenses_show(brown, "Brown");
        step.act();
        expect_lenses_show(brown, "Brown");
    });
}

// A frame photographed with tinted lenses shows its own tint; the slider
// then shows more or less of that tint and never turns it into another
// colour, and the controls show the tint the lenses show.
TEST_F(LensesAndTheirControls, TheSliderShowsMoreOrLessOfAFramesOwnTint) {
    open(frames);
    for (const SHOP_WINDOW& shop : shop_windows) {
        SCOPED_TRACE(shop.screen);
        window->resize(shop.width, shop.height);
        new_customer();
        const PIXEL own(60, 90, 120);
        give_own_tint(2, own);
        click_icon(1);
        expect_on_the_face({"the tinted frame", [] {}, 2});
        for (const int by : {-40, 25}) {
            SCOPED_TRACE(by);
            PIXEL shown = own;
            shown.put_alpha(slide_by(by));
            expect_lenses_show(shown, "Farbname");
        }
    }
}

// The store key and a threshold key put the frame on again with its own
// lenses: afterwards the lens controls are exactly those of the same frame
// taken off and put on again with a click, for a frame with clear lenses
// (slider and "spiegelnd" disabled) and for one with a tint of its own
// (slider at that tint's absorption, "spiegelnd" lays its reflection).
TEST_F(LensesAndTheirControls, AfterTheStoreKeyTheControlsOfAFreshPutOn) {
    const std::vector<STEP> keys = {
        {"the store key", [&] { key(key_s, control); }},
        {"a threshold key", [&] { key(key_f1); }},
    };
    // The first frame has clear lenses, the second a tint of its own.
    const PIXEL own(60, 90, 120);
    open(frames);
    for (const SHOP_WINDOW& shop : shop_windows) {
        SCOPED_TRACE(shop.screen);
        window->resize(shop.width, shop.height);
        for (const int frame : {1, 2}) {
            const bool tinted = frame == 2;
            SCOPED_TRACE(tinted ? "own tint" : "clear lenses");
            for (const STEP& key : keys) {
                SCOPED_TRACE(key.what);
                new_customer();
                if (tinted) give_own_tint(frame, own);
                const STEP on{"", {}, frame};
                click_icon(frame - 1);
                expect_on_the_face(on);
                choose_colour("Brown");
                tint();
                slide_by(40);
                reflect();
                key.act();
                expect_on_the_face(on);
                const CONTROLS after_key = controls();
                click_icon(frame - 1);
                click_icon(frame - 1);
                expect_on_the_face(on);
                EXPECT_EQ(after_key, controls()) << "as after a fresh put-on";
                EXPECT_EQ(after_key.name, "Farbname");
                EXPECT_EQ(after_key.tint_back, colour_of(PIXEL(255, 255, 255)));
                EXPECT_EQ(after_key.slider_enabled, tinted);
                EXPECT_EQ(after_key.reflection_enabled, tinted);
                if (tinted) {
                    const auto* f = dynamic_cast<const FITTING_VIRTUAL*>(session().selection().get());
                    EXPECT_EQ(after_key.slider, f->original_lens_alpha());
                    key.act();
                    const std::string before = portrait_pixels();
                    reflect();
                    EXPECT_FALSE(portrait_pixels() == before) << "\"spiegelnd\" lays its reflection";
                }
            }
        }
    }
}

// A right click on a place of the 2x2 view brings that place's frame into
// the single view with its own lenses: the lens controls are then exactly
// those of the same frame put on with a click, from a frame with clear
// lenses whose slider was moved to one with a tint of its own (the slider
// at that tint's absorption) and back (slider and "spiegelnd" disabled).
TEST_F(LensesAndTheirControls, ARightClickFromThe2x2ViewShowsTheControlsOfAFreshPutOn) {
    // The first frame has clear lenses, the second a tint of its own.
    const PIXEL own(60, 90, 120);
    open(frames);
    for (const SHOP_WINDOW& shop : shop_windows) {
        SCOPED_TRACE(shop.screen);
        window->resize(shop.width, shop.height);
        for (const auto& [from, to] : {std::pair{1, 2}, std::pair{2, 1}}) {
            SCOPED_TRACE(std::to_string(from) + " to " + std::to_string(to));
            new_customer();
            give_own_tint(2, own);
            click_icon(from - 1);
            expect_on_the_face({"", {}, from});
            slide_by(-40);
            toggle(0);
            click_icon(to - 1);
            toggle(1);
            ASSERT_TRUE(page->is_single_view());
            expect_on_the_face({"", {}, to});
            const CONTROLS after_right_click = controls();
            click_icon(to - 1);
            click_icon(to - 1);
            expect_on_the_face({"", {}, to});
            EXPECT_EQ(after_right_click, controls()) << "as after a fresh put-on";
            const bool tinted = to == 2;
            EXPECT_EQ(after_right_click.slider_enabled, tinted);
            EXPECT_EQ(after_right_click.reflection_enabled, tinted);
            if (tinted) {
                const auto* f = dynamic_cast<const FITTING_VIRTUAL*>(session().selection().get());
                EXPECT_EQ(after_right_click.slider, f->original_lens_alpha());
            }
        }
    }
}
