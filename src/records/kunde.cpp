/*
 * Holds the state of one consultation's customer and derives the pupil distance and customer group
 * from sex, age and measurement. The particulars live in this object, while name and address live
 * in a separate master record that is shared by pointer and may be absent. Saving the portrait
 * joins the two, since the file is named after the record's surname.
 */
#include "records/kunde.h"

#include "imaging/image_processable.h"
#include "settings/contract.h"
#include "settings/string_helper.h"

#include <system_error>

// ------------------------------------------------------------ master record

KUNDEN_RDBO::KUNDEN_RDBO(RDBMS& db) : brillen_(&db) {
    make_data_fields();
}

// The row is replaced, not cleared, and the same pointer goes to kunde_ and to the tree, so edits
// through kunde() reach the tree's root.
void KUNDEN_RDBO::make_data_fields() {
    kunde_ = std::make_shared<B_KUNDE>();
    table_tree_.make_root(kunde_);
}

void KUNDEN_RDBO::prepare_for_data(RDBMS& db) {
    brillen_ = &db;
    make_data_fields();
}

// ------------------------------------------------------------------ portrait

void KUNDE::set_storeformat(int format_id) {
    require(IMAGE_HELP::supported(format_id), "KUNDE.set_storeformat: format_supported");
    storeformat_ = format_id;
}

bool KUNDE::save_bild(const std::filesystem::path& directory) const {
    std::error_code error;
    // With the error code, a path that cannot be examined counts as no directory instead of
    // raising a filesystem exception.
    require(std::filesystem::is_directory(directory, error), "KUNDE.save_bild: dir_exists");
    require(bild_ != nullptr, "KUNDE.save_bild: bild_exists");
    const std::optional<std::string> surname = name();
    // The surname names a file inside the directory and nothing else.
    const std::string base = STRING_HELPER::non_empty(surname) ? STRING_HELPER::safe_file_name(*surname) : "anonym";
    const std::string file = base + std::string(STRING_HELPER::dot) + IMAGE_HELP::file_extension(storeformat_);
    return bild_->save(storeformat_, (directory / file).string());
}

// --------------------------------------------------------------- particulars

void KUNDE::set_maennlich(bool male) {
    sex_defined_ = true;
    maennlich_ = male;
}

// Age 0 is accepted as "not entered yet"; the derived values below require at least 1.
void KUNDE::set_alter(int years) {
    require(years >= 0, "KUNDE.set_alter: nonneg");
    alter_ = years;
}

void KUNDE::set_pupillen_abstand_in_mm_gemessen(int millimetres) {
    pupillen_abstand_in_mm_gemessen_ = millimetres;
}

double KUNDE::pupillen_abstand_in_mm() const {
    require(alter_ >= 1, "KUNDE.pupillen_abstand_in_mm: age_ratios_defined");
    if (pupillen_abstand_in_mm_gemessen_ > 0.0) return pupillen_abstand_in_mm_gemessen_;
    const double adult = maennlich_ ? male_adult_pd : female_adult_pd;
    // Must come before the table, which accepts no age above 19.
    if (alter_ >= age_ratios_upper) return adult;
    const AGE_RATIOS& ratios = maennlich_ ? male_age_ratios() : female_age_ratios();
    return adult * ratios.item(alter_);
}

// Age 11 gives Kinder, age 12 already Herren or Damen.
std::string_view KUNDE::kundengruppe() const {
    require(alter_ > 0, "KUNDE.kundengruppe: alter_is_set");
    constexpr int adult_group_age = 12;
    if (alter_ < adult_group_age) return kundengruppe_kinder;
    return maennlich_ ? kundengruppe_herren : kundengruppe_damen;
}

// ------------------------------------------------------------ master record

std::optional<std::string> KUNDE::name() const {
    if (!stammdaten_) return std::nullopt;
    return stammdaten_->kunde().name;
}

void KUNDE::make_stammdaten(RDBMS& db) {
    if (!stammdaten_) stammdaten_ = std::make_shared<KUNDEN_RDBO>(db);
}

void KUNDE::set_stammdaten(std::shared_ptr<KUNDEN_RDBO> record) {
    require(record != nullptr, "KUNDE.set_stammdaten: non_void");
    stammdaten_ = std::move(record);
}

// A reference taken from kunde() earlier belongs to the old row and must not be used afterwards.
void KUNDE::remake() {
    if (stammdaten_) stammdaten_->make_data_fields();
}

void KUNDE::store() {
    require(stammdaten_ != nullptr, "KUNDE.store: stammdaten_exists");
    stammdaten_->store();
}
