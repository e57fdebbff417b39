// The pages that show the intro picture, on a display: the picture centred
// on the page colour and cut when the canvas is smaller (a grab of the
// canvas window), the intro page's copy of the picture fitted to the page
// while the shared picture stays, the change to the next customer through
// the intro tab,
// the replay of a page's prompts through the audio-help tab and the
// program-switch tab's return to the page shown.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <set>

#include "imaging/image_in_fox.h"
#include "intro_picture.h"
#include "shell/audio_history.h"
#include "shell/page0.h"
#include "shell/page_data.h"
#include "shell/page_h.h"
#include "shell/page_switch.h"
#include "support/broken_contract.h"
#include "support/shell_installation.h"
#include "database/rdb_result.h"
#include "test_pages.h"

// Xlib last: its macros (None, Bool, Status) would break the headers above.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#undef None
#undef Bool
#undef Status

namespace {

// The shell's installation with a known intro picture and four prompts of
// one page.
class CANVAS_INSTALLATION : public SHELL_INSTALLATION {
public:
    static std::vector<std::string> page_prompts() { return {"10_a.wav", "10_b.wav", "10_c.wav", "10_d.wav"}; }

    void SetUp() override {
        SHELL_INSTALLATION::SetUp();
        root().write("inst/German/images_with_words/intro.png", intro_picture::png());
        for (const std::string& prompt : page_prompts()) {
            root().write("inst/German/audios/" + prompt, wave_fixture::as_string(wave_fixture::wave_of_seconds(0.2)));
        }
    }
};

const auto* const installation = testing::AddGlobalTestEnvironment(new CANVAS_INSTALLATION);

GUI_CONST_REPOS& settings() { return GUI_CONST::const_(); }
FX::FXApp& app() { return SINGLE_FOX_APPLICATION::app(); }

// The prompts requested since the last clear ("async 10_c.wav 1"), without
// the stops.
std::vector<std::string> prompts_heard() {
    std::vector<std::string> prompts;
    for (const std::string& line : SHELL_INSTALLATION::heard()) {
        if (line.find(".wav") != std::string::npos) prompts.push_back(line);
    }
    return prompts;
}

// Sends the canvas page a paint message of its canvas, as an exposure does.
void paint(CANVAS_PAGE& page) {
    FX::FXEvent event{};
    event.type = FX::SEL_PAINT;
    event.rect = FX::FXRectangle(0, 0, static_cast<FX::FXshort>(page.canvas()->getWidth()),
                                 static_cast<FX::FXshort>(page.canvas()->getHeight()));
    page.handle(page.canvas(), FXSEL(FX::SEL_PAINT, CANVAS_PAGE::id_canvas), &event);
}

// The 0xRRGGBB of a toolkit colour.
std::uint32_t rgb_of(FX::FXColor colour) {
    return (FXREDVAL(colour) << 16) | (FXGREENVAL(colour) << 8) | FXBLUEVAL(colour);
}

// The 0xRRGGBB that the display shows at a point of a window.
std::uint32_t shown_rgb(const FX::FXWindow* window, int x, int y) {
    auto* display = static_cast<Display*>(app().getDisplay());
    XSync(display, False);
    XImage* grab = XGetImage(display, window->id(), x, y, 1, 1, AllPlanes, ZPixmap);
    if (grab == nullptr) {
        ADD_FAILURE() << "no grab at " << x << "," << y;
        return 0;
    }
    const auto rgb = static_cast<std::uint32_t>(XGetPixel(grab, 0, 0) & 0xFFFFFF);
    XDestroyImage(grab);
    return rgb;
}

TEST(CanvasPagePainting, IntroPictureCentredOnThePageColourAndCutWhenLarger) {
    PAGE_DATA_SCOPE session;
    auto* root = new FX::FXMainWindow(&app(), "canvas", nullptr, nullptr, FX::DECOR_NONE, 0, 0, 300, 200);
    auto* page = new PAGE_SWITCH(root);
    app().create();
    root->show();
    app().flush(true);
    app().runWhileEvents();

    const std::uint32_t bg_rgb = rgb_of(settings().bg_color());
    ASSERT_EQ(settings().intro_screen()->width(), intro_picture::width);
    struct CASE {
        int w, h, x, y;
    };
    // Larger with an odd pixel (it stays on the right and bottom), much
    // larger, and smaller on both axes (cut equally on both sides).
    for (const CASE c : {CASE{61, 41, 0, 0}, CASE{101, 71, 20, 15}, CASE{50, 30, -5, -5}}) {
        page->canvas()->resize(c.w, c.h);
        paint(*page);
        app().flush(true);
        auto* display = static_cast<Display*>(app().getDisplay());
        XSync(display, False);
        XImage* grab = XGetImage(display, page->canvas()->id(), 0, 0, static_cast<unsigned>(c.w),
                                 static_cast<unsigned>(c.h), AllPlanes, ZPixmap);
        ASSERT_NE(grab, nullptr);
        int wrong = 0;
        for (int y = 0; y < c.h; ++y) {
            for (int x = 0; x < c.w; ++x) {
                const int px = x - c.x, py = y - c.y;
                const bool inside = px >= 0 && py >= 0 && px < intro_picture::width && py < intro_picture::height;
                const std::uint32_t expected = inside ? intro_picture::rgb_at(px, py) : bg_rgb;
                const auto got = static_cast<std::uint32_t>(XGetPixel(grab, x, y) & 0xFFFFFF);
                if (got != expected && ++wrong <= 3) ADD_FAILURE() << c.w << "x" << c.h << " at " << x << "," << y;
            }
        }
        EXPECT_EQ(wrong, 0) << c.w << "x" << c.h;
        XDestroyImage(grab);
    }
    delete root;
}

TEST(IntroPage, FittedPictureIsACopyAndTheSharedPictureStays) {
    PAGE_DATA_SCOPE session;
    auto* root = new FX::FXMainWindow(&app(), "intro", nullptr, nullptr, FX::DECOR_NONE, 0, 0, 300, 200);
    auto* page = new PAGE0(root);
    EXPECT_EQ(broken_contract([&] { page->make_intro_screen(); }), "PAGE0.make_intro_screen: exists");
    root->create();
    const std::shared_ptr<IMAGE_IN_FOX> shared = settings().intro_screen();
    ASSERT_EQ(shared->width(), intro_picture::width);
    const std::string pixels = shared->pix_string();
    struct CASE {
        int w, h, expected_w, expected_h;
    };
    // The picture is 60 x 40: half, one and a half, twice and three times
    // (at most twice), and a page with no room for one pixel of it.
    for (const CASE c : {CASE{30, 60, 30, 20}, CASE{90, 60, 90, 60}, CASE{120, 80, 120, 80}, CASE{180, 200, 120, 80},
                         CASE{0, 0, 60, 40}}) {
        page->resize(c.w, c.h);
        page->make_intro_screen();
        ASSERT_NE(page->intro_screen(), nullptr);
        EXPECT_NE(page->intro_screen(), shared);
        EXPECT_NE(page->intro_screen()->content()->id(), 0u) << "realised, ready to be painted";
        EXPECT_EQ(page->intro_screen()->width(), c.expected_w) << c.w << "x" << c.h;
        EXPECT_EQ(page->intro_screen()->height(), c.expected_h) << c.w << "x" << c.h;
        EXPECT_EQ(shared->width(), intro_picture::width);
        EXPECT_EQ(shared->height(), intro_picture::height);
        EXPECT_EQ(shared->pix_string(), pixels) << "the shared picture is never scaled";
    }
    delete root;
}

class CanvasPagesTest : public SHELL_TEST {
protected:
    void SetUp() override { STUDIO_REQUIRE_TEST_DB(); }

