// The catalogue records against the database: the schema matches the heads,
// rows and folders fill from result rows, rows write what they should, and
// the frame images load, cache, write and fall back as intended.
#include "database/mysql_db.h"
#include "database/rdb_result.h"
#include "records/bildarchiv.h"
#include "records/cat_glasses.h"
#include "records/catalogue_heads.h"
#include "records/hersteller.h"
#include "records/kollektion.h"
#include "records/modell.h"
#include "records/produkt.h"
#include "records_test_support.h"
#include "records/zusatzinfo.h"
#include "settings/contract.h"
#include "support/db_test.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <utility>

namespace {

// Initialising this variable registers the environment before the tests start. GoogleTest takes
// ownership of the object and deletes it, so nothing here may do so; the pointer itself is not
// read again.
[[maybe_unused]] auto* const fox = ::testing::AddGlobalTestEnvironment(new records_test::FOX_ENVIRONMENT);

using A = GLASSES_HEADS_ACCESSOR;

class CatalogueDb : public DB_TEST {
protected:
    void SetUp() override {
        DB_TEST::SetUp();
        // A skip or a fatal failure in the base set-up returns from that function alone, so it has
        // to be asked for here. Without this line the tables would be created even though the
        // set-up had not succeeded.
        if (IsSkipped() || HasFatalFailure()) return;
        test_db::create_tables({"hersteller", "kollektion", "modell", "produkt", "zusatzinfo", "bildarchiv"});
    }

    // An error is reported with the statement but does not stop the test; the caller still gets
    // the answer. The shared pointer keeps the rows alive, so callers may read *query(...) within
    // one expression.
    std::shared_ptr<RDB_RESULT> query(const std::string& statement) {
        db.set_query(statement);
        auto answer = db.get_result();
        EXPECT_FALSE(db.has_error_occurred()) << statement << ": " << db.error_msg();
        return answer;
    }

    // A stored model with the image bytes in column bild (none when empty).
    int new_modell(const std::string& bild = "") {
        B_MODELL row;
        row.produktnr_extern = "A12";
        row.farbkode = "05";
        // No collection row is stored to go with this id; the model can be written without one.
        row.kollektion_id = 1;
        row.store(db);
        EXPECT_FALSE(row.has_error_occurred()) << db.query() << ": " << db.error_msg();
        // The image needs a second step: the whole-row store leaves image columns out, and
        // store_bild_string needs the id that the store has just given the row. An empty string
        // would break its contract, so it is skipped and the cell stays NULL.
        if (!bild.empty()) {
            EXPECT_TRUE(row.store_bild_string(db, bild));
        }
        return row.id();
    }

    // A product row as the frame search reads it.
    B_PRODUKT produkt_row(int id) {
        B_PRODUKT row;
        row.put_fields(*query("SELECT * FROM produkt WHERE id=" + std::to_string(id)));
        return row;
    }

    // There is no WHERE clause, so this is meant for a table that holds a single row.
    B_ZUSATZINFO zusatzinfo_row() {
        B_ZUSATZINFO row;
        row.put_fields(*query("SELECT * FROM zusatzinfo"));
        return row;
    }

    // Sets up a row by id without reading anything, so that the first request for an image is what
    // goes to the database. The id must be set, or such a request throws.
    B_MODELL known_modell(int id) {
        B_MODELL row;
        row.set_bild_prototype(records_test::image_prototype());
        row.set_bildchen_prototype(records_test::icon_prototype());
        row.set_id(id);
        return row;
    }

    // The type is put between quotes, bild_sql goes in as it stands: it has to be a piece of SQL
    // such as NULL or a literal made by hex().
    int new_archive_row(int modell_id, const std::string& type, const std::string& bild_sql) {
        run("INSERT INTO bildarchiv (modell_id, bildtyp, bild) VALUES (" + std::to_string(modell_id) + ", '" + type +
            "', " + bild_sql + ")");
        return static_cast<int>(db.last_insert_id());
    }

