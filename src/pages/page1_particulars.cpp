// The portrait page's particulars: sex, age group, dioptres and the
// measured eye distance go at once into the portrait's customer, the frame
// wishes of the frame search and the portrait's millimetre scale.
#include <cmath>
#include <limits>

#include "catalogue/glasses_factory.h"
#include "pages/page1.h"
#include "records/kunde.h"
#include "records/kunde_const.h"
#include "settings/contract.h"
#include "shell/page_data.h"
#include "tryon/analysis/proc_portrait.h"
#include "tryon/records/ext_portrait.h"

// ---- particulars

std::string PAGE1::age_entry_text(int entry) {
    require(entry >= 1 && entry <= age_entries, "PAGE1.age_entry_text: valid_entry");
    if (entry == 1) return lbl_older_than() + " " + std::to_string(age_of_entry(2));
    return std::to_string(age_of_entry(entry)) + " " + word_years();
}

std::string PAGE1::diop_entry_text(int entry) {
    require(entry >= 1 && entry <= diop_entries, "PAGE1.diop_entry_text: valid_entry");
    if (entry == 1) return lbl_lens_power();
    if (entry == 2) return word_distance() + " < " + std::to_string(-diop_range + 1);
    if (entry == diop_entries) return word_distance() + " > " + std::to_string(diop_range - 1);
    return word_distance() + " ca. " + std::to_string(diop_of_entry(entry));
}

bool PAGE1::customer_exists() const { return data().customer() != nullptr; }

bool PAGE1::is_sex_chosen() const { return male_radio_->getCheck() == TRUE || female_radio_->getCheck() == TRUE; }

void PAGE1::set_sex_radios(int sex) {
    male_radio_->setCheck(sex == 1 ? TRUE : FALSE);
    female_radio_->setCheck(sex == 2 ? TRUE : FALSE);
}

void PAGE1::on_sex_select(FX::FXuint id) {
    if (id == id_male) {
        sex_ = 1;
        set_changed(true);
    } else if (id == id_female) {
        sex_ = 2;
        set_changed(true);
    }
    // One exclusive choice: the radio chosen is on, the other off.
    set_sex_radios(sex_);
    audio_help_programm();
    reset_customer();
}

void PAGE1::on_age_select() {
    age_ = age_of_entry(age_combo_->getCurrentItem() + 1);
    audio_help_programm();
    reset_customer();
}

void PAGE1::on_diop_select() {
    diop_ = diop_of_entry(diop_combo_->getCurrentItem() + 1);
    audio_help_programm();
    reset_customer();
}

std::optional<int> PAGE1::eye_dist_of_text(std::string_view text) {
    std::string value(text);
    for (char& c : value)
        if (c == ',') c = '.';
    if (!is_real_text(value)) return std::nullopt;
    // std::round takes halves away from zero, whatever the locale. A number
    // beyond the integers is no distance either.
    const double rounded = std::round(static_cast<double>(conv_to_real(value)));
    if (rounded < std::numeric_limits<int>::min() || rounded > std::numeric_limits<int>::max()) return std::nullopt;
    return static_cast<int>(rounded);
}

void PAGE1::on_eye_dist() {
    const std::string text = eye_dist_combo_->getText().text();
    // The caption chosen, or the text cleared: no measurement.
    if (text.empty() || text == tip_eye_distance()) {
        eye_dist_mm_ = 0;
    } else if (const std::optional<int> typed = eye_dist_of_text(text);
               typed && *typed >= min_eye_dist_mm && *typed <= max_eye_dist_mm) {
        // Typed or chosen, over any entry: the value shown is the value used.
        eye_dist_mm_ = *typed;
    } else {
        // Nothing changes; the user is told what the field takes.
        show_eye_dist();
        show_error(msg_the_field() + " \"" + tip_eye_distance() + "\" " + msg_takes_eye_dist_from() + " " +
                   std::to_string(min_eye_dist_mm) + " " + word_up_to() + " " + std::to_string(max_eye_dist_mm) +
                   ".\n\"" + text + "\" " + msg_not_taken());
        return;
    }
    show_eye_dist();
    audio_help_programm();
    reset_customer();
}

void PAGE1::show_eye_dist() {
    if (!eye_dist_combo_) return;
    eye_dist_combo_->setText(eye_dist_mm_ > 0 ? std::to_string(eye_dist_mm_).c_str() : tip_eye_distance().c_str());
}

void PAGE1::reset_customer() {
    require(customer_exists(), "PAGE1.reset_customer: customer_exists");
    GLASSES_FACTORY* factory = data().factory();
    require(factory != nullptr, "PAGE1.reset_customer: factory_exists");
    const std::shared_ptr<PROC_PORTRAIT> pp = data().portrait()->proc_portrait();
    KUNDE& customer = *data().customer();
    const std::string group_before = factory->soll_kgruppe();
    const int importance_before = factory->wichtig_kgruppe();
    if (sex_ == 1) {
        factory->set_kgruppe(KUNDE_CONST::kundengruppe_herren, true);
        customer.set_maennlich(true);
    } else if (sex_ == 2) {
        factory->set_kgruppe(KUNDE_CONST::kundengruppe_damen, true);
        customer.set_maennlich(false);
    } else {
        customer.set_sex_undefined();
    }
    if (is_sex_chosen() && click_count_ > 1) show_wrapped_hint(hint_next_step_red());
    if (customer.alter() != age_) customer.set_alter(age_);
    if (age_ < PAGE_DATA::children_age) factory->set_kgruppe(KUNDE_CONST::kundengruppe_kinder, true);
    if (diop_ != customer.diop()) {
        data().set_kgruppe_changed(true);
        customer.set_diop(diop_);
    }
    data().set_start_order();
    if (factory->soll_kgruppe() != group_before || factory->wichtig_kgruppe() != importance_before)
        data().set_kgruppe_changed(true);
    if (eye_dist_mm_ < 1) {
        customer.set_pupillen_abstand_in_mm_gemessen(0);
        pp->set_apparent_eye_distance_in_mm(customer.pupillen_abstand_in_mm());
    } else {
        customer.set_pupillen_abstand_in_mm_gemessen(eye_dist_mm_);
        pp->set_apparent_eye_distance_in_mm(eye_dist_mm_);
    }
    set_changed(true);
    update_locks();
}