    // The main window with the three canvas pages and test pages 1 to 4,
    // shown on page 1.
    std::unique_ptr<MAIN_WINDOW> shown_window() {
        MAIN_WINDOW::PARTS parts;
        parts.pages = pages.makers();
        parts.pages[0] = [this](FX::FXComposite* tabbook) { return help = new PAGE_H(tabbook); };
        parts.pages[1] = [this](FX::FXComposite* tabbook) { return intro = new PAGE0(tabbook); };
        parts.pages[6] = [this](FX::FXComposite* tabbook) { return program_switch = new PAGE_SWITCH(tabbook); };
        auto window = built_window(std::move(parts));
        // The toolkit creates the root's children only with the root itself;
        // a window made after an earlier test's is created here.
        window->create();
        window->show();
        window->restart(1);
        SHELL_INSTALLATION::clear_heard();
        pages.take_log();
        return window;
    }
    static void click(MAIN_WINDOW& window, int p) { window.tabbook()->setCurrent(MAIN_WINDOW::tabitem_no(p), TRUE); }
    // Runs the toolkit's event loop, as the program does, until the page is
    // shown; a timer looks every 10 ms and gives up after a few seconds of
    // waiting for the display.
    static void run_until_page(MAIN_WINDOW& window, int p) {
        class WATCH final : public FX::FXObject {
        public:
            WATCH(MAIN_WINDOW& window, int page) : window_(window), page_(page) {}
            long handle(FX::FXObject*, FX::FXSelector, void*) override {
                if (window_.act_page() == page_ || ++looks_ > 500) done = 1;
                else arm();
                return 1;
            }
            void arm() { app().addTimeout(this, FXSEL(FX::SEL_TIMEOUT, 1), 10); }
            FX::FXuint done = 0;

        private:
            MAIN_WINDOW& window_;
            int page_;
            int looks_ = 0;
        } watch(window, p);
        watch.arm();
        app().runUntil(watch.done);
        app().removeTimeout(&watch, FXSEL(FX::SEL_TIMEOUT, 1));
    }
    static std::set<int> enabled_tabs(const MAIN_WINDOW& window) {
        std::set<int> enabled;
        for (int p = MAIN_WINDOW::first_page; p <= MAIN_WINDOW::last_page; ++p) {
            if (window.tab(p)->isEnabled()) enabled.insert(p);
        }
        return enabled;
    }
    static std::unique_ptr<MYSQL_DB> connection() {
        auto db = std::make_unique<MYSQL_DB>();
        db->login(test_db::socket_settings());
        return db;
    }
    static std::string visits() {
        const auto db = connection();
        db->set_query("SELECT COUNT(*) FROM besuche");
        return db->get_result()->item(1);
    }
    static void clear_visits() {
        const auto db = connection();
        db->set_query("DELETE FROM besuche");
        db->execute();
    }