    // This row gets no id of its own; its images are found by model id and image type.
    B_BILDARCHIV archive_row(int modell_id) {
        B_BILDARCHIV row;
        row.set_bild_prototype(records_test::image_prototype());
        row.put_modell_id(modell_id);
        return row;
    }

    // Writes bytes as a MySQL hexadecimal literal, two digits each: "BM" becomes 0x424D. Empty
    // input would leave a bare 0x, which is no literal, so an empty cell is passed as NULL
    // instead.
    static std::string hex(const std::string& bytes) {
        static const char digits[] = "0123456789ABCDEF";
        std::string text = "0x";
        // The bytes must be read as unsigned: the first byte of a PNG is 0x89, which as a signed
        // char would be negative and index in front of the digits.
        for (unsigned char c : bytes) text += {digits[c >> 4], digits[c & 15]};
        return text;
    }
};

}  // namespace

TEST_F(CatalogueDb, SchemaHoldsEveryColumnOfEveryHead) {
    const RDB_TABLE_HEAD* heads[] = {&A::h_hersteller(), &A::h_kollektion(), &A::h_modell(),
                                     &A::h_produkt(),    &A::h_zusatzinfo(), &A::h_bildarchiv()};
    for (const RDB_TABLE_HEAD* head : heads) {
        std::string columns;
        // The columns are asked for in head order, so that column n of the answer is column n of
        // the head. A column that the schema lacks makes the whole statement fail.
        for (int n : head->column_ids()) columns += (columns.empty() ? "" : ", ") + rdb::qual_fn(*head, n);
        auto answer = query("SELECT " + columns + " FROM " + head->name());
        // This test stores no rows: an answer that has columns but no rows still counts as data.
        ASSERT_TRUE(answer->data_exist()) << head->name();
        for (int n : head->column_ids()) {
            EXPECT_EQ(answer->field_name(n), *head->fn(n));
            EXPECT_EQ(answer->table_name(n), head->name());
        }
    }
}

TEST_F(CatalogueDb, FolderFillsFromTheCollectionQuery) {
    // Two layers of escaping: four backslashes here are two in the SQL text and one in the stored
    // name, and the doubled quote is stored as one.
    run("INSERT INTO hersteller (id, name, kurzname) VALUES (3, 'O''Neil \\\\ Söhne', 'ON')");
    run("INSERT INTO kollektion (id, hersteller_id, kurzname, laengenmass_in_mm) VALUES (9, 3, 'Sommer', 25.4)");
    // Both tables have a kurzname and an id, so a cell can be placed by table and column name
    // together, not by column name alone. COUNT(*) belongs to neither table and finds no place in
    // the folder.
    auto answer = query(
        "SELECT hersteller.kurzname, hersteller.id, kollektion.kurzname, kollektion.id, kollektion.hersteller_id, "
        "COUNT(*) FROM kollektion INNER JOIN hersteller ON kollektion.hersteller_id=hersteller.id "
        "GROUP BY kollektion.kurzname ORDER BY kollektion.kurzname");
    ASSERT_EQ(answer->row_count(), 1);
    CAT_GLASSES folder(db);
    folder.put(*answer, answer->table_name_row(), answer->field_name_row());
    // Holds because the collection names manufacturer 3 as its own and the manufacturer row has id
    // 3.
    folder.establish_invariant();
    EXPECT_EQ(folder.hersteller()->id(), 3);
    EXPECT_EQ(folder.hersteller()->kurzname, "ON");
    EXPECT_EQ(folder.kollektion()->id(), 9);
    EXPECT_EQ(folder.kollektion()->kurzname, "Sommer");
    EXPECT_TRUE(folder.same_hersteller());

    // Whole rows: texts come back byte for byte, reals as they were written.
    answer = query("SELECT * FROM hersteller, kollektion");
    // Both rows are filled from one joined answer and each takes the cells of its own table.
    B_HERSTELLER hersteller;
    B_KOLLEKTION kollektion;
    hersteller.put_fields(*answer);
    kollektion.put_fields(*answer);
    EXPECT_EQ(hersteller.name, "O'Neil \\ Söhne");
    // A float cannot hold 25.4 exactly; the text that comes out must still be the short form, not
    // 25.3999996.
    EXPECT_EQ(kollektion.item_out(H_KOLLEKTION::id_laengenmass_in_mm), "25.4");
    EXPECT_FALSE(kollektion.zeitstempel->empty());
    EXPECT_EQ(hersteller.item(H_HERSTELLER::id_url), RDB_VALUE::text(""));  // NULL arrives empty
}

