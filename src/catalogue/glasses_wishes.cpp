/*
 * Turns each setter call into a target plus a switch that says whether the target counts. Words
 * from a fixed vocabulary are tested against the record modules' lists, free texts need only be
 * non-empty, and numbers must pass a range check before they are stored. The setters are
 * independent of each other except within two groups: the collection setters and the lens-power
 * setters each overwrite what the other calls of their group left, so the last call wins.
 */
#include "catalogue/glasses_wishes.h"

#include "records/kunde_const.h"
#include "records/modell.h"
#include "settings/contract.h"
#include "settings/string_helper.h"

#include <array>

namespace {

// The group word as the customer-group list spells it, when the text names
// exactly one group (blanks and letter case ignored); else the text itself.
std::string canonical_kundengruppe(std::string_view group) {
    static constexpr std::array<std::string_view, 4> groups = {
        KUNDE_CONST::kundengruppe_herren, KUNDE_CONST::kundengruppe_damen, KUNDE_CONST::kundengruppe_kinder,
        KUNDE_CONST::kundengruppe_unbestimmt};
    // Both sides of the comparison pass through standard_form, so " damen" meets "Damen" and the
    // list's own word is returned.
    const std::string wanted = STRING_HELPER::standard_form(group);
    for (std::string_view word : groups) {
        if (STRING_HELPER::standard_form(word) == wanted) return std::string(word);
    }
    // Reached when the text equals no single word of the list; it is then kept unchanged, without
    // any respelling.
    return std::string(group);
}

}  // namespace

GLASSES_WISHES::GLASSES_WISHES() {
    // Goes through the setter because the member initialisers leave the group empty and its switch
    // at unwichtig; both have to change together.
    set_kgruppe(KUNDE_CONST::kundengruppe_damen, true);
}

// set_kgruppe uses this test as a precondition, whereas the three tests below only decide whether
// a setter turns its wish on or off.
bool GLASSES_WISHES::is_kundengruppe_valid(std::string_view group) {
    return KUNDE_CONST::is_kundengruppe_valid(group);
}

bool GLASSES_WISHES::is_material_valid(const TEXT& material) {
    return H_MODELL::is_material_valid(material);
}

bool GLASSES_WISHES::is_brillengruppe_valid(const TEXT& group) {
    return H_MODELL::is_brillengruppe_valid(group);
}

bool GLASSES_WISHES::is_gestalt_valid(const TEXT& shape) {
    return H_MODELL::is_gestalt_valid(shape);
}

// ------------------------------------------------------------------ texts

void GLASSES_WISHES::set_kgruppe(std::string_view group, bool wanted) {
    require(is_kundengruppe_valid(group), "GLASSES_FACTORY.set_kgruppe: kundengruppe_valid");
    // The check above accepts any spelling of a valid group, so the spelling is settled here,
    // before the target is stored.
    soll_kgruppe_ = canonical_kundengruppe(group);
    wichtig_kgruppe_ = wanted ? wichtig_gleich : wichtig_ungleich;
}

void GLASSES_WISHES::set_material(const TEXT& material, bool wanted) {
    // Set provisionally and taken back below: an invalid material with wanted = true goes from 1
    // to 0, while a valid one with wanted = false stays at 2.
    wichtig_material_ = wanted ? wichtig_gleich : wichtig_ungleich;
    if (is_material_valid(material)) {
        soll_material_ = material;
    } else {
        wichtig_material_ = unwichtig;
    }
}

void GLASSES_WISHES::set_brillengruppe(const TEXT& group) {
    // The switch doubles as the test for the next line, so the target is replaced only by a valid
    // value.
    wichtig_brillengruppe_ = is_brillengruppe_valid(group);
    if (wichtig_brillengruppe_) soll_brillengruppe_ = group;
}

void GLASSES_WISHES::set_gestalt(const TEXT& shape) {
    wichtig_gestalt_ = is_gestalt_valid(shape);
    if (wichtig_gestalt_) soll_gestalt_ = shape;
}

void GLASSES_WISHES::set_farbname(const TEXT& name) {
    // The target is overwritten even by an absent or empty text, so unlike set_gestalt this leaves
    // no earlier name behind.
    soll_farbname_ = name;
    wichtig_farbname_ = STRING_HELPER::non_empty(name);
}

void GLASSES_WISHES::set_hersteller(const TEXT& kurzname) {
    soll_hersteller_ = kurzname;
    wichtig_hersteller_ = STRING_HELPER::non_empty(kurzname);
}

void GLASSES_WISHES::set_produktnr(const TEXT& number) {
    soll_produktnr_ = number;
    wichtig_produktnr_ = STRING_HELPER::non_empty(number);
}

void GLASSES_WISHES::set_filiale(const TEXT& outlet) {
    // This shares its switch with set_wichtig_filiale, so whichever of the two is called later
    // decides.
    wichtig_filiale_ = STRING_HELPER::non_empty(outlet);
    soll_filiale_ = outlet;
}

void GLASSES_WISHES::set_kollektion(const TEXT& kurzname) {
    // Only an absent name is refused. An empty one is accepted and ends with the target "", the id
    // 0 and the wish off.
    require(kurzname.has_value(), "GLASSES_FACTORY.set_kollektion: id_pos");
    soll_kollektion_ = kurzname;
    // 0 means that no id is wanted, as set_kollektion_id accepts only ids above 0.
    soll_kollektion_id_ = 0;
    wichtig_kollektion_ = !kurzname->empty();
}

