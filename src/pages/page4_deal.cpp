// The closing page's deal: when the order is complete enough for the finish
// buttons, "Bestätigen" with its duplicate check, the booking in one
// transaction, and the question whether the customer goes on shopping.
#include "catalogue/glasses_factory.h"
#include "database/db_error_text.h"
#include "database/db_transaction.h"
#include "database/rdb_result.h"
#include "database/rdbms.h"
#include "database/sql_literal.h"
#include "pages/page4.h"
#include "records/buchung.h"
#include "records/kunde.h"
#include "settings/contract.h"
#include "settings/gui_const_repos.h"
#include "settings/text_encoding.h"
#include "shell/db_owner.h"
#include "shell/dialogs.h"
#include "shell/main_window.h"
#include "shell/page_data.h"
#include "tryon/fittings/fitting.h"
#include "tryon/records/ext_glasses.h"

// What a booking changes in memory before it knows that it landed: the
// customer row (a new one takes the id its insert gave) and the product's
// counts (read back after the sale). A booking that did not land puts them
// back, so that a retry inserts the customer anew and counts from the
// stored values.
struct BOOKING_MEMORY {
    std::shared_ptr<KUNDEN_RDBO> record;
    std::optional<B_KUNDE> row;
    std::shared_ptr<EXT_IMAGE> frame_holder;
    B_PRODUKT* product = nullptr;
    int anzahl_lager = 0, anzahl_verkauft = 0;

    void put_back() const {
        if (record && row) record->set_kunde(*row);
        if (product) {
            product->anzahl_lager = anzahl_lager;
            product->anzahl_verkauft = anzahl_verkauft;
        }
    }
};

struct PAGE4::UNVERIFIED_BOOKING {
    int booking_id = 0;
    BOOKING_MEMORY before;
};

PAGE4::~PAGE4() = default;

// ---- finish buttons

bool PAGE4::is_assistant_accepted(std::string_view assistant, std::string_view assistant_names) {
    if (assistant.empty()) return false;
    const std::string enclosed = std::string(encaps_sep) + trimmed_blanks(assistant) + std::string(encaps_sep);
    return assistant_names.empty() || assistant_names.find(enclosed) != std::string_view::npos;
}

bool PAGE4::is_online_order_possible() const {
    const DB_OWNER* owner = data().db_owner();
    return owner && owner->is_online_order_possible();
}

void PAGE4::update_finish_buttons() {
    const std::string product = text_of(eg_produktnr_);
    const bool ready = is_assistant_accepted(text_of(assistant_), const_().assistant_names()) &&
                       non_empty(text_of(last_name_)) && non_empty(product) && product != lbl_product_number();
    if (!ready) {
        disable_critical_buttons();
        return;
    }
    if (is_online_order_possible()) close_deal_btn_->enable();
    exit_btn_->enable();
    search_btn_->enable();
    eg_produktnr_->setTextColor(const_().text_color());
}

// ---- "Bestätigen"

void PAGE4::on_close_deal() {
    require(data().selection() != nullptr, "PAGE4.on_close_deal: glasses_selected");
    // A booking whose COMMIT lost its answer is looked up before anything
    // is booked again.
    if (unverified_) {
        switch (verify_unverified()) {
            case LANDED::yes: ask_continue_shopping(); return;
            case LANDED::unknown: show_error(msg_order_outcome_unknown()); return;
            case LANDED::no: break;
        }
    }
    if (!do_form_texts_fit()) return;
    // Every number is booked as typed, or the order is not booked.
    if (const std::optional<REFUSED_NUMBER> refused = refused_number(false)) {
        refuse(msg_order_not_saved(), refused->field, refused->reason);
        return;
    }
    const std::shared_ptr<KUNDE> customer = data().customer();
    if (!recherche_ && search_btn_->isEnabled() && customer) {
        set_customerdata_to_customerform();
        // A search that fails stops the booking: the box says so first.
        std::optional<RECHERCHE> hits = recherche_for_customer(msg_order_not_saved() + "\n");
        if (!hits) return;
        if (!hits->empty()) {
            // A stored namesake: the user pages to the right entry (the
            // last one holds the particulars as typed) and confirms again.
            show_hits(std::move(*hits));
            play_forced(wave_doppelgaenger, false);
            return;
        }
        recherche_ = RECHERCHE{};
        cursor_ = 0;
    }
    if (book(chosen_frame())) ask_continue_shopping();
}

