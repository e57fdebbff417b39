// The closing page against the throwaway server: the customer search and
// the form transfer, the finish buttons, and "Bestätigen" with its
// duplicate check, the booking in one transaction, its failures and the
// question that follows.
#include "closing_page.h"
#include "end_to_end/gui_driver.h"

#include "support/prompt_sentences.h"

namespace {

const auto* const installation = testing::AddGlobalTestEnvironment(new CLOSING_INSTALLATION);

class ClosingDeal : public CLOSING_PAGE_TEST {
protected:
    void SetUp() override {
        CLOSING_PAGE_TEST::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        run("DELETE FROM signatur");
        run("INSERT INTO signatur (keyword, keyval) VALUES ('name', 'Optik Sonne'), ('online order', 'Ja')");
    }

    // A new customer on the page with a catalogue frame chosen.
    std::shared_ptr<EXT_GLASSES> enter_with_frame(bool male = false, const FRAME_ROWS& rows = FRAME_ROWS()) {
        open();
        give_portrait(male);
        auto frame = catalogue_frame(rows);
        choose(frame);
        click_tab(4);
        EXPECT_EQ(window->act_page(), 4);
        return frame;
    }
    void store_customer(const std::string& values) {
        run("INSERT INTO kunde (name, vorname, kundennr, ort, anrede, briefanrede, l_sphere, r_sphere) VALUES " +
            values);
    }
    // "Bestätigen", answered with the button given.
    void confirm(FX::FXuint answer = FX::MBOX_CLICKED_YES) {
        dialogs.answers.push_back(answer);
        command(PAGE4::id_close_deal);
    }
    std::string booked(const std::string& column) { return cell("SELECT " + column + " FROM buchung"); }
    std::string counts(int id = 11) {
        return cell("SELECT CONCAT(anzahl_verkauft, '/', anzahl_lager) FROM produkt WHERE id=" + std::to_string(id));
    }
    void fail_then_retry(const std::string& trigger_body, const std::string& server_words);
    const RECORDED_DIALOGS::MESSAGE* last_message() const {
        return dialogs.messages.empty() ? nullptr : &dialogs.messages.back();
    }
};

// ---- finish buttons

TEST_F(ClosingDeal, ConsultantAcceptedByTheConfiguredList) {
    struct CASE {
        std::string assistant, names;
        bool accepted;
    };
    for (const CASE& c : std::vector<CASE>{{"Anna", "", true},
                                           {"", "", false},
                                           {"Anna", "$Anna$Bert$", true},
                                           {" Anna ", "$Anna$Bert$", true},
                                           {"Carl", "$Anna$Bert$", false},
                                           {"anna", "$Anna$Bert$", false},
                                           {"Anna Maria", "$Anna$Maria$", false},
                                           {"  ", "", true},
                                           {"  ", "$Anna$$Bert$", true},
                                           {"  ", "$Anna$Bert$", false}})
        EXPECT_EQ(PAGE4::is_assistant_accepted(c.assistant, c.names), c.accepted) << '"' << c.assistant << '"';
}

TEST_F(ClosingDeal, FinishButtonsFollowTheOrder) {
    settings().set_assistant_names("Anna, Bert");
    enter_with_frame();
    type(page->assistant(), "Carl");
    type(page->last_name(), "Muster");
    EXPECT_FALSE(page->close_deal_btn()->isEnabled());
    type(page->assistant(), "Bert");
    EXPECT_TRUE(page->close_deal_btn()->isEnabled());
    EXPECT_TRUE(page->exit_btn()->isEnabled());
    EXPECT_TRUE(page->search_btn()->isEnabled());
    type(page->last_name(), "");
    for (FX::FXButton* button :
         {page->close_deal_btn(), page->exit_btn(), page->search_btn(), page->next_btn(), page->prev_btn()})
        EXPECT_FALSE(button->isEnabled());
}

TEST_F(ClosingDeal, WithoutOnlineOrdersBestaetigenStaysLocked) {
    run("DELETE FROM signatur");
    enter_with_frame();
    fill_order();
    EXPECT_FALSE(page->close_deal_btn()->isEnabled());
    EXPECT_TRUE(page->exit_btn()->isEnabled());
    EXPECT_TRUE(page->search_btn()->isEnabled());
}

// ---- search and transfer

TEST_F(ClosingDeal, SearchTrimsAndPagesThroughTheHits) {
    store_customer("('Muster', 'Max', '', 'Bonn', 'Herrn', 'Sehr geehrter Herr', -1.5, 0), "
                   "('Muster', 'Max', '', 'Köln', 'Herrn', 'Sehr geehrter Herr', 0, 0), "
                   "('Muster', 'Eva', '', 'Ulm', 'Frau', 'Sehr geehrte Frau', 0, 0)");
    enter_with_frame();
    fill_order("  Muster ");
    page->first_name()->setText(" Max  ");
    command(PAGE4::id_search);
    EXPECT_EQ(text(page->last_name()), "Muster");
    ASSERT_TRUE(page->recherche().has_value());
    EXPECT_EQ(page->recherche()->size(), 3u);  // two hits and the typed particulars
    EXPECT_EQ(text(page->first_name()), "Max");
    EXPECT_EQ(text(page->town()), "Bonn");
    EXPECT_EQ(text(page->left_eye()[1]), "-1.5");
    EXPECT_FALSE(page->prev_btn()->isEnabled());
    EXPECT_TRUE(page->next_btn()->isEnabled());
    command(PAGE4::id_next);
    EXPECT_EQ(text(page->town()), "Köln");
    command(PAGE4::id_next);
    EXPECT_EQ(text(page->town()), "");  // the particulars as typed
    EXPECT_FALSE(page->next_btn()->isEnabled());
    EXPECT_TRUE(page->prev_btn()->isEnabled());
    command(PAGE4::id_prev);
    command(PAGE4::id_prev);
    EXPECT_EQ(text(page->town()), "Bonn");
    EXPECT_FALSE(page->prev_btn()->isEnabled());
    // A customer number outranks the first name.
    page->first_name()->setText("Eva");
    page->knr()->setText("K9");
    command(PAGE4::id_search);
    EXPECT_TRUE(page->recherche()->empty());
    EXPECT_TRUE(heard("02_msg_nothing_found.wav"));
    // The frame search's "nothing found" serves here too: it speaks of
    // neither frames nor wishes.
    EXPECT_EQ(prompt_sentences::saying_any({"02_msg_nothing_found.wav"}, {"Fassung", "Wünsch", "Brille"}),
              std::vector<std::string>{});
    EXPECT_FALSE(prompt_sentences::of("02_msg_nothing_found.wav").empty());
    EXPECT_FALSE(page->next_btn()->isEnabled());
}

TEST_F(ClosingDeal, BlankSurnameSearchesNothing) {
    store_customer("('Muster', 'Max', '', '', '', '', 0, 0)");
    enter_with_frame();
    page->last_name()->setText("   ");
    command(PAGE4::id_search);
    EXPECT_EQ(text(page->last_name()), "");
    EXPECT_FALSE(page->recherche().has_value());
    EXPECT_FALSE(heard("02_msg_nothing_found.wav"));
}

TEST_F(ClosingDeal, EditedHitIsSearchedAgainWithItsEdits) {
    store_customer("('Muster', 'Max', '', 'Bonn', 'Herrn', 'Sehr geehrter Herr', 0, 0)");
    enter_with_frame();
    fill_order();
    page->first_name()->setText("Max");
    command(PAGE4::id_search);
    ASSERT_EQ(page->recherche()->size(), 2u);
    const auto hit = page->recherche()->front();
    page->town()->setText("Bern");
    command(PAGE4::id_search);
    ASSERT_EQ(page->recherche()->size(), 2u);
    EXPECT_EQ(page->recherche()->back(), hit);  // the edited hit is the typed element
    EXPECT_EQ(hit->kunde().ort, "Bern");
}

TEST_F(ClosingDeal, TransferReadsCommasAndKeepsStoredPowersOfEmptyFields) {
    store_customer("('Muster', 'Max', '', '', 'Herrn', 'Sehr geehrter Herr', -2.25, 1.5)");
    enter_with_frame(true);
    fill_order();
    page->first_name()->setText("Max");
    command(PAGE4::id_search);
    ASSERT_EQ(page->recherche()->size(), 2u);
    EXPECT_EQ(text(page->right_eye()[1]), "1.5");
    // The user empties the left sphere and types a cylinder with a comma.
    page->left_eye()[1]->setText("");
    page->left_eye()[2]->setText("-1,25");
    page->set_customerdata_to_customerform();
    const B_KUNDE& row = data().customer()->stammdaten()->kunde();
    EXPECT_FLOAT_EQ(row.l_sphere, -2.25f);
    EXPECT_FLOAT_EQ(row.l_cyl, -1.25f);
    // A letter is no number.
    page->left_eye()[3]->setText("x");
    page->set_customerdata_to_customerform();
    EXPECT_FLOAT_EQ(row.l_a, 0.0f);
}

TEST_F(ClosingDeal, NewRowsGetTheSalutationOfTheSexFoundRowsKeepTheirs) {
    store_customer("('Muster', 'Kim', '', '', 'Frau', 'Sehr geehrte Frau', 0, 0)");
    enter_with_frame(true);
    fill_order("Neu");
    page->set_customerdata_to_customerform();
    EXPECT_EQ(data().customer()->stammdaten()->kunde().anrede, "Herrn");
    EXPECT_EQ(data().customer()->stammdaten()->kunde().briefanrede, "Sehr geehrter Herr");
    type(page->last_name(), "Muster");
    page->first_name()->setText("Kim");
    command(PAGE4::id_search);
    page->set_customerdata_to_customerform();
    EXPECT_EQ(data().customer()->stammdaten()->kunde().anrede, "Frau");
}

TEST_F(ClosingDeal, FailedSearchIsAnErrorNotNothingFound) {
    enter_with_frame();
    fill_order();
    run("RENAME TABLE kunde TO kunde_away");
    command(PAGE4::id_search);
    run("RENAME TABLE kunde_away TO kunde");
    ASSERT_NE(last_message(), nullptr);
    EXPECT_EQ(last_message()->kind, DIALOGS::KIND::error);
    EXPECT_EQ(last_message()->caption, "Fehler");
    EXPECT_NE(last_message()->text.find("kunde"), std::string::npos);
    EXPECT_FALSE(page->recherche().has_value());
    EXPECT_FALSE(heard("02_msg_nothing_found.wav"));
}

TEST_F(ClosingDeal, SearchAfterALostLinkAsksAgain) {
    enter_with_frame();
    fill_order();
    run("KILL CONNECTION " + std::to_string(window->db()->thread_id()));
    command(PAGE4::id_search);
    // A read is sent again on a new link: the search answers.
    ASSERT_TRUE(page->recherche().has_value());
    EXPECT_TRUE(page->recherche()->empty());
    EXPECT_TRUE(dialogs.messages.empty());
}

// ---- the booking

TEST_F(ClosingDeal, BookingRowColumnByColumn) {
    settings().set_mwst("19");
    auto frame = enter_with_frame(true);
    fill_order();
    page->first_name()->setText("Max");
    page->knr()->setText("K7");
    page->street()->setText("Hauptstr.");
    page->street_number()->setText("5a");
    page->zip()->setText("53111");
    page->town()->setText("Bonn");
    page->tel()->setText("0228 1");
    page->eg_farbkode()->setText("***");
    page->eg_price()->setText("199");
    page->glassl_price()->setText("49,5");
    page->glassr_price()->setText("50");
    page->misc_price()->setText("");
    page->glass()->setText("Gleitsicht");
    page->surface()->setText("entspiegelt");
    page->misc()->setText("Etui");
    const std::array<std::string, 6> left{"1", "-1,25", "-0.5", "90", "32", "2"};
    for (std::size_t i = 0; i < 6; ++i) {
        page->left_eye()[i]->setText(left[i].c_str());
        page->right_eye()[i]->setText("");
    }
    confirm();
    ASSERT_EQ(count("buchung"), 1);
    const std::string kunde_id = cell("SELECT id FROM kunde");
    const auto today = page->today();
    const std::string datum = std::to_string(static_cast<int>(today.year())) + "/" +
                              std::to_string(static_cast<unsigned>(today.month())) + "/" +
                              std::to_string(static_cast<unsigned>(today.day()));
    const std::vector<std::pair<std::string, std::string>> columns{
        {"name", "Muster"},       {"vorname", "Max"},          {"anrede", "Herrn"},
        {"ort", "Bonn"},          {"plz", "53111"},           {"str", "Hauptstr."},
        {"hausnr", "5a"},         {"tel", "0228 1"},           {"email", "<null>"},
        {"berater", "Anna"},      {"produktnr_extern", "P-11"}, {"farbkode", "205"},
        {"groesse", "52 x 38, 140"}, {"datum", datum},           {"kollektion_kurzname", "SO"},
        {"hersteller_kurzname", "ACME"}, {"glasart", "Gleitsicht"}, {"verguetung", "entspiegelt"},
        {"sonstiges", "Etui"},    {"preis_fassung", "199"},    {"preis_lglas", "49.5"},
        {"preis_rglas", "50"},    {"preis_sonstiges", "0"},    {"preis_kk_anteil", "0"},
        {"anzahlung", "0"},       {"mwstsatz", "19"},          {"kunden_id", kunde_id},
        {"kundennr", "K7"},       {"warentyp", "Fassung"},      {"l_y", "1"},
        {"l_sphere", "-1.25"},    {"l_cyl", "-0.5"},           {"l_a", "90"},
        {"l_pd", "32"},           {"l_add", "2"},              {"r_sphere", "0"},
        {"produkt_id", "11"}};
    for (const auto& [column, value] : columns) EXPECT_EQ(booked(column), value) << column;
    EXPECT_NE(kunde_id, "0");
    EXPECT_EQ(cell("SELECT CONCAT(name, '/', anrede, '/', l_sphere) FROM kunde"), "Muster/Herrn/-1.25");
    ASSERT_NE(last_message(), nullptr);
    EXPECT_EQ(last_message()->kind, DIALOGS::KIND::plain);
    EXPECT_EQ(last_message()->buttons, static_cast<FX::FXuint>(FX::MBOX_YES_NO));
    EXPECT_EQ(last_message()->caption, "Optik Sonne");
    EXPECT_EQ(last_message()->text, "Auftrag gespeichert!\nWollen Sie den Einkauf fortsetzen?");
}

TEST_F(ClosingDeal, SaleCountsRelativeToTheStoredStock) {
    enter_with_frame();
    fill_order();
    // Another workstation restocks meanwhile.
    run("UPDATE produkt SET anzahl_lager=5, anzahl_verkauft=3 WHERE id=11");
    confirm();
    EXPECT_EQ(counts(), "4/4");
    EXPECT_EQ(page->ordered_glasses(), nullptr);  // the next entry fills the form again
}

TEST_F(ClosingDeal, StockZeroStaysZero) {
    FRAME_ROWS rows;
    rows.stock = 0;
    enter_with_frame(false, rows);
    fill_order();
    confirm();
    EXPECT_EQ(counts(), "1/0");
}

TEST_F(ClosingDeal, UnattendedStoresNoCustomer) {
    settings().set_unsupervised("true");
    enter_with_frame();
    fill_order();
    confirm();
    EXPECT_EQ(count("kunde"), 0);
    EXPECT_EQ(booked("kunden_id"), "0");
    EXPECT_EQ(booked("anrede"), "Frau");
}

TEST_F(ClosingDeal, StoredNamesakeStopsTheFirstConfirmation) {
    store_customer("('Muster', 'Max', 'K1', 'Bonn', 'Herrn', 'Sehr geehrter Herr', 0, 0)");
    enter_with_frame(true);
    fill_order();
    page->first_name()->setText("Max");
    confirm();
    EXPECT_EQ(count("buchung"), 0);
    EXPECT_TRUE(heard("04_msg_doppelgaenger.wav"));
    EXPECT_EQ(text(page->town()), "Bonn");
    EXPECT_TRUE(page->next_btn()->isEnabled());
    EXPECT_EQ(counts(), "0/2");
    // Confirmed again with the found customer: the row is updated.
    confirm();
    EXPECT_EQ(count("buchung"), 1);
    EXPECT_EQ(count("kunde"), 1);
    EXPECT_EQ(booked("kundennr"), "K1");
    EXPECT_EQ(booked("kunden_id"), cell("SELECT id FROM kunde"));
}

TEST_F(ClosingDeal, AfterNothingFoundTheFirstConfirmationBooks) {
    enter_with_frame();
    fill_order();
    command(PAGE4::id_search);
    EXPECT_TRUE(page->recherche()->empty());
    confirm();
    EXPECT_EQ(count("buchung"), 1);
}

// A booking that fails while its row is written (the trigger's body runs
// before the insert): the sale and the customer row written before it are
// rolled back with it, the user is told the step and the server's words,
// the forms stay, and a retry books exactly once.
void ClosingDeal::fail_then_retry(const std::string& trigger_body, const std::string& server_words) {
    enter_with_frame();
    fill_order();
    run("CREATE TRIGGER buchung_refused BEFORE INSERT ON buchung FOR EACH ROW " + trigger_body);
    confirm();
    EXPECT_EQ(count("buchung"), 0);
    EXPECT_EQ(count("kunde"), 0);
    EXPECT_EQ(counts(), "0/2");
    ASSERT_NE(last_message(), nullptr);
    EXPECT_EQ(last_message()->kind, DIALOGS::KIND::error);
    EXPECT_EQ(last_message()->caption, "Fehler");
    EXPECT_NE(last_message()->text.find("Buchung schreiben"), std::string::npos) << last_message()->text;
    EXPECT_NE(last_message()->text.find(server_words), std::string::npos) << last_message()->text;
    EXPECT_EQ(text(page->last_name()), "Muster");
    EXPECT_EQ(text(page->eg_produktnr()), "P-11");
    EXPECT_TRUE(page->close_deal_btn()->isEnabled());
    EXPECT_FALSE(data().customer()->stammdaten()->kunde().is_known());  // new again
    EXPECT_EQ(data().selection()->id(), 11);
    run("DROP TRIGGER buchung_refused");
    const std::size_t boxes = dialogs.messages.size();
    confirm();
    EXPECT_EQ(count("buchung"), 1);
    EXPECT_EQ(count("kunde"), 1);
    EXPECT_EQ(counts(), "1/1");
    EXPECT_EQ(booked("kunden_id"), cell("SELECT id FROM kunde"));
    ASSERT_EQ(dialogs.messages.size(), boxes + 1);
    EXPECT_EQ(last_message()->kind, DIALOGS::KIND::plain);
}

// A text longer than its column is refused before anything is looked up or
// stored: the error box names the field's caption, its length and the
// limit, and the field has the focus. Once mended, the order books.
TEST_F(ClosingDeal, AnOverLongTextIsNamedWithItsLimitAndNothingIsStored) {
    enter_with_frame();
    fill_order();
    struct CASE {
        FX::FXTextField* field;
        std::string text;
        const char* reason;
    };
    const std::string good_name = text(page->last_name());
    for (const CASE& c : {
             CASE{page->last_name(), std::string(300, 'x'), "Das Feld \"Name\" ist zu lang: 300 Zeichen, erlaubt sind "
                                                            "höchstens 255 Zeichen."},
             // Characters are counted, not bytes: 255 umlauts fit, 256 do not.
             CASE{page->first_name(), [] { std::string t; for (int k = 0; k < 256; ++k) t += "ä"; return t; }(),
                  "Das Feld \"Vorname\" ist zu lang: 256 Zeichen, erlaubt sind höchstens 255 Zeichen."},
             CASE{page->zip(), std::string(21, '1'),
                  "Das Feld \"PLZ\" ist zu lang: 21 Zeichen, erlaubt sind höchstens 20 Zeichen."},
             CASE{page->glass(), std::string(65536, 'g'),
                  "Das Feld \"Glasart\" ist zu lang: 65536 Byte, erlaubt sind höchstens 65535 Byte."},
         }) {
        SCOPED_TRACE(c.reason);
        const std::string before = text(c.field);
        c.field->setText(c.text.c_str());
        const std::size_t boxes = dialogs.messages.size();
        confirm();
        ASSERT_EQ(dialogs.messages.size(), boxes + 1);
        EXPECT_EQ(last_message()->kind, DIALOGS::KIND::error);
        EXPECT_EQ(last_message()->text, std::string("Der Auftrag wurde nicht gespeichert.\n") + c.reason);
        EXPECT_EQ(c.field->getParent()->getFocus(), c.field) << "the field to mend has the focus";
        EXPECT_EQ(count("kunde"), 0);
        EXPECT_EQ(count("buchung"), 0);
        EXPECT_EQ(counts(), "0/2");
        EXPECT_FALSE(page->recherche().has_value()) << "nothing is looked up either";
        c.field->setText(before.c_str());
    }
    std::string fits;
    for (int k = 0; k < 255; ++k) fits += "ä";
    page->first_name()->setText(fits.c_str());
    confirm();
    EXPECT_EQ(count("buchung"), 1);
    EXPECT_EQ(cell("SELECT vorname FROM kunde"), fits);
}

// Every number is booked as the assistant typed it, or the order is not
// booked: a field that holds a text that is no number, or a price below 0,
// is named by its captions on the screen; every entry of the forms stays,
// the field to mend has the focus, and nothing is looked up or stored. An
// empty field books 0, as before.
TEST_F(ClosingDeal, NumbersAreBookedAsTypedOrRefusedNamingTheirField) {
    enter_with_frame();
    fill_order();
    const PAGE4::EYE_FIELDS& r = page->right_eye();
    const PAGE4::EYE_FIELDS& l = page->left_eye();
    struct BOOKS {
        FX::FXTextField* field;
        std::string text, column, booked;
    };
    const std::vector<BOOKS> books{
        {r[0], "2", "r_y", "2"},
        {r[1], "-1,25", "r_sphere", "-1.25"},
        {r[2], "", "r_cyl", "0"},
        {r[3], "180", "r_a", "180"},
        {r[4], "32,5", "r_pd", "32.5"},
        {r[5], "+2.5", "r_add", "2.5"},
        {l[0], " 1 ", "l_y", "1"},
        {l[1], "-0.75", "l_sphere", "-0.75"},
        {l[2], "-0,5", "l_cyl", "-0.5"},
        {l[3], "5", "l_a", "5"},
        {l[4], "31", "l_pd", "31"},
        {l[5], "1e0", "l_add", "1"},
        {page->eg_price(), "199,90", "preis_fassung", "199.9"},
        {page->glassr_price(), "0", "preis_rglas", "0"},
        {page->glassl_price(), "", "preis_lglas", "0"},
        {page->misc_price(), "12.5", "preis_sonstiges", "12.5"},
    };
    for (const BOOKS& b : books) b.field->setText(b.text.c_str());

    struct REFUSED {
        FX::FXTextField* field;
        std::string text, reason;
    };
    const std::string no_number = "enthält keine Zahl: ";
    const std::string negative = "enthält einen negativen Preis: ";
    for (const REFUSED& c : std::vector<REFUSED>{
             {r[4], "abc", "Das Feld \"PD\" in Zeile \"R\" " + no_number + "\"abc\"."},
             {l[3], "abc", "Das Feld \"a\" in Zeile \"L\" " + no_number + "\"abc\"."},
             {r[0], "1,5,", "Das Feld \"Y\" in Zeile \"R\" " + no_number + "\"1,5,\"."},
             {l[1], "-1,25 dpt", "Das Feld \"Sph\" in Zeile \"L\" " + no_number + "\"-1,25 dpt\"."},
             {r[2], "x", "Das Feld \"Cyl\" in Zeile \"R\" " + no_number + "\"x\"."},
             {l[5], "  ", "Das Feld \"ADD\" in Zeile \"L\" " + no_number + "\"  \"."},
             {page->eg_price(), "abc", "Das Preisfeld in Zeile \"Modell\" " + no_number + "\"abc\"."},
             {page->eg_price(), "-5",
              "Das Preisfeld in Zeile \"Modell\" " + negative + "\"-5\". Ein Preis ist 0 oder mehr."},
             {page->glassr_price(), "49,90 EUR", "Das Preisfeld in Zeile \"R\" " + no_number + "\"49,90 EUR\"."},
             {page->glassl_price(), "-0,01",
              "Das Preisfeld in Zeile \"L\" " + negative + "\"-0,01\". Ein Preis ist 0 oder mehr."},
             {page->misc_price(), "zwölf", "Das Preisfeld in Zeile \"Sonstiges\" " + no_number + "\"zwölf\"."},
         }) {
        SCOPED_TRACE(c.reason);
        const std::string before = text(c.field);
        c.field->setText(c.text.c_str());
        const std::vector<std::string> typed = form_texts();
        const std::size_t boxes = dialogs.messages.size();
        confirm();
        ASSERT_EQ(dialogs.messages.size(), boxes + 1);
        EXPECT_EQ(last_message()->kind, DIALOGS::KIND::error);
        EXPECT_EQ(last_message()->text, "Der Auftrag wurde nicht gespeichert.\n" + c.reason);
        EXPECT_EQ(c.field->getParent()->getFocus(), c.field) << "the field to mend has the focus";
        EXPECT_EQ(form_texts(), typed) << "every entry stays as typed";
        EXPECT_EQ(count("kunde"), 0);
        EXPECT_EQ(count("buchung"), 0);
        EXPECT_EQ(counts(), "0/2");
        EXPECT_FALSE(page->recherche().has_value()) << "nothing is looked up either";
        c.field->setText(before.c_str());
    }
    confirm();
    ASSERT_EQ(count("buchung"), 1);
    for (const BOOKS& b : books) EXPECT_EQ(booked(b.column), b.booked) << b.column << " typed as \"" << b.text << "\"";
    EXPECT_EQ(cell("SELECT CONCAT(r_pd, '/', l_a) FROM kunde"), "32.5/5");
    EXPECT_EQ(last_message()->text, "Auftrag gespeichert!\nWollen Sie den Einkauf fortsetzen?");
}

// With the server gone, "Bestätigen" says first that the order was not
// stored, then why: the customer search it starts with failed, for the
// server could not be reached.
TEST_F(ClosingDeal, WithTheServerDownTheBoxSaysFirstThatTheOrderWasNotStored) {
    open(linked_server());
    give_portrait();
    choose(catalogue_frame());
    click_tab(4);
    fill_order();
    stop_linked_server(*window->db());
    confirm();
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(last_message()->kind, DIALOGS::KIND::error);
    const std::string& said = last_message()->text;
    const std::string first_lines = "Der Auftrag wurde nicht gespeichert.\nDie Kundensuche ist fehlgeschlagen: ";
    EXPECT_EQ(said.substr(0, first_lines.size()), first_lines) << said;
    const std::string why = said.substr(std::min(said.size(), first_lines.size()));
    EXPECT_TRUE(why.rfind("Der Datenbankserver ist nicht erreichbar.\n", 0) == 0 ||
                why.rfind("Die Verbindung zur Datenbank ist unterbrochen.\n", 0) == 0)
        << said;
    EXPECT_EQ(count("buchung"), 0);
    EXPECT_EQ(counts(), "0/2");
}

// A text the store refuses for another reason than its length (here bytes
// that are no UTF-8) still gets a reason: the column it did not fit.
TEST_F(ClosingDeal, AStepRefusedWithoutTheServersWordsSaysWhy) {
    enter_with_frame();
    fill_order("Mu\xFFster");
    confirm();
    ASSERT_NE(last_message(), nullptr);
    EXPECT_EQ(last_message()->text, "Der Auftrag wurde nicht gespeichert.\nKunde speichern: Ein Text passt nicht in die "
                                    "Spalte kunde.name");
    EXPECT_EQ(count("kunde"), 0);
    EXPECT_EQ(count("buchung"), 0);
}

TEST_F(ClosingDeal, RefusedBookingRollsEverythingBack) {
    fail_then_retry("SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'keine Buchungen heute'",
                    "Buchung schreiben: Die Datenbank hat die Anweisung abgelehnt.\n"
                    "Meldung der Datenbanksoftware: 1644 (keine Buchungen heute)");
}

// The session's link goes in the middle of the transaction: nothing of it
// is resent on a new link, where it would run on its own.
TEST_F(ClosingDeal, LinkLostInTheMiddleIsNotHealedOutsideTheTransaction) {
    fail_then_retry("KILL CONNECTION CONNECTION_ID()",
                    "Buchung schreiben: Die Verbindung zur Datenbank ist unterbrochen.\n"
                    "Meldung der Datenbanksoftware: 1927 (");
}

// The goodbye follows the running prompt without holding up the page: what
// the user types meanwhile shows at once, and one real click on
// "Bestätigen" books (while the page slept, the click reached a button the
// toolkit had not yet enabled for the text typed before it, and was lost).
TEST_F(ClosingDeal, TheGoodbyeWaitsWithoutHoldingUpTheForm) {
    using namespace std::chrono_literals;
    enter_with_frame();
    ASSERT_TRUE(heard("04_do_get_assistant.wav")) << "the prompt the goodbye waits for";
    SHELL_INSTALLATION::clear_heard();
    const std::size_t sleeps = clock.sleeps().size();
    const auto goodbye_timer = [&] { page->handle(page, FXSEL(FX::SEL_TIMEOUT, PAGE::id_send), nullptr); };
    goodbye_timer();
    EXPECT_EQ(SHELL_INSTALLATION::heard(), (std::vector<std::string>{"nostop 04_msg_bye.wav 0"}));

    // Typed while the goodbye waits: the text shows at once.
    gui_driver::type(page->assistant(), "Anna");
    gui_driver::type(page->last_name(), "Muster");
    EXPECT_EQ(text(page->last_name()), "Muster");
    EXPECT_TRUE(page->close_deal_btn()->isEnabled());
    // One click through the X server, as the user's.
    gui_driver::settle();
    dialogs.answers.push_back(FX::MBOX_CLICKED_YES);
    ASSERT_TRUE(gui_driver::real_click(page->close_deal_btn()));
    EXPECT_TRUE(gui_driver::run_until([&] { return !dialogs.messages.empty(); }, 5s)) << "one click books";
    EXPECT_EQ(count("buchung"), 1);
    for (const std::string& line : SHELL_INSTALLATION::heard())
        EXPECT_EQ(line, "nostop 04_msg_bye.wav 0") << "tried again, not yet played";

    // The running prompt has ended: the next try, a second later, says goodbye.
    clock.advance(1s);
    goodbye_timer();
    EXPECT_EQ(SHELL_INSTALLATION::heard().back(), "nostop 04_msg_bye.wav 1");
    EXPECT_EQ(clock.sleeps().size(), sleeps) << "the page never slept";
}

// The goodbye belongs to the closing page and its customer: once the page
// is left, or the next customer starts, it is given up, however long the
// prompt it waited for has ended.
TEST_F(ClosingDeal, TheGoodbyeNeverPlaysOnAnotherPageNorForTheNextCustomer) {
    using namespace std::chrono_literals;
    struct CASE {
        const char* what;
        std::function<void()> leave;
    };
    const CASE cases[] = {
        {"the try-on page", [&] { click_tab(3); }},
        {"the next customer", [&] { window->restart(1); }},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.what);
        run("DELETE FROM produkt");
        enter_with_frame();
        SHELL_INSTALLATION::clear_heard();
        page->handle(page, FXSEL(FX::SEL_TIMEOUT, PAGE::id_send), nullptr);  // the goodbye's first try
        ASSERT_EQ(SHELL_INSTALLATION::heard(), std::vector<std::string>{"nostop 04_msg_bye.wav 0"});
        c.leave();
        ASSERT_NE(window->act_page(), 4);
        SHELL_INSTALLATION::clear_heard();
        clock.advance(20s);  // the prompt it waited for has ended, and the longest wait is over
        EXPECT_FALSE(gui_driver::run_until([] { return SHELL_INSTALLATION::was_heard("04_msg_bye.wav"); }, 2500ms))
            << testing::PrintToString(SHELL_INSTALLATION::heard());
        EXPECT_FALSE(page->has_timer_pending());
        window->hide();
        window.reset();
    }
}