TEST_F(CatalogueDb, NamesWithQuotesAndBackslashesSurviveAWrite) {
    B_HERSTELLER row;
    row.name = "O'Neil \\ Söhne";
    row.lieferzeit_tage = 7;
    row.store(db);
    ASSERT_FALSE(row.has_error_occurred()) << db.error_msg();
    EXPECT_EQ(cell("SELECT name FROM hersteller WHERE id=" + std::to_string(row.id())), "O'Neil \\ Söhne");
    // The store does not send the time stamp, so the database has to fill it in.
    EXPECT_EQ(cell("SELECT angelegt_am IS NOT NULL FROM hersteller"), "1");
}

TEST_F(CatalogueDb, ProductSaleLowersStockNeverBelowZero) {
    struct CASE {
        int lager, verkauft, lager_after, verkauft_after;
    };
    // The last case sells a piece although none is in stock: the sale is counted, 7 to 8, and the
    // stock stays at 0 instead of going to -1.
    for (const CASE& c : {CASE{5, 2, 4, 3}, CASE{1, 0, 0, 1}, CASE{0, 7, 0, 8}}) {
        B_PRODUKT row;
        row.modell_id = 1;
        row.store(db);
        ASSERT_TRUE(row.is_known()) << db.error_msg();
        // The counts are the database's: the whole-row store leaves them out.
        run("UPDATE produkt SET anzahl_lager=" + std::to_string(c.lager) +
            ", anzahl_verkauft=" + std::to_string(c.verkauft) + " WHERE id=" + std::to_string(row.id()));
        // The row has not seen the UPDATE above. The expected counts can come out right only if
        // the sale works on the stored counts and then brings them into the object.
        row.commit_sale(db);
        EXPECT_FALSE(row.has_error_occurred());
        EXPECT_EQ(row.anzahl_lager, c.lager_after);
        EXPECT_EQ(row.anzahl_verkauft, c.verkauft_after);
        const std::string where = " FROM produkt WHERE id=" + std::to_string(row.id());
        EXPECT_EQ(cell("SELECT anzahl_lager" + where), std::to_string(c.lager_after));
        EXPECT_EQ(cell("SELECT anzahl_verkauft" + where), std::to_string(c.verkauft_after));
    }
    // A row that was never stored has no id to sell against; that is a breach of contract, not a
    // database error.
    B_PRODUKT unstored;
    EXPECT_THROW(unstored.commit_sale(db), CONTRACT_VIOLATION);
}

