// The catalogue rows without images: cells in by column id, values out, the
// rows' own rules, and the catalogue folder's routing of result cells.
#include "database/mysql_db.h"
#include "records/bildarchiv.h"
#include "records/cat_glasses.h"
#include "records/catalogue_heads.h"
#include "records/hersteller.h"
#include "records/kollektion.h"
#include "records/produkt.h"
#include "records/zusatzinfo.h"
#include "settings/contract.h"

#include <gtest/gtest.h>

#include <string>

// One cell into a fresh row, the value that comes back as plain text.
template <class ROW>
std::string round_trip(std::string_view cell, int column_id) {
    // The value passes through the column's own type on the way, so the text may come back in
    // another form: "1.0" returns as "1".
    ROW row;
    row.put_byid(cell, column_id);
    return row.item_out(column_id);
}

// The cell is the text as it arrives from the database, plain the text expected back after the
// column's type has been applied.
struct CELL_CASE {
    std::string cell;
    int column_id;
    std::string plain;
};

TEST(HerstellerRow, CellsAndValues) {
    // An empty cell, which is how NULL arrives, becomes 0 in a number or a flag. A flag turns
    // other numbers into 1, so "2" comes back as "1".
    const CELL_CASE cases[] = {
        {"7", H_HERSTELLER::id_lieferzeit_tage, "7"},   {"", H_HERSTELLER::id_lieferzeit_tage, "0"},
        {"1", H_HERSTELLER::id_erfasst_gestell_hoehe, "1"}, {"2", H_HERSTELLER::id_erfasst_gestell_hoehe, "1"},
        {"0", H_HERSTELLER::id_erfasst_gestell_hoehe, "0"}, {"", H_HERSTELLER::id_erfasst_gestell_hoehe, "0"},
        {"O'Neil \\ Söhne", H_HERSTELLER::id_name, "O'Neil \\ Söhne"}, {"42", H_HERSTELLER::id_id, "42"},
    };
    for (const CELL_CASE& c : cases) EXPECT_EQ(round_trip<B_HERSTELLER>(c.cell, c.column_id), c.plain) << c.cell;

    B_HERSTELLER row;
    EXPECT_TRUE(row.item(H_HERSTELLER::id_name).is_void());  // unset: left out of writes
    EXPECT_EQ(row.item_out(H_HERSTELLER::id_id), "0");
    // An empty cell sets the text to empty, which is a value and no longer "unset".
    row.put_byid("", H_HERSTELLER::id_name);
    EXPECT_EQ(row.item(H_HERSTELLER::id_name), RDB_VALUE::text(""));
    // The table has columns 1 to 17. One step outside either end, reading gives no value and
    // writing is ignored; neither throws.
    for (int outside : {0, 18}) {
        EXPECT_TRUE(row.item(outside).is_void());
        row.put_byid("x", outside);
    }
    row.name = "Optik";
    EXPECT_FALSE(row.is_valid());  // no id yet
    row.set_id(3);
    EXPECT_TRUE(row.is_valid());
    EXPECT_EQ(row.out(), "Optik");
}

TEST(KollektionRow, CellsValidityAndText) {
    EXPECT_EQ(round_trip<B_KOLLEKTION>("25.4", H_KOLLEKTION::id_laengenmass_in_mm), "25.4");
    EXPECT_EQ(round_trip<B_KOLLEKTION>("1.0", H_KOLLEKTION::id_laengenmass_in_mm), "1");
    EXPECT_EQ(round_trip<B_KOLLEKTION>("", H_KOLLEKTION::id_hersteller_id), "0");

    B_KOLLEKTION row;
    // The collection has ten columns, so 11 is the first number past the end.
    EXPECT_TRUE(row.item(11).is_void());
    EXPECT_EQ(row.out(), "Kollektion ()");
    row.put_byid("2004", H_KOLLEKTION::id_gueltig_ab);
    EXPECT_EQ(row.out(), "Kollektion (2004)");
    row.set_id(5);
    row.set_parent_id(3);
    row.laengenmass = "Zoll";
    // A named unit of length needs its size in millimetres: "Zoll" alone makes the row invalid,
    // and 25.4 makes it valid. Both ids are already set, so the size is what is missing.
    EXPECT_FALSE(row.is_valid());  // no size of the unit
    row.laengenmass_in_mm = 25.4f;
    EXPECT_TRUE(row.is_valid());
    EXPECT_EQ(row.parent_id(), 3);
}