void GLASSES_WISHES::set_kollektion_id(int id) {
    require(id > 0, "GLASSES_FACTORY.set_kollektion_id: id_pos");
    soll_kollektion_id_ = id;
    soll_kollektion_.reset();
    wichtig_kollektion_ = true;
}

// ---------------------------------------------------------------- numbers

// A non-negative target; its wish is on exactly when the target is above 0.
void GLASSES_WISHES::set_absolute(float x, float& target, bool& wish, const char* tag) {
    // A NaN fails this comparison too, so it never becomes a target.
    require(x >= 0.0f, tag);
    target = x;
    wish = x > 0.0f;
}


void GLASSES_WISHES::set_dicke_abs(float x) {
    set_absolute(x, soll_dicke_, wichtig_dicke_, "GLASSES_FACTORY.set_dicke_abs: nonneg");
}

void GLASSES_WISHES::set_scheibenbreite_abs(float x) {
    // Touches only the exact-width switch; the approximate one keeps its state.
    set_absolute(x, soll_scheibenbreite_, wichtig_scheibenbreite_, "GLASSES_FACTORY.set_scheibenbreite_abs: normalized");
}

void GLASSES_WISHES::set_scheibenhoehe_abs(float x) {
    set_absolute(x, soll_scheibenhoehe_, wichtig_scheibenhoehe_, "GLASSES_FACTORY.set_scheibenhoehe_abs: nonneg");
}

void GLASSES_WISHES::set_preis_abs(float x) {
    set_absolute(x, soll_preis_euro_, wichtig_preis_euro_, "GLASSES_FACTORY.set_preis_abs: nonneg");
}

void GLASSES_WISHES::set_farbe(float x) {
    require(x <= 1.0f, "GLASSES_FACTORY.set_farbe: normalized");
    // A share of 0.5 becomes about 3.1416 radians. The wish goes on even for 0, because 0 is a hue
    // like any other and not a sign for "no wish" as in set_absolute.
    soll_farbe_ = static_cast<float>(static_cast<double>(x) * pi2);
    wichtig_farbe_ = true;
}

void GLASSES_WISHES::set_farbe_abs(float x) {
    // The limit is narrowed to float because the float nearest to pi2 lies slightly above the
    // double. Without the cast, the full circle that set_farbe(1) stores would be refused here.
    require(x <= static_cast<float>(pi2), "GLASSES_FACTORY.set_farbe_abs: is_in_pi2");
    soll_farbe_ = x;
    wichtig_farbe_ = true;
}

void GLASSES_WISHES::set_luminositaet(float x) {
    require(x >= 0.0f && x <= 1.0f, "GLASSES_FACTORY.set_luminositaet: normalized");
    soll_luminositaet_ = x;
    wichtig_luminositaet_ = true;
}

void GLASSES_WISHES::set_saettigung(float x) {
    require(x >= 0.0f && x <= 1.0f, "GLASSES_FACTORY.set_saettigung: normalized");
    soll_saettigung_ = x;
    wichtig_saettigung_ = true;
}

// ------------------------------------------------------------- lens power

void GLASSES_WISHES::set_diop(float d) {
    // For 0 both branches run and both bounds end at 0; for -2.5 only the first runs, leaving
    // neg_diop_ at -2.5 and pos_diop_ at 0.
    if (d <= 0.0f) set_negdiop(d);
    if (d >= 0.0f) set_posdiop(d);
}

void GLASSES_WISHES::set_posdiop(float d) {
    require(d >= 0.0f, "GLASSES_FACTORY.set_posdiop: non_neg");
    // The opposite bound is cleared so that an earlier minus wish does not remain active beside
    // the new plus wish.
    neg_diop_ = 0.0f;
    pos_diop_ = d;
}

void GLASSES_WISHES::set_negdiop(float d) {
    require(d <= 0.0f, "GLASSES_FACTORY.set_negdiop: non_pos");
    neg_diop_ = d;
    pos_diop_ = 0.0f;
}

void GLASSES_WISHES::set_diops(float pos, float neg) {
    // Both bounds may stay non-zero here, for example pos = 2 and neg = -4.
    require(pos >= 0.0f && neg <= 0.0f, "GLASSES_FACTORY.set_diops: are_diops");
    neg_diop_ = neg;
    pos_diop_ = pos;
}

// A criterion added to the class needs its own line here if this call is to switch it off as well.
void GLASSES_WISHES::set_unwichtig_all() {
    set_unwichtig_brillengruppe();
    set_unwichtig_dicke();
    set_unwichtig_farbe();
    set_unwichtig_farbname();
    set_unwichtig_gestalt();
    set_unwichtig_hersteller();
    set_unwichtig_kollektion();
    set_unwichtig_luminositaet();
    set_unwichtig_material();
    set_unwichtig_preis_euro();
    set_unwichtig_produktnr();
    set_unwichtig_saettigung();
    set_unwichtig_scheibenbreite();
    set_unwichtig_scheibenhoehe();
}
