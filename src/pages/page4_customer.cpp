// The closing page's customer: the search in table kunde with paging
// through its hits, and the transfer between the forms and the customer's
// row.
#include "database/db_error_text.h"
#include "database/rdbms.h"
#include "pages/page4.h"
#include "records/customer_factory.h"
#include "records/kunde.h"
#include "settings/contract.h"
#include "shell/dialogs.h"
#include "shell/main_window.h"
#include "shell/page_data.h"

namespace {

// The five refraction columns of one eye in the order of the form's
// fields after Y: sphere, cylinder, axis, pupil distance, addition.
std::array<float*, 5> eye_columns(B_KUNDE& row, bool left) {
    // The pointers lead into row itself, so writing through them changes the record, and they are
    // valid only as long as row is. Their order must match both the form's fields from index 1 on
    // and the arguments of set_left_eye and set_right_eye.
    if (left) return {&row.l_sphere, &row.l_cyl, &row.l_a, &row.l_pd, &row.l_add};
    return {&row.r_sphere, &row.r_cyl, &row.r_a, &row.r_pd, &row.r_add};
}

}  // namespace

// ---- handlers

void PAGE4::on_search() {
    prune_customerform();
    search_customer();
}

// Pages one element forward. With two hits recherche_ holds three elements, the typed particulars
// last: from position 1 this shows position 2, and since 2 + 1 equals the size, the next button
// goes off.
void PAGE4::on_next() {
    if (recherche_ && cursor_ + 1 < recherche_->size()) {
        show_recherche_element(cursor_ + 1);
        prev_btn_->enable();
        // cursor_ is already the new position here, because show_recherche_element has moved it.
        if (cursor_ + 1 == recherche_->size()) next_btn_->disable();
    } else {
        next_btn_->disable();
    }
}

void PAGE4::on_prev() {
    // At position 0, cursor_ - 1 would wrap to a huge std::size_t and index far outside the hits.
    if (recherche_ && !recherche_->empty() && cursor_ > 0) {
        show_recherche_element(cursor_ - 1);
        next_btn_->enable();
        if (cursor_ == 0) prev_btn_->disable();
    } else {
        prev_btn_->disable();
    }
}

void PAGE4::on_text_change() { update_finish_buttons(); }

// ---- the search

void PAGE4::search_customer() {
    const std::shared_ptr<KUNDE> customer = data().customer();
    if (!customer || !non_empty(text_of(last_name_))) return;
    FX::FXCursor* saved = getDefaultCursor();
    setDefaultCursor(getApp()->getWaitCursor());
    // A failed search gives no value: recherche_, cursor_ and the paging buttons then stay as they
    // were, and only the cursor shape is restored.
    if (std::optional<RECHERCHE> hits = recherche_for_customer()) {
        prev_btn_->disable();
        if (hits->empty()) {
            // The empty list is kept on purpose: on_close_deal searches for a namesake only while
            // recherche_ has no value, so a search without hits counts as done.
            recherche_ = std::move(hits);
            cursor_ = 0;
            play_forced(wave_nothing_found, false);
            next_btn_->disable();
        } else {
            show_hits(std::move(*hits));
        }
    }
    setDefaultCursor(saved);
}

// No value means the query failed and the user has been told, with lead in front of the message;
// an empty list means nobody was found. The caller must have checked that a customer exists and
// moved the form's values into the record, since the search reads the record and not the form.
std::optional<PAGE4::RECHERCHE> PAGE4::recherche_for_customer(const std::string& lead) {
    CUSTOMER_FACTORY* factory = data().cust_fac();
    require(factory != nullptr, "PAGE4.search_customer: factory_exists");
    const std::shared_ptr<KUNDE> customer = data().customer();
    data().make_stammdaten();
    factory->set_customer(*customer->stammdaten());
    RECHERCHE hits = factory->recherche_all();
    RDBMS& db = factory->brillen();
    // A query that failed found nothing either: that must not read as "no
    // such customer", which would store a namesake twice.
    if (db.has_error_occurred()) {
        show_error(lead + msg_search_failed() + " " + db_error::for_user(db));
        return std::nullopt;
    }
    return hits;
}

void PAGE4::show_hits(RECHERCHE hits) {
    // The particulars as typed stay reachable as the last element.
    hits.push_back(data().customer()->stammdaten());
    recherche_ = std::move(hits);
    // This replaces the customer's data by the first hit, so the typed particulars must already be
    // in the list.
    show_recherche_element(0);
    next_btn_->enable();
}

// Does no range check: recherche_ must have a value and position must be below its size. The data
// is set before the form is filled, because the form is filled from the customer's record.
void PAGE4::show_recherche_element(std::size_t position) {
    cursor_ = position;
    data().set_customer_data((*recherche_)[position]);
    set_customerform_to_customerdata();
}