TEST(ProduktRow, SizesAreRoundedPricesKeepTheirDigits) {
    // Sizes are rounded to whole numbers with halves going away from zero: 52.5 gives 53 and -2.5
    // gives -3. Prices keep their decimals apart from closing zeros, and a negative stock is taken
    // as 0.
    const CELL_CASE cases[] = {
        {"52.5", H_PRODUKT::id_scheibenbreite, "53"}, {"52.4", H_PRODUKT::id_scheibenbreite, "52"},
        {"52", H_PRODUKT::id_scheibenbreite, "52"},   {"", H_PRODUKT::id_scheibenbreite, "0"},
        {"-2.5", H_PRODUKT::id_stegweite, "-3"},      {"129.90", H_PRODUKT::id_preis_euro, "129.9"},
        {"129.95", H_PRODUKT::id_preis_euro, "129.95"}, {"", H_PRODUKT::id_preis_euro, "0"},
        {"-4", H_PRODUKT::id_anzahl_lager, "0"},      {"12", H_PRODUKT::id_modell_id, "12"},
    };
    for (const CELL_CASE& c : cases) EXPECT_EQ(round_trip<B_PRODUKT>(c.cell, c.column_id), c.plain) << c.cell;

    B_PRODUKT row;
    EXPECT_TRUE(row.item(H_PRODUKT::id_filiale).is_void());
    EXPECT_TRUE(row.item(99).is_void());
    row.put_byid("17", H_PRODUKT::id_id);
    row.put_byid("52", H_PRODUKT::id_scheibenbreite);
    EXPECT_EQ(row.out(), "17 52");
    // The id is set but the product belongs to no model yet, and it needs both to be valid.
    EXPECT_FALSE(row.is_valid());
    row.modell_id = 4;
    EXPECT_TRUE(row.is_valid());
}

TEST(ZusatzinfoRow, LensColourRules) {
    struct CASE {
        std::string stored;
        int r, g, b;
        bool lens;
    };
    // The number holds red, green and blue from the highest byte down, so 255 is pure blue. Black
    // and white both mean that there is no lens colour. Numbers outside 0 to 16777215 are read as
    // 0 without an error.
    const CASE cases[] = {
        {"0", 0, 0, 0, false},           {"", 0, 0, 0, false},          {"16777215", 255, 255, 255, false},
        {"255", 0, 0, 255, true},        {"8421504", 128, 128, 128, true}, {"16777216", 0, 0, 0, false},
        {"-1", 0, 0, 0, false},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.stored);
        B_ZUSATZINFO row;
        row.put_byid(c.stored, H_ZUSATZINFO::id_lens_rgb);
        EXPECT_EQ(row.lens_r(), c.r);
        EXPECT_EQ(row.lens_g(), c.g);
        EXPECT_EQ(row.lens_b(), c.b);
        EXPECT_EQ(row.is_there_lens_pixel(), c.lens);
        // Putting the three parts together again must give the stored number, or 0 where that was
        // out of range.
        EXPECT_EQ(row.item_out(H_ZUSATZINFO::id_lens_rgb), std::to_string(c.r * 65536 + c.g * 256 + c.b));
    }
    B_ZUSATZINFO row;
    EXPECT_TRUE(row.is_trivial_lens());
    // A new row starts with white, not black; both count as "no lens colour".
    EXPECT_TRUE(row.lens_pixel().has_rgb(255, 255, 255));
    row.set_lens_rgb(10, 20, 30);
    // One part outside 0 to 255 makes the call do nothing, the valid parts included, so 10, 20, 30
    // are still there after both calls.
    row.set_lens_rgb(256, 0, 0);
    row.set_lens_rgb(0, -1, 0);
    EXPECT_EQ(row.combine_rgb(), 10 * 65536 + 20 * 256 + 30);
    row.set_lens_rgb(0, 0, 0);
    EXPECT_TRUE(row.is_trivial_lens());
    // Called directly, extract_rgb throws on a number that is too large, while the same number
    // arriving as a cell is read as 0.
    EXPECT_THROW(row.extract_rgb(16777216), CONTRACT_VIOLATION);
}

