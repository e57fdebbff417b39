// The search wishes: defaults, every setter and switch-off, the relations
// the setters keep, and the contracts they check.
#include "catalogue/glasses_wishes.h"
#include "support/broken_contract.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

using W = GLASSES_WISHES;

// The names of the switches that are on, so that a test states the complete
// state of the switches it expects: only the listed ones are on.
std::set<std::string> switches_on(const W& w) {
    std::set<std::string> on;
    // Switches that are off leave no trace in the set, so one that is on unexpectedly shows up as
    // an extra word when the sets are compared.
    auto add = [&on](bool flag, const char* name) {
        if (flag) on.insert(name);
    };
    add(w.wichtig_auf_lager(), "lager");
    add(w.wichtig_brillengruppe(), "brillengruppe");
    add(w.wichtig_dicke(), "dicke");
    add(w.wichtig_farbe(), "farbe");
    add(w.wichtig_farbname(), "farbname");
    add(w.wichtig_gestalt(), "gestalt");
    add(w.wichtig_hersteller(), "hersteller");
    add(w.wichtig_kollektion(), "kollektion");
    add(w.wichtig_filiale(), "filiale");
    // Customer group and material have three states, and both wichtig_gleich and wichtig_ungleich
    // count as on here. Whether a value is wanted or excluded is therefore left to the targets
    // check of a case: set_material("Kunststoff", false) yields "material" just as a wanted
    // material does.
    add(w.wichtig_kgruppe() != W::unwichtig, "kgruppe");
    add(w.wichtig_luminositaet(), "luminositaet");
    add(w.wichtig_material() != W::unwichtig, "material");
    add(w.wichtig_preis_euro(), "preis");
    add(w.wichtig_produktnr(), "produktnr");
    add(w.wichtig_saettigung(), "saettigung");
    // The exact and the approximate width are reported under separate names, so a case can tell
    // which of the two a setter touched.
    add(w.wichtig_scheibenbreite(), "scheibenbreite");
    add(w.wichtig_scheibenbreite_approx(), "scheibenbreite_approx");
    add(w.wichtig_scheibenhoehe(), "scheibenhoehe");
    // Lens power is judged by its values instead of a switch: after set_diop(-2.5f) the pair is 0
    // and -2.5, which counts as on, and after set_diop(0.0f) both are 0, which counts as off.
    add(w.pos_diop() != 0.0f || w.neg_diop() != 0.0f, "diop");
    return on;
}

// Splits at white space into a set, so order and repetition do not matter: "lager kgruppe" equals
// "kgruppe lager". An empty text gives the empty set, which is how a case states that no switch is
// on.
std::set<std::string> words(const std::string& text) {
    std::set<std::string> all;
    std::istringstream in(text);
    for (std::string word; in >> word;) all.insert(word);
    return all;
}

// This starting state is the base of the setter cases below: they list "kgruppe" among their
// switches unless the call turns it off.
TEST(GlassesWishes, AfterCreationOnlyTheCustomerGroupDamenMustMatch) {
    W w;
    EXPECT_EQ(switches_on(w), words("kgruppe"));
    EXPECT_EQ(w.soll_kgruppe(), "Damen");
    EXPECT_EQ(w.wichtig_kgruppe(), W::wichtig_gleich);
    EXPECT_FALSE(w.soll_material().has_value());
    // 0 stands for no collection id; set_kollektion puts the id back to this value when a name
    // takes its place.
    EXPECT_EQ(w.soll_kollektion_id(), 0);
}

// One row of the setter table. The call runs on a newly made object, then both the switches and
// the targets are compared, because a setter may store a value and still leave its switch off.
struct SETTER_CASE {
    const char* name;
    // May chain several setters, since some rules show only in sequence, such as a collection id
    // followed by a name.
    std::function<void(W&)> call;
    // The complete state, not the change made by the call, so switches that were on from the start
    // must be named too.
    std::string switches;               // the switches on afterwards, separated by blanks
    std::function<bool(const W&)> targets;  // the targets afterwards
};

