/*
 * Supplies the growth ratios behind the standard pupil distance and the check of customer group
 * names. The list and both tables are built on first use and then shared by reference for the rest
 * of the run.
 */
#include "records/kunde_const.h"

#include "settings/contract.h"
#include "settings/string_helper.h"

double AGE_RATIOS::item(int age) const {
    require(is_age(age), "KUNDE_CONST.age_ratios: juvenile_range");
    // Ages start at 1, the array at 0: age 5 reads values_[4].
    return values_[static_cast<std::size_t>(age - lower)];
}

const std::string& KUNDE_CONST::kundengruppe_all() {
    static const std::string all = STRING_HELPER::encaps(
        {std::string(kundengruppe_herren), std::string(kundengruppe_damen), std::string(kundengruppe_kinder),
         std::string(kundengruppe_unbestimmt)},
        STRING_HELPER::encaps_sep);
    return all;
}

const AGE_RATIOS& KUNDE_CONST::male_age_ratios() {
    static const AGE_RATIOS ratios({0.83, 0.84, 0.85, 0.85, 0.86, 0.87, 0.88, 0.89, 0.91, 0.91,  //  1 … 10
                                    0.93, 0.94, 0.95, 0.95, 0.98, 0.98, 0.98, 0.99, 1.00});     // 11 … 19
    return ratios;
}

const AGE_RATIOS& KUNDE_CONST::female_age_ratios() {
    static const AGE_RATIOS ratios({0.86, 0.86, 0.87, 0.87, 0.88, 0.89, 0.90, 0.90, 0.93, 0.93,  //  1 … 10
                                    0.94, 0.95, 0.97, 0.97, 0.98, 0.99, 1.00, 1.00, 1.00});     // 11 … 19
    return ratios;
}

// The enclosing separators force whole words: "Herren" is found as "$Herren$", while "Herr"
// becomes "$Herr$" and fails.
bool KUNDE_CONST::is_kundengruppe_valid(std::string_view group) {
    std::string probe(STRING_HELPER::encaps_sep);
    probe += group;
    probe += STRING_HELPER::encaps_sep;
    return STRING_HELPER::contains(kundengruppe_all(), probe);
}