    TEST_PAGES pages;
    PAGE_H* help = nullptr;
    PAGE0* intro = nullptr;
    PAGE_SWITCH* program_switch = nullptr;
};

TEST_F(CanvasPagesTest, IntroTabStoresTheVisitRemakesEveryPageAndMovesOnToThePortraitPage) {
    auto window = shown_window();
    click(*window, 3);
    ASSERT_EQ(window->act_page(), 3);
    clear_visits();
    PAGE_DATA::current().start_session();
    const std::shared_ptr<AUDIO_HISTORY> old_histories[] = {help->audio_history(), intro->audio_history(),
                                                            program_switch->audio_history()};
    pages.take_log();
    SHELL_INSTALLATION::clear_heard();

    click(*window, 0);
    run_until_page(*window, 1);

    EXPECT_EQ(window->act_page(), 1);
    EXPECT_EQ(window->tabbook()->getCurrent(), MAIN_WINDOW::tabitem_no(1));
    EXPECT_EQ(intro->previous(), 3);
    EXPECT_FALSE(window->is_session());
    EXPECT_EQ(visits(), "1");
    // Every page made anew: the test pages say so, the canvas pages have new
    // prompt histories.
    const std::vector<std::string> log = pages.take_log();
    for (const char* remade : {"remake 1", "remake 2", "remake 3", "remake 4"}) {
        EXPECT_EQ(std::count(log.begin(), log.end(), remade), 1) << remade;
    }
    EXPECT_NE(help->audio_history(), old_histories[0]);
    EXPECT_NE(intro->audio_history(), old_histories[1]);
    EXPECT_NE(program_switch->audio_history(), old_histories[2]);
    EXPECT_EQ(log.front(), "finish 3 to 0");
    EXPECT_EQ(log.back(), "start 1 from 0");
    EXPECT_EQ(std::count(log.begin(), log.end(), "start 1 from 0"), 1);
    const std::vector<std::string> heard = prompts_heard();
    EXPECT_EQ(std::count(heard.begin(), heard.end(), "sync 00_intro.wav 1"), 1);
    // Page 1 entered: its tabs follow the pages' conditions again.
    EXPECT_EQ(enabled_tabs(*window), (std::set<int>{-1, 0, 1, 2, 3, 4, 5}));
}

TEST_F(CanvasPagesTest, IntroIsPaintedAndMovesOnWithoutInput) {
    auto window = shown_window();
    click(*window, 3);
    settle();
    // The canvas when the portrait page starts: the intro picture has been
    // painted, its centre at the canvas's centre.
    std::optional<std::uint32_t> intro_centre;
    const int cx = intro->canvas()->getWidth() / 2, cy = intro->canvas()->getHeight() / 2;
    pages[1].on_start = [&] { intro_centre = shown_rgb(intro->canvas(), cx, cy); };

    // The click, and no event after it: no event loop runs from here on.
    click(*window, 0);

    EXPECT_EQ(window->act_page(), 1);
    EXPECT_EQ(window->tabbook()->getCurrent(), MAIN_WINDOW::tabitem_no(1));
    ASSERT_TRUE(intro_centre.has_value()) << "the portrait page started after the intro page";
    const int px = cx - (intro->canvas()->getWidth() - intro_picture::width) / 2;
    const int py = cy - (intro->canvas()->getHeight() - intro_picture::height) / 2;
    EXPECT_EQ(*intro_centre, intro_picture::rgb_at(px, py)) << "the intro picture was on the screen";
    // The screen shows the portrait page where the picture was.
    FX::FXint wx = 0, wy = 0;
    intro->canvas()->translateCoordinatesTo(wx, wy, window.get(), cx, cy);
    EXPECT_EQ(shown_rgb(window.get(), wx, wy), rgb_of(settings().bg_color())) << "the portrait page is drawn";
}

TEST_F(CanvasPagesTest, IntroPromptSoundsInTheOnDemandMode) {
    settings().set_audio_on_demand("true");
    auto window = shown_window();
    click(*window, 2);
    click(*window, 0);
    run_until_page(*window, 1);
    settings().set_audio_on_demand("false");
    const std::vector<std::string> heard = prompts_heard();
    EXPECT_EQ(std::count(heard.begin(), heard.end(), "sync 00_intro.wav 1"), 1);
}

TEST_F(CanvasPagesTest, PaintingBeforeAnyIntroClickStoresTheOpenVisit) {
    auto window = shown_window();
    clear_visits();
    PAGE_DATA::current().start_session();
    window->set_act_page(0);
    paint(*intro);
    EXPECT_EQ(visits(), "1");
    EXPECT_FALSE(window->is_session());
    EXPECT_EQ(window->act_page(), 1);
    EXPECT_EQ(pages.take_log(), (std::vector<std::string>{"start 1 from 0"}));
    // Without an open visit nothing is written.
    window->set_act_page(0);
    paint(*intro);
    EXPECT_EQ(visits(), "1");
}

TEST_F(CanvasPagesTest, HelpTabReplaysThePagesPromptsNewestFirstWithoutRecording) {
    auto window = shown_window();
    click(*window, 2);
    TEST_PAGE& page = pages[2];
    page.audio_history()->set_on_demand_only(true);
    for (const char* prompt : {"10_a.wav", "10_b.wav", "10_c.wav"}) page.audio().play_wave(page.fn_audio(prompt));
    EXPECT_TRUE(prompts_heard().empty());  // only recorded
    pages.take_log();

    for (int i = 0; i < 4; ++i) click(*window, -1);
    EXPECT_EQ(prompts_heard(), (std::vector<std::string>{"async 10_c.wav 1", "async 10_b.wav 1", "async 10_a.wav 1",
                                                        "async 10_c.wav 1"}));
    EXPECT_EQ(window->act_page(), 2);
    EXPECT_EQ(window->tabbook()->getCurrent(), MAIN_WINDOW::tabitem_no(2));
    EXPECT_EQ(pages.take_log(), (std::vector<std::string>{"finish 2 to -1", "start 2 from -1", "finish 2 to -1",
                                                          "start 2 from -1", "finish 2 to -1", "start 2 from -1",
                                                          "finish 2 to -1", "start 2 from -1"}));
    EXPECT_TRUE(page.audio_history()->is_audio_on_demand_only());
    EXPECT_FALSE(page.audio_history()->is_log_off());
    EXPECT_EQ(page.audio_history()->count(), 3U);
    EXPECT_EQ(help->audio().history(), help->audio_history());

    // A new prompt takes the cursor: it is replayed first.
    page.audio().play_wave(page.fn_audio("10_d.wav"));
    SHELL_INSTALLATION::clear_heard();
    click(*window, -1);
    EXPECT_EQ(prompts_heard(), (std::vector<std::string>{"async 10_d.wav 1"}));
}

TEST_F(CanvasPagesTest, HelpTabPlaysNothingForAPageWithoutPrompts) {
    auto window = shown_window();
    click(*window, 2);
    SHELL_INSTALLATION::clear_heard();
    click(*window, -1);
    EXPECT_TRUE(prompts_heard().empty());
    EXPECT_EQ(window->act_page(), 2);
}

TEST_F(CanvasPagesTest, SwitchTabReturnsToThePageShown) {
    auto window = shown_window();
    click(*window, 2);
    const int visits_before = pages[2].visit_count();
    pages.take_log();
    click(*window, 5);
    EXPECT_EQ(pages.take_log(), (std::vector<std::string>{"finish 2 to 5", "start 2 from 5"}));
    EXPECT_EQ(window->act_page(), 2);
    EXPECT_EQ(window->tabbook()->getCurrent(), MAIN_WINDOW::tabitem_no(2));
    EXPECT_EQ(pages[2].visit_count(), visits_before + 1);
}

}  // namespace