TEST(ZusatzinfoRow, CellsResetAndCount) {
    // Reals come out with six significant digits, so 0.3333333 loses its last one, and 0.0 is
    // written as 0.
    const CELL_CASE cases[] = {
        {"2.5", H_ZUSATZINFO::id_thickness, "2.5"},   {"0.0", H_ZUSATZINFO::id_thickness, "0"},
        {"0.3333333", H_ZUSATZINFO::id_thickness, "0.333333"}, {"2", H_ZUSATZINFO::id_bg_dark, "1"},
        {"0", H_ZUSATZINFO::id_bg_dark, "0"},         {"", H_ZUSATZINFO::id_bg_dark, "0"},
        {"117", H_ZUSATZINFO::id_symmetry_axis, "117"}, {"", H_ZUSATZINFO::id_hits, "0"},
    };
    for (const CELL_CASE& c : cases) EXPECT_EQ(round_trip<B_ZUSATZINFO>(c.cell, c.column_id), c.plain) << c.cell;

    // A model without extra information: every cell arrived empty.
    B_ZUSATZINFO empty;
    for (int n : empty.head().column_ids()) empty.put_byid("", n);
    EXPECT_FALSE(empty.is_valid());
    EXPECT_TRUE(empty.is_trivial_lens());
    EXPECT_FALSE(empty.is_there_lens_pixel());
    // A colour that arrived empty is an empty text; in a row that was never filled it is unset. A
    // write treats the two differently, since unset values are left out.
    EXPECT_EQ(empty.item(H_ZUSATZINFO::id_color), RDB_VALUE::text(""));
    EXPECT_TRUE(B_ZUSATZINFO().item(H_ZUSATZINFO::id_color).is_void());
    EXPECT_TRUE(empty.item(99).is_void());

    B_ZUSATZINFO row;
    // The first five values depend on the scale and are cleared by reset_scale. The dark flag, the
    // axis, the upper edge, the hits and the lens colour have to survive it.
    row.scheibenbreite_in_pixel = 80;
    row.scheibenhoehe_in_pixel = 40;
    row.bg_mingray = 200;
    row.bg_medgray = 220;
    row.bg_maxgray = 250;
    row.bg_dark = true;
    row.symmetry_axis = 100;
    row.upper_edge = 20;
    row.hits = 5;
    row.set_lens_rgb(1, 2, 3);
    row.reset_scale();
    EXPECT_EQ(row.scheibenbreite_in_pixel + row.scheibenhoehe_in_pixel + row.bg_mingray + row.bg_medgray +
                  row.bg_maxgray,
              0);
    EXPECT_TRUE(row.bg_dark);
    EXPECT_EQ(row.symmetry_axis, 100);
    EXPECT_EQ(row.upper_edge, 20);
    EXPECT_EQ(row.hits, 5);
    EXPECT_EQ(row.combine_rgb(), 65536 + 2 * 256 + 3);
    row.inc_hits();
    row.inc_hits();
    // Pending hits count at once in the object: 5 set before plus 2 added gives 7, without a
    // store.
    EXPECT_EQ(row.item_out(H_ZUSATZINFO::id_hits), "7");
}

