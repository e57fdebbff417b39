#pragma once
// What the user wants of a frame, as the frame search keeps it: a target
// value (soll_…) with an importance switch (wichtig_…) for each criterion.
// The pages turn their search controls into setter calls before each query;
// the frame query reads the switched-on wishes and makes each either one
// condition of its WHERE clause or one term of its similarity order.
//
// The setters keep a few relations: the two collection targets (id and short
// name) are never both set; at most one lens-power bound is non-zero, except
// after set_diops; the absolute numeric setters switch their wish on exactly
// when the target is above 0. Luminosity, saturation, price and lens height
// are held only: no query reads them.
#include <optional>
#include <string>

class GLASSES_WISHES {
public:
    using TEXT = std::optional<std::string>;

    // Values of the two tri-state switches (customer group, material).
    static constexpr int unwichtig = 0;         // no condition
    static constexpr int wichtig_gleich = 1;    // the frame must match the target
    static constexpr int wichtig_ungleich = 2;  // the frame must differ from it

    // The full circle of the hue in radians, and the weights of the
    // similarity terms.
    static constexpr double pi2 = 6.2831853;
    static constexpr float gewicht_dicke = 0.5f;
    static constexpr float gewicht_farbe = 1.0f;
    static constexpr float gewicht_scheibenbreite = 0.25f;

    // Only the customer group "Damen" is wanted, and it must match.
    GLASSES_WISHES();

    // ---- validity of text values (blanks and letter case ignored)
    static bool is_kundengruppe_valid(std::string_view group);
    static bool is_material_valid(const TEXT& material);
    static bool is_brillengruppe_valid(const TEXT& group);
    static bool is_gestalt_valid(const TEXT& shape);

    // ---- text wishes
    // Requires a valid group ("kundengruppe_valid"). The group is kept in the
    // list's own spelling ("damen" is kept as "Damen"), because the query
    // picks the model's flag column by the exact word.
    void set_kgruppe(std::string_view group, bool wanted);
    // Material wanted equal or unequal; an invalid material switches the wish
    // off and keeps the old target.
    void set_material(const TEXT& material, bool wanted);
    // A valid value becomes the target and switches the wish on; an invalid
    // one switches it off and keeps the old target.
    void set_brillengruppe(const TEXT& group);
    void set_gestalt(const TEXT& shape);
    // Each switches its wish on exactly for a present, non-empty text.
    void set_farbname(const TEXT& name);
    void set_hersteller(const TEXT& kurzname);
    void set_produktnr(const TEXT& number);
    void set_filiale(const TEXT& outlet);
    // The collection by short name (required present, "id_pos"); forgets a
    // wanted collection id.
    void set_kollektion(const TEXT& kurzname);
    // The collection by id (above 0, "id_pos"); forgets a wanted short name.
    void set_kollektion_id(int id);

    // ---- numeric wishes
    void set_dicke_abs(float x);            // x >= 0 ("nonneg")
    void set_scheibenbreite_abs(float x);   // x >= 0 ("normalized"); the exact width
    void set_scheibenhoehe_abs(float x);    // x >= 0 ("nonneg")
    void set_preis_abs(float x);            // x >= 0 ("nonneg")
    void set_farbe(float x);                // x <= 1 ("normalized"): share of the circle
    void set_farbe_abs(float x);            // x <= pi2 ("is_in_pi2"): radians
    void set_luminositaet(float x);         // 0 … 1 ("normalized")
    void set_saettigung(float x);           // 0 … 1 ("normalized")

    // ---- lens power in dioptres
    // d < 0 wants frames that carry at least that minus power, d > 0 at least
    // that plus power; 0 switches the lens-power wish off.
    void set_diop(float d);
    void set_posdiop(float d);              // d >= 0 ("non_neg")
    void set_negdiop(float d);              // d <= 0 ("non_pos")
    void set_diops(float pos, float neg);   // pos >= 0, neg <= 0 ("are_diops")

    // ---- switches
    void set_wichtig_lager(bool on) { wichtig_auf_lager_ = on; }
    void set_wichtig_filiale(bool on) { wichtig_filiale_ = on; }
    // The similar-frames search sets the two lens-width switches itself.
    void set_wichtig_scheibenbreite(bool on) { wichtig_scheibenbreite_ = on; }
    void set_wichtig_scheibenbreite_approx(bool on) { wichtig_scheibenbreite_approx_ = on; }

    // ---- switching off (targets stay)
    void set_unwichtig_brillengruppe() { wichtig_brillengruppe_ = false; }
    void set_unwichtig_dicke() { wichtig_dicke_ = false; }
    void set_unwichtig_farbe() { wichtig_farbe_ = false; }
    void set_unwichtig_farbname() { wichtig_farbname_ = false; }
    void set_unwichtig_gestalt() { wichtig_gestalt_ = false; }
    void set_unwichtig_hersteller() { wichtig_hersteller_ = false; }
    void set_unwichtig_kollektion() { wichtig_kollektion_ = false; }
    void set_unwichtig_luminositaet() { wichtig_luminositaet_ = false; }
    void set_unwichtig_material() { wichtig_material_ = unwichtig; }
    void set_unwichtig_kgruppe() { wichtig_kgruppe_ = unwichtig; }
    void set_unwichtig_preis_euro() { wichtig_preis_euro_ = false; }
    void set_unwichtig_produktnr() { wichtig_produktnr_ = false; }
    void set_unwichtig_saettigung() { wichtig_saettigung_ = false; }
    void set_unwichtig_scheibenbreite() { wichtig_scheibenbreite_ = wichtig_scheibenbreite_approx_ = false; }
    void set_unwichtig_scheibenhoehe() { wichtig_scheibenhoehe_ = false; }
    void set_unwichtig_typ() { pos_diop_ = neg_diop_ = 0.0f; }
    // Every switch off except the customer group, stock, outlet and lens
    // power; targets stay.
    void set_unwichtig_all();