// Void, empty or zero values are stored but turn their switch off. An unknown material or shape is
// dropped, which also turns the switch off: after "Titan" and then "Holz" the target is still
// Titan, but "material" is no longer on. Collection id and name exclude each other, so id 7
// followed by "K1" leaves id 0, and the reverse order leaves the name void.
TEST(GlassesWishes, SettersSetTargetsAndSwitches) {
    // Floats are compared exactly, so an expected value must be the very float the setter
    // computes: set_farbe(0.5f) is half of the full circle 2 pi and must give 3.1415927f. Texts
    // differ in treatment: "her ren" becomes the list's word "Herren", while "metall" stays as
    // written.
    const std::vector<SETTER_CASE> cases = {
        {"kgruppe Herren wanted", [](W& w) { w.set_kgruppe("Herren", true); }, "kgruppe",
         [](const W& w) { return w.soll_kgruppe() == "Herren" && w.wichtig_kgruppe() == W::wichtig_gleich; }},
        {"kgruppe Kinder not wanted", [](W& w) { w.set_kgruppe("Kinder", false); }, "kgruppe",
         [](const W& w) { return w.soll_kgruppe() == "Kinder" && w.wichtig_kgruppe() == W::wichtig_ungleich; }},
        {"kgruppe in small letters keeps the list's word", [](W& w) { w.set_kgruppe("her ren", true); }, "kgruppe",
         [](const W& w) { return w.soll_kgruppe() == "Herren"; }},
        {"material wanted", [](W& w) { w.set_material("Metall", true); }, "kgruppe material",
         [](const W& w) { return w.soll_material() == "Metall" && w.wichtig_material() == W::wichtig_gleich; }},
        {"kein Kunststoff", [](W& w) { w.set_material("Kunststoff", false); }, "kgruppe material",
         [](const W& w) { return w.soll_material() == "Kunststoff" && w.wichtig_material() == W::wichtig_ungleich; }},
        {"invalid material keeps the old target",
         [](W& w) { w.set_material("Titan", true); w.set_material("Holz", true); }, "kgruppe",
         [](const W& w) { return w.soll_material() == "Titan"; }},
        {"material in small letters is valid and kept", [](W& w) { w.set_material("metall", true); },
         "kgruppe material", [](const W& w) { return w.soll_material() == "metall"; }},
        {"brillengruppe", [](W& w) { w.set_brillengruppe("Sonnen"); }, "kgruppe brillengruppe",
         [](const W& w) { return w.soll_brillengruppe() == "Sonnen"; }},
        {"invalid gestalt keeps the old target",
         [](W& w) { w.set_gestalt("Oval"); w.set_gestalt("Quadrat"); }, "kgruppe",
         [](const W& w) { return w.soll_gestalt() == "Oval"; }},
        {"void gestalt", [](W& w) { w.set_gestalt(std::nullopt); }, "kgruppe",
         [](const W& w) { return !w.soll_gestalt().has_value(); }},
        {"farbname", [](W& w) { w.set_farbname("rot"); }, "kgruppe farbname",
         [](const W& w) { return w.soll_farbname() == "rot"; }},
        {"empty farbname", [](W& w) { w.set_farbname(""); }, "kgruppe",
         [](const W& w) { return w.soll_farbname() == ""; }},
        {"hersteller", [](W& w) { w.set_hersteller("ACME"); }, "kgruppe hersteller",
         [](const W& w) { return w.soll_hersteller() == "ACME"; }},
        {"produktnr", [](W& w) { w.set_produktnr("4711"); }, "kgruppe produktnr",
         [](const W& w) { return w.soll_produktnr() == "4711"; }},
        {"void produktnr", [](W& w) { w.set_produktnr(std::nullopt); }, "kgruppe",
         [](const W& w) { return !w.soll_produktnr().has_value(); }},
        {"filiale", [](W& w) { w.set_filiale("Nord"); }, "kgruppe filiale",
         [](const W& w) { return w.soll_filiale() == "Nord"; }},
        {"filiale switched on without a text", [](W& w) { w.set_filiale(""); w.set_wichtig_filiale(true); },
         "kgruppe filiale", [](const W& w) { return w.soll_filiale() == ""; }},
        {"kollektion id then name", [](W& w) { w.set_kollektion_id(7); w.set_kollektion("K1"); },
         "kgruppe kollektion",
         [](const W& w) { return w.soll_kollektion_id() == 0 && w.soll_kollektion() == "K1"; }},
        {"kollektion name then id", [](W& w) { w.set_kollektion("K1"); w.set_kollektion_id(7); },
         "kgruppe kollektion",
         [](const W& w) { return w.soll_kollektion_id() == 7 && !w.soll_kollektion().has_value(); }},
        {"empty kollektion name", [](W& w) { w.set_kollektion(""); }, "kgruppe",
         [](const W& w) { return w.soll_kollektion() == ""; }},
        {"dicke", [](W& w) { w.set_dicke_abs(2.0f); }, "kgruppe dicke",
         [](const W& w) { return w.soll_dicke() == 2.0f; }},
        {"dicke 0", [](W& w) { w.set_dicke_abs(0.0f); }, "kgruppe", [](const W& w) { return w.soll_dicke() == 0; }},
        {"scheibenbreite leaves the approximate switch",
         [](W& w) { w.set_scheibenbreite_abs(52.0f); }, "kgruppe scheibenbreite",
         [](const W& w) { return w.soll_scheibenbreite() == 52.0f; }},
        {"scheibenbreite 0", [](W& w) { w.set_scheibenbreite_abs(0.0f); }, "kgruppe",
         [](const W& w) { return w.soll_scheibenbreite() == 0.0f; }},
        {"scheibenhoehe", [](W& w) { w.set_scheibenhoehe_abs(30.0f); }, "kgruppe scheibenhoehe",
         [](const W& w) { return w.soll_scheibenhoehe() == 30.0f; }},
        {"preis", [](W& w) { w.set_preis_abs(99.5f); }, "kgruppe preis",
         [](const W& w) { return w.soll_preis_euro() == 99.5f; }},
        {"farbe as share of the circle", [](W& w) { w.set_farbe(0.5f); }, "kgruppe farbe",
         [](const W& w) { return w.soll_farbe() == 3.1415927f; }},
        {"negative farbe is accepted", [](W& w) { w.set_farbe_abs(-1.0f); }, "kgruppe farbe",
         [](const W& w) { return w.soll_farbe() == -1.0f; }},
        {"luminositaet", [](W& w) { w.set_luminositaet(0.3f); }, "kgruppe luminositaet",
         [](const W& w) { return w.soll_luminositaet() == 0.3f; }},
        {"saettigung", [](W& w) { w.set_saettigung(0.7f); }, "kgruppe saettigung",
         [](const W& w) { return w.soll_saettigung() == 0.7f; }},
        {"diop 0", [](W& w) { w.set_diop(0.0f); }, "kgruppe",
         [](const W& w) { return w.pos_diop() == 0.0f && w.neg_diop() == 0.0f; }},
        {"diop minus", [](W& w) { w.set_diop(-2.5f); }, "kgruppe diop",
         [](const W& w) { return w.pos_diop() == 0.0f && w.neg_diop() == -2.5f; }},
        {"diop plus after minus", [](W& w) { w.set_diop(-2.5f); w.set_diop(1.25f); }, "kgruppe diop",
         [](const W& w) { return w.pos_diop() == 1.25f && w.neg_diop() == 0.0f; }},
        {"diops both", [](W& w) { w.set_diops(2.0f, -3.0f); }, "kgruppe diop",
         [](const W& w) { return w.pos_diop() == 2.0f && w.neg_diop() == -3.0f; }},
        {"lager", [](W& w) { w.set_wichtig_lager(true); }, "lager kgruppe", [](const W&) { return true; }},
        {"unwichtig_kgruppe", [](W& w) { w.set_unwichtig_kgruppe(); }, "",
         [](const W& w) { return w.soll_kgruppe() == "Damen"; }},
        {"unwichtig_scheibenbreite clears both width switches",
         [](W& w) {
             w.set_scheibenbreite_abs(50.0f);
             // Setting the width alone leaves the approximate switch off, so it is turned on by
             // hand; otherwise the case could not show that it gets cleared.
             w.set_wichtig_scheibenbreite_approx(true);
             // Clears the switches but not the target, which the check below still expects to be
             // 50.
             w.set_unwichtig_scheibenbreite();
         },
         "kgruppe", [](const W& w) { return w.soll_scheibenbreite() == 50.0f; }},
        {"unwichtig_typ", [](W& w) { w.set_diop(-4.0f); w.set_unwichtig_typ(); }, "kgruppe",
         [](const W& w) { return w.neg_diop() == 0.0f; }},
        {"unwichtig_all keeps group, stock, outlet, lens power and targets",
         [](W& w) {
             // The calls up to set_unwichtig_all touch every name that switches_on reports, so a
             // switch missing afterwards was really cleared. Kinder is used because the default
             // Damen could not reveal a target that had been reset.
             w.set_kgruppe("Kinder", true);
             w.set_wichtig_lager(true);
             w.set_filiale("Nord");
             // Lens power outlives set_unwichtig_all; set_unwichtig_typ is what zeroes it, as the
             // case before this one shows.
             w.set_diop(2.0f);
             w.set_material("Titan", true);
             w.set_gestalt("Oval");
             w.set_brillengruppe("Halb");
             w.set_farbname("rot");
             w.set_hersteller("ACME");
             w.set_produktnr("4711");
             w.set_kollektion_id(3);
             w.set_dicke_abs(2.0f);
             w.set_farbe_abs(1.0f);
             w.set_scheibenbreite_abs(50.0f);
             w.set_wichtig_scheibenbreite_approx(true);
             w.set_scheibenhoehe_abs(30.0f);
             w.set_preis_abs(10.0f);
             w.set_luminositaet(0.5f);
             w.set_saettigung(0.5f);
             // Has to come last, as a setter called after it would turn its own switch on again.
             w.set_unwichtig_all();
         },
         "lager filiale kgruppe diop",
         [](const W& w) {
             // Material, collection and thickness are switched off by now, yet their values must
             // remain. The lens power has to keep its value to count as on at all.
             return w.soll_kgruppe() == "Kinder" && w.soll_material() == "Titan" && w.soll_kollektion_id() == 3 &&
                    w.soll_dicke() == 2.0f && w.pos_diop() == 2.0f;
         }},
    };
    for (const SETTER_CASE& c : cases) {
        // A new object for each case keeps the rows independent, so they can be reordered or
        // extended freely.
        W w;
        c.call(w);
        // EXPECT instead of ASSERT lets the remaining cases run after a failure, and the name
        // tells which row failed.
        EXPECT_EQ(switches_on(w), words(c.switches)) << c.name;
        EXPECT_TRUE(c.targets(w)) << c.name;
    }
}

