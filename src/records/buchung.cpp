/*
 * Collects one booking, from customer and frame to lenses, eye values and prices, in a single
 * struct that the table row reads and writes by column id. The setters treat missing input in
 * different ways. Most text columns take whatever comes, null included; prices, tax rate and
 * deposit change only when the text is a number; eye values are overwritten in every case. The
 * column list of the head and the table in fields() belong together, so a new column needs an
 * entry in both.
 */
#include "records/buchung.h"

#include "records/field_widths.h"
#include "settings/contract.h"
#include "settings/text_encoding.h"

namespace {

// Makes an owned string, so that the column does not depend on the caller's text staying alive.
// Null stays null and is kept apart from an empty text.
std::optional<std::string> copy(STRING_HELPER::maybe_text text) {
    return text ? std::optional<std::string>(std::string(*text)) : std::nullopt;
}

// Sets the value when the text is a number; otherwise the value stays.
void take_if_number(float& value, STRING_HELPER::maybe_text text) {
    // With a value of 120, the text "80" makes it 80, while "abc" or null leaves it at 120.
    if (text && STRING_HELPER::is_real_text(*text)) value = STRING_HELPER::conv_to_real_safe(text);
}

}  // namespace

// The side letter sits differently in names and ids: column preis_rglas goes with id_preis_glasr,
// and preis_lglas with id_preis_glasl. Keep the pairs together when editing, since a swap would
// still compile.
H_BUCHUNG::H_BUCHUNG(const RDB_TABLE_HEAD* parent)
    : RDB_TABLE_HEAD("buchung", parent,
                     {{"name", id_name, varchar(field_width::name)},
                      {"vorname", id_vorname, varchar(field_width::name)},
                      {"anrede", id_anrede, varchar(field_width::anrede)},
                      {"ort", id_ort, varchar(field_width::ort)},
                      {"plz", id_plz, varchar(field_width::plz)},
                      {"str", id_str, varchar(field_width::str)},
                      {"hausnr", id_hausnr, varchar(field_width::hausnr)},
                      {"tel", id_tel, varchar(field_width::tel)},
                      {"email", id_email, varchar(field_width::email)},
                      {"berater", id_berater, varchar(field_width::name)},
                      {"produktnr_extern", id_produktnr_extern, varchar(field_width::produktnr_extern)},
                      {"farbkode", id_farbkode, varchar(field_width::farbkode)},
                      {"groesse", id_groesse, varchar(80)},
                      {"datum", id_datum, varchar(20)},
                      {"angelegt_am", id_zeitstempel},
                      {"kollektion_kurzname", id_kollektion_kurzname, varchar(field_width::kurzname)},
                      {"hersteller_kurzname", id_hersteller_kurzname, varchar(field_width::kurzname)},
                      {"glasart", id_glasart, text_type},
                      {"verguetung", id_verguetung, text_type},
                      {"sonstiges", id_sonstiges, text_type},
                      {"preis_rglas", id_preis_glasr},
                      {"preis_lglas", id_preis_glasl},
                      {"preis_sonstiges", id_preis_sonstiges},
                      {"preis_kk_anteil", id_preis_kk_anteil},
                      {"anzahlung", id_anzahlung},
                      {"preis_fassung", id_preis_fassung},
                      {"mwstsatz", id_mwstsatz},
                      {"kunden_id", id_kunden_id},
                      {"kundennr", id_kundennr, varchar(field_width::kundennr)},
                      {"warentyp", id_warentyp, varchar(80)},
                      {"l_y", id_l_y},
                      {"l_sphere", id_l_sphere},
                      {"l_cyl", id_l_cyl},
                      {"l_a", id_l_a},
                      {"l_pd", id_l_pd},
                      {"l_add", id_l_add},
                      {"r_y", id_r_y},
                      {"r_sphere", id_r_sphere},
                      {"r_cyl", id_r_cyl},
                      {"r_a", id_r_a},
                      {"r_pd", id_r_pd},
                      {"r_add", id_r_add},
                      {"produkt_id", id_produkt_id},
                      {"id", id_id}},
                     {id_id, id_parent_id, id_zeitstempel}) {}

