// One whole consultation, as a customer and an optician go through it, in
// the program's real main window built in-process with the program's own
// parts: on a fresh database of the throwaway server holding every table
// and the demo catalogue, in a temporary installation folder with the
// staged prompts and pictures, with the null sound output, the dialogs
// answered by the test and the clock moved by the test.
//
// The stages: the intro page moves on to the photo page; a portrait from a
// file, both pupils clicked a little off and located, sex and age group;
// a changed search criterion, the search, three frames picked by product
// number; frame 1 on in the single view, dragged, saved with Ctl-P; the 2x2
// view with frames 2 and 3, frame 3 back into the single view; the closing
// page typed and booked, "No" to shopping on; the database rows it left;
// and the same customer again, first met as a stored namesake, then booked.
//
// The user's actions are synthetic toolkit events at points taken from the
// widgets' layout on the Xvfb screen; the test runs the event loop until
// what it waits for has happened, with a deadline, never by sleeping. The
// stages are checked on the screen and in the database; at every stage each
// text the window shows must be whole (no label, button, field or box
// narrower than its text, nothing cut off by the window's edge). The test
// runs on the screen it is given (ctest runs it at 1280x1024 and at
// 1024x768). A failed run leaves a screenshot of the screen, the stage and
// the database rows in the output folder consultation/<screen size>/failure
// next to the test program; screenshots of every stage are kept in
// consultation/<screen size>/screens in any case, for people to look at.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/program_parts.h"
#include "demo_catalogue.h"
#include "gui_driver.h"
#include "imaging/jpeg_codec.h"
#include "pages/page1.h"
#include "pages/page2.h"
#include "pages/page3.h"
#include "pages/page4.h"
#include "records/hersteller.h"
#include "records/modell.h"
#include "records/kunde.h"
#include "records/produkt.h"
#include "shell/dialogs.h"
#include "shell/page.h"
#include "shell/page_data.h"
#include "shop_records.h"
#include "support/shell_installation.h"
#include "support/whole_texts.h"
#include "tryon/analysis/proc_portrait.h"
#include "tryon/fittings/fitting.h"
#include "tryon/fittings/fittings_list.h"
#include "tryon/records/ext_glasses.h"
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
                fs::copy(staged / folder, inst / folder,
                         fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        SHELL_INSTALLATION::SetUp();
        if (!test_db::configured()) return;
        MYSQL_DB db;
        db.login(test_db::socket_settings());
        ASSERT_TRUE(db.is_connected()) << db.error_msg();
        // The shop's profile: its name, address and trade, its news for the
        // photo page and its sales text for the closing page, and orders
        // through the program.
        db.set_query("INSERT INTO signatur (keyword, keyval) VALUES ('Name', 'Optik Beispiel GmbH'), "
                     "('Straße', 'Lindenallee 12'), ('PLZ', '10115'), ('Ort', 'Berlin'), "
                     "('Telefon', '030 123 456 78'), ('Branche', 'Optiker'), "
                     "('Neues', 'Neu eingetroffen: die Herbstkollektion. Fragen Sie uns nach Gleitsichtgläsern!'), "
                     "('Verkauf', 'Diese Woche: die zweite Brille zum halben Preis'), ('Online-Bestellung', 'Ja')");
        db.execute();
        ASSERT_FALSE(db.has_error_occurred()) << db.error_msg();
        catalogue = demo_catalogue::fill_demo_catalogue(db, catalogue_frames, catalogue_seed);
        ASSERT_TRUE(catalogue.is_complete())
            << catalogue.rows.failure << (catalogue.failures.empty() ? "" : catalogue.failures.front());
    }

    static inline demo_catalogue::DEMO_CATALOGUE catalogue;
};

[[maybe_unused]] const auto* const installation = testing::AddGlobalTestEnvironment(new CONSULTATION_INSTALLATION);

// The output folder of the test program's runs on this screen (runs on
// screens of different sizes go side by side).
fs::path output_folder() { return fs::current_path() / "consultation" / gui_driver::screen_size(); }