TEST_F(CatalogueDb, ExtraInformationRoundTripAndHits) {
    B_ZUSATZINFO row;
    row.modell_id = 4;
    // 8421504 is 128 * 65536 + 128 * 256 + 128, a medium grey.
    row.extract_rgb(8421504);
    row.thickness = 2.5f;
    row.color = "Havanna";
    row.hits = 3;  // a count in memory is never written by the whole-row store
    row.store(db);
    ASSERT_TRUE(row.is_known()) << db.error_msg();
    // query() gives back the statement last sent, here the store, so the column name must not turn
    // up in it at all.
    EXPECT_EQ(db.query().find("hits"), std::string::npos) << db.query();
    EXPECT_EQ(cell("SELECT hits FROM zusatzinfo"), "0");
    EXPECT_EQ(cell("SELECT fg_hue FROM zusatzinfo"), "<null>") << "no hue recorded";
    run("UPDATE zusatzinfo SET hits=3");
    // A second row for the same model is refused; it stays new.
    B_ZUSATZINFO twin;
    twin.modell_id = 4;
    twin.store(db);
    EXPECT_TRUE(twin.has_error_occurred());
    EXPECT_FALSE(twin.is_known());

    // Read after the direct UPDATE, so this object starts with hits at 3.
    B_ZUSATZINFO read;
    read.put_fields(*query("SELECT * FROM zusatzinfo"));
    EXPECT_EQ(read.id(), row.id());
    EXPECT_EQ(read.combine_rgb(), 8421504);
    EXPECT_EQ(read.item_out(H_ZUSATZINFO::id_thickness), "2.5");
    EXPECT_EQ(read.color, "Havanna");
    EXPECT_EQ(read.fg_hue, std::nullopt) << "a NULL hue is none, not 0";
    read.store(db);
    EXPECT_FALSE(read.has_error_occurred()) << db.error_msg();
    EXPECT_EQ(cell("SELECT fg_hue FROM zusatzinfo"), "<null>") << "stored back, the hue stays NULL";

    // An unset colour and hue do not overwrite the stored ones.
    run("UPDATE zusatzinfo SET fg_hue=1.5");
    B_ZUSATZINFO update;
    // With an id set, store changes the existing row instead of adding one, which the single row
    // per model would refuse.
    update.set_id(row.id());
    update.modell_id = 4;
    update.store(db);
    EXPECT_EQ(cell("SELECT color FROM zusatzinfo"), "Havanna");
    EXPECT_EQ(cell("SELECT fg_hue FROM zusatzinfo"), "1.5");
    EXPECT_EQ(zusatzinfo_row().fg_hue, 1.5f);

    // Two pending hits are added to the stored 3 and give 5.
    read.inc_hits();
    read.inc_hits();
    EXPECT_TRUE(read.store_hits(db));
    EXPECT_EQ(cell("SELECT hits FROM zusatzinfo"), "5");
    // A model without extra information has no count to raise.
    B_ZUSATZINFO none;
    none.inc_hits();
    EXPECT_FALSE(none.store_hits(db));
    EXPECT_EQ(cell("SELECT COUNT(*) FROM zusatzinfo"), "1");
}

// Two workstations (two row objects of one product) each sell one piece:
// both sales count, whatever each object held in memory.
TEST_F(CatalogueDb, SalesFromTwoRowObjectsBothCount) {
    run("INSERT INTO produkt SET id=17, modell_id=1, anzahl_lager=5, anzahl_verkauft=2");
    // Both objects are read before either sale, so the second still holds 5 in stock and 2 sold
    // when the first has already changed the row.
    B_PRODUKT first = produkt_row(17);
    B_PRODUKT second = produkt_row(17);
    first.commit_sale(db);
    second.commit_sale(db);
    EXPECT_FALSE(first.has_error_occurred()) << db.error_msg();
    EXPECT_FALSE(second.has_error_occurred()) << db.error_msg();
    // Writing counts worked out in memory would leave 3/4 here and lose one sale.
    EXPECT_EQ(cell("SELECT CONCAT(anzahl_verkauft, '/', anzahl_lager) FROM produkt"), "4/3");
    // Each object holds the counts as stored after its own sale.
    EXPECT_EQ(first.anzahl_verkauft, 3);
    EXPECT_EQ(first.anzahl_lager, 4);
    EXPECT_EQ(second.anzahl_verkauft, 4);
    EXPECT_EQ(second.anzahl_lager, 3);
}