// A visit that ends with the server gone (here by the next customer, as
// after the booking's question): the goodbye still due is given up before
// the program waits for the server, so it plays neither while the events of
// the wait are handled nor under the box that tells the failure.
TEST_F(ClosingDeal, AVisitEndingWithTheServerGoneGivesUpTheGoodbyeFirst) {
    open(linked_server());
    give_portrait();
    choose(catalogue_frame());
    click_tab(4);
    data().start_session();
    ASSERT_TRUE(page->has_timer_pending()) << "the goodbye is due";
    stop_linked_server(*window->db());
    std::optional<bool> pending_during_wait;
    window->db()->set_waiter([&](int) {
        if (!pending_during_wait) pending_during_wait = page->has_timer_pending();
    });
    window->restart(1);
    ASSERT_TRUE(pending_during_wait.has_value()) << "the program waited for the server";
    EXPECT_FALSE(*pending_during_wait);
    EXPECT_EQ(dialogs.messages.size(), 1u);
}

// The audio-help tab replays a prompt and comes straight back: a goodbye
// that was due, waiting or not yet tried, follows the replay (the entry
// from the tab asks for none of its own). A wait leaves nothing behind:
// after the page was left and entered again, the next goodbye waits for
// the running prompt instead of cutting it off at its first try.
TEST_F(ClosingDeal, TheGoodbyeFollowsTheAudioHelpAndAWaitLeavesNothingBehind) {
    using namespace std::chrono_literals;
    SHELL_INSTALLATION::root().write("inst/German/audios/04_test_long.wav",
                                     wave_fixture::as_string(wave_fixture::wave_of_seconds(5.0)));
    const auto goodbye_timer = [&] { page->handle(page, FXSEL(FX::SEL_TIMEOUT, PAGE::id_send), nullptr); };
    for (const bool tried_before : {false, true}) {
        SCOPED_TRACE(tried_before ? "waiting" : "not yet tried");
        if (window) {
            window->hide();
            window.reset();
        }
        run("DELETE FROM produkt");
        enter_with_frame();
        if (tried_before) {
            SHELL_INSTALLATION::clear_heard();
            goodbye_timer();
            ASSERT_EQ(SHELL_INSTALLATION::heard(), std::vector<std::string>{"nostop 04_msg_bye.wav 0"});
        }
        click_tab(-1);
        ASSERT_EQ(window->act_page(), 4);
        ASSERT_EQ(page->previous_page(), -1);
        ASSERT_TRUE(heard("04_do_get_assistant.wav")) << "the replay";
        SHELL_INSTALLATION::clear_heard();
        clock.advance(1s);  // the replay has ended
        if (!tried_before) goodbye_timer();  // the timer the entry before the visit asked for
        EXPECT_TRUE(gui_driver::run_until([] { return SHELL_INSTALLATION::was_heard("04_msg_bye.wav"); }, 5s))
            << "that visit's goodbye";
    }

    click_tab(3);
    clock.advance(20s);
    click_tab(4);
    page->audio().play_wave(GUI_DICTIONARY::fn_audio("04_test_long.wav"));
    SHELL_INSTALLATION::clear_heard();
    goodbye_timer();
    EXPECT_EQ(SHELL_INSTALLATION::heard(), std::vector<std::string>{"nostop 04_msg_bye.wav 0"})
        << "it waits for the running prompt";
}

