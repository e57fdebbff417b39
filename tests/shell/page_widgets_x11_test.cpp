// The page base's widget factory on a display: options, look and relaying
// of the widgets it makes, titled boxes, sliders for touch screens, the
// centring offsets of real windows and the portrait file dialog through the
// dialog seam.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "imaging/image_in_fox.h"
#include "intro_picture.h"
#include "shell/page_data.h"
#include "support/broken_contract.h"
#include "support/shell_installation.h"
#include "test_pages.h"

namespace {

// Registered during static initialisation; GoogleTest owns the object and sets it up before the
// first test.
const auto* const installation = testing::AddGlobalTestEnvironment(new SHELL_INSTALLATION);

GUI_CONST_REPOS& settings() { return GUI_CONST::const_(); }

class PageWidgetsTest : public SHELL_TEST {
protected:
    // The page is a child of the window and is deleted with it. The session object is a member and
    // so exists before this body runs, ready for the page to use.
    PageWidgetsTest() {
        root = new FX::FXMainWindow(&SINGLE_FOX_APPLICATION::app(), "widgets");
        page = new TEST_PAGE(root, 2, log);
    }
    // Runs before the members are destroyed, so the page goes while the session and the log are
    // still there.
    ~PageWidgetsTest() override { delete root; }

    PAGE_DATA_SCOPE session;
    std::vector<std::string> log;
    FX::FXMainWindow* root = nullptr;
    TEST_PAGE* page = nullptr;
};

TEST_F(PageWidgetsTest, LabelTakesItsOptionsOrFillsTheWidthAndNeedsAText) {
    FX::FXLabel* with_options = page->new_label(page, "Alter", FX::LAYOUT_FIX_WIDTH | FX::LAYOUT_CENTER_Y);
    ASSERT_NE(with_options, nullptr);
    EXPECT_EQ(with_options->getLayoutHints(), FX::FXuint{FX::LAYOUT_FIX_WIDTH | FX::LAYOUT_CENTER_Y});
    FX::FXLabel* plain = page->new_label(page, "Alter");
    // Filling the width is only the default. Options passed in replace it rather than being added
    // to it.
    EXPECT_EQ(plain->getLayoutHints(), FX::FXuint{FX::LAYOUT_FILL_X});
    EXPECT_EQ(plain->getFont(), &settings().text_font());
    EXPECT_EQ(plain->getTextColor(), settings().text_color());
    EXPECT_EQ(plain->getBackColor(), settings().bg_color());

    const int children = page->numChildren();
    // Without a text no label is made and the page gets no child. The answer is null, which
    // callers have to expect.
    EXPECT_EQ(page->new_label(page, std::nullopt), nullptr);
    EXPECT_EQ(page->numChildren(), children);
}

TEST_F(PageWidgetsTest, ButtonsAndSlidersRelayToThePageWithTheirId) {
    FX::FXButton* button = page->new_button(page, "Weiter", FX::BUTTON_NORMAL, PAGE::id_last + 3);
    // Target and selector together carry a widget's messages to the page. Ids count from id_last
    // so that they do not collide with those of the page base.
    EXPECT_EQ(button->getTarget(), page);
    EXPECT_EQ(button->getSelector(), FX::FXSelector{PAGE::id_last + 3});
    EXPECT_EQ(button->getFont(), &settings().widget_font());
    EXPECT_EQ(button->getBackColor(), settings().highlight_color());
    FX::FXSlider* slider = page->new_slider(page, FX::SLIDER_NORMAL, PAGE::id_last + 4);
    EXPECT_EQ(slider->getTarget(), page);
    EXPECT_EQ(slider->getSelector(), FX::FXSelector{PAGE::id_last + 4});
    EXPECT_EQ(broken_contract([&] { page->new_slider(nullptr, 0, 1); }), "PAGE.new_slider: parent_not_void");
}

TEST_F(PageWidgetsTest, TouchScreenSlidersHaveLargerHeadsAndSlots) {
    // On the stack with sizes set by hand, so the factors can be read off directly: the head grows
    // by 5/2 from 20 to 50, the slot doubles from 8 to 16.
    FX::FXSlider plain(page, nullptr, 0);
    plain.setHeadSize(20);
    plain.setSlotSize(8);
    PAGE::enlarge_for_touch(plain);
    EXPECT_EQ(plain.getHeadSize(), 50);
    EXPECT_EQ(plain.getSlotSize(), 16);

    // Has to be made before the setting changes, because the setting is read when a slider is
    // made. It then serves as the measure for the touch slider.
    FX::FXSlider* normal = page->new_slider(page, 0, PAGE::id_last + 4);
    settings().set_touchscreen("true");
    FX::FXSlider* touch = page->new_slider(page, 0, PAGE::id_last + 4);
    settings().set_touchscreen("false");
    EXPECT_EQ(touch->getHeadSize(), normal->getHeadSize() * 5 / 2);
    EXPECT_EQ(touch->getSlotSize(), normal->getSlotSize() * 2);
}

TEST_F(PageWidgetsTest, TitledBoxesSpaceTheirLinesAndNeedAText) {
    struct CASE {
        int vspacing, expected;
    };
    // A spacing of 0 or less stands for the default of 10, while a positive one is taken as given.
    for (const CASE c : {CASE{0, 10}, CASE{-3, 10}, CASE{4, 4}}) {
        FX::FXLabel* text = page->new_label_in_box("Bedienhinweis", "Bitte klicken Sie auf die Mitte der Pupille",
                                                   FX::LAYOUT_FILL_X, 18, c.vspacing, page);
        ASSERT_NE(text, nullptr);
        // Only the text label is returned. The box is its parent, and the title is the first child
        // of the box.
        auto* box = dynamic_cast<FX::FXGroupBox*>(text->getParent());
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->getVSpacing(), c.expected) << c.vspacing;
        auto* title = dynamic_cast<FX::FXLabel*>(box->getFirst());
        ASSERT_NE(title, nullptr);
        EXPECT_EQ(std::string(title->getText().text()), "Bedienhinweis");
        EXPECT_EQ(title->getFont(), &settings().text_font_bold());
        EXPECT_EQ(title->getBackColor(), settings().highlight_color());
        EXPECT_EQ(std::string(text->getText().text()),
                  STRING_HELPER::formatted("Bitte klicken Sie auf die Mitte der Pupille", "\n", 18));
        // Makes sure the text is long enough to be broken at width 18. Otherwise the comparison
        // above would also pass for a label that does not break its lines.
        EXPECT_NE(std::string(text->getText().text()).find('\n'), std::string::npos);
    }
    FX::FXGroupBox* news = page->new_frame_box("Neues", "Neue Kollektion", 0, 18, 4, page);
    ASSERT_NE(news, nullptr);
    EXPECT_EQ(news->numChildren(), 2);