// A restock between reading the product and selling it survives the sale.
TEST_F(CatalogueDb, RestockBetweenSearchAndSaleSurvives) {
    run("INSERT INTO produkt SET id=17, modell_id=1, anzahl_lager=0, anzahl_verkauft=9");
    // The object is read with a stock of 0. Lowering that number in memory would store 0 and wipe
    // out the restock; lowering the stored 20 gives 19.
    B_PRODUKT row = produkt_row(17);
    run("UPDATE produkt SET anzahl_lager=20 WHERE id=17");
    row.commit_sale(db);
    EXPECT_FALSE(row.has_error_occurred()) << db.error_msg();
    EXPECT_EQ(cell("SELECT CONCAT(anzahl_verkauft, '/', anzahl_lager) FROM produkt"), "10/19");
    EXPECT_EQ(row.anzahl_lager, 19);
    EXPECT_EQ(db.query().find("UPDATE"), std::string::npos);  // the last statement read the counts back
}

// The product row was deleted meanwhile: the sale fails and says so.
TEST_F(CatalogueDb, SaleOfAProductThatIsGoneFails) {
    run("INSERT INTO produkt SET id=17, modell_id=1, anzahl_lager=5, anzahl_verkauft=2");
    B_PRODUKT row = produkt_row(17);
    run("DELETE FROM produkt");
    row.commit_sale(db);
    EXPECT_TRUE(row.has_error_occurred());
    // The failure is a definite one: it is known that the sale was not counted. The object
    // therefore keeps the counts it was read with.
    EXPECT_FALSE(row.outcome_unknown());
    EXPECT_EQ(row.anzahl_lager, 5);
    EXPECT_EQ(row.anzahl_verkauft, 2);
}

// Two objects of one frame each count a try-on; saving the analysis values
// of a row read earlier does not write its stale count back.
TEST_F(CatalogueDb, TryOnsFromTwoRowObjectsBothCount) {
    run("INSERT INTO zusatzinfo SET id=3, modell_id=4, hits=10");
    B_ZUSATZINFO first = zusatzinfo_row();
    B_ZUSATZINFO second = zusatzinfo_row();
    first.inc_hits();
    second.inc_hits();
    EXPECT_TRUE(first.store_hits(db)) << db.error_msg();
    EXPECT_TRUE(second.store_hits(db)) << db.error_msg();
    EXPECT_EQ(cell("SELECT hits FROM zusatzinfo"), "12");
    // Each object takes over the stored count after its own write: 10 + 1 is 11 for the first, 11
    // + 1 is 12 for the second.
    EXPECT_EQ(first.hits, 11);
    EXPECT_EQ(second.hits, 12);
    EXPECT_EQ(second.pending_hits(), 0);
    EXPECT_TRUE(second.store_hits(db));  // nothing pending: nothing sent
    EXPECT_EQ(cell("SELECT hits FROM zusatzinfo"), "12");

    first.bg_mingray = 200;  // a changed threshold, saved with the whole row
    // The first object still holds 11 while 12 is stored. The whole-row store leaves hits out, so
    // the threshold is saved and the count stays.
    first.store(db);
    EXPECT_FALSE(first.has_error_occurred()) << db.error_msg();
    EXPECT_EQ(cell("SELECT CONCAT(hits, '/', bg_mingray) FROM zusatzinfo"), "12/200");
}

// A file that is empty or holds no usable picture leaves the stored photo.
TEST_F(CatalogueDb, ImageFileThatIsNoPictureLeavesTheStoredOne) {
    const std::string stored = records_test::picture_bytes(IMAGE_HELP::png, 6, 4);
    const int id = new_modell(stored);
    B_MODELL row = known_modell(id);
    // The thumbnail is set by a direct statement, so both image columns start with the same known
    // bytes to compare with.
    run("UPDATE modell SET bildchen=" + hex(stored) + " WHERE id=" + std::to_string(id));
    TEMP_DIR dir;
    const std::string png = records_test::picture_bytes(IMAGE_HELP::png, 2, 2);
    const std::pair<const char*, std::string> files[] = {
        {"empty.png", ""},
        {"note.png", "no picture at all"},
        {"cut.png", png.substr(0, 20)},  // the signature, then nothing usable
    };
    const std::string where = " FROM modell WHERE id=" + std::to_string(id);
    for (const auto& [name, bytes] : files) {
        const std::filesystem::path file = dir.path() / name;
        // The stream is a temporary and closes at the end of this statement, so the bytes are on
        // disk before the row reads them.
        std::ofstream(file, std::ios::binary) << bytes;
        EXPECT_FALSE(row.store_bild_file(db, file)) << name;
        EXPECT_FALSE(row.store_bildchen_file(db, file)) << name;
        EXPECT_EQ(cell("SELECT bild" + where), stored) << name;
        EXPECT_EQ(cell("SELECT bildchen" + where), stored) << name;
    }
    const std::filesystem::path good = dir.path() / "good.png";
    std::ofstream(good, std::ios::binary) << png;
    // The same row object still accepts a good picture after the refusals.
    EXPECT_TRUE(row.store_bildchen_file(db, good));
    EXPECT_EQ(cell("SELECT bildchen" + where), png);
}

