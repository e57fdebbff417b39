// Customer groups and the standard pupil-distance tables.
#include "records/kunde_const.h"
#include "settings/contract.h"

#include <gtest/gtest.h>

namespace {

TEST(KundeConst, GroupListInItsOwnOrder) {
    EXPECT_EQ(KUNDE_CONST::kundengruppe_all(), "$Herren$Damen$Kinder$unbestimmt$");
    // The list is one object handed out by reference, so two calls must give the same address.
    EXPECT_EQ(&KUNDE_CONST::kundengruppe_all(), &KUNDE_CONST::kundengruppe_all());
}

TEST(KundeConst, GroupValidityIgnoresCaseAndBlanksOnly) {
    struct CASE {
        const char* group;
        bool valid;
    };
    // The results fit a lookup of the text, without its blanks, between two "$" in the list above.
    // "Herren$Damen" passes because it is an unbroken run of that list, while "Damen$Herren" has
    // the wrong order, "Herr" is cut short and "" would need "$$". A tab is not dropped like a
    // blank.
    const CASE cases[] = {
        {"Herren", true},        {"damen", true},           {"KINDER", true},      {"unbestimmt", true},
        {" He rr en ", true},    {"un best IMMT", true},    {"", false},           {"   ", false},
        {"Herr", false},         {"Kind", false},           {"Herren/Damen", false}, {"Herren$Damen", true},
        {"Damen$Herren", false}, {"Herren\tDamen", false},  {"$Herren$", false},   {"Senioren", false},
    };
    for (const CASE& c : cases) EXPECT_EQ(KUNDE_CONST::is_kundengruppe_valid(c.group), c.valid) << '"' << c.group << '"';
}

TEST(KundeConst, AgeRatioTables) {
    const AGE_RATIOS& male = KUNDE_CONST::male_age_ratios();
    const AGE_RATIOS& female = KUNDE_CONST::female_age_ratios();
    EXPECT_EQ(male.item(1), 0.83);
    EXPECT_EQ(male.item(10), 0.91);
    EXPECT_EQ(male.item(18), 0.99);
    EXPECT_EQ(male.item(19), 1.00);
    EXPECT_EQ(female.item(1), 0.86);
    EXPECT_EQ(female.item(16), 0.99);
    EXPECT_EQ(female.item(17), 1.00);
    EXPECT_EQ(female.item(19), 1.00);
    // The distance never shrinks as a child grows.
    for (int age = AGE_RATIOS::lower + 1; age <= AGE_RATIOS::upper; ++age) {
        // Equal neighbours are allowed, as the female ratio is 1.00 at both 17 and 19. Starting at
        // lower + 1 keeps age - 1 inside the table.
        EXPECT_LE(male.item(age - 1), male.item(age)) << age;
        EXPECT_LE(female.item(age - 1), female.item(age)) << age;
    }
    // 0 and 20 are the nearest ages outside 1 to 19, so a caller must handle older customers
    // before asking for a ratio.
    for (int outside : {0, -1, 20}) {
        EXPECT_THROW(male.item(outside), CONTRACT_VIOLATION) << outside;
        EXPECT_THROW(female.item(outside), CONTRACT_VIOLATION) << outside;
    }
    EXPECT_EQ(KUNDE_CONST::age_ratios_upper, 19);
}

}  // namespace
