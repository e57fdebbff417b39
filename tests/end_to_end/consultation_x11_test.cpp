// One whole consultation, as a customer and an optician go through it, in
// the program's real main window built in-process with the program's own
// parts: on a fresh database of the throwaway server holding every table
// and the demo catalogue, in a temporary installation folder with the
// staged prompts and pictures, with the null sound output, the dialogs
// answered by the test and the clock moved by the test.
//
// The user's actions are synthetic toolkit events at points taken from the
// widgets' layout on the Xvfb screen; the test runs the event loop until
// what it waits for has happened, with a deadline, never by sleeping. The
// stages are checked on the screen and in the database. A failed run
// leaves a screenshot of the screen and the database rows in the output
// folder consultation/ next to the test program; a screenshot of the
// portrait page with both pupils marked is kept there in any case.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>

#include "app/program_parts.h"
#include "demo_catalogue.h"
#include "gui_driver.h"
#include "pages/page1.h"
#include "records/kunde.h"
#include "shell/dialogs.h"
#include "shell/page.h"
#include "shell/page_data.h"
#include "shop_records.h"
#include "support/shell_installation.h"
#include "tryon/analysis/proc_portrait.h"
#include "tryon/records/ext_portrait.h"

namespace {

namespace fs = std::filesystem;
using gui_driver::run_until;
using gui_driver::settle;

// The demo catalogue of the consultation: this many analysed frames, drawn
// from this seed.
constexpr int catalogue_frames = 24;
constexpr std::uint32_t catalogue_seed = 1;

// The customer's portrait: a real photograph (512 × 512) and the centres of
// its pupils as measured once by hand on a magnified crop, in its columns
// and rows (the first is the pupil on the left of the picture).
const fs::path portrait_photo = "tests/tryon/fixtures/skimage_astronaut.png";
constexpr int photo_size = 512;
struct POINT {
    double column, row;
};
constexpr POINT pupil_left{203, 100};
constexpr POINT pupil_right{246, 103};
// The portrait is enlarged on loading to this height (the photograph's eyes
// are only about 43 pixels apart, less than a portrait from the shop's
// camera shows them).
constexpr int portrait_height = 717;
// The user's clicks land this far off the pupil centres (in portrait
// pixels), outwards.
constexpr POINT miss_left{4, -2};
constexpr POINT miss_right{4, -1};
// The located pupils must lie this close to the measured centres, as a
// part of the measured eye distance.
constexpr double pupil_tolerance = 0.05;

// The installation of the shell tests, with the staged installation's
// prompts and pictures, and the demo catalogue in the database.
class CONSULTATION_INSTALLATION : public SHELL_INSTALLATION {
public:
    CONSULTATION_INSTALLATION() : SHELL_INSTALLATION("height_portrait = " + std::to_string(portrait_height) + "\n") {}

    void SetUp() override {
        const fs::path staged = STUDIO_INSTALLATION_DIR;
        const fs::path inst = root().path() / "inst";
        fs::create_directories(inst / "prints");
        for (const char* folder : {"German", "images"})
            if (fs::exists(staged / folder))
                fs::copy(staged / folder, inst / folder, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        SHELL_INSTALLATION::SetUp();
        if (!test_db::configured()) return;
        MYSQL_DB db;
        db.login(test_db::socket_settings());
        ASSERT_TRUE(db.is_connected()) << db.error_msg();
        catalogue = demo_catalogue::fill_demo_catalogue(db, catalogue_frames, catalogue_seed);
        ASSERT_TRUE(catalogue.is_complete())
            << catalogue.rows.failure << (catalogue.failures.empty() ? "" : catalogue.failures.front());
    }

    static inline demo_catalogue::DEMO_CATALOGUE catalogue;
};

[[maybe_unused]] const auto* const installation = testing::AddGlobalTestEnvironment(new CONSULTATION_INSTALLATION);

// The output folder of the test program's runs.
fs::path output_folder() { return fs::current_path() / "consultation"; }

class Consultation : public SHELL_TEST {
protected:
    void SetUp() override {
        STUDIO_REQUIRE_TEST_DB();
        ASSERT_TRUE(records.is_connected()) << records.error();
        const fs::path source = fs::path(std::getenv("STUDIO_SOURCE_DIR") ? std::getenv("STUDIO_SOURCE_DIR") : ".");
        customer_photo = customer_folder.path() / "kundin.png";
        fs::copy_file(source / portrait_photo, customer_photo);
        fs::remove_all(output_folder());
        sizes_before = records.sizes();
        stock_before = records.stock();
        hits_before = records.hits();
    }