// Calls that break a contract, in contrast to the unknown material or shape above, which is
// dropped quietly. An unknown or empty customer group belongs here, and so does a void collection
// name, although an empty one is accepted.
TEST(GlassesWishes, SettersCheckTheirContracts) {
    // Each pair holds the tag expected at the end of the message and the call that must cause it.
    // The values lie just outside the permitted range: 1.5 is more than a whole circle as a share,
    // and 7.0 exceeds 2 pi, about 6.283. A new tag must be spelled exactly as the contract reports
    // it.
    const std::vector<std::pair<const char*, std::function<void(W&)>>> broken = {
        {"kundengruppe_valid", [](W& w) { w.set_kgruppe("Senioren", true); }},
        {"kundengruppe_valid", [](W& w) { w.set_kgruppe("", true); }},
        {"id_pos", [](W& w) { w.set_kollektion(std::nullopt); }},
        {"id_pos", [](W& w) { w.set_kollektion_id(0); }},
        {"nonneg", [](W& w) { w.set_dicke_abs(-1.0f); }},
        {"normalized", [](W& w) { w.set_scheibenbreite_abs(-1.0f); }},
        {"normalized", [](W& w) { w.set_farbe(1.5f); }},
        {"is_in_pi2", [](W& w) { w.set_farbe_abs(7.0f); }},
        {"normalized", [](W& w) { w.set_luminositaet(1.5f); }},
        {"normalized", [](W& w) { w.set_saettigung(-0.1f); }},
        {"non_neg", [](W& w) { w.set_posdiop(-1.0f); }},
        {"non_pos", [](W& w) { w.set_negdiop(1.0f); }},
        {"are_diops", [](W& w) { w.set_diops(-1.0f, -1.0f); }},
    };
    for (const auto& [tag, call] : broken) {
        W w;
        const std::string text = broken_contract([&] { call(w); });
        // The middle of the message is left open, so only its prefix and the tag are fixed. The ":
        // " before the tag makes it match as a whole and not as the tail of a longer one. An empty
        // text fails both conditions.
        EXPECT_TRUE(text.starts_with("GLASSES_FACTORY.") && text.ends_with(std::string(": ") + tag)) << text;
    }
}

}  // namespace