// Runs one stage; the consultation ends at the first stage that failed fatally.
#define STAGE(call)                       \
    do {                                  \
        call;                             \
        if (HasFatalFailure()) return;    \
    } while (0)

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

    // Every text the window shows is whole at this stage; the screen is
    // kept as `shot`.png for people to look at.
    void expect_whole_texts(const std::string& shot) {
        // The toolkit lays a changed window out in a chore, which settling
        // (events only) need not reach; the event loop of the program runs it
        // whenever it waits.
        settle();
        window->layout();
        settle();
        EXPECT_TRUE(whole_texts::all_whole(window.get())) << "stage \"" << stage_ << "\", page " << window->act_page()
                                                          << ", window " << window->getWidth() << "x"
                                                          << window->getHeight();
        gui_driver::save_screen(output_folder() / "screens" / (shot + ".png"));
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
    bool shows(int p) const {
        return window->act_page() == p && window->tabbook()->getCurrent() == MAIN_WINDOW::tabitem_no(p);
    }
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
        expect_whole_texts("1-first-entry");
    }

    // The portrait from a file through the dialog, both pupils clicked a
    // little off and located, sex and age group chosen.
    void portrait_by_file() {
        stage("portrait by file, pupils, sex and age");
        PAGE1& page = photo_page();
        const std::size_t files_asked = dialogs.file_titles.size(), messages = dialogs.messages.size();
        dialogs.choices.push_back(DIALOGS::FILE_CHOICE{customer_photo.string(), customer_folder.path().string()});
        gui_driver::click(page.snapshot());
        ASSERT_TRUE(run_until([&] { return !PAGE::data().is_test_portrait(); })) << "no portrait from the file";
        ASSERT_EQ(dialogs.file_titles.size(), files_asked + 1);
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
        EXPECT_EQ(dialogs.messages.size(), messages) << dialogs.messages.back().text;
        expect_whole_texts("1-portrait-marked");
        if (files_asked == 0) keep_evidence("portrait");
    }

    // The frame-search page is entered by its tab.
    void enter_frame_search() {
        stage("frame search entered");
        ASSERT_TRUE(window->tab(2)->isEnabled());
        click_tab(2);
        ASSERT_TRUE(run_until([&] { return shows(2); })) << "still on page " << window->act_page();
        expect_whole_texts("2-entered");
    }

    // ---- frames

    // A catalogue frame as the consultation meets it.
    struct FRAME {
        int produkt_id = 0, modell_id = 0;
        std::string produktnr, farbkode, hersteller;
    };
    static FRAME frame_of(const FITTING& f) {
        FRAME made;
        const auto* glasses = dynamic_cast<const EXT_GLASSES*>(f.fg_layer().get());
        if (glasses == nullptr) return made;
        made.produkt_id = glasses->produkt().id();
        made.modell_id = glasses->modell().id();
        made.produktnr = glasses->modell().produktnr_extern.value_or("");
        made.farbkode = glasses->modell().farbkode.value_or("");
        made.hersteller = glasses->hersteller().kurzname.value_or("");
        return made;
    }

    // The place (index from 0) of the frame's try-on in a try-on list; −1 when
    // it is not there.
    static int place_in(const FITTINGS_LIST& list, const FRAME& frame) {
        for (int i = 1; i <= list.count(); ++i)
            if (list.i_th(i)->id() == frame.produkt_id) return i - 1;
        return -1;
    }

    // The user clicks the item of an icon list: at the middle of the points
    // where the list shows the item itself (its icon or caption).
    static bool click_item(FX::FXIconList* list, int index) {
        // Scrolled into view first, as the user would.
        list->makeItemVisible(index);
        settle();
        long sum_x = 0, sum_y = 0, hits = 0;
        for (int y = 0; y < list->getHeight(); y += 2)
            for (int x = 0; x < list->getWidth(); x += 2)
                if (list->getItemAt(x, y) == index && list->hitItem(index, x, y) != 0) {
                    sum_x += x;
                    sum_y += y;
                    ++hits;
                }
        if (hits == 0) return false;
        int x = static_cast<int>(sum_x / hits), y = static_cast<int>(sum_y / hits);
        // The middle of a caption and an icon may fall between them.
        if (list->hitItem(index, x, y) == 0) {
            for (int dy = 0; dy < list->getHeight(); dy += 2)
                if (list->hitItem(index, x, y + dy) != 0) { y += dy; break; }
        }
        gui_driver::click_at(list, x, y);
        return true;
    }

    PAGE3& try_on_page() const { return dynamic_cast<PAGE3&>(window->page(3)); }
    PAGE4& closing_page() const { return dynamic_cast<PAGE4&>(window->page(4)); }

    // The frame shown in slot k of the try-on page; none when it is empty.
    std::optional<FRAME> in_slot(int k) const {
        const std::shared_ptr<FITTING>& f = PAGE::data().sel4()[static_cast<std::size_t>(k)];
        if (!f) return std::nullopt;
        return frame_of(*f);
    }

    // The pixels of canvas 0 in a box around both eyes of the portrait it shows.
    std::vector<std::uint32_t> eyes_on_canvas0() {
        PAGE3& page = try_on_page();
        const std::shared_ptr<PROC_PORTRAIT> shown = page.portrait(0)->proc_portrait();
        FX::FXCanvas* canvas = page.canvas(0);
        const int x1 = shown->eye_x().item(1), x2 = shown->eye_x().item(2);
        const int y1 = shown->eye_y().item(1), y2 = shown->eye_y().item(2);
        const int apart = std::max(1, std::abs(x2 - x1));
        const int left = std::min(x1, x2) - apart / 2 + PAGE::x_offset(canvas, shown.get());
        const int top = std::min(y1, y2) - apart / 3 + PAGE::y_offset(canvas, shown.get());
        settle();
        return gui_driver::grab(canvas, left, top, 2 * apart, std::abs(y2 - y1) + 2 * (apart / 3));
    }
    static double share_differing(const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b) {
        if (a.size() != b.size() || a.empty()) return 0.0;
        std::size_t differing = 0;
        for (std::size_t k = 0; k < a.size(); ++k) differing += a[k] != b[k];
        return static_cast<double>(differing) / static_cast<double>(a.size());
    }

    // Everything in the prints folder.
    static std::vector<fs::path> prints() {
        std::vector<fs::path> files;
        const fs::path folder = SHELL_INSTALLATION::root().path() / "inst" / "prints";
        if (fs::exists(folder))
            for (const auto& entry : fs::directory_iterator(folder)) files.push_back(entry.path());
        return files;
    }

    // The try-on page is entered by its tab; frame 1 is put on in the single
    // view, dragged, and the picture saved with Ctl-P.
    void try_on_single_view() {
        stage("try-on, single view");
        ASSERT_EQ(chosen.size(), 3u);
        ASSERT_TRUE(window->tab(3)->isEnabled()) << "the try-on tab can be entered";
        click_tab(3);
        ASSERT_TRUE(run_until([&] { return shows(3); })) << "still on page " << window->act_page();
        PAGE3& page = try_on_page();
        ASSERT_TRUE(page.is_single_view());
        ASSERT_EQ(PAGE3::try_on_list()->count(), 3);
        ASSERT_FALSE(in_slot(0)) << "nothing on before the user chooses";
        expect_whole_texts("3-entered");
        const std::vector<std::uint32_t> bare = eyes_on_canvas0();
        ASSERT_FALSE(bare.empty());

        const int place = place_in(*PAGE3::try_on_list(), chosen[0]);
        ASSERT_GE(place, 0);
        ASSERT_TRUE(click_item(page.icon_list(), place));
        ASSERT_TRUE(run_until([&] { return in_slot(0).has_value(); })) << "frame 1 not put on";
        EXPECT_EQ(in_slot(0)->produktnr, chosen[0].produktnr);
        const std::vector<std::uint32_t> worn = eyes_on_canvas0();
        EXPECT_GT(share_differing(bare, worn), 0.05) << "the frame shows around the eyes";
        expect_whole_texts("3-single-view");

        // A drag from the eyes' centre a little to the right and down.
        const std::shared_ptr<PROC_PORTRAIT> shown = page.portrait(0)->proc_portrait();
        FX::FXCanvas* canvas = page.canvas(0);
        const int cx = (shown->eye_x().item(1) + shown->eye_x().item(2)) / 2 + PAGE::x_offset(canvas, shown.get());
        const int cy = (shown->eye_y().item(1) + shown->eye_y().item(2)) / 2 + PAGE::y_offset(canvas, shown.get());
        gui_driver::drag(canvas, cx, cy, cx + 6, cy + 4);
        settle();
        EXPECT_FALSE(page.is_down());
        EXPECT_NE(page.corr_x(0) == 0 && page.corr_y(0) == 0, true) << "the drag is remembered";
        const std::vector<std::uint32_t> dragged = eyes_on_canvas0();
        EXPECT_GT(share_differing(worn, dragged), 0.0) << "the frame moved";

        ASSERT_TRUE(prints().empty());
        gui_driver::key(window.get(), KEY_p, FX::CONTROLMASK, "p");
        settle();
        const std::vector<fs::path> saved = prints();
        ASSERT_EQ(saved.size(), 1u) << "Ctl-P saves one picture";
        EXPECT_EQ(saved[0].extension(), ".jpg");
        std::ifstream in(saved[0], std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        BITMAPINTERN decoded;
        EXPECT_TRUE(codec::decode_jpeg_string(bytes, decoded)) << saved[0];
        EXPECT_EQ(decoded.width(), shown->width());
        EXPECT_EQ(decoded.height(), shown->height());
    }

    // The 2x2 view: frames 2 and 3 into places 1 and 2; a right click on
    // place 2 brings frame 3 into the single view, whose panel names it.
    void try_on_quadruple_view() {
        stage("try-on, quadruple view");
        PAGE3& page = try_on_page();
        FX::FXCanvas* canvas0 = page.canvas(0);
        gui_driver::right_click_at(canvas0, canvas0->getWidth() / 2, canvas0->getHeight() / 2);
        settle();
        ASSERT_FALSE(page.is_single_view());
        for (int n : {1, 2}) {
            const int place = place_in(*PAGE3::try_on_list(), chosen[static_cast<std::size_t>(n)]);
            ASSERT_GE(place, 0);
            ASSERT_TRUE(click_item(page.icon_list(), place));
            ASSERT_TRUE(run_until([&] { return in_slot(n).has_value(); }))
                << "frame " << n + 1 << " not in place " << n;
            EXPECT_EQ(in_slot(n)->produktnr, chosen[static_cast<std::size_t>(n)].produktnr);
        }
        expect_whole_texts("3-quadruple-view");
        FX::FXCanvas* canvas2 = page.canvas(2);
        gui_driver::right_click_at(canvas2, canvas2->getWidth() / 2, canvas2->getHeight() / 2);
        settle();
        ASSERT_TRUE(page.is_single_view());
        ASSERT_TRUE(in_slot(0));
        EXPECT_EQ(in_slot(0)->produkt_id, chosen[2].produkt_id) << "frame 3 in the single view";
        const std::string panel = page.infotext()->getText().text();
        EXPECT_NE(panel.find(chosen[2].produktnr), std::string::npos) << panel;
        expect_whole_texts("3-single-view-frame-3");
    }

    // The particulars typed into the closing page's forms.
    struct ORDER {
        std::string surname = "Collins", first_name = "Eileen", street = "Raumfahrtweg", number = "7",
                    zip = "82234", town = "Weßling", tel = "08153 28 0";
        // Right eye: sphere with a decimal comma, cylinder, axis, pupil distance.
        std::string r_sphere = "-1,25", r_cyl = "-0.5", r_a = "90", r_pd = "32";
        std::string l_sphere = "-1.00", l_pd = "31.5";
        std::string assistant = "Frau Berger";
        std::string frame_price = "149", right_price = "89,50", left_price = "89,50", misc_price = "10";
    };

    static void type(FX::FXTextField* field, const std::string& text) { gui_driver::type(field, text); }

    // The closing page entered by its tab, showing the frame of the single view.
    void enter_closing_page(const FRAME& ordered) {
        ASSERT_TRUE(window->tab(4)->isEnabled());
        click_tab(4);
        ASSERT_TRUE(run_until([&] { return shows(4); })) << "still on page " << window->act_page();
        PAGE4& page = closing_page();
        EXPECT_EQ(std::string(page.eg_hersteller()->getText().text()), ordered.hersteller);
        EXPECT_EQ(std::string(page.eg_produktnr()->getText().text()), ordered.produktnr);
    }

    // The customer's names, the consultant and the prices typed, the sum made.
    void type_names_and_prices(const ORDER& order) {
        PAGE4& page = closing_page();
        type(page.last_name(), order.surname);
        type(page.first_name(), order.first_name);
        type(page.eg_price(), order.frame_price);
        type(page.glassr_price(), order.right_price);
        type(page.glassl_price(), order.left_price);
        type(page.misc_price(), order.misc_price);
        type(page.assistant(), order.assistant);
        settle();
        ASSERT_TRUE(page.sum_btn()->isEnabled());
        gui_driver::click(page.sum_btn());
        settle();
        EXPECT_EQ(std::string(page.f_sum()->getText().text()), "338.00") << "149 + 89.50 + 89.50 + 10";
    }

    // "Bestätigen" books, and the question whether the customer goes on
    // shopping is answered "No": the photo page waits for the next customer.
    void confirm_and_answer_no() {
        PAGE4& page = closing_page();
        ASSERT_TRUE(page.close_deal_btn()->isEnabled()) << "the order is complete";
        dialogs.answers.push_back(FX::MBOX_CLICKED_NO);
        const std::size_t asked = dialogs.messages.size();
        gui_driver::click(page.close_deal_btn());
        ASSERT_TRUE(run_until([&] { return dialogs.messages.size() > asked && shows(1); }))
            << "no question, or not back on the photo page";
        EXPECT_EQ(dialogs.messages.size(), asked + 1) << dialogs.messages.back().text;
        EXPECT_NE(dialogs.messages.back().text.find("Auftrag gespeichert!"), std::string::npos)
            << dialogs.messages.back().text;
        EXPECT_EQ(dialogs.messages.back().buttons, FX::FXuint(FX::MBOX_YES_NO));
    }

    // The closing page shows frame 3; the whole order typed; booked; "No".
    void closing_page_books(const ORDER& order) {
        stage("closing page");
        STAGE(enter_closing_page(chosen[2]));
        expect_whole_texts("4-entered");
        PAGE4& page = closing_page();
        type(page.street(), order.street);
        type(page.street_number(), order.number);
        type(page.zip(), order.zip);
        type(page.town(), order.town);
        type(page.tel(), order.tel);
        // Y, sphere, cylinder, axis, pupil distance, addition.
        type(page.right_eye()[1], order.r_sphere);
        type(page.right_eye()[2], order.r_cyl);
        type(page.right_eye()[3], order.r_a);
        type(page.right_eye()[4], order.r_pd);
        type(page.left_eye()[1], order.l_sphere);
        type(page.left_eye()[4], order.l_pd);
        STAGE(type_names_and_prices(order));
        expect_whole_texts("4-forms-filled");
        confirm_and_answer_no();
    }

    // The same customer once more, with the same portrait and one frame:
    // the first "Bestätigen" finds the stored namesake, books nothing and
    // shows the stored row; the second books, and the customer's row is
    // updated, not doubled.
    void second_consultation(const ORDER& order) {
        STAGE(portrait_by_file());
        STAGE(enter_frame_search());
        STAGE(search_and_choose(1));
        stage("second consultation: try-on");
        click_tab(3);
        ASSERT_TRUE(run_until([&] { return shows(3); })) << "still on page " << window->act_page();
        ASSERT_TRUE(click_item(try_on_page().icon_list(), place_in(*PAGE3::try_on_list(), chosen[0])));
        ASSERT_TRUE(run_until([&] { return in_slot(0).has_value(); })) << "the frame not put on";

        stage("second consultation: the stored namesake");
        STAGE(enter_closing_page(chosen[0]));
        PAGE4& page = closing_page();
        EXPECT_STREQ(page.street()->getText().text(), "") << "a new customer's form";
        STAGE(type_names_and_prices(order));
        const std::size_t asked = dialogs.messages.size();
        SHELL_INSTALLATION::clear_heard();
        gui_driver::click(page.close_deal_btn());
        ASSERT_TRUE(run_until([&] { return page.recherche().has_value(); })) << "no search for the namesake";
        settle();
        EXPECT_TRUE(shows(4));
        EXPECT_EQ(dialogs.messages.size(), asked) << "no question: nothing booked";
        EXPECT_EQ(records.count("buchung"), 1);
        EXPECT_TRUE(SHELL_INSTALLATION::was_heard("04_msg_doppelgaenger.wav"));
        EXPECT_STREQ(page.street()->getText().text(), order.street.c_str()) << "the stored row is shown";
        EXPECT_STREQ(page.town()->getText().text(), order.town.c_str());
        EXPECT_STREQ(page.right_eye()[1]->getText().text(), "-1.25") << "the stored powers";

        stage("second consultation: booked");
        const std::string new_tel = "08153 99 1";
        type(page.tel(), new_tel);
        STAGE(confirm_and_answer_no());
        const SHOP_RECORDS::ROWS customers = records.rows("SELECT id, name, vorname, tel, ort FROM kunde");
        ASSERT_EQ(customers.size(), 1u) << "the customer is not stored twice";
        EXPECT_EQ(customers[0][3], new_tel) << "the customer's row updated";
        EXPECT_EQ(customers[0][4], order.town);
        const SHOP_RECORDS::ROWS bookings = records.rows("SELECT produkt_id, kunden_id, name FROM buchung ORDER BY id");
        ASSERT_EQ(bookings.size(), 2u);
        EXPECT_EQ(bookings[1][0], std::to_string(chosen[0].produkt_id));
        EXPECT_EQ(bookings[1][1], customers[0][0]);
        EXPECT_EQ(bookings[0][1], customers[0][0]);
        std::map<int, SHOP_RECORDS::STOCK> stock = stock_before;
        SHOP_RECORDS::STOCK& counts = stock[chosen[0].produkt_id];
        counts.verkauft += 1;
        counts.lager = std::max(counts.lager - 1, 0);
        EXPECT_EQ(records.stock(), stock);
        std::map<std::string, int> sizes = sizes_before;
        sizes["buchung"] += 1;
        sizes["besuche"] += 1;
        EXPECT_EQ(records.sizes(), sizes) << "a booking and a visit, nothing else";
    }

    // Today as the booking writes it: year/month/day without leading zeros.
    static std::string today_text() {
        const std::time_t now = std::time(nullptr);
        std::tm local{};
        localtime_r(&now, &local);
        return std::to_string(local.tm_year + 1900) + "/" + std::to_string(local.tm_mon + 1) + "/" +
               std::to_string(local.tm_mday);
    }
    static double number(const std::string& cell) { return std::stod(cell); }

    // Of the frames on offer, the first `count` by product number (distinct
    // numbers; of the products of one number the first by id).
    static std::vector<FRAME> first_by_number(std::vector<FRAME> offered, std::size_t count) {
        std::sort(offered.begin(), offered.end(), [](const FRAME& a, const FRAME& b) {
            return a.produktnr != b.produktnr ? a.produktnr < b.produktnr : a.produkt_id < b.produkt_id;
        });
        std::vector<FRAME> picked;
        for (const FRAME& frame : offered) {
            if (picked.size() == count) break;
            if (frame.produktnr.empty()) continue;
            if (!picked.empty() && picked.back().produktnr == frame.produktnr) continue;
            picked.push_back(frame);
        }
        return picked;
    }

    PAGE2& search_page() const { return dynamic_cast<PAGE2&>(window->page(2)); }

    // The frames the result list shows.
    std::vector<FRAME> offered() {
        std::vector<FRAME> frames;
        FITTINGS_LIST& models = search_page().models();
        for (int i = 1; i <= models.count(); ++i) frames.push_back(frame_of(*models.i_th(i)));
        return frames;
    }

    // One criterion changed, the search started by moving into the result
    // list, and `count` frames, the first by product number, clicked into
    // the pre-selection.
    void search_and_choose(std::size_t count) {
        stage("frame search");
        PAGE2& page = search_page();
        // The page's own work after its entry (a chore of the event loop) done.
        const FX::FXSelector entry_chore = FXSEL(FX::SEL_CHORE, PAGE2::id_idle);
        ASSERT_TRUE(run_until([&] { return !gui_driver::app().hasChore(&page, entry_chore); }));
        settle();
        EXPECT_EQ(page.kgruppe_combo()->value(), int(PAGE2::damen)) << "preset from the customer";
        gui_driver::choose(page.kgruppe_combo()->combo(), PAGE2::herren_damen - 1);
        settle();
        EXPECT_TRUE(page.models_requested_changed()) << "a changed criterion asks for a search";
        FX::FXIconList* list = page.icon_list();
        gui_driver::enter(list, list->getWidth() / 2, list->getHeight() / 2);
        ASSERT_TRUE(run_until([&] { return !page.models_requested_changed(); })) << "the search did not run";
        ASSERT_GE(page.models().count(), static_cast<int>(count)) << "too few frames found";

        chosen = first_by_number(offered(), count);
        ASSERT_EQ(chosen.size(), count);
        for (const FRAME& frame : chosen) {
            const int place = place_in(page.models(), frame);
            ASSERT_GE(place, 0);
            ASSERT_TRUE(click_item(list, place)) << "frame " << frame.produktnr << " not on the screen";
            settle();
            EXPECT_FALSE(page.zoom_popup()->shown()) << "the release closes the zoom";
        }
        const FITTINGS_LIST& picked = *PAGE3::try_on_list();
        ASSERT_EQ(picked.count(), static_cast<int>(count));
        for (std::size_t n = 0; n < count; ++n)
            EXPECT_EQ(picked.i_th(static_cast<int>(count - n))->id(), chosen[n].produkt_id) << "the latest in front";
        EXPECT_FALSE(page.help_label()->shown());
        EXPECT_TRUE(window->tab(3)->isEnabled()) << "the try-on tab can be entered";
        expect_whole_texts("2-results-picked");
        if (count == 3) keep_evidence("search");
    }

    // The rows the sale left: one booking of frame 3 with the typed order,
    // one customer, frame 3 sold, a visit with one hit for each frame of
    // the pre-selection, and nothing else; the program waits for the next
    // customer on the photo page with empty forms.
    void database_after_sale(const ORDER& order) {
        stage("database after the sale");
        const FRAME& sold = chosen[2];
        const SHOP_RECORDS::ROWS bookings = records.rows(
            "SELECT produkt_id, produktnr_extern, farbkode, hersteller_kurzname, preis_fassung, preis_rglas, "
            "preis_lglas, preis_sonstiges, r_sphere, r_cyl, r_a, r_pd, l_sphere, l_pd, berater, datum, name, "
            "vorname, kunden_id FROM buchung");
        ASSERT_EQ(bookings.size(), 1u);
        const std::vector<std::string>& b = bookings[0];
        EXPECT_EQ(b[0], std::to_string(sold.produkt_id));
        EXPECT_EQ(b[1], sold.produktnr);
        EXPECT_EQ(b[2], sold.farbkode);
        EXPECT_EQ(b[3], sold.hersteller);
        EXPECT_DOUBLE_EQ(number(b[4]), 149.0);
        EXPECT_DOUBLE_EQ(number(b[5]), 89.5);
        EXPECT_DOUBLE_EQ(number(b[6]), 89.5);
        EXPECT_DOUBLE_EQ(number(b[7]), 10.0);
        EXPECT_DOUBLE_EQ(number(b[8]), -1.25) << "the decimal comma";
        EXPECT_DOUBLE_EQ(number(b[9]), -0.5);
        EXPECT_DOUBLE_EQ(number(b[10]), 90.0);
        EXPECT_DOUBLE_EQ(number(b[11]), 32.0);
        EXPECT_DOUBLE_EQ(number(b[12]), -1.0);
        EXPECT_DOUBLE_EQ(number(b[13]), 31.5);
        EXPECT_EQ(b[14], order.assistant);
        EXPECT_EQ(b[15], today_text());
        EXPECT_EQ(b[16], order.surname);
        EXPECT_EQ(b[17], order.first_name);

        const SHOP_RECORDS::ROWS customers =
            records.rows("SELECT id, name, vorname, str, hausnr, plz, ort, tel, r_sphere, r_cyl, r_a, r_pd, "
                         "l_sphere, l_pd FROM kunde");
        ASSERT_EQ(customers.size(), 1u);
        const std::vector<std::string>& k = customers[0];
        EXPECT_EQ(b[18], k[0]) << "the booking names the customer row";
        EXPECT_EQ((std::vector<std::string>{k[1], k[2], k[3], k[4], k[5], k[6], k[7]}),
                  (std::vector<std::string>{order.surname, order.first_name, order.street, order.number, order.zip,
                                            order.town, order.tel}));
        EXPECT_DOUBLE_EQ(number(k[8]), -1.25);
        EXPECT_DOUBLE_EQ(number(k[9]), -0.5);
        EXPECT_DOUBLE_EQ(number(k[10]), 90.0);
        EXPECT_DOUBLE_EQ(number(k[11]), 32.0);
        EXPECT_DOUBLE_EQ(number(k[12]), -1.0);
        EXPECT_DOUBLE_EQ(number(k[13]), 31.5);

        std::map<int, SHOP_RECORDS::STOCK> stock = stock_before;
        SHOP_RECORDS::STOCK& counts = stock[sold.produkt_id];
        counts.verkauft += 1;
        counts.lager = std::max(counts.lager - 1, 0);
        EXPECT_EQ(records.stock(), stock) << "frame 3 sold, nothing else";
        std::map<int, int> hits = hits_before;
        for (const FRAME& frame : chosen) hits[frame.modell_id] += 1;
        EXPECT_EQ(records.hits(), hits) << "one hit for each pre-selected frame";
        std::map<std::string, int> sizes = sizes_before;
        sizes["buchung"] += 1;
        sizes["kunde"] += 1;
        sizes["besuche"] += 1;
        EXPECT_EQ(records.sizes(), sizes) << "no other rows";

        EXPECT_TRUE(shows(1));
        EXPECT_TRUE(PAGE::data().is_waiting_for_customer());
        EXPECT_TRUE(PAGE::data().is_test_portrait());
        EXPECT_EQ(photo_page().sex(), 0);
        PAGE4& closing = closing_page();
        for (FX::FXTextField* field : {closing.last_name(), closing.first_name(), closing.street(), closing.town(),
                                       closing.assistant(), closing.glassr_price(), closing.right_eye()[1]})
            EXPECT_STREQ(field->getText().text(), "") << "the forms are empty";
        sizes_before = records.sizes();
        stock_before = records.stock();
        hits_before = records.hits();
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
    // The frames chosen into the pre-selection, in the order chosen.
    std::vector<FRAME> chosen;
};

}  // namespace

TEST_F(Consultation, WholeConsultationCheckedInTheDatabase) {
    STAGE(intro_to_photo_page());
    STAGE(portrait_by_file());
    STAGE(enter_frame_search());
    STAGE(search_and_choose(3));
    const ORDER order;
    STAGE(try_on_single_view());
    STAGE(try_on_quadruple_view());
    expect_nothing_written();
    STAGE(closing_page_books(order));
    STAGE(database_after_sale(order));
    STAGE(second_consultation(order));
    // Nothing else asked the user anything: no box waited for an answer.
    ASSERT_EQ(dialogs.messages.size(), 2u);
    for (const RECORDED_DIALOGS::MESSAGE& asked : dialogs.messages)
        EXPECT_NE(asked.text.find("Auftrag gespeichert!"), std::string::npos) << asked.caption << ": " << asked.text;
    EXPECT_EQ(dialogs.file_titles.size(), 2u) << "the portrait file, twice";
}