    void TearDown() override {
        if (HasFailure()) keep_evidence("failure");
        if (window) {
            PAGE::data().wait_for_customer();
            window->hide();
            window.reset();
        }
    }

    // A screenshot and the database rows into the output folder.
    void keep_evidence(const std::string& name) {
        const fs::path folder = output_folder() / name;
        fs::create_directories(folder);
        if (!gui_driver::save_screen(folder / "screen.png")) std::cerr << "consultation: no screenshot\n";
        records.dump(folder / "database");
        std::ofstream(folder / "stage.txt") << stage_ << '\n';
        std::cerr << "consultation: evidence of stage \"" << stage_ << "\" kept in " << folder << '\n';
    }

    // ---- the program

    // The program's window, built and shown as the program's start builds
    // and shows it; the first customer is started on the photo page.
    void open() {
        window = built_window(program_parts());
        window->create();
        window->recalc();
        window->show();
        window->restart(1);
        settle();
    }

    PAGE1& photo_page() const { return dynamic_cast<PAGE1&>(window->page(1)); }
    bool shows(int p) const { return window->act_page() == p && window->tabbook()->getCurrent() == MAIN_WINDOW::tabitem_no(p); }
    // The user clicks the tab of page p.
    void click_tab(int p) { gui_driver::click(window->tab(p)); }

    std::shared_ptr<PROC_PORTRAIT> analysis() const { return PAGE::data().portrait()->proc_portrait(); }
    // Portrait pixels per photo pixel: the portrait is scaled on loading.
    double portrait_scale() const { return static_cast<double>(analysis()->width()) / photo_size; }
    // A point of the photograph in the portrait: the toolkit scales by
    // repeating pixels, so the centre of pixel x goes to (x + 1/2) s - 1/2.
    POINT on_portrait(POINT photo) const {
        const double s = portrait_scale();
        return {(photo.column + 0.5) * s - 0.5, (photo.row + 0.5) * s - 0.5};
    }
    // The user clicks at a point of the portrait, on the canvas where the
    // page shows it.
    void click_portrait(POINT at) {
        FX::FXCanvas* canvas = photo_page().canvas();
        const int x = static_cast<int>(std::lround(at.column)) + PAGE::x_offset(canvas, analysis().get());
        const int y = static_cast<int>(std::lround(at.row)) + PAGE::y_offset(canvas, analysis().get());
        gui_driver::click_at(canvas, x, y);
    }
    POINT eye(int k) const {
        return {static_cast<double>(analysis()->eye_x().item(k)), static_cast<double>(analysis()->eye_y().item(k))};
    }
    static double distance(POINT a, POINT b) { return std::hypot(a.column - b.column, a.row - b.row); }

    // ---- the stages

    void stage(std::string name) {
        stage_ = std::move(name);
        std::cout << "[ stage    ] " << stage_ << std::endl;
    }

    // The intro page, entered by its tab, moves on to the photo page by itself.
    void intro_to_photo_page() {
        stage("intro page to the photo page");
        open();
        ASSERT_TRUE(shows(1));
        ASSERT_TRUE(window->tab(0)->isEnabled());
        SHELL_INSTALLATION::clear_heard();
        click_tab(0);
        ASSERT_TRUE(run_until([&] { return shows(1); })) << "still on page " << window->act_page();
        EXPECT_TRUE(heard("00_intro.wav"));
        EXPECT_TRUE(PAGE::data().is_waiting_for_customer());
        EXPECT_TRUE(PAGE::data().is_test_portrait());
    }