    // ---- targets
    const TEXT& soll_brillengruppe() const { return soll_brillengruppe_; }
    float soll_dicke() const { return soll_dicke_; }
    float soll_farbe() const { return soll_farbe_; }
    const TEXT& soll_farbname() const { return soll_farbname_; }
    const TEXT& soll_hersteller() const { return soll_hersteller_; }
    const TEXT& soll_kollektion() const { return soll_kollektion_; }
    int soll_kollektion_id() const { return soll_kollektion_id_; }
    const TEXT& soll_filiale() const { return soll_filiale_; }
    const std::string& soll_kgruppe() const { return soll_kgruppe_; }
    float soll_luminositaet() const { return soll_luminositaet_; }
    const TEXT& soll_material() const { return soll_material_; }
    const TEXT& soll_gestalt() const { return soll_gestalt_; }
    float soll_preis_euro() const { return soll_preis_euro_; }
    const TEXT& soll_produktnr() const { return soll_produktnr_; }
    float soll_saettigung() const { return soll_saettigung_; }
    float soll_scheibenbreite() const { return soll_scheibenbreite_; }
    float soll_scheibenhoehe() const { return soll_scheibenhoehe_; }
    float pos_diop() const { return pos_diop_; }
    float neg_diop() const { return neg_diop_; }

    // ---- switches
    bool wichtig_auf_lager() const { return wichtig_auf_lager_; }
    bool wichtig_brillengruppe() const { return wichtig_brillengruppe_; }
    bool wichtig_dicke() const { return wichtig_dicke_; }
    bool wichtig_farbe() const { return wichtig_farbe_; }
    bool wichtig_farbname() const { return wichtig_farbname_; }
    bool wichtig_gestalt() const { return wichtig_gestalt_; }
    bool wichtig_hersteller() const { return wichtig_hersteller_; }
    bool wichtig_kollektion() const { return wichtig_kollektion_; }
    bool wichtig_filiale() const { return wichtig_filiale_; }
    int wichtig_kgruppe() const { return wichtig_kgruppe_; }
    bool wichtig_luminositaet() const { return wichtig_luminositaet_; }
    int wichtig_material() const { return wichtig_material_; }
    bool wichtig_preis_euro() const { return wichtig_preis_euro_; }
    bool wichtig_produktnr() const { return wichtig_produktnr_; }
    bool wichtig_saettigung() const { return wichtig_saettigung_; }
    bool wichtig_scheibenbreite() const { return wichtig_scheibenbreite_; }
    bool wichtig_scheibenbreite_approx() const { return wichtig_scheibenbreite_approx_; }
    bool wichtig_scheibenhoehe() const { return wichtig_scheibenhoehe_; }

private:
    static void set_absolute(float x, float& target, bool& wish, const char* tag);

    TEXT soll_brillengruppe_;
    float soll_dicke_ = 0.0f;
    float soll_farbe_ = 0.0f;
    TEXT soll_farbname_, soll_hersteller_, soll_kollektion_;
    int soll_kollektion_id_ = 0;
    TEXT soll_filiale_;
    std::string soll_kgruppe_;
    float soll_luminositaet_ = 0.0f;
    TEXT soll_material_, soll_gestalt_;
    float soll_preis_euro_ = 0.0f;
    TEXT soll_produktnr_;
    float soll_saettigung_ = 0.0f;
    float soll_scheibenbreite_ = 0.0f;
    float soll_scheibenhoehe_ = 0.0f;
    float pos_diop_ = 0.0f;
    float neg_diop_ = 0.0f;

    bool wichtig_auf_lager_ = false;
    bool wichtig_brillengruppe_ = false;
    bool wichtig_dicke_ = false;
    bool wichtig_farbe_ = false;
    bool wichtig_farbname_ = false;
    bool wichtig_gestalt_ = false;
    bool wichtig_hersteller_ = false;
    bool wichtig_kollektion_ = false;
    bool wichtig_filiale_ = false;
    int wichtig_kgruppe_ = unwichtig;
    bool wichtig_luminositaet_ = false;
    int wichtig_material_ = unwichtig;
    bool wichtig_preis_euro_ = false;
    bool wichtig_produktnr_ = false;
    bool wichtig_saettigung_ = false;
    bool wichtig_scheibenbreite_ = false;
    bool wichtig_scheibenbreite_approx_ = false;
    bool wichtig_scheibenhoehe_ = false;
};