    const int children = page->numChildren();
    // With an empty or missing text not even the box or its title is made, so no empty frame is
    // left on the page.
    EXPECT_EQ(page->new_label_in_box("Bedienhinweis", "", 0, 18, 0, page), nullptr);
    EXPECT_EQ(page->new_frame_box("Neues", std::nullopt, 0, 18, 0, page), nullptr);
    EXPECT_EQ(page->numChildren(), children);
}

// The offsets are half the difference between window and image, cut toward zero. The picture is 60
// wide: a window of 57 gives -3 / 2 = -1 and one of 100 gives 20. A negative offset means that the
// image is larger than the window.
TEST_F(PageWidgetsTest, OffsetsCentreAnImageInARealWindow) {
    IMAGE_IN_FOX image;
    ASSERT_TRUE(image.set_to_external(intro_picture::png()));
    struct CASE {
        int window_w, window_h, x, y;
    };
    for (const CASE c : {CASE{61, 40, 0, 0}, CASE{57, 43, -1, 1}, CASE{100, 20, 20, -10}}) {
        // Made anew in each round; its destructor takes it out of the page again.
        FX::FXFrame window(page, 0);
        window.resize(c.window_w, c.window_h);
        EXPECT_EQ(PAGE::x_offset(&window, &image), c.x) << c.window_w;
        EXPECT_EQ(PAGE::y_offset(&window, &image), c.y) << c.window_h;
    }
    EXPECT_EQ(broken_contract([&] { PAGE::x_offset(nullptr, &image); }), "PAGE.x_offset: window_not_void");
    EXPECT_EQ(broken_contract([&] { PAGE::y_offset(page, nullptr); }), "PAGE.y_offset: image_not_void");
}

