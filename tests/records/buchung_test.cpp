// The booking head and row without a database: columns, defaults, and the
// closing form's setters with their rules for typed texts.
#include "records/buchung.h"

#include "support/broken_contract.h"

#include <gtest/gtest.h>

namespace {

using namespace std::chrono;
using H = H_BUCHUNG;

// Works through the booking table's head and then a row's life in memory: its defaults, cells put
// in by column name, and the setters of the closing form. The setters differ in what they do with
// unusable input, and most tests pin one such rule: copied texts may become void, eye values fall
// back to zero, prices keep what they had, and broken preconditions are reported by name. Results
// are read with item, whose ids run from 1 to 44.
TEST(Buchung, HeadNamesFortyFourColumnsWithTheirKeys) {
    H_BUCHUNG head;
    EXPECT_EQ(head.name(), "buchung");
    EXPECT_EQ(head.no(), 44);
    EXPECT_FALSE(head.has_parent());
    const RDB_TABLE_HEAD& keys = head;  // the base answers the key ids at run time
    EXPECT_EQ(keys.id_id(), 44);
    EXPECT_EQ(keys.id_zeitstempel(), 15);
    EXPECT_EQ(keys.id_parent_id(), 0);
    for (int n : head.column_ids()) {
        // Going from id to name and back must give the same id, which fails if two columns share a
        // name.
        EXPECT_EQ(head.fi(*head.fn(n)), n);
        EXPECT_FALSE(head.is_blob_id(n));
    }
    // The three columns named otherwise than their attributes.
    EXPECT_EQ(head.fn(H::id_zeitstempel), "angelegt_am");
    EXPECT_EQ(head.fn(H::id_preis_glasr), "preis_rglas");
    EXPECT_EQ(head.fn(H::id_preis_glasl), "preis_lglas");
    EXPECT_EQ(head.fi("l_sphere"), 32);
    EXPECT_EQ(head.fi("name"), 1);

    H_BUCHUNG parent;
    H_BUCHUNG child(&parent);
    EXPECT_EQ(child.parent(), &parent);
    EXPECT_EQ(child.out(), head.out());
}

TEST(Buchung, EveryRowHasItsOwnHead) {
    B_BUCHUNG first, second;
    EXPECT_NE(&first.head(), &second.head());
    EXPECT_EQ(first.head().out(), second.head().out());
}

TEST(Buchung, NewRowHasEmptyNameAndProductNumberAndZeroNumbers) {
    B_BUCHUNG row;
    EXPECT_FALSE(row.is_known());
    EXPECT_TRUE(row.is_valid());
    // The printed form is the row's id, still 0 before it is stored.
    EXPECT_EQ(row.out(), "0");
    // The counts guard the defaults as a whole: 2 texts, 19 reals and 3 integers make 24, so the
    // other 20 of the 44 columns must be void.
    int texts = 0, reals = 0, integers = 0;
    for (int n : row.head().column_ids()) {
        RDB_VALUE value = row.item(n);
        // Tested first because these two start as empty texts; in the last branch they would fail
        // for not being void.
        if (n == H::id_name || n == H::id_produktnr_extern) {
            EXPECT_EQ(value, RDB_VALUE::text("")) << n;
            ++texts;
        } else if (value.kind() == RDB_VALUE::KIND::real) {
            EXPECT_EQ(value, RDB_VALUE::real(0.0)) << n;
            ++reals;
        } else if (value.kind() == RDB_VALUE::KIND::integer) {
            EXPECT_EQ(value, RDB_VALUE::integer(0)) << n;
            ++integers;
        } else {
            EXPECT_TRUE(value.is_void()) << n;
        }
    }
    EXPECT_EQ(texts, 2);
    EXPECT_EQ(reals, 19);
    EXPECT_EQ(integers, 3);  // kunden_id, produkt_id and id
    for (int outside : {0, 45, -1}) EXPECT_TRUE(row.item(outside).is_void()) << outside;
}

TEST(Buchung, CellsFillTheColumnsByName) {
    B_BUCHUNG row;
    row.put("Müller", "name");
    row.put("-1.50", "r_sphere");
    row.put("12", "kunden_id");
    row.put("2006-12-24 10:00:00", "angelegt_am");
    // Unknown names are ignored, as is the id 45 just past the last column.
    row.put("ignored", "no_such_column");
    row.put_byid("99", 45);
    EXPECT_EQ(row.item(H::id_name), RDB_VALUE::text("Müller"));
    EXPECT_EQ(row.item(H::id_r_sphere), RDB_VALUE::real(-1.5));
    EXPECT_EQ(row.item(H::id_kunden_id), RDB_VALUE::integer(12));
    EXPECT_EQ(row.item(H::id_zeitstempel), RDB_VALUE::text("2006-12-24 10:00:00"));
    row.put("7", "id");
    EXPECT_EQ(row.out(), "7");
}

TEST(Buchung, TextSettersCopyTheirTextsIntoTheirColumns) {
    B_BUCHUNG row;
    row.set_name("Anna", "Müller");
    row.set_place("12345", "Köln");
    row.set_street("Hauptstraße", "3a");
    row.set_tel("0221 123");
    row.set_anrede("Frau");
    row.set_assistant("Herr Berger");
    row.set_kundennr("K-17");
    row.set_produktnr("4711");
    row.set_farbkode("05");
    row.set_kollektion("Sol");
    row.set_hersteller("Acme");
    row.set_groesse("52.0 x 38.5, 140");
    row.set_warentyp("Fassung");
    row.set_para("Gleitsicht", "Superentspiegelung", "Etui");
    const std::pair<int, const char*> expected[] = {
        {H::id_vorname, "Anna"},       {H::id_name, "Müller"},
        {H::id_plz, "12345"},          {H::id_ort, "Köln"},
        {H::id_str, "Hauptstraße"},    {H::id_hausnr, "3a"},
        {H::id_tel, "0221 123"},       {H::id_anrede, "Frau"},
        {H::id_berater, "Herr Berger"}, {H::id_kundennr, "K-17"},
        {H::id_produktnr_extern, "4711"}, {H::id_farbkode, "05"},
        {H::id_kollektion_kurzname, "Sol"}, {H::id_hersteller_kurzname, "Acme"},
        {H::id_groesse, "52.0 x 38.5, 140"}, {H::id_warentyp, "Fassung"},
        {H::id_glasart, "Gleitsicht"}, {H::id_verguetung, "Superentspiegelung"},
        {H::id_sonstiges, "Etui"},
    };
    for (const auto& [column, text] : expected) EXPECT_EQ(row.item(column), RDB_VALUE::text(text)) << column;

    // A void text leaves a copied column void, so the insert leaves it out.
    row.set_tel(std::nullopt);
    EXPECT_TRUE(row.item(H::id_tel).is_void());
    // The name starts as an empty text, not as void, so this shows that a void argument replaces
    // the default too.
    row.set_name(std::nullopt, std::nullopt);
    EXPECT_TRUE(row.item(H::id_name).is_void());
}

TEST(Buchung, EyeValuesAreNumbersInPlainDecimalNotationElseZero) {
    B_BUCHUNG row;
    // The order is y, sphere, cyl, a, pd, add. A leading plus and surrounding blanks are accepted.
    row.set_left_eye("0", "-1.50", "+0.75", "90", " 32 ", "2.25");
    // "1e1" is read as 10, so exponents pass. A decimal comma, letters, or a unit after the number
    // make the whole text unusable, and the value becomes 0, not the part that could be read.
    row.set_right_eye("1e1", "12,50", "abc", "", std::nullopt, "3 dpt");
    const std::pair<int, double> expected[] = {
        {H::id_l_y, 0.0},     {H::id_l_sphere, -1.5}, {H::id_l_cyl, 0.75}, {H::id_l_a, 90.0},
        {H::id_l_pd, 32.0},   {H::id_l_add, 2.25},    {H::id_r_y, 10.0},   {H::id_r_sphere, 0.0},
        {H::id_r_cyl, 0.0},   {H::id_r_a, 0.0},       {H::id_r_pd, 0.0},   {H::id_r_add, 0.0},
    };
    for (const auto& [column, value] : expected) EXPECT_EQ(row.item(column), RDB_VALUE::real(value)) << column;
}

TEST(Buchung, PricesTakeOnlyNumbersAndOtherwiseKeepTheirValue) {
    B_BUCHUNG row;
    // On a new row a refused price looks like a stored 0; the second call below tells them apart.
    row.set_price("12,50", "80", "80.5", "abc", "0");
    EXPECT_EQ(row.item(H::id_preis_fassung), RDB_VALUE::real(0.0));
    EXPECT_EQ(row.item(H::id_preis_glasl), RDB_VALUE::real(80.0));
    EXPECT_EQ(row.item(H::id_preis_glasr), RDB_VALUE::real(80.5));
    EXPECT_EQ(row.item(H::id_preis_sonstiges), RDB_VALUE::real(0.0));
    EXPECT_EQ(row.item(H::id_preis_kk_anteil), RDB_VALUE::real(0.0));

    // The left lens keeps 80 and the right one 80.5 although their new texts are unusable, while
    // "5" replaces the earlier 0. Eye values would have dropped to zero here.
    row.set_price("12.50", "x", std::nullopt, "5", "");
    EXPECT_EQ(row.item(H::id_preis_fassung), RDB_VALUE::real(12.5));
    EXPECT_EQ(row.item(H::id_preis_glasl), RDB_VALUE::real(80.0));
    EXPECT_EQ(row.item(H::id_preis_glasr), RDB_VALUE::real(80.5));
    EXPECT_EQ(row.item(H::id_preis_sonstiges), RDB_VALUE::real(5.0));

    row.set_mwst("16");
    // The percent sign makes the text unusable, so the 16 of the line before stays.
    row.set_mwst("16 %");
    EXPECT_EQ(row.item(H::id_mwstsatz), RDB_VALUE::real(16.0));
    row.set_anzahlung("50.00");
    row.set_anzahlung("fünfzig");
    EXPECT_EQ(row.item(H::id_anzahlung), RDB_VALUE::real(50.0));
}

TEST(Buchung, EmailNeedsMoreThanOneCharacter) {
    struct CASE {
        std::optional<std::string_view> given;
        const char* stored;
    };
    // Characters are counted, not bytes: "ü" takes two bytes in UTF-8 but is one character and is
    // dropped. A void address is stored as an empty text, unlike a void telephone number, which
    // leaves its column void.
    const CASE cases[] = {{"a@b.de", "a@b.de"}, {"ab", "ab"}, {"ü", ""}, {"x", ""}, {"", ""}, {std::nullopt, ""}};
    for (const CASE& c : cases) {
        B_BUCHUNG row;
        row.set_email(c.given);
        EXPECT_EQ(row.item(H::id_email), RDB_VALUE::text(c.stored)) << c.given.value_or("<void>");
    }
}

TEST(Buchung, ProductNumberAndColourCodeSplitAtTheFirstDash) {
    struct CASE {
        std::optional<std::string_view> given;
        const char* produktnr;
        const char* farbkode;
    };
    // Without a dash the text is a product number alone and the colour stays; an empty or void
    // text changes neither. Later dashes belong to the colour, so "47-11-05" gives "47" and
    // "11-05", and a dash at the end clears the colour.
    const CASE cases[] = {
        {"4711-05", "4711", "05"}, {"4711", "4711", "alt"}, {"-05", "", "05"},    {"", "alt", "alt"},
        {std::nullopt, "alt", "alt"}, {"47-11-05", "47", "11-05"}, {"4711-", "4711", ""},
    };
    for (const CASE& c : cases) {
        B_BUCHUNG row;
        // Both columns start with a marker, so that one left alone can be told from one set to an
        // empty text.
        row.set_produktnr("alt");
        row.set_farbkode("alt");
        row.set_produktnr_with_farbkode(c.given);
        EXPECT_EQ(row.item(H::id_produktnr_extern), RDB_VALUE::text(c.produktnr)) << c.given.value_or("<void>");
        EXPECT_EQ(row.item(H::id_farbkode), RDB_VALUE::text(c.farbkode)) << c.given.value_or("<void>");
    }
}

TEST(Buchung, DateIsWrittenWithoutLeadingZeros) {
    B_BUCHUNG row;
    row.set_date(2006y / December / 24d);
    EXPECT_EQ(row.item(H::id_datum), RDB_VALUE::text("2006/12/24"));
    row.set_date(2006y / March / 7d);
    EXPECT_EQ(row.item(H::id_datum), RDB_VALUE::text("2006/3/7"));
    // A year_month_day can hold a day that does not exist, so the setter has to check it; the
    // contract reports it as non_void.
    EXPECT_EQ(broken_contract([&] { row.set_date(2006y / February / 30d); }), "B_BUCHUNG.set_date: non_void");
}

TEST(Buchung, RowNumbersMustNotBeNegative) {
    B_BUCHUNG row;
    // Zero is allowed and is also the value of a new row; the contract starts to object at -1.
    row.set_kunden_id(0);
    row.set_produkt_id(815);
    EXPECT_EQ(row.item(H::id_kunden_id), RDB_VALUE::integer(0));
    EXPECT_EQ(row.item(H::id_produkt_id), RDB_VALUE::integer(815));
    EXPECT_EQ(broken_contract([&] { row.set_kunden_id(-1); }), "B_BUCHUNG.set_kunden_id: non_neg");
    EXPECT_EQ(broken_contract([&] { row.set_produkt_id(-1); }), "B_BUCHUNG.set_produkt_id: non_neg");
    // The refused call must not have changed the column, so the check runs before the assignment.
    EXPECT_EQ(row.item(H::id_produkt_id), RDB_VALUE::integer(815));
}

}  // namespace