// The entries are pointers to members, not addresses within one row, so a single table serves
// every booking. The id column has no entry, as it is not bound to a member of COLUMNS.
const RDB_ROW_FIELDS<B_BUCHUNG::COLUMNS>& B_BUCHUNG::fields() {
    using H = H_BUCHUNG;
    // Built on the first call and shared from then on.
    static const RDB_ROW_FIELDS<COLUMNS> bound{
        {H::id_name, &COLUMNS::name},
        {H::id_vorname, &COLUMNS::vorname},
        {H::id_anrede, &COLUMNS::anrede},
        {H::id_ort, &COLUMNS::ort},
        {H::id_plz, &COLUMNS::plz},
        {H::id_str, &COLUMNS::str},
        {H::id_hausnr, &COLUMNS::hausnr},
        {H::id_tel, &COLUMNS::tel},
        {H::id_email, &COLUMNS::email},
        {H::id_berater, &COLUMNS::berater},
        {H::id_produktnr_extern, &COLUMNS::produktnr_extern},
        {H::id_farbkode, &COLUMNS::farbkode},
        {H::id_groesse, &COLUMNS::groesse},
        {H::id_datum, &COLUMNS::datum},
        {H::id_zeitstempel, &COLUMNS::zeitstempel},
        {H::id_kollektion_kurzname, &COLUMNS::kollektion_kurzname},
        {H::id_hersteller_kurzname, &COLUMNS::hersteller_kurzname},
        {H::id_glasart, &COLUMNS::glasart},
        {H::id_verguetung, &COLUMNS::verguetung},
        {H::id_sonstiges, &COLUMNS::sonstiges},
        {H::id_preis_glasr, &COLUMNS::preis_glasr},
        {H::id_preis_glasl, &COLUMNS::preis_glasl},
        {H::id_preis_sonstiges, &COLUMNS::preis_sonstiges},
        {H::id_preis_kk_anteil, &COLUMNS::preis_kk_anteil},
        {H::id_anzahlung, &COLUMNS::anzahlung},
        {H::id_preis_fassung, &COLUMNS::preis_fassung},
        {H::id_mwstsatz, &COLUMNS::mwstsatz},
        {H::id_kunden_id, &COLUMNS::kunden_id},
        {H::id_kundennr, &COLUMNS::kundennr},
        {H::id_warentyp, &COLUMNS::warentyp},
        {H::id_l_y, &COLUMNS::l_y},
        {H::id_l_sphere, &COLUMNS::l_sphere},
        {H::id_l_cyl, &COLUMNS::l_cyl},
        {H::id_l_a, &COLUMNS::l_a},
        {H::id_l_pd, &COLUMNS::l_pd},
        {H::id_l_add, &COLUMNS::l_add},
        {H::id_r_y, &COLUMNS::r_y},
        {H::id_r_sphere, &COLUMNS::r_sphere},
        {H::id_r_cyl, &COLUMNS::r_cyl},
        {H::id_r_a, &COLUMNS::r_a},
        {H::id_r_pd, &COLUMNS::r_pd},
        {H::id_r_add, &COLUMNS::r_add},
        {H::id_produkt_id, &COLUMNS::produkt_id},
    };
    return bound;
}

B_BUCHUNG::B_BUCHUNG() {
    set_defaults();
}

void B_BUCHUNG::set_defaults() {
    columns_ = COLUMNS{};
    // These two start as empty text and not as null. The lines must follow the reset above, which
    // would otherwise wipe them.
    columns_.name = std::string();
    columns_.produktnr_extern = std::string();
}

// The result is present even for a row whose id is 0, which gives the text "0".
std::optional<std::string> B_BUCHUNG::out() const {
    return std::to_string(id());
}

void B_BUCHUNG::put_column(std::string_view value, int column_id) {
    fields().put(columns_, value, column_id);
}

RDB_VALUE B_BUCHUNG::column_item(int column_id) const {
    return fields().item(columns_, column_id);
}

// Takes the given name before the surname. Both columns are replaced on each call, so a null for
// one of them erases what was there.
void B_BUCHUNG::set_name(maybe_text vorname, maybe_text name) {
    columns_.vorname = copy(vorname);
    columns_.name = copy(name);
}

// The postcode comes first and the town second; both are the same type, so the compiler does not
// notice a swap.
void B_BUCHUNG::set_place(maybe_text plz, maybe_text ort) {
    columns_.plz = copy(plz);
    columns_.ort = copy(ort);
}

void B_BUCHUNG::set_street(maybe_text str, maybe_text hausnr) {
    columns_.str = copy(str);
    columns_.hausnr = copy(hausnr);
}

void B_BUCHUNG::set_tel(maybe_text tel) {
    columns_.tel = copy(tel);
}

void B_BUCHUNG::set_email(maybe_text email) {
    // A text of one character or less counts as no address: null, "" and "-" all give an empty
    // text, never null, while a text of two characters is kept as it is. No other check of the
    // form is made.
    columns_.email = email && text::char_count(*email) > 1 ? std::string(*email) : std::string();
}

void B_BUCHUNG::set_anrede(maybe_text anrede) {
    columns_.anrede = copy(anrede);
}

void B_BUCHUNG::set_assistant(maybe_text berater) {
    columns_.berater = copy(berater);
}

void B_BUCHUNG::set_kundennr(maybe_text kundennr) {
    columns_.kundennr = copy(kundennr);
}

void B_BUCHUNG::set_kunden_id(int n) {
    // Zero passes; only negative ids are refused.
    require(n >= 0, "B_BUCHUNG.set_kunden_id: non_neg");
    columns_.kunden_id = n;
}

void B_BUCHUNG::set_produkt_id(int n) {
    // The same rule as for the customer id: zero is accepted, a negative number is not.
    require(n >= 0, "B_BUCHUNG.set_produkt_id: non_neg");
    columns_.produkt_id = n;
}

void B_BUCHUNG::set_produktnr(maybe_text produktnr_extern) {
    columns_.produktnr_extern = copy(produktnr_extern);
}

void B_BUCHUNG::set_farbkode(maybe_text farbkode) {
    columns_.farbkode = copy(farbkode);
}