    // The portrait from a file through the dialog, both pupils clicked a
    // little off and located, sex and age group chosen.
    void portrait_by_file() {
        stage("portrait by file, pupils, sex and age");
        PAGE1& page = photo_page();
        dialogs.choices.push_back(DIALOGS::FILE_CHOICE{customer_photo.string(), customer_folder.path().string()});
        gui_driver::click(page.snapshot());
        ASSERT_TRUE(run_until([&] { return !PAGE::data().is_test_portrait(); })) << "no portrait from the file";
        ASSERT_EQ(dialogs.file_titles.size(), 1u);
        EXPECT_FALSE(PAGE::data().is_waiting_for_customer()) << "the photo opens the visit";
        ASSERT_TRUE(page.canvas()->isEnabled());
        EXPECT_EQ(page.click_count(), 0);
        settle();

        EXPECT_GT(portrait_scale(), 1.0) << "enlarged on loading";
        const POINT left = on_portrait(pupil_left), right = on_portrait(pupil_right);
        const POINT click_left{left.column + miss_left.column, left.row + miss_left.row};
        const POINT click_right{right.column + miss_right.column, right.row + miss_right.row};
        click_portrait(click_left);
        click_portrait(click_right);
        ASSERT_TRUE(run_until([&] { return page.click_count() == 2; }));
        EXPECT_GT(distance(eye(1), click_left), 1.0) << "pupil 1 located, not left where it was clicked";
        EXPECT_GT(distance(eye(2), click_right), 1.0) << "pupil 2 located, not left where it was clicked";
        const double eye_distance = distance(on_portrait(pupil_left), on_portrait(pupil_right));
        EXPECT_LE(distance(eye(1), on_portrait(pupil_left)), pupil_tolerance * eye_distance)
            << "pupil 1 at " << eye(1).column << ", " << eye(1).row;
        EXPECT_LE(distance(eye(2), on_portrait(pupil_right)), pupil_tolerance * eye_distance)
            << "pupil 2 at " << eye(2).column << ", " << eye(2).row;

        gui_driver::click(page.female_radio());
        gui_driver::choose(page.age_combo(), PAGE1::age_entry_text(1));
        settle();
        EXPECT_EQ(page.sex(), 2);
        EXPECT_TRUE(page.female_radio()->getCheck());
        EXPECT_EQ(page.age(), PAGE1::age_of_entry(1));
        EXPECT_EQ(PAGE::data().customer()->alter(), PAGE1::age_of_entry(1));
        EXPECT_FALSE(PAGE::data().customer()->maennlich());
        EXPECT_GT(analysis()->eye_distance_in_pixel(), 0);
        EXPECT_GT(analysis()->scale_in_pixels_per_mm(), 0.0);
        EXPECT_TRUE(dialogs.messages.empty()) << dialogs.messages.front().text;
        keep_evidence("portrait");
    }

    // The frame-search page is entered by its tab.
    void enter_frame_search() {
        stage("frame search entered");
        ASSERT_TRUE(window->tab(2)->isEnabled());
        click_tab(2);
        ASSERT_TRUE(run_until([&] { return shows(2); })) << "still on page " << window->act_page();
    }

    // Nothing was booked, sold or counted: every written table as before.
    void expect_nothing_written() {
        EXPECT_EQ(records.sizes(), sizes_before);
        EXPECT_EQ(records.stock(), stock_before);
        EXPECT_EQ(records.hits(), hits_before);
    }

    static bool heard(const std::string& prompt) {
        for (const std::string& line : SHELL_INSTALLATION::heard())
            if (line.find(" " + prompt + " ") != std::string::npos) return true;
        return false;
    }

    std::unique_ptr<MAIN_WINDOW> window;
    SHOP_RECORDS records;
    TEMP_DIR customer_folder;
    fs::path customer_photo;
    std::map<std::string, int> sizes_before;
    std::map<int, SHOP_RECORDS::STOCK> stock_before;
    std::map<int, int> hits_before;
    std::string stage_ = "set-up";
};

// Runs one stage; the consultation ends at the first stage that failed fatally.
#define STAGE(call)                       \
    do {                                  \
        call;                             \
        if (HasFatalFailure()) return;    \
    } while (0)

}  // namespace

TEST_F(Consultation, WholeConsultationCheckedInTheDatabase) {
    STAGE(intro_to_photo_page());
    STAGE(portrait_by_file());
    STAGE(enter_frame_search());
    stage("database");
    expect_nothing_written();
}