TEST_F(PageWidgetsTest, LogoCanvasRelaysItsPaintingAndStaysUnsizedWithoutALogo) {
    ASSERT_EQ(settings().logo_icon(), nullptr);  // the test installation has no logo
    FX::FXCanvas* canvas = page->new_logo_paint(page, PAGE::id_last + 2);
    EXPECT_EQ(canvas->getTarget(), page);
    EXPECT_EQ(canvas->getSelector(), FX::FXSelector{PAGE::id_last + 2});
    EXPECT_EQ(canvas->getLayoutHints(), PAGE::logo_canvas_options);
    // The base has to know a handler for this id, or the canvas would send its paint message to a
    // page that ignores it.
    EXPECT_TRUE(page->handlers().takes(FX::SEL_PAINT, PAGE::id_last + 2));
    FX::FXEvent event{};
    // In FOX an answer of 1 means the message was handled, which holds here although there is no
    // logo to draw.
    EXPECT_EQ(page->handle(canvas, FXSEL(FX::SEL_PAINT, PAGE::id_last + 2), &event), 1);
    EXPECT_EQ(broken_contract([&] { page->on_paint_logo(nullptr, canvas); }), "PAGE.on_paint_logo: event_exists");
}

TEST_F(PageWidgetsTest, DisposeReleasesRealisedObjectsOnly) {
    PAGE::dispose_fx(nullptr);
    // A realised image is released and deleted (the leak check would see it otherwise).
    auto* image = new FX::FXImage(&SINGLE_FOX_APPLICATION::app(), nullptr, 0, 4, 4);
    // Gives the image its resource on the display, and with it the id by which dispose_fx() tells
    // a realised object. After the call below the pointer must not be used again.
    image->create();
    PAGE::dispose_fx(image);
    // One not realised is left to its owner.
    FX::FXImage unrealised(&SINGLE_FOX_APPLICATION::app(), nullptr, 0, 4, 4);
    // This image lives on the stack, so deleting it would be an error; dispose_fx() must leave it
    // alone.
    PAGE::dispose_fx(&unrealised);
    EXPECT_EQ(unrealised.id(), FX::FXID{0});
}

// The folder of an accepted dialog is remembered even when the choice is no usable file. The rows
// build on each other: the last one, a cancelled dialog, expects the folder that the row before it
// left behind.
TEST_F(PageWidgetsTest, SelectedFileKeepsTheAcceptedFolderEvenWithoutAFile) {
    TEMP_DIR folder;
    const std::string photo = folder.write("KUNDE.JPG", "bytes").string();
    const std::string vanished = (folder.path() / "weg.jpg").string();
    const std::string start = settings().dir_portrait();
    const std::string title = "Bitte Porträtaufnahme ohne Brille auswählen!";

    struct CASE {
        std::optional<DIALOGS::FILE_CHOICE> choice;
        std::optional<std::string> result;
        std::string folder_after;
    };
    const std::string chosen_folder = folder.path().string();
    // In order: a file that exists, with blanks after the folder that are cut off; a folder chosen
    // in place of a file; a file that is gone; and a dialog closed without a choice.
    const CASE cases[] = {
        {DIALOGS::FILE_CHOICE{photo, chosen_folder + "  "}, photo, chosen_folder},
        {DIALOGS::FILE_CHOICE{chosen_folder, "/tmp"}, std::nullopt, "/tmp"},
        {DIALOGS::FILE_CHOICE{vanished, chosen_folder}, std::nullopt, chosen_folder},
        {std::nullopt, std::nullopt, chosen_folder},
    };
    for (const CASE& c : cases) {
        // The answer is queued before the call, and the dialog seam hands it out in place of a
        // real dialog.
        dialogs.choices.push_back(c.choice);
        EXPECT_EQ(page->selected_file(title), c.result);
        EXPECT_EQ(settings().dir_portrait(), c.folder_after);
    }
    // The title reached the dialog in all four calls, whatever the outcome.
    EXPECT_EQ(dialogs.file_titles, std::vector<std::string>(4, title));
    EXPECT_EQ(broken_contract([&] { page->selected_file(""); }), "PAGE.selected_file: msg_exists");
    // Puts back the portrait folder, which the rows above changed for the whole process.
    settings().set_dir_portrait(start);
}

}  // namespace