void PAGE4::prune_customerform() {
    for (FX::FXTextField* field : {last_name_, first_name_, knr_}) set_text(field, trimmed_blanks(text_of(field)));
    set_customerdata_to_customerform();
}

// ---- transfer

void PAGE4::set_customerdata_to_customerform() {
    const std::shared_ptr<KUNDE> customer = data().customer();
    if (!customer || !customer->stammdaten()) return;
    B_KUNDE& row = customer->stammdaten()->kunde();
    row.set_name(text_of(first_name_), text_of(last_name_));
    row.set_kundennr(text_of(knr_));
    row.set_street(text_of(street_), text_of(street_number_));
    row.set_place(text_of(zip_), text_of(town_));
    row.set_tel(text_of(tel_));
    for (const bool left : {true, false}) {
        const EYE_FIELDS& fields = left ? left_eye_ : right_eye_;
        const std::array<float*, 5> columns = eye_columns(row, left);
        std::array<B_KUNDE::TEXT, 5> texts;
        std::array<float, 5> stored{};
        for (std::size_t i = 0; i < texts.size(); ++i) {
            texts[i] = number_text(fields[i + 1]);
            // Taken before the setter below overwrites all five columns. If a known customer has a
            // sphere of 1.5 and the field is blank, 1.5 is put back afterwards; a typed 0 is not
            // blank and replaces it.
            stored[i] = *columns[i];
        }
        if (left)
            row.set_left_eye(texts[0], texts[1], texts[2], texts[3], texts[4]);
        else
            row.set_right_eye(texts[0], texts[1], texts[2], texts[3], texts[4]);
        // An empty field says nothing: a stored customer keeps the value (the
        // order form is empty again after each order of a visit).
        if (row.is_known()) {
            for (std::size_t i = 0; i < texts.size(); ++i)
                if (trimmed_blanks(*texts[i]).empty()) *columns[i] = stored[i];
        }
    }
    // A known customer keeps the stored forms of address.
    if (!row.is_known()) {
        const bool male = customer->maennlich();
        row.set_anreden(male ? word_mr() : word_mrs(), male ? salutation_sir() : salutation_madam());
    }
}

// The opposite direction, from row to form. Columns without a value become empty fields, so that
// nothing of the previously shown customer remains.
void PAGE4::set_customerform_to_customerdata() {
    const std::shared_ptr<KUNDE> customer = data().customer();
    if (!customer || !customer->stammdaten()) return;
    B_KUNDE& row = customer->stammdaten()->kunde();
    set_text(last_name_, row.name.value_or(""));
    set_text(first_name_, row.vorname.value_or(""));
    set_text(knr_, row.kundennr.value_or(""));
    set_text(street_, row.str.value_or(""));
    set_text(street_number_, row.hausnr.value_or(""));
    set_text(town_, row.ort.value_or(""));
    set_text(zip_, row.plz.value_or(""));
    set_text(tel_, row.tel.value_or(""));
    for (const bool left : {true, false}) {
        const EYE_FIELDS& fields = left ? left_eye_ : right_eye_;
        const std::array<float*, 5> columns = eye_columns(row, left);
        // Index 0 is the Y field, which has no column in the customer's row and is left alone.
        for (std::size_t i = 0; i < columns.size(); ++i) set_text(fields[i + 1], general_text(*columns[i]));
    }
}

void PAGE4::reset_customer_fields() {
    for (FX::FXTextField* field :
         {last_name_, first_name_, knr_, street_, street_number_, tel_, email1_, email2_, zip_, town_})
        set_text(field, "");
}

// new_booking requires this before it reads the form.
bool PAGE4::do_all_text_fields_exist() const {
    for (const FX::FXTextField* field :
         {first_name_, last_name_, street_, street_number_, town_, zip_, tel_, eg_produktnr_, eg_farbkode_,
          eg_hersteller_, eg_measures_, eg_price_, glass_, surface_, misc_, assistant_, glassl_price_, glassr_price_,
          misc_price_, f_sum_})
        if (field == nullptr) return false;
    for (std::size_t i = 0; i < left_eye_.size(); ++i)
        if (left_eye_[i] == nullptr || right_eye_[i] == nullptr) return false;
    return true;
}

// Also switches off paging. update_finish_buttons does not switch it on again once the order is
// complete; show_hits enables the next button after a new search.
void PAGE4::disable_critical_buttons() {
    for (FX::FXButton* button : {close_deal_btn_, exit_btn_, search_btn_, next_btn_, prev_btn_})
        if (button) button->disable();
}