TEST(BildarchivRow, ColumnsModelAndName) {
    B_BILDARCHIV row;
    EXPECT_TRUE(row.item(H_BILDARCHIV::id_bild).is_void());  // no image: nothing to write
    EXPECT_TRUE(row.item(9).is_void());
    EXPECT_EQ(row.storeformat(), IMAGE_HELP::jpg);
    // An empty cell means "no copy", and any number other than 0 is taken as true, so the 2 comes
    // back as 1 below.
    for (auto [cell, kopie] : {std::pair{"0", false}, {"", false}, {"2", true}}) {
        row.put_byid(cell, H_BILDARCHIV::id_ist_kopie);
        EXPECT_EQ(row.ist_kopie, kopie) << cell;
    }
    EXPECT_EQ(row.item_out(H_BILDARCHIV::id_ist_kopie), "1");
    // An empty model id makes the row an orphan, which is not valid. A negative one, tried next,
    // is refused with an exception.
    row.put_byid("", H_BILDARCHIV::id_modell_id);
    EXPECT_FALSE(row.is_child());
    EXPECT_FALSE(row.is_valid());
    EXPECT_THROW(row.put_modell_id(-1), CONTRACT_VIOLATION);
    row.put_modell_id(7);
    row.set_id(2);
    EXPECT_TRUE(row.is_valid());
    // The name is put together from product number and colour code, and asking for it before they
    // are there breaks the contract.
    EXPECT_THROW(row.external_id(), CONTRACT_VIOLATION);
    row.put_produktnr_extern("4711");
    row.farbkode = "C2";
    EXPECT_EQ(row.external_id(), "4711-C2");
    EXPECT_EQ(row.out(), "4711-C2");
    EXPECT_THROW(row.set_storeformat(4), CONTRACT_VIOLATION);
    // A NULL bild cell is kept as empty bytes and makes no image.
    row.put_byid("", H_BILDARCHIV::id_bild);
    ASSERT_NE(row.bild_string(), nullptr);
    EXPECT_EQ(*row.bild_string(), "");
    EXPECT_EQ(row.bild(), nullptr);
}

TEST(CatGlasses, RoutesCellsByTableAndKeepsTheManufacturer) {
    MYSQL_DB db;
    CAT_GLASSES folder(db);
    // Two empty rows count as having the same manufacturer, so a new folder starts out consistent.
    EXPECT_TRUE(folder.same_hersteller());
    EXPECT_EQ(folder.head(), &GLASSES_HEADS_ACCESSOR::h_glasses());
    // The table tree refers to the folder's own row objects, manufacturer first, so it sees what
    // is put into them later.
    EXPECT_EQ(&folder.table_tree().row(0), folder.hersteller().get());
    EXPECT_EQ(&folder.table_tree().row(1), folder.kollektion().get());

    // A cell is placed by its table name. The folder has no row for modell, and an empty table
    // name fits neither row, so these three cells are dropped without an error even though
    // kurzname is a column of both.
    folder.put_item("Acme", "modell", "kurzname");
    folder.put_item("Acme", "", "kurzname");
    folder.put_item("17", "", "count(*)");
    EXPECT_FALSE(folder.hersteller()->kurzname.has_value());
    EXPECT_FALSE(folder.kollektion()->kurzname.has_value());
    folder.put_item("AC", "hersteller", "kurzname");
    folder.put_item("Sommer", "kollektion", "kurzname");
    folder.put_item("3", "hersteller", "id");
    folder.put_item("9", "kollektion", "id");
    EXPECT_EQ(folder.hersteller()->kurzname, "AC");
    EXPECT_EQ(folder.kollektion()->kurzname, "Sommer");
    // The manufacturer now has id 3, but the collection has not been told yet whose it is.
    EXPECT_FALSE(folder.same_hersteller());
    // A known collection with another manufacturer breaks the invariant.
    EXPECT_THROW(folder.establish_invariant(), CONTRACT_VIOLATION);
    // With the collection pointing to manufacturer 3 the two rows agree again and the check
    // passes.
    folder.put_item("3", "kollektion", "hersteller_id");
    folder.establish_invariant();
    EXPECT_TRUE(folder.same_hersteller());

    // A new collection takes the manufacturer's id.
    folder.prepare_for_data(db);
    // Preparing for data empties the rows, so the ids from the last answer cannot leak into the
    // next one.
    EXPECT_FALSE(folder.hersteller()->is_known());
    EXPECT_THROW(folder.establish_invariant(), CONTRACT_VIOLATION);  // root_is_not_new
    folder.put_item("4", "hersteller", "id");
    // The collection has no id here, so instead of being compared it is given the manufacturer's
    // id 4.
    folder.establish_invariant();
    EXPECT_EQ(folder.kollektion()->hersteller_id, 4);

    const B_KOLLEKTION* kept = folder.kollektion().get();
    B_KOLLEKTION other;
    other.kurzname = "Winter";
    other.hersteller_id = 4;
    folder.set_kollektion(other);
    // The values are copied into the row the folder already has. Pointers to it, such as the one
    // taken above, therefore stay good.
    EXPECT_EQ(folder.kollektion().get(), kept);
    EXPECT_EQ(folder.kollektion()->kurzname, "Winter");
}