TEST_F(CatalogueDb, ModelImageLoadsOnceAndIsRemadeFromKeptBytes) {
    // This is the one model in the table so far, which is why the UPDATE below needs no WHERE
    // clause.
    const int id = new_modell(records_test::picture_bytes(IMAGE_HELP::png, 6, 4));
    B_MODELL row = known_modell(id);
    const auto first = row.get_bild(db);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->width(), 6);
    // The database changes; the row asks it no more.
    run("UPDATE modell SET bild=" + hex(records_test::picture_bytes(IMAGE_HELP::png, 9, 4)));
    // The same pointer, not just an equal image: the object made by the first call is handed out
    // again.
    EXPECT_EQ(row.get_bild(db), first);
    // Drops the picture but not the bytes it was made from. The next call builds a new object from
    // those, still 6 wide, although the database now holds one 9 wide.
    row.set_bild(nullptr);
    const auto again = row.get_bild(db);
    ASSERT_NE(again, nullptr);
    EXPECT_NE(again, first);
    EXPECT_EQ(again->width(), 6);  // from the kept bytes
    // Picture and bytes both have to go before the row asks the database again; dropping one of
    // them is not enough.
    row.set_bild(nullptr);
    row.set_bild_string(nullptr);
    EXPECT_EQ(row.get_bild(db)->width(), 9);  // read anew

    // No usable image: none, for a NULL cell and for an id without a row.
    B_MODELL empty = known_modell(new_modell());
    EXPECT_EQ(empty.get_bild(db), nullptr);
    // An id without a row gives no image, just as a NULL cell does. Having no id at all, as below,
    // is a breach of contract and throws.
    B_MODELL missing = known_modell(999);
    EXPECT_EQ(missing.get_bild(db), nullptr);
    EXPECT_FALSE(missing.get_bild_string(db).has_value());
    B_MODELL unknown;
    unknown.set_bild_prototype(records_test::image_prototype());
    EXPECT_THROW(unknown.get_bild(db), CONTRACT_VIOLATION);
}

TEST_F(CatalogueDb, ThumbnailFallsBackToTheWhitePlaceholder) {
    B_MODELL row = known_modell(new_modell());
    const auto placeholder = row.get_bildchen(db);
    ASSERT_NE(placeholder, nullptr);
    EXPECT_EQ(placeholder->width(), 200);
    EXPECT_EQ(placeholder->height(), 74);
    // The placeholder is a real image object, so a caller can tell it from a stored thumbnail only
    // by this flag.
    EXPECT_FALSE(row.is_db_bildchen_ok());
    EXPECT_EQ(row.get_bildchen(db), placeholder);

    // BMP bytes make a real thumbnail whatever the format column says.
    run("UPDATE modell SET bildchen_format='JPG', bildchen=" +
        hex(records_test::picture_bytes(IMAGE_HELP::bmp, 5, 2)) + " WHERE id=" + std::to_string(row.id()));
    // The placeholder was kept like any thumbnail and has to be dropped first, or the new bytes
    // would not be looked at.
    row.set_bildchen(nullptr);
    EXPECT_EQ(row.get_bildchen(db)->width(), 5);
    EXPECT_TRUE(row.is_db_bildchen_ok());
    EXPECT_TRUE(row.get_bildchen_string(db).has_value());
}

