#pragma once
// The vocabulary of customer groups and the standard pupil distances by sex
// and age. Shared by the customer model, which falls back on the standard
// distance when none was measured, and by the frame catalogue, whose models
// name the groups they are made for.
//
// Group lists follow the program's value-list form: every word enclosed in
// "$" ("$Herren$Damen$Kinder$unbestimmt$").
#include <array>
#include <string>
#include <string_view>

// The pupil distance of a child as a share of the adult distance, by age in
// years 1 … 19 (19 and older: the adult distance).
class AGE_RATIOS {
public:
    static constexpr int lower = 1;
    static constexpr int upper = 19;
    using VALUES = std::array<double, upper - lower + 1>;

    explicit constexpr AGE_RATIOS(const VALUES& values) : values_(values) {}

    static constexpr bool is_age(int age) { return age >= lower && age <= upper; }
    // The ratio at that age; requires an age 1 … 19.
    double item(int age) const;

private:
    VALUES values_;
};

struct KUNDE_CONST {
    // Pupil distances of adults, in millimetres.
    static constexpr double male_adult_pd = 67.0;
    static constexpr double female_adult_pd = 63.0;
    // From this age on the adult distance applies unscaled.
    static constexpr int age_ratios_upper = AGE_RATIOS::upper;

    static constexpr std::string_view kundengruppe_herren = "Herren";
    static constexpr std::string_view kundengruppe_damen = "Damen";
    static constexpr std::string_view kundengruppe_kinder = "Kinder";
    static constexpr std::string_view kundengruppe_unbestimmt = "unbestimmt";
    // Every group in this order, each enclosed in "$".
    static const std::string& kundengruppe_all();

    static const AGE_RATIOS& male_age_ratios();
    static const AGE_RATIOS& female_age_ratios();

    // Whether the text names a group of the list, letter case and blanks
    // ignored: "$" + group + "$" occurs in kundengruppe_all. So the empty
    // text is no group, while two neighbouring groups joined by "$" in list
    // order pass as well.
    static bool is_kundengruppe_valid(std::string_view group);
};
