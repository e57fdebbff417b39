// The closing page: its widgets and bindings, the shop block, the order
// form filled from the chosen frame, the frame picture, the sum, and the
// page protocol with its prompts.
#include "closing_page.h"

#include <cmath>

#include "shop_screens.h"
#include "support/whole_texts.h"


namespace {

// GoogleTest takes ownership of the environment and runs its SetUp before the first test. The
// pointer itself is not used again; initialising it at namespace scope is what registers the
// environment before the tests start.
const auto* const installation = testing::AddGlobalTestEnvironment(new CLOSING_INSTALLATION);

// Adds the shop's profile to the base fixture: rows of the table signatur go in with owner_entry,
// and owner_lines reads back what the page made of them. The tests store their rows before open(),
// because the shop block, the info box and the currency are looked at on a freshly built page.
class ClosingPage : public CLOSING_PAGE_TEST {
protected:
    // A skip or a fatal assertion in the base SetUp ends just that function, so the state is asked
    // again here; otherwise the DELETE would run on a probe that may have no connection. The base
    // empties seven tables, and signatur is not among them, so rows of an earlier test would show
    // up in the next shop block.
    void SetUp() override {
        CLOSING_PAGE_TEST::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        run("DELETE FROM signatur");
    }
    void owner_entry(const std::string& keyword, const std::string& value) {
        run("INSERT INTO signatur (keyword, keyval) VALUES ('" + keyword + "', '" + value + "')");
    }
    // Collects the texts of the labels that are direct children of the owner box, in child order,
    // and passes over other widgets. A name broken over two lines is still one label, so it gives
    // one entry with a newline inside.
    std::vector<std::string> owner_lines() const {
        std::vector<std::string> lines;
        for (FX::FXWindow* child = page->owner_box()->getFirst(); child; child = child->getNext())
            if (auto* label = dynamic_cast<FX::FXLabel*>(child)) lines.push_back(label->getText().text());
        return lines;
    }
};

// ---- layout

TEST_F(ClosingPage, FormsHaveTheirWidthsAndStartLocked) {
    // No frame is chosen here, which is why the maker, product number and size fields are still
    // editable; a catalogue frame makes these three read-only.
    open();
    struct FIELD {
        FX::FXTextField* field;
        int columns;
    };
    // These widths are counts of text columns, not pixels. The price fields are checked apart from
    // them because they take their pixel width from the buttons.
    for (const FIELD& f : std::vector<FIELD>{{page->last_name(), 17},
                                             {page->first_name(), 8},
                                             {page->knr(), 6},
                                             {page->street(), 28},
                                             {page->street_number(), 6},
                                             {page->zip(), 5},
                                             {page->town(), 29},
                                             {page->tel(), 11},
                                             {page->eg_hersteller(), 6},
                                             {page->eg_produktnr(), 3},
                                             {page->eg_farbkode(), 3},
                                             {page->eg_measures(), 6},
                                             {page->glass(), 20},
                                             {page->assistant(), 20}}) {
        EXPECT_EQ(f.field->getNumColumns(), f.columns);
        EXPECT_TRUE(f.field->isEditable());
    }
    for (FX::FXTextField* price : {page->eg_price(), page->glassl_price(), page->glassr_price(), page->misc_price(),
                                   page->f_sum()}) {
        EXPECT_EQ(price->getWidth(), PAGE4::button_width);
        EXPECT_TRUE(price->getJustify() & FX::JUSTIFY_RIGHT);
        EXPECT_TRUE(price->isEditable());
    }
    EXPECT_TRUE(page->f_sum()->getFrameStyle() & FX::FRAME_RAISED);
    // Each eye has six lens fields, and the heads above them are text fields too, so they have to
    // be made read-only explicitly.
    for (std::size_t i = 0; i < 6; ++i) {
        EXPECT_GE(page->right_eye()[i]->getNumColumns(), 4) << "widened to the widest lens value";
        EXPECT_TRUE(page->left_eye()[i]->isEditable());
        EXPECT_FALSE(page->optic_heads()[i]->isEditable());
    }
    for (FX::FXButton* button : {page->search_btn(), page->next_btn(), page->prev_btn()})
        EXPECT_EQ(button->getWidth(), PAGE4::button_width);
    // The critical buttons are locked until the order is complete.
    for (FX::FXButton* button :
         {page->close_deal_btn(), page->exit_btn(), page->search_btn(), page->next_btn(), page->prev_btn()})
        EXPECT_FALSE(button->isEnabled());
    EXPECT_EQ(page->label_width(), 95);
    // The currency, the absent info box and the absent version line are what the page shows with
    // an empty signatur table and without the unsupervised setting. The tests further down change
    // one of these conditions at a time.
    EXPECT_EQ(page->currency_label()->getText(), "EUR");
    EXPECT_EQ(page->info_box(), nullptr);
    EXPECT_EQ(page->version_label(), nullptr);
}

TEST_F(ClosingPage, ExitButtonQuitsThroughTheApplication) {
    open();
    // The button sends its command straight to the application, past the page's own message table.
    // What the page controls is whether the button is enabled, and it starts disabled.
    EXPECT_EQ(page->exit_btn()->getTarget(), &SINGLE_FOX_APPLICATION::app());
    EXPECT_EQ(page->exit_btn()->getSelector(), static_cast<FX::FXSelector>(FX::FXApp::ID_QUIT));
    EXPECT_EQ(page->exit_btn()->getText(), "EXIT");
    EXPECT_FALSE(page->exit_btn()->isEnabled());
}

TEST_F(ClosingPage, OnlyTheThreeWatchedFieldsRunTheCheck) {
    open();
    // A FOX text field passes its key releases to its target. A field without a target therefore
    // never starts the check, however much is typed into it.
    for (FX::FXTextField* watched : {page->last_name(), page->eg_produktnr(), page->assistant()}) {
        EXPECT_EQ(watched->getTarget(), page);
        EXPECT_EQ(watched->getSelector(), static_cast<FX::FXSelector>(PAGE4::id_text));
    }
    for (FX::FXTextField* other : {page->first_name(), page->knr(), page->street(), page->zip(), page->town(),
                                   page->tel(), page->eg_farbkode(), page->glass(), page->misc_price()})
        EXPECT_EQ(other->getTarget(), nullptr);
    EXPECT_TRUE(page->handlers().takes(FX::SEL_KEYRELEASE, PAGE4::id_text));
    // Three makers registered the binding; the table holds it once.
    std::size_t bindings = 0;
    // Adds takes() as 0 or 1 for every id from id_close_deal to id_last, so a key release bound to
    // a second id would raise the sum to 2.
    for (FX::FXuint id = PAGE4::id_close_deal; id <= PAGE4::id_last; ++id)
        bindings += page->handlers().takes(FX::SEL_KEYRELEASE, id);
    EXPECT_EQ(bindings, 1u);
    // A key release in a watched field runs the check: the order is ready.
    choose_own_glasses();
    // The order needs product number, consultant and surname together. After the first two the
    // exit button is still locked, and the surname completes the set. The page has not been
    // entered here: type() hands the event directly to the page's handler.
    type(page->eg_produktnr(), "4711");
    type(page->assistant(), "Anna");
    EXPECT_FALSE(page->exit_btn()->isEnabled());
    type(page->last_name(), "Muster");
    EXPECT_TRUE(page->exit_btn()->isEnabled());
    EXPECT_TRUE(page->search_btn()->isEnabled());
}

TEST_F(ClosingPage, ShopBlockShowsWhatTheProfileHolds) {
    struct CASE {
        std::vector<std::pair<std::string, std::string>> entries;
        std::vector<std::string> lines;
    };
    // In the first case zip and town share one line, "12345 Ort". In the second the town is
    // missing, so the zip is left out as well, while phone, fax and URL each get their caption. In
    // the third there is no name: the street is dropped and the single default line stands
    // instead.
    const std::vector<CASE> cases{
        {{{"name", "Optik Sonne"}, {"street", "Hauptstr. 1"}, {"zip", "12345"}, {"town", "Ort"}},
         {"Optik Sonne", "Hauptstr. 1", "12345 Ort"}},
        {{{"name", "Optik Sonne"}, {"zip", "12345"}, {"phone", "0301"}, {"fax", "0302"}, {"url", "www.x.de"}},
         {"Optik Sonne", "Telefon: 0301", "Fax: 0302", "URL: www.x.de"}},
        {{{"street", "Hauptstr. 1"}}, {"Optik Beispiel GmbH"}},
    };
    for (const CASE& c : cases) {
        // Rows would otherwise add up from case to case, and a new window is opened for each case
        // so that the block is built from the new rows.
        run("DELETE FROM signatur");
        for (const auto& [keyword, value] : c.entries) owner_entry(keyword, value);
        open();
        EXPECT_EQ(owner_lines(), c.lines);
        window->hide();
        window.reset();
    }
    // A name longer than a line breaks at a blank.
    run("DELETE FROM signatur");
    owner_entry("name", "Augenoptik und Hoerakustik Sonnenschein");
    open();
    const std::vector<std::string> lines = owner_lines();
    ASSERT_EQ(lines.size(), 1u);
    std::string joined = lines[0];
    EXPECT_NE(joined.find('\n'), std::string::npos);
    // Turning the newlines back into blanks must give the stored name exactly. This shows that a
    // break takes the place of a blank and that no letter, hyphen or extra blank is added.
    std::replace(joined.begin(), joined.end(), '\n', ' ');
    EXPECT_EQ(joined, "Augenoptik und Hoerakustik Sonnenschein");
}

TEST_F(ClosingPage, InfoBoxOnlyWithASalesText) {
    owner_entry("sale", "Heute zwei Brillen zum Preis von einer");
    owner_entry("currency", "CHF");
    open();
    ASSERT_NE(page->info_box(), nullptr);
    EXPECT_EQ(page->currency_label()->getText(), "CHF");
}

TEST_F(ClosingPage, VersionLineOnlyUnattended) {
    // Must be set before open(), since the test looks at the label of the newly built page. The
    // settings object is shared by the whole process; TearDown puts the saved copy back.
    settings().set_unsupervised("true");
    open();
    ASSERT_NE(page->version_label(), nullptr);
    EXPECT_TRUE(std::string(page->version_label()->getText().text()).starts_with("KVO2.2"));
}

// Unattended, with a shop block, a sales text, a frame with its picture and
// the forms filled, on either screen: the version line at the very bottom
// of the left column, the logo above it, every text whole.
TEST_F(ClosingPage, VersionLineAtTheFootAndEveryTextWholeOnTheShopsScreens) {
    settings().set_unsupervised("true");
    owner_entry("name", "Augenoptik und Hoerakustik Sonnenschein");
    owner_entry("street", "Lindenallee 12");
    owner_entry("sale", "Heute zwei Brillen zum Preis von einer");
    open();
    give_portrait();
    // Three digits in each dimension give the long size text "152 x 138, 145", which makes the fit
    // harder than the usual "52 x 38, 140".
    FRAME_ROWS rows;
    rows.width = 152;
    rows.height = 138;
    rows.temple = 145;
    choose(catalogue_frame(rows));
    for (const SHOP_WINDOW& shop : shop_windows) {
        SCOPED_TRACE(shop.screen);
        window->resize(shop.width, shop.height);
        // Leaving for page 1 and clicking the tab again makes the page go through its entry at the
        // new window size, not just through a resize.
        window->goto_page(1);
        settle();
        click_tab(4);
        fill_order();
        type(page->eg_price(), "1149");
        // With the frame at 1149 the sum is 1149 + 189.50 = 1338.50. Calc also writes "0" into the
        // empty price fields, so that every price field holds text when the whole form is checked.
        type(page->glassr_price(), "189,50");
        command(PAGE4::id_sum);
        settle();
        ASSERT_EQ(window->act_page(), 4);
        ASSERT_NE(page->ordered_image(), nullptr) << "the frame picture is shown";
        expect_version_line_at_the_foot(page->left_frame(), page->version_label(), page->canvas_logo());
        EXPECT_TRUE(whole_texts::all_whole(window.get()));
    }
}

// The lens values of a prescription show whole in every power field on
// either screen, the widest with a sign and two whole dioptres too (a point
// as read back from the customer row, a comma as typed); each column head
// stands above its fields, as wide as they are.
TEST_F(ClosingPage, LensValuesShowWholeUnderTheirHeadsOnTheShopsScreens) {
    open();
    give_portrait();
    choose(catalogue_frame());
    const std::vector<std::string> values = {"+1,25", "-0,75", "+12,25", "-12.25", "-20,00", "+8,75", "180", "64,5"};
    // getX and getY are relative to the widget's parent. Heads and fields may have different
    // parents, so positions are translated into the window before they are compared.
    const auto x_in_window = [this](FX::FXWindow* widget) {
        FX::FXint x = 0, y = 0;
        widget->getParent()->translateCoordinatesTo(x, y, window.get(), widget->getX(), widget->getY());
        return x;
    };
    for (const SHOP_WINDOW& shop : shop_windows) {
        SCOPED_TRACE(shop.screen);
        window->resize(shop.width, shop.height);
        window->goto_page(1);
        settle();
        click_tab(4);
        ASSERT_EQ(window->act_page(), 4);
        // Every value goes into all twelve fields at once and is laid out before the check, so
        // each field has to hold the widest value and not just the one usual for its column.
        for (const std::string& value : values) {
            SCOPED_TRACE(value);
            for (const PAGE4::EYE_FIELDS* eye : {&page->right_eye(), &page->left_eye()})
                for (FX::FXTextField* field : *eye) field->setText(value.c_str());
            settle();
            EXPECT_TRUE(whole_texts::all_whole(window.get()));
        }
        for (std::size_t i = 0; i < 6; ++i) {
            for (FX::FXTextField* field : {page->right_eye()[i], page->left_eye()[i]}) {
                EXPECT_EQ(x_in_window(field), x_in_window(page->optic_heads()[i])) << "column " << i;
                EXPECT_EQ(field->getWidth(), page->optic_heads()[i]->getWidth()) << "column " << i;
            }
        }
    }
}

TEST_F(ClosingPage, DateCaptionWithoutLeadingZeros) {
    using namespace std::chrono;
    EXPECT_EQ(PAGE4::date_caption(year{2026} / March / day{5}), "5.3.2026");
    EXPECT_EQ(PAGE4::date_caption(year{2006} / December / day{24}), "24.12.2006");
    open();
    // The expected text is made from the page's own today(), so the test does not read the
    // calendar itself.
    EXPECT_EQ(page->date_label()->getText(), PAGE4::date_caption(page->today()).c_str());
}

// ---- order data

TEST_F(ClosingPage, CatalogueFrameFillsTheFrameRow) {
    // The price of the frame is expected in its field, so the setting is switched on before the
    // window is built.
    settings().set_with_price("true");
    open();
    give_portrait();
    auto frame = catalogue_frame();
    choose(frame);
    click_tab(4);
    // The entry can be turned away to another page, as the protocol tests show. Stopping here
    // keeps the field checks below from failing for that reason.
    ASSERT_EQ(window->act_page(), 4);
    EXPECT_EQ(text(page->eg_hersteller()), "ACME");
    EXPECT_EQ(text(page->eg_produktnr()), "P-11");
    EXPECT_EQ(text(page->eg_farbkode()), "205");
    EXPECT_EQ(text(page->eg_measures()), "52 x 38, 140");
    EXPECT_EQ(text(page->eg_price()), data().selling_price(frame.get()));
    // The line before compares two computed texts and would also pass if both were empty, so the
    // price is checked for content as well.
    EXPECT_FALSE(text(page->eg_price()).empty());
    // Maker, product number and size come from the catalogue and are locked. Colour code and price
    // stay open, so they can still be changed for this order.
    EXPECT_FALSE(page->eg_hersteller()->isEditable());
    EXPECT_FALSE(page->eg_produktnr()->isEditable());
    EXPECT_FALSE(page->eg_measures()->isEditable());
    EXPECT_TRUE(page->eg_farbkode()->isEditable());
    EXPECT_TRUE(page->eg_price()->isEditable());
    EXPECT_EQ(page->eg_produktnr()->getTextColor(), look().text_color());
    EXPECT_TRUE(heard("04_do_get_assistant.wav"));
    // The order form keeps the typed values when the page is left and
    // entered again with the same frame, sum included.
    type(page->glass(), "Einstärken");
    type(page->glassr_price(), "50");
    command(PAGE4::id_sum);
    const std::string sum = text(page->f_sum());
    window->goto_page(1);
    // Cleared after leaving and before the second entry, so that the prompt heard on the first
    // entry cannot count for this one.
    SHELL_INSTALLATION::clear_heard();
    click_tab(4);
    EXPECT_EQ(text(page->glass()), "Einstärken");
    EXPECT_EQ(text(page->f_sum()), sum);
    EXPECT_FALSE(heard("04_do_get_assistant.wav"));  // only on the first entry
    // Emptied, the row stays read-only.
    page->reset_order_fields();
    for (FX::FXTextField* field : {page->eg_hersteller(), page->eg_produktnr(), page->eg_measures(), page->glass(),
                                   page->assistant(), page->f_sum(), page->right_eye()[1]})
        EXPECT_EQ(text(field), "");
    EXPECT_FALSE(page->eg_hersteller()->isEditable());
}

TEST_F(ClosingPage, OwnGlassesShowPlaceholders) {
    open();
    give_portrait();
    choose_own_glasses();
    click_tab(4);
    EXPECT_EQ(text(page->eg_hersteller()), "Hersteller");
    EXPECT_EQ(text(page->eg_produktnr()), "PNR");
    EXPECT_EQ(text(page->eg_farbkode()), "FNR");
    EXPECT_EQ(text(page->eg_measures()), "Gr.");
    EXPECT_EQ(text(page->eg_price()), "");
    EXPECT_EQ(page->eg_produktnr()->getTextColor(), look().text_color_alert());
    EXPECT_TRUE(page->eg_hersteller()->isEditable());
    EXPECT_TRUE(page->eg_produktnr()->isEditable());
    // The placeholder product number is no order.
    type(page->assistant(), "Anna");
    type(page->last_name(), "Muster");
    EXPECT_FALSE(page->exit_btn()->isEnabled());
    // The same key release does both jobs: it completes the order and takes the alert colour off
    // the number. "PNR" was not empty, but it counted as missing.
    type(page->eg_produktnr(), "4711");
    EXPECT_TRUE(page->exit_btn()->isEnabled());
    EXPECT_EQ(page->eg_produktnr()->getTextColor(), look().text_color());
}

TEST_F(ClosingPage, SizeTextWritesMissingDimensionsAsKA) {
    // Each dimension is judged on its own: 0 means no value and becomes "kA", while the others
    // keep their numbers.
    EXPECT_EQ(PAGE4::measures_text(52, 38, 140), "52 x 38, 140");
    EXPECT_EQ(PAGE4::measures_text(52, 0, 140), "52 x kA, 140");
    EXPECT_EQ(PAGE4::measures_text(0, 0, 0), "kA x kA, kA");
}

TEST_F(ClosingPage, PictureIsAScaledCopy) {
    // With the factor 0.45 a picture of 400 x 200 is drawn at 180 x 90, well inside the area of
    // 608 x 500.
    EXPECT_DOUBLE_EQ(PAGE4::picture_factor(400, 200, 608, 500), 0.45);
    EXPECT_DOUBLE_EQ(PAGE4::picture_factor(1, 0, 9, 100), 1.0);  // sides below 2 count as 1
    open();
    give_portrait();
    auto frame = catalogue_frame();
    choose(frame);
    click_tab(4);
    settle();
    ASSERT_NE(page->ordered_image(), nullptr);
    const int w = frame_test::FRAME_PICTURE::width, h = frame_test::FRAME_PICTURE::height;
    // The expected factor is worked out from the real size of the right frame, which is why the
    // window is settled first. Both sides use the same factor and are rounded separately, and the
    // canvas must match the picture to the pixel.
    const double f = PAGE4::picture_factor(w, h, page->right_frame()->getWidth(), page->right_frame()->getHeight());
    EXPECT_EQ(page->ordered_image()->width(), std::lround(w * f));
    EXPECT_EQ(page->ordered_image()->height(), std::lround(h * f));
    EXPECT_EQ(page->canvas()->getWidth(), page->ordered_image()->width());
    EXPECT_EQ(page->canvas()->getHeight(), page->ordered_image()->height());
    // The frame record's own picture keeps its size.
    EXPECT_EQ(frame->raw_image()->width(), w);
    EXPECT_EQ(frame->raw_image()->height(), h);
}

TEST_F(ClosingPage, SumOfThePrices) {
    // An empty optional means that there is no sum. The function does add a negative price, -5 +
    // 10 = 5.00; refusing one is left to the Calc command, tested below.
    struct CASE {
        std::vector<std::string> prices;
        std::optional<std::string> sum;
    };
    // Six digits turn 12345.67 into 12345.7, and two decimals then make it "12345.70"; 99999.99
    // rounds up to 100000 in the same way. "inf", "nan" and "0x10" are refused although the C
    // library's number parsing would take them. Each 3e38 fits into a float, whose limit is about
    // 3.4e38, but their sum of 6e38 does not, so there is no result.
    for (const CASE& c : std::vector<CASE>{
             {{"199", "0", "0", "0"}, "199.00"},
             {{"100", "49.5", "0", "0"}, "149.50"},
             {{"0.1", "0.2", "0", "0"}, "0.30"},
             {{"-5", "10", "0", "0"}, "5.00"},
             {{"12345.67", "0", "0", "0"}, "12345.70"},  // six significant digits
             {{"99999.99", "0", "0", "0"}, "100000.00"},
             {{"  ", "0", "0", "0"}, std::nullopt},
             {{"abc", "0", "0", "0"}, std::nullopt},
             {{"1 2", "0", "0", "0"}, std::nullopt},
             {{"inf", "0", "0", "0"}, std::nullopt},
             {{"nan", "0", "0", "0"}, std::nullopt},
             {{"0x10", "0", "0", "0"}, std::nullopt},
             {{"3e38", "3e38", "0", "0"}, std::nullopt},
         })
        EXPECT_EQ(PAGE4::sum_of_prices(c.prices), c.sum) << c.prices[0] << " + " << c.prices[1];
}

TEST_F(ClosingPage, CalcTidiesThePriceFields) {
    open();
    // setText goes past the key handler, so the fields change through the Calc command alone. It
    // writes "0" into empty price fields, and the sum has two decimals.
    page->eg_price()->setText("199");
    command(PAGE4::id_sum);
    EXPECT_EQ(text(page->glassl_price()), "0");
    EXPECT_EQ(text(page->misc_price()), "0");
    EXPECT_EQ(text(page->f_sum()), "199.00");
    page->eg_price()->setText("100");
    // The comma is rewritten as a point in the field itself, and the cleared field counts as 0
    // again: 100 + 49.5 + 0 + 0 = 149.50.
    page->glassl_price()->setText("49,5");
    page->misc_price()->setText("");
    command(PAGE4::id_sum);
    EXPECT_EQ(text(page->glassl_price()), "49.5");
    EXPECT_EQ(text(page->f_sum()), "149.50");
    // An unreadable price replaces the old sum of 149.50 with "Fehler", so no outdated sum stays
    // on the form. The typed text is kept for the user to correct.
    page->glassr_price()->setText("zwölf");
    command(PAGE4::id_sum);
    EXPECT_EQ(text(page->f_sum()), "Fehler");
    EXPECT_EQ(text(page->glassr_price()), "zwölf");
}

// "Calc" names the price it cannot add up, as the booking would: the sum
// reads "Fehler", an error box says which field and why, and that field
// has the focus. A price below 0 is no price either. The lens values are
// no prices: "Calc" leaves them to the booking.
TEST_F(ClosingPage, CalcNamesThePriceItCannotRead) {
    open();
    struct CASE {
        FX::FXTextField* field;
        std::string text, reason;
    };
    // Stays in place for all cases and for the good sum at the end, which shows that Calc passes
    // over the lens fields.
    page->right_eye()[4]->setText("abc");
    for (const CASE& c : std::vector<CASE>{
             {page->eg_price(), "abc", "Das Preisfeld in Zeile \"Modell\" enthält keine Zahl: \"abc\"."},
             {page->glassr_price(), "zwölf", "Das Preisfeld in Zeile \"R\" enthält keine Zahl: \"zwölf\"."},
             {page->glassl_price(), "-5",
              "Das Preisfeld in Zeile \"L\" enthält einen negativen Preis: \"-5\". Ein Preis ist 0 oder mehr."},
             {page->misc_price(), "  ", "Das Preisfeld in Zeile \"Sonstiges\" enthält keine Zahl: \"  \"."},
             {page->misc_price(), "1,5,0", "Das Preisfeld in Zeile \"Sonstiges\" enthält keine Zahl: \"1.5.0\"."},
         }) {
        SCOPED_TRACE(c.reason);
        // Every case starts from four good prices, so exactly one field is wrong and the message
        // can name no other. The reason quotes the text after the comma has become a point, hence
        // "1.5.0". Two blanks are an error, whereas an empty field counts as 0.
        for (FX::FXTextField* price : {page->eg_price(), page->glassl_price(), page->glassr_price(), page->misc_price()})
            price->setText("10");
        c.field->setText(c.text.c_str());
        // The recorded messages pile up over the cases, so each case checks for exactly one more
        // than before.
        const std::size_t boxes = dialogs.messages.size();
        command(PAGE4::id_sum);
        EXPECT_EQ(text(page->f_sum()), "Fehler");
        ASSERT_EQ(dialogs.messages.size(), boxes + 1);
        EXPECT_EQ(dialogs.messages.back().kind, DIALOGS::KIND::error);
        EXPECT_EQ(dialogs.messages.back().text, "Die Summe kann nicht gebildet werden.\n" + c.reason);
        // In FOX a parent keeps track of which of its children has the focus, so the question goes
        // to the parent of the field.
        EXPECT_EQ(c.field->getParent()->getFocus(), c.field);
    }
    // The last case spoiled this field and the others still hold 10, so the sum is 4 x 10 = 40.00.
    page->misc_price()->setText("10");
    const std::size_t boxes = dialogs.messages.size();
    command(PAGE4::id_sum);
    EXPECT_EQ(text(page->f_sum()), "40.00");
    EXPECT_EQ(dialogs.messages.size(), boxes) << "a sum that adds up says nothing more";
}

// ---- protocol

TEST_F(ClosingPage, WithoutASingleViewTheTryOnPageOpensAgain) {
    open();
    give_portrait();
    // The try-on lies in the four-frame view and not in the single view, so there is a selection
    // but no one frame to order.
    place(FITTING_VIRTUAL::make(catalogue_frame()), 2);
    const int visits = page->visit_count();
    click_tab(4);
    EXPECT_EQ(window->act_page(), 3);
    // click_tab has already moved the tab book to tab 4, so the refused entry has to set the tab
    // back as well as the page. It does not count as a visit either.
    EXPECT_EQ(window->tabbook()->getCurrent(), MAIN_WINDOW::tabitem_no(3));
    EXPECT_EQ(page->visit_count(), visits);
    EXPECT_TRUE(heard("04_msg_select_glasses.wav"));
}

TEST_F(ClosingPage, WithoutMarkedPupilsThePortraitPageOpens) {
    open();
    // The portrait has no eye positions and no scale. With the pupils marked, the same kind of
    // selection ended on page 3 in the test before.
    give_portrait(false, false);
    place(FITTING_VIRTUAL::make(catalogue_frame()), 1);
    // The window starts on page 1, so it is moved to page 2 first; otherwise ending on page 1
    // could simply mean that nothing had happened.
    window->goto_page(2);
    click_tab(4);
    EXPECT_EQ(window->act_page(), 1);
    EXPECT_EQ(window->tabbook()->getCurrent(), MAIN_WINDOW::tabitem_no(1));
    EXPECT_EQ(page->visit_count(), 0);
}

TEST_F(ClosingPage, GoodbyeFollowsAnEntryButNotOneFromTheAudioHelpTab) {
    open();
    give_portrait();
    choose(catalogue_frame());
    click_tab(4);
    SHELL_INSTALLATION::clear_heard();
    clock.advance(std::chrono::seconds(1));  // the consultant prompt has ended
    // Calls the page's send step directly, without waiting for the toolkit to do so.
    page->on_send(page);
    EXPECT_TRUE(heard("04_msg_bye.wav"));
    click_tab(-1);  // replays a prompt and comes straight back
    // The page has been entered again, now with the audio-help tab as the page before it. That is
    // the one condition in which the goodbye is held back here.
    EXPECT_EQ(page->previous_page(), -1);
    SHELL_INSTALLATION::clear_heard();
    page->on_send(page);
    EXPECT_FALSE(heard("04_msg_bye.wav"));
}

TEST_F(ClosingPage, HistoryOnDemandAndNot) {
    for (const bool on_demand : {false, true}) {
        // Set before open(), because the history is compared right after the window has been built
        // and the customer started.
        settings().set_audio_on_demand(on_demand ? "true" : "false");
        open();
        // With audio on demand the goodbye stands in front of the restart prompt; without it, the
        // restart prompt is the single entry.
        std::vector<std::string> expected{"00_howto_restart.wav"};
        if (on_demand) expected.insert(expected.begin(), "04_msg_bye.wav");
        EXPECT_EQ(page->audio_history()->entries(), expected);
        if (on_demand) {
            // The forced prompt of an entry without a single view sounds but
            // is not recorded; the logging flag is as it was.
            give_portrait();
            place(FITTING_VIRTUAL::make(catalogue_frame()), 3);
            click_tab(4);
            EXPECT_TRUE(heard("04_msg_select_glasses.wav"));
            EXPECT_EQ(page->audio_history()->entries(), expected);
            EXPECT_FALSE(page->audio_history()->is_log_off());
        }
        // The window is closed inside the loop so that the second pass builds a new one with its
        // own history; TearDown then finds no window left.
        window->hide();
        window.reset();
    }
}

}  // namespace