TEST_F(CatalogueDb, ModelImagesAreWrittenWithTheirFormat) {
    B_MODELL row = known_modell(new_modell());
    // The picture comes in as PNG. The format chosen next decides how store_bild encodes it,
    // whatever it was made from.
    row.put_byid(records_test::picture_bytes(IMAGE_HELP::png, 8, 3, 200, 10, 10), H_MODELL::id_bild);
    row.set_storeformat(IMAGE_HELP::bmp);
    EXPECT_TRUE(row.store_bild(db));
    const std::string where = " FROM modell WHERE id=" + std::to_string(row.id());
    // BMP data begins with the letters BM, so this shows that the bytes were really converted and
    // not just relabelled.
    EXPECT_EQ(cell("SELECT LEFT(bild, 2)" + where), "BM");
    EXPECT_EQ(cell("SELECT bild_format" + where), "BMP");
    EXPECT_EQ(row.bild_format, "BMP");

    // The thumbnail cell gets the same bytes as the image cell; its format column is left NULL,
    // and the thumbnail can be read back all the same.
    EXPECT_TRUE(row.store_bild_as_bildchen(db));
    EXPECT_EQ(cell("SELECT bild = bildchen" + where), "1");
    EXPECT_EQ(cell("SELECT bildchen_format" + where), "<null>");
    row.set_bildchen(nullptr);
    EXPECT_EQ(row.get_bildchen(db)->width(), 8);  // the full image as thumbnail

    EXPECT_THROW(row.store_bild_string(db, ""), CONTRACT_VIOLATION);
    TEMP_DIR dir;
    const std::filesystem::path file = dir.path() / "frame.png";
    const std::string png = records_test::picture_bytes(IMAGE_HELP::png, 2, 2);
    std::ofstream(file, std::ios::binary) << png;
    EXPECT_TRUE(row.store_bild_file(db, file));
    // A file is stored byte for byte: it stays PNG although the store format is still BMP.
    EXPECT_EQ(cell("SELECT bild" + where), png);
    // A missing file is a breach of contract and throws, whereas a file without a usable picture
    // makes the call return false.
    EXPECT_THROW(row.store_bild_file(db, dir.path() / "missing.png"), CONTRACT_VIOLATION);

    row.marke = std::string(H_MODELL::mark_needs_preprocessing);
    EXPECT_TRUE(row.store_mark(db));
    EXPECT_EQ(cell("SELECT mark" + where), "P");
    row.marke = std::string(H_MODELL::mark_preprocessing_done);
    EXPECT_TRUE(row.store_mark(db));
    // The brackets make the blank visible: a finished mark is stored as one blank, and an empty
    // one would show as [].
    EXPECT_EQ(cell("SELECT CONCAT('[', mark, ']')" + where), "[ ]");
}