bool PAGE4::do_form_texts_fit() {
    // Every text field of the forms with its caption and the column of
    // table buchung it goes into; the customer's particulars go into table
    // kunde as well, whose columns are as wide.
    struct FORM_TEXT {
        FX::FXTextField* PAGE4::*field;
        const std::string& (*caption)();
        int column;
    };
    static constexpr FORM_TEXT form_texts[] = {
        {&PAGE4::last_name_, &lbl_name, H_BUCHUNG::id_name},
        {&PAGE4::first_name_, &lbl_first_name, H_BUCHUNG::id_vorname},
        {&PAGE4::knr_, &lbl_customer_number, H_BUCHUNG::id_kundennr},
        {&PAGE4::street_, &lbl_street, H_BUCHUNG::id_str},
        {&PAGE4::street_number_, &lbl_number_abbrev, H_BUCHUNG::id_hausnr},
        {&PAGE4::zip_, &lbl_zip, H_BUCHUNG::id_plz},
        {&PAGE4::town_, &lbl_town, H_BUCHUNG::id_ort},
        {&PAGE4::tel_, &lbl_phone, H_BUCHUNG::id_tel},
        {&PAGE4::eg_hersteller_, &lbl_manufacturer, H_BUCHUNG::id_hersteller_kurzname},
        {&PAGE4::eg_produktnr_, &lbl_product_number, H_BUCHUNG::id_produktnr_extern},
        {&PAGE4::eg_farbkode_, &lbl_frame_number, H_BUCHUNG::id_farbkode},
        {&PAGE4::glass_, &lbl_lens_type, H_BUCHUNG::id_glasart},
        {&PAGE4::surface_, &lbl_coating, H_BUCHUNG::id_verguetung},
        {&PAGE4::misc_, &lbl_other, H_BUCHUNG::id_sonstiges},
        {&PAGE4::assistant_, &lbl_adviser, H_BUCHUNG::id_berater},
    };
    const H_BUCHUNG head;
    for (const FORM_TEXT& form_text : form_texts) {
        FX::FXTextField* field = this->*form_text.field;
        const std::string text = text_of(field);
        const RDB_TABLE_HEAD::WIDTH width = head.width(form_text.column);
        // A VARCHAR column counts characters, a TEXT column bytes.
        const bool in_characters = width.chars > 0;
        const std::size_t length = in_characters ? text::char_count(text) : text.size();
        const int limit = in_characters ? width.chars : width.bytes;
        if (!width.is_known() || length <= static_cast<std::size_t>(limit)) continue;
        const std::string& unit = in_characters ? word_characters() : word_bytes();
        refuse(msg_order_not_saved(), field,
               msg_the_field() + " \"" + form_text.caption() + "\" " + msg_is_too_long() + " " +
                   std::to_string(length) + " " + unit + ", " + msg_allowed_at_most() + " " + std::to_string(limit) +
                   " " + unit + ".");
        return false;
    }
    return true;
}

bool PAGE4::book(EXT_GLASSES* frame) {
    RDBMS* db = data().database();
    require(db != nullptr, "PAGE4.on_close_deal: db_exists");
    const std::shared_ptr<KUNDE> customer = data().customer();
    if (customer) set_customerdata_to_customerform();
    const bool known_frame = frame && frame->is_known();
    const bool stores_customer = customer && customer->stammdaten() && !const_().is_unsupervised();

    BOOKING_MEMORY before;
    if (stores_customer) {
        before.record = customer->stammdaten();
        before.row.emplace(before.record->kunde());
    }
    if (known_frame) {
        before.frame_holder = data().selection()->fg_layer();
        before.product = &frame->produkt();
        before.anzahl_lager = frame->produkt().anzahl_lager;
        before.anzahl_verkauft = frame->produkt().anzahl_verkauft;
    }

    std::unique_ptr<B_BUCHUNG> booking;
    {
        DB_TRANSACTION transaction(*db);
        // The reason is the connection's error (for a failed link after a
        // German sentence saying so); without one, the text a row refused or
        // that nothing was written: never an empty reason.
        auto fail = [&](const std::string& step, const RDB_TABLE_ROW* row = nullptr) {
            std::string reason = msg_nothing_stored();
            if (db->error_no() != 0)
                reason = db_error::for_user(*db);
            else if (row && row->refused_column() != 0)
                reason = msg_text_does_not_fit() + " " + rdb::qual_fn(row->head(), row->refused_column());
            transaction.rollback();
            before.put_back();
            show_error(msg_order_not_saved() + "\n" + step + ": " + reason);
            return false;
        };
        if (!transaction.has_begun()) return fail(step_begin_booking());
        if (known_frame && !data().factory()->commit_sale(*frame)) return fail(step_count_sale());
        if (stores_customer) {
            customer->store();
            if (customer->stammdaten()->has_error_occurred())
                return fail(step_store_customer(), &customer->stammdaten()->kunde());
        }
        booking = new_booking(frame);
        booking->store(*db);
        if (booking->has_error_occurred()) return fail(step_write_booking(), booking.get());
        if (transaction.commit()) return true;
        if (!transaction.is_outcome_unknown()) return fail(step_finish_booking());
    }
    // The COMMIT went out and its answer was lost: the booking row, known by
    // the id its insert was given, tells whether it landed.
    unverified_ = std::make_shared<UNVERIFIED_BOOKING>(UNVERIFIED_BOOKING{booking->id(), std::move(before)});
    switch (verify_unverified()) {
        case LANDED::yes: return true;
        case LANDED::no: show_error(msg_order_not_saved() + "\n" + step_finish_booking()); return false;
        case LANDED::unknown: show_error(msg_order_outcome_unknown()); return false;
    }
    return false;
}