// Splits a combined number into its product number and colour code. Null or empty text changes
// neither column.
void B_BUCHUNG::set_produktnr_with_farbkode(maybe_text text) {
    if (!text || text->empty()) return;
    // The first dash decides, so "1234-56-7" gives product number "1234" and colour code "56-7".
    const std::size_t dash = text->find(farbkode_separator);
    if (dash == std::string_view::npos) {
        // Without a dash the whole text is the product number, and a colour code set earlier stays
        // in place.
        columns_.produktnr_extern = std::string(*text);
        return;
    }
    // The dash is one byte in UTF-8, so the split never cuts a character. A
    // trailing dash leaves the colour code empty.
    columns_.produktnr_extern = std::string(text->substr(0, dash));
    // Here dash + 1 is at most the length of the text, which substr accepts, so "1234-" gives an
    // empty colour code instead of an exception. A leading dash gives an empty product number in
    // the same way.
    columns_.farbkode = std::string(text->substr(dash + 1));
}

void B_BUCHUNG::set_kollektion(maybe_text kollektion_kurzname) {
    columns_.kollektion_kurzname = copy(kollektion_kurzname);
}

void B_BUCHUNG::set_hersteller(maybe_text hersteller_kurzname) {
    columns_.hersteller_kurzname = copy(hersteller_kurzname);
}

void B_BUCHUNG::set_groesse(maybe_text groesse) {
    columns_.groesse = copy(groesse);
}

void B_BUCHUNG::set_warentyp(maybe_text warentyp) {
    columns_.warentyp = copy(warentyp);
}

// All three texts are replaced together; to change one, pass the other two again, because a null
// clears its column.
void B_BUCHUNG::set_para(maybe_text glasart, maybe_text verguetung, maybe_text sonstiges) {
    columns_.glasart = copy(glasart);
    columns_.verguetung = copy(verguetung);
    columns_.sonstiges = copy(sonstiges);
}

void B_BUCHUNG::set_left_eye(maybe_text y, maybe_text sphere, maybe_text cyl, maybe_text a, maybe_text pd,
                             maybe_text add) {
    // The pointers must stand in the same order as the texts below, since set_eye pairs them by
    // position: index 1 is the sphere in both lists.
    set_eye({&columns_.l_y, &columns_.l_sphere, &columns_.l_cyl, &columns_.l_a, &columns_.l_pd, &columns_.l_add},
            {y, sphere, cyl, a, pd, add});
}

void B_BUCHUNG::set_right_eye(maybe_text y, maybe_text sphere, maybe_text cyl, maybe_text a, maybe_text pd,
                              maybe_text add) {
    // The same order as for the left eye, with the r_ columns; the two lists must be kept in step.
    set_eye({&columns_.r_y, &columns_.r_sphere, &columns_.r_cyl, &columns_.r_a, &columns_.r_pd, &columns_.r_add},
            {y, sphere, cyl, a, pd, add});
}

// Unlike the prices, these values are not tested first: null or text that is no number still
// overwrites the column with whatever the conversion returns. Both arrays have six elements by
// type, so one index fits both.
void B_BUCHUNG::set_eye(const std::array<float*, 6>& columns, const std::array<maybe_text, 6>& texts) {
    for (std::size_t i = 0; i < columns.size(); ++i) *columns[i] = STRING_HELPER::conv_to_real_safe(texts[i]);
}

// The left lens comes before the right one. All five parameters have the same type, so a mix-up
// would go unnoticed by the compiler.
void B_BUCHUNG::set_price(maybe_text fassung, maybe_text glas_links, maybe_text glas_rechts, maybe_text sonstiges,
                          maybe_text kk_anteil) {
    // Each price is judged on its own: one that is null or not a number keeps its earlier value
    // while the others are still taken.
    take_if_number(columns_.preis_fassung, fassung);
    take_if_number(columns_.preis_glasl, glas_links);
    take_if_number(columns_.preis_glasr, glas_rechts);
    take_if_number(columns_.preis_sonstiges, sonstiges);
    take_if_number(columns_.preis_kk_anteil, kk_anteil);
}

void B_BUCHUNG::set_mwst(maybe_text mwstsatz) {
    take_if_number(columns_.mwstsatz, mwstsatz);
}

void B_BUCHUNG::set_anzahlung(maybe_text anzahlung) {
    // A null does not clear a deposit set earlier; that takes the text "0".
    take_if_number(columns_.anzahlung, anzahlung);
}

void B_BUCHUNG::set_date(std::chrono::year_month_day datum) {
    // Refuses days that do not exist, such as the 30th of February, before any text is built.
    require(datum.ok(), "B_BUCHUNG.set_date: non_void");
    // Month and day are written without leading zeros, so month 3 and day 5 end the text in
    // "/3/5". Such texts do not sort in date order. The longest possible one has 12 characters and
    // fits the column's 20.
    columns_.datum = std::to_string(static_cast<int>(datum.year())) + "/" +
                     std::to_string(static_cast<unsigned>(datum.month())) + "/" +
                     std::to_string(static_cast<unsigned>(datum.day()));
}