TEST_F(CatalogueDb, ArchiveImagesByModelAndType) {
    const int modell_id = new_modell();
    B_BILDARCHIV row = archive_row(modell_id);
    // No "Original" row yet: none, and the next call asks again.
    EXPECT_EQ(row.get_bild(db), nullptr);
    // No bytes are kept when there is no row. That is what lets the next call look again and find
    // the row added below.
    EXPECT_EQ(row.bild_string(), nullptr);
    new_archive_row(modell_id, "Teilbild", hex(records_test::picture_bytes(IMAGE_HELP::jpg, 3, 3)));
    new_archive_row(modell_id, "Original", hex(records_test::picture_bytes(IMAGE_HELP::png, 7, 2)));
    ASSERT_NE(row.get_bild(db), nullptr);
    // The partial picture was added first, yet the 7 wide one comes back: the row is chosen by its
    // type, not by its place in the table.
    EXPECT_EQ(row.bild()->width(), 7);
    ASSERT_NE(row.get_teilbild(db), nullptr);
    EXPECT_EQ(row.teilbild()->width(), 3);

    // A copy of a row with an archive image holds no image but the bytes.
    B_BILDARCHIV copy(row);
    EXPECT_EQ(copy.bild(), nullptr);
    EXPECT_EQ(copy.teilbild(), nullptr);
    // The pointers are equal, so the copy shares the bytes with its source and can make its own
    // picture from them.
    EXPECT_EQ(copy.bild_string(), row.bild_string());
    EXPECT_EQ(copy.get_bild(db)->width(), 7);

    // An "Original" row with a NULL cell: none, and the row is not asked again.
    const int other = new_modell();
    const int original = new_archive_row(other, "Original", "NULL");
    B_BILDARCHIV empty = archive_row(other);
    EXPECT_EQ(empty.get_bild(db), nullptr);
    // Empty bytes, unlike a null pointer, record that the row was found and its cell held nothing.
    // This is why the picture written next is not noticed by this object.
    ASSERT_NE(empty.bild_string(), nullptr);
    run("UPDATE bildarchiv SET bild=" + hex(records_test::picture_bytes(IMAGE_HELP::png, 4, 4)) +
        " WHERE id=" + std::to_string(original));
    EXPECT_EQ(empty.get_bild(db), nullptr);
    EXPECT_EQ(empty.get_teilbild(db), nullptr);

    B_BILDARCHIV no_model;
    no_model.set_bild_prototype(records_test::image_prototype());
    EXPECT_THROW(no_model.get_bild(db), CONTRACT_VIOLATION);
}

TEST_F(CatalogueDb, ArchiveRowFindsTheModelsOriginal) {
    const int original = new_archive_row(7, "Original", "NULL");
    new_archive_row(12, "Original", "NULL");
    B_BILDARCHIV row;
    row.put_modell_id(7);
    row.set_bildtyp("Teilbild");
    // The row's own model id 7 wins over the 12 passed in, and the search is for "Original" even
    // though the row says "Teilbild".
    row.get_id(db, 12);
    EXPECT_EQ(row.modell_id, 7);
    EXPECT_EQ(row.id(), original);

    B_BILDARCHIV fresh;
    // Without a model id of its own the row takes over the one passed in. Model 5 has no archive
    // row, so it stays without an id.
    fresh.get_id(db, 5);
    EXPECT_EQ(fresh.modell_id, 5);
    EXPECT_FALSE(fresh.is_known());
}

TEST_F(CatalogueDb, ArchiveWritesGoOnlyIntoAnExistingOriginal) {
    const std::string png = records_test::picture_bytes(IMAGE_HELP::png, 4, 4);
    B_BILDARCHIV row;
    row.set_bild_prototype(records_test::image_prototype());
    row.make_bild(png);
    // The store returns false and adds no row; an "Original" has to be there beforehand. The
    // picture stays in the object and is written further down, once the row exists.
    EXPECT_FALSE(row.store_bild(db, 3));  // model 3 has no "Original" row
    EXPECT_FALSE(row.is_known());
    EXPECT_EQ(cell("SELECT COUNT(*) FROM bildarchiv"), "0");

    const int original = new_archive_row(3, "Original", "NULL");
    row.set_storeformat(IMAGE_HELP::bmp);
    EXPECT_TRUE(row.store_bild(db, 3));
    // On the way the row takes over the id of the "Original" it wrote to.
    EXPECT_EQ(row.id(), original);
    const std::string where = " FROM bildarchiv WHERE id=" + std::to_string(original);
    EXPECT_EQ(cell("SELECT LEFT(bild, 2)" + where), "BM");
    EXPECT_EQ(cell("SELECT bild_format" + where), "BMP");
    // Bytes given directly are stored as they are; the BMP format set above applies to pictures
    // that are encoded for the store.
    EXPECT_TRUE(row.store_bild_string(db, png, 3));
    EXPECT_EQ(cell("SELECT bild" + where), png);
}