PAGE4::LANDED PAGE4::verify_unverified() {
    require(unverified_ != nullptr, "PAGE4.verify_unverified: unverified");
    RDBMS& db = *data().database();
    const H_BUCHUNG head;
    db.reset_query();
    db.set_query("SELECT COUNT(*) FROM " + head.name() + " WHERE " + *head.fn(H_BUCHUNG::id_id) + "=" +
                 sql::integer_literal(unverified_->booking_id));
    const std::shared_ptr<RDB_RESULT> answer = db.get_result();
    if (db.has_error_occurred() || answer->is_off()) return LANDED::unknown;
    const bool landed = answer->item(1) == "1";
    if (!landed) unverified_->before.put_back();
    unverified_.reset();
    return landed ? LANDED::yes : LANDED::no;
}

void PAGE4::ask_continue_shopping() {
    const DB_OWNER* owner = data().db_owner();
    const std::string caption = owner && owner->name() ? *owner->name() : std::string();
    const FX::FXuint answer = DIALOGS::current().message(main_window(), DIALOGS::KIND::plain, FX::MBOX_YES_NO, caption,
                                                         msg_order_saved() + "\n" + msg_continue_shopping());
    if (answer == FX::MBOX_CLICKED_NO) {
        if (MAIN_WINDOW* window = main_window()) window->restart(1);
        return;
    }
    // The same customer orders again. The order form is empty; the kept
    // try-on is let go, so that the frame fills the form again on the next
    // entry (the same frame may be ordered twice).
    reset_order_fields();
    close_deal_btn_->disable();
    ordered_glasses_.reset();
}

// ---- the booking row

std::unique_ptr<B_BUCHUNG> PAGE4::new_booking(const EXT_GLASSES* frame) const {
    require(do_all_text_fields_exist(), "PAGE4.commit_booking: text_fields_exist");
    auto booking = std::make_unique<B_BUCHUNG>();
    const std::shared_ptr<KUNDE> customer = data().customer();
    if (customer) booking->set_anrede(customer->maennlich() ? word_mr() : word_mrs());
    booking->set_warentyp(word_frame());
    booking->set_name(text_of(first_name_), text_of(last_name_));
    booking->set_street(text_of(street_), text_of(street_number_));
    booking->set_place(text_of(zip_), text_of(town_));
    booking->set_tel(text_of(tel_));
    booking->set_assistant(text_of(assistant_));
    commit_prices(booking.get(), frame);
    booking->set_para(text_of(glass_), text_of(surface_), text_of(misc_));
    const auto& l = left_eye_;
    const auto& r = right_eye_;
    booking->set_left_eye(number_text(l[0]), number_text(l[1]), number_text(l[2]), number_text(l[3]),
                          number_text(l[4]), number_text(l[5]));
    booking->set_right_eye(number_text(r[0]), number_text(r[1]), number_text(r[2]), number_text(r[3]),
                           number_text(r[4]), number_text(r[5]));
    booking->set_date(today_);
    booking->set_mwst(general_text(const_().mwstsatz()));
    if (customer && customer->stammdaten()) {
        const B_KUNDE& row = customer->stammdaten()->kunde();
        booking->set_kunden_id(row.id());
        booking->set_kundennr(row.kundennr);
        booking->set_anrede(row.anrede);
    }
    if (frame && frame->is_known()) {
        const B_PRODUKT& product = frame->produkt();
        booking->set_produkt_id(product.id());
        booking->set_produktnr(frame->modell().produktnr_extern);
        booking->set_groesse(real_out(static_cast<float>(product.scheibenbreite), 1) + " x " +
                             real_out(static_cast<float>(product.scheibenhoehe), 1) + ", " +
                             real_out(static_cast<float>(product.buegellaenge), 0));
        booking->set_kollektion(frame->kollektion().kurzname);
        booking->set_hersteller(frame->hersteller().kurzname);
    } else {
        booking->set_produktnr(text_of(eg_produktnr_));
        booking->set_hersteller(text_of(eg_hersteller_));
    }
    const std::string farbkode = text_of(eg_farbkode_);
    if (farbkode == farbkode_wildcard && frame)
        booking->set_farbkode(frame->modell().farbkode);
    else
        booking->set_farbkode(farbkode);
    return booking;
}

void PAGE4::commit_prices(B_BUCHUNG* booking, const EXT_GLASSES*) const {
    require(booking != nullptr, "PAGE4.commit_prices: exist");
    booking->set_price(number_text(eg_price_), number_text(glassl_price_), number_text(glassr_price_),
                       number_text(misc_price_), "0");
}