// However often the user goes to the audio-help tab and back, the goodbye
// keeps one chain of tries, at most one a second, until the running prompt
// has ended. The page's timers, its tries and the null sound output run on
// the steady clock here; the request log notes when each try was made.
TEST_F(ClosingDeal, AfterTheAudioHelpTabTheGoodbyeIsTriedAtMostOnceASecond) {
    using namespace std::chrono_literals;
    const auto steady = std::make_shared<STEADY_CLOCK>();
    CLOCK::use(steady);
    struct TRY {
        CLOCK_READING at;
        std::string line;
    };
    const auto tries = std::make_shared<std::vector<TRY>>();
    const WAVE_OUTPUT::REQUEST_LOG to_file = wave_output::append_to_file(SHELL_INSTALLATION::audio_log());
    wave_output::use_output(std::make_shared<WAVE_OUTPUT>(
        std::make_shared<NULL_SOUND_DEVICE>(steady), [tries, steady, to_file](const std::string& line) {
            to_file(line);
            if (line.find("04_msg_bye.wav") != std::string::npos) tries->push_back(TRY{steady->now(), line});
        }));
    SHELL_INSTALLATION::root().write("inst/German/audios/04_test_running.wav",
                                     wave_fixture::as_string(wave_fixture::wave_of_seconds(4.0)));

    enter_with_frame();
    for (int visit = 0; visit < 3; ++visit) {
        click_tab(-1);
        ASSERT_EQ(window->act_page(), 4);
    }
    page->audio().play_wave(GUI_DICTIONARY::fn_audio("04_test_running.wav"));  // the goodbye waits for it
    const auto said_goodbye = [tries] { return !tries->empty() && tries->back().line.ends_with("\t1"); };
    ASSERT_TRUE(gui_driver::run_until(said_goodbye, 15s)) << tries->size() << " tries";
    ASSERT_GE(tries->size(), 2u) << "tried while the prompt ran";
    for (std::size_t i = 1; i < tries->size(); ++i)
        EXPECT_GE(CLOCK::seconds_between((*tries)[i - 1].at, (*tries)[i].at), 1.0) << "try " << i + 1;
    EXPECT_FALSE(page->has_timer_pending()) << "said, nothing more to try";
}

TEST_F(ClosingDeal, YesKeepsTheCustomerNoStartsTheNextOne) {
    auto frame = enter_with_frame();
    fill_order();
    page->town()->setText("Bonn");
    confirm(FX::MBOX_CLICKED_YES);
    EXPECT_EQ(text(page->eg_produktnr()), "");
    EXPECT_EQ(text(page->assistant()), "");
    EXPECT_EQ(text(page->town()), "Bonn");
    EXPECT_FALSE(page->close_deal_btn()->isEnabled());
    EXPECT_TRUE(page->recherche().has_value());
    // Entered again, the same frame fills the form for a second order.
    window->goto_page(1);
    click_tab(4);
    EXPECT_EQ(text(page->eg_produktnr()), "P-11");
    fill_order();
    EXPECT_TRUE(page->close_deal_btn()->isEnabled());
    confirm(FX::MBOX_CLICKED_NO);
    EXPECT_EQ(count("buchung"), 2);
    EXPECT_EQ(count("kunde"), 1);  // the same customer, stored once
    EXPECT_EQ(window->act_page(), 1);
    EXPECT_EQ(text(page->town()), "");
    EXPECT_FALSE(page->recherche().has_value());
}

}  // namespace
