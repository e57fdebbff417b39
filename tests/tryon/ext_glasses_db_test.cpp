// The frame record against a catalogue on the throwaway server: filling from
// a joined result row, pictures read once and kept, the try-on's working
// copy, relative hit counts, stored values that do not fit the photograph,
// the round trip of every stored analysis value, a second extra-info row,
// damaged photograph bytes, and the picture writers.
#include <gtest/gtest.h>

#include <filesystem>

#include "../records/records_test_support.h"
#include "colour/color.h"
#include "database/rdb_result.h"
#include "settings/contract.h"
#include "support/db_test.h"
#include "support/temp_dir.h"
#include "tryon/analysis/proc_glasses_with_lens.h"
#include "tryon/records/ext_glasses.h"

namespace {

// Registration happens while static objects are initialised, so the environment is in place before
// the first test runs. googletest takes ownership of the object, which is why nothing here deletes
// it; the pointer exists only to have something to initialise.
[[maybe_unused]] auto* const fox = ::testing::AddGlobalTestEnvironment(new records_test::FOX_ENVIRONMENT);

// The stored values in the tests are chosen against this size: axis 30 is the middle column, and a
// lens width of 61 pixels is one more than the picture has.
constexpr int photo_width = 60, photo_height = 40;

// Collection 2 of manufacturer 1 measures in centimetres. Model 10 has a
// photograph, a thumbnail and extra information; products 100 (no price of
// its own) and 101. Model 11 has a photograph and no extra information;
// product 110.
class ExtGlassesDb : public DB_TEST {
protected:
    void SetUp() override {
        DB_TEST::SetUp();
        // A skip or a fatal failure inside DB_TEST::SetUp leaves only that function, not this one.
        // Without the check the statements below would run without a usable server.
        if (IsSkipped() || HasFatalFailure()) return;
        test_db::create_tables({"hersteller", "kollektion", "modell", "produkt", "zusatzinfo", "bildarchiv"});
        run("INSERT INTO hersteller (id, name, kurzname) VALUES (1, 'Brillenbau Süd', 'BS')");
        // A factor of 10 makes the product width of 5 below come out as 50 mm. With a factor of 1
        // a forgotten conversion would go unnoticed.
        run("INSERT INTO kollektion (id, hersteller_id, kurzname, laengenmass, laengenmass_in_mm) "
            "VALUES (2, 1, 'Herbst', 'cm', 10)");
        run("INSERT INTO modell (id, kollektion_id, produktnr_extern, farbkode, preis_euro, mark) VALUES "
            "(10, 2, 'A1', '05', 119.5, 'P'), (11, 2, 'B2', '07', 80, ' ')");
        // Only model 10 gets a row here. Its five hits are the starting point of the hit count
        // test, and its axis and edge are stored values that a guarded write must not replace.
        run("INSERT INTO zusatzinfo (id, modell_id, hits, bg_mingray, bg_maxgray, symmetry_axis, upper_edge) "
            "VALUES (5, 10, 5, 100, 200, 30, 6)");
        // A price of 0 means that the product has none: 100 falls back to the 119.5 of its model,
        // while 101 keeps its own 89.
        run("INSERT INTO produkt (id, modell_id, scheibenbreite, scheibenhoehe, preis_euro) VALUES "
            "(100, 10, 5, 4, 0), (101, 10, 5, 4, 89), (110, 11, 4, 3, 0)");
        put_photo(10, photo());
        put_photo(11, photo());
        // This copies the column inside the server, so it has to follow put_photo.
        run("UPDATE modell SET bildchen=bild WHERE id=10");
    }

    static std::string photo(int w = photo_width, int h = photo_height) {
        return records_test::picture_bytes(IMAGE_HELP::png, w, h, 200, 200, 200);
    }

    void put_photo(int modell_id, const std::string& bytes) {
        // A row with nothing but its id is enough to address the model. The bytes go in as given,
        // undecodable ones included, which the test of damaged photographs needs. A failed
        // ASSERT_TRUE returns from this function only; the caller goes on.
        B_MODELL row;
        row.set_id(modell_id);
        ASSERT_TRUE(row.store_bild_string(db, bytes)) << db.error_msg();
    }

    // The record of one product as the frame query makes it: every column
    // but the model's photograph, the extra information by a left join.
    std::shared_ptr<EXT_GLASSES> frame(int produkt_id) {
        // The model's columns are named one by one to leave its photograph out. The left join
        // keeps a product whose model has no extra information; its zusatzinfo columns then arrive
        // as NULL. The product id is unique, so at most one row is expected.
        db.set_query(
            "SELECT hersteller.*, kollektion.*, modell.id, modell.kollektion_id, modell.produktnr_extern, "
            "modell.farbkode, modell.preis_euro, modell.mark, zusatzinfo.*, produkt.* FROM produkt "
            "INNER JOIN modell ON produkt.modell_id=modell.id "
            "INNER JOIN kollektion ON modell.kollektion_id=kollektion.id "
            "INNER JOIN hersteller ON kollektion.hersteller_id=hersteller.id "
            "LEFT JOIN zusatzinfo ON zusatzinfo.modell_id=modell.id WHERE produkt.id=" +
            std::to_string(produkt_id));
        std::shared_ptr<RDB_RESULT> answer = db.get_result();
        EXPECT_FALSE(db.has_error_occurred()) << db.error_msg();
        EXPECT_EQ(answer->row_count(), 1);
        auto record = EXT_GLASSES::make(db, records_test::image_prototype());
        record->set_bildchen_prototype(records_test::icon_prototype());
        // Several of the joined tables have a column called id, so a field name alone does not
        // tell whose value it is. The table names of the columns are passed along for that reason.
        record->put(*answer, answer->table_name_row(), answer->field_name_row());
        record->establish_invariant();
        return record;
    }

    // How many statements of a kind this connection has sent so far.
    int sent(const std::string& kind) {
        // Session counters leave out what other connections send. The pattern has no percent sign,
        // so Com_update does not also match Com_update_multi. This statement counts under
        // Com_show_status and does not disturb the select and update counts it reads.
        db.set_query("SHOW SESSION STATUS LIKE 'Com_" + kind + "'");
        std::shared_ptr<RDB_RESULT> answer = db.get_result();
        // The answer has the variable's name in column 1 and its value in column 2. An unknown
        // kind gives no row and yields -1.
        return answer->is_off() ? -1 : std::stoi(answer->item(2));
    }
};

}  // namespace

// The ids 100, 10, 2 and 5 all differ, so a value that lands in the wrong row object shows up
// here.
TEST_F(ExtGlassesDb, FillsEveryRowFromTheJoinedResult) {
    auto record = frame(100);
    EXPECT_EQ(record->id(), 100);
    EXPECT_TRUE(record->is_known());
    EXPECT_EQ(record->hersteller().kurzname, "BS");
    EXPECT_EQ(record->hersteller().name, "Brillenbau Süd");
    EXPECT_EQ(record->kollektion().id(), 2);
    EXPECT_EQ(record->length_unit(), "cm");
    EXPECT_EQ(record->modell().id(), 10);
    EXPECT_EQ(record->modell().produktnr_extern, "A1");
    EXPECT_TRUE(record->is_preprocessing_required());
    EXPECT_EQ(record->zusatzinfo().id(), 5);
    EXPECT_EQ(record->zusatzinfo().symmetry_axis, 30);
    EXPECT_EQ(record->produkt().scheibenbreite, 5);
    EXPECT_DOUBLE_EQ(record->scheibenbreite_in_mm(), 50.0);
    EXPECT_EQ(record->preis_ohne_symbol(), "119.50") << "the product has no price of its own";
    EXPECT_EQ(frame(101)->preis_ohne_symbol(), "89.00");
    EXPECT_TRUE(record->same_modell() && record->same_kollektion() && record->same_hersteller());
    EXPECT_EQ(record->modell().bild_string(), nullptr) << "the list query never reads the photograph";
}

TEST_F(ExtGlassesDb, ModelWithoutExtraInformation) {
    auto record = frame(110);
    // Id 0 marks a row that is not in the table, yet the row already knows its model, which a
    // later insert needs.
    EXPECT_EQ(record->zusatzinfo().id(), 0);
    EXPECT_EQ(record->zusatzinfo().modell_id, 11);
    EXPECT_FALSE(record->is_there_lens_pixel());
    EXPECT_EQ(record->zusatzinfo().symmetry_axis, 0);
    // The hit is counted in memory only. As there is no zusatzinfo row to raise, store_history
    // returns false and must not send an UPDATE, which the statement counter confirms.
    record->inc_history();
    EXPECT_EQ(record->zusatzinfo().hits, 1);
    const int updates = sent("update");
    EXPECT_FALSE(record->store_history());
    EXPECT_EQ(sent("update"), updates) << "nothing to raise";
    // The archive table is empty here. The raw picture falls back to the photograph itself, the
    // same object, whereas the variants have no substitute and stay null.
    EXPECT_EQ(record->raw_image(), record->server_image()) << "no archive picture";
    EXPECT_EQ(record->variants_image(), nullptr);
}

TEST_F(ExtGlassesDb, PhotographIsReadOnceAndKeptWhenReleased) {
    auto record = frame(100);
    // Taken after frame(), whose own SELECT would otherwise be counted. From here on one more is
    // allowed: the first server_image fetches the bytes, and the later calls work from them.
    const int before = sent("select");
    auto photo = record->server_image();
    ASSERT_NE(photo, nullptr);
    EXPECT_EQ(photo->width(), photo_width);
    EXPECT_TRUE(record->is_image_ok());
    EXPECT_EQ(record->server_image(), photo);
    EXPECT_EQ(sent("select"), before + 1);

    record->reset_bild();
    auto again = record->server_image();
    // The old picture is still held by photo, so its address cannot be reused and different
    // pointers really mean a second decoding. The SELECT count below shows that this needed no
    // second read.
    EXPECT_NE(again, photo) << "decoded anew";
    EXPECT_EQ(again->width(), photo_width);
    record->copy()->server_image();
    EXPECT_EQ(sent("select"), before + 1) << "the bytes stay with the record and its copies";

    // The try-on hands the bytes its copy has read back to the list record.
    auto list = frame(101);
    // The copy is made before either record has read the photograph, so what the twin reads later
    // does not reach the list record by itself.
    auto twin = list->copy();
    const int with_list = sent("select");
    twin->server_image();
    // This must come after the twin's server_image, as before that there are no bytes to hand
    // over. The list record then decodes its own picture without a query: one SELECT for both.
    list->set_bild_string_like(*twin);
    list->server_image();
    EXPECT_EQ(sent("select"), with_list + 1);
}

TEST_F(ExtGlassesDb, WorkingCopySharesExtraInformationButNotTheModelOrThePictures) {
    run("INSERT INTO bildarchiv (modell_id, bildtyp, bild) VALUES (10, 'Original', NULL), (10, 'Teilbild', NULL)");
    // Both archive rows get the bytes of the photograph. The pictures therefore look alike, and
    // the test tells them apart by their addresses.
    run("UPDATE bildarchiv SET bild=(SELECT bild FROM modell WHERE id=10)");
    auto list = frame(100);
    // All pictures of the list record are made before the copy, so that the copy has something it
    // could wrongly share.
    auto glasses = list->proc_glasses();
    auto preview = list->preview();
    auto archive = list->raw_image();
    auto variants = list->variants_image();
    ASSERT_NE(variants, nullptr);
    EXPECT_NE(archive, list->server_image()) << "the archive's own picture";

    auto twin = list->copy();
    EXPECT_TRUE(twin->is_equal(*list));
    // Comparing addresses shows which row objects are shared. Extra information and product are
    // common to both records, while the model and archive rows, which hold pictures, are separate.
    EXPECT_EQ(&twin->zusatzinfo(), &list->zusatzinfo());
    EXPECT_EQ(&twin->produkt(), &list->produkt());
    EXPECT_NE(&twin->modell(), &list->modell());
    EXPECT_NE(&twin->bildarchiv(), &list->bildarchiv());
    EXPECT_EQ(twin->cached_glasses(), nullptr) << "the try-on must not paint into the list's picture";

    // Axis 30 is already stored, so without overwriting the guarded writer would keep it. The new
    // 12 then shows in the list record because both use one zusatzinfo object.
    twin->set_overwrite(true);
    twin->set_symmetry(12);
    EXPECT_EQ(list->zusatzinfo().symmetry_axis, 12);
    auto own = twin->proc_glasses();
    EXPECT_NE(own->image(), list->server_image());
    EXPECT_NE(twin->preview(), preview);
    EXPECT_NE(twin->raw_image(), archive);
    EXPECT_NE(twin->variants_image(), variants);

    // Releasing the twin's pictures must not touch those of the list record. Reading a size and a
    // pixel of each would reveal a picture whose data had been given up.
    twin->delete_images();
    EXPECT_EQ(list->proc_glasses(), glasses);
    for (const auto& picture : {list->server_image(), preview, archive, variants}) {
        EXPECT_GT(picture->width(), 0);
        EXPECT_NO_THROW(picture->item(1, 1));
    }
    EXPECT_EQ(list->preview(), preview);
}

TEST_F(ExtGlassesDb, ReleasingAndTheAnalysisImage) {
    auto record = frame(100);
    auto glasses = record->proc_glasses();
    EXPECT_EQ(glasses, record->proc_glasses());
    EXPECT_EQ(glasses->image(), record->server_image());
    EXPECT_EQ(std::dynamic_pointer_cast<PROC_GLASSES_WITH_LENS>(glasses), nullptr);
    auto preview = record->preview();
    EXPECT_TRUE(record->is_preview_ok());

    // The kind of analysis image is chosen when it is made. Setting a lens colour on the row does
    // not change the one already cached; only after reset_bild does proc_glasses choose again and
    // return the kind with a lens.
    record->zusatzinfo().set_lens_rgb(10, 80, 20);
    record->reset_bild();
    EXPECT_EQ(glasses->ext_image(), nullptr) << "detached";
    EXPECT_EQ(record->preview(), preview) << "reset_bild keeps the thumbnail";
    auto with_lens = record->proc_glasses();
    EXPECT_NE(with_lens, glasses);
    EXPECT_NE(std::dynamic_pointer_cast<PROC_GLASSES_WITH_LENS>(with_lens), nullptr);

    record->delete_images();
    EXPECT_NE(record->preview(), preview) << "delete releases the thumbnail too";

    auto photo = record->server_image();
    // Here the record only lets go of its picture. The object stays usable for whoever still holds
    // it, as the width read through photo shows.
    record->reset_without_gc();
    EXPECT_EQ(record->modell().bild(), nullptr);
    EXPECT_EQ(photo->width(), photo_width) << "nothing destroyed";
}

TEST_F(ExtGlassesDb, HitsOfTwoRecordsOfOneModelAddUp) {
    auto first = frame(100);
    auto second = frame(101);
    // Both records were read with five hits. Writing back a total from memory would leave 6 after
    // the second store; adding each record's own increase in the table gives 5 + 1 + 1 = 7.
    first->inc_history();
    second->inc_history();
    EXPECT_TRUE(first->store_history());
    EXPECT_TRUE(second->store_history());
    EXPECT_EQ(cell("SELECT hits FROM zusatzinfo WHERE modell_id=10"), "7");
}

TEST_F(ExtGlassesDb, StoredValuesBeyondThePhotographAreReportedNotFatal) {
    // Each entry breaks one limit: an axis beyond 60 columns, a negative edge, a lens wider than
    // the picture, or a grey level above 255.
    for (const char* damage : {"symmetry_axis=500", "upper_edge=-3", "scheibenbreite_in_pixel=61",
                               "bg_mingray=999", "bg_maxgray=256"}) {
        run(std::string("UPDATE zusatzinfo SET ") + damage + " WHERE id=5");
        // The stored values are read when the record is filled, so each damage needs a fresh one.
        // They are put right again at the end of the pass, so only one value is wrong at a time.
        auto record = frame(100);
        std::shared_ptr<PROC_GLASSES> glasses;
        ASSERT_NO_THROW(glasses = record->proc_glasses()) << damage;
        EXPECT_TRUE(glasses->has_error_occurred()) << damage;
        run("UPDATE zusatzinfo SET symmetry_axis=30, upper_edge=6, scheibenbreite_in_pixel=0, bg_mingray=100, "
            "bg_maxgray=200 WHERE id=5");
    }
    EXPECT_FALSE(frame(100)->proc_glasses()->has_error_occurred());
}

TEST_F(ExtGlassesDb, EveryStoredValueMakesTheRoundTrip) {
    // Model 11 has no stored values, so every guarded writer accepts its value without
    // overwriting, and the store has to insert a row rather than update one.
    auto record = frame(110);
    record->set_gray(90, 120, 200);
    record->set_symmetry(31);
    record->set_upper_edge(7);
    record->set_scale_vertical(12);
    record->set_scale_horizontal(20);
    record->set_height_base(33, 14);
    record->set_thickness(2.5);
    record->set_fg_gray90(44);
    // Quotes, a backslash and an umlaut in the name test both the escaping in the statement and
    // the character set on the way back.
    const COLOR grey("grau \"hell\" \\ Öl", 128, 128, 128);
    record->set_color(&grey);
    record->set_lens_rgb(10, 80, 20);
    record->set_bg_is_dark(true);
    ASSERT_TRUE(record->store_zusatzinfo());
    EXPECT_TRUE(record->zusatzinfo().is_known());

    auto read_back = frame(110);
    const B_ZUSATZINFO& back = read_back->zusatzinfo();
    EXPECT_EQ(back.id(), record->zusatzinfo().id());
    EXPECT_EQ(back.modell_id, 11);
    EXPECT_EQ((std::vector<int>{back.bg_mingray, back.bg_medgray, back.bg_maxgray}), (std::vector<int>{90, 120, 200}));
    EXPECT_EQ(back.symmetry_axis, 31);
    EXPECT_EQ(back.upper_edge, 7);
    EXPECT_EQ(back.scheibenhoehe_in_pixel, 12);
    EXPECT_EQ(back.scheibenbreite_in_pixel, 20);
    EXPECT_EQ(back.base_row, 33);
    EXPECT_EQ(back.base_column, 14);
    EXPECT_FLOAT_EQ(back.thickness, 2.5F);
    EXPECT_EQ(back.fg_gray90, 44);
    EXPECT_EQ(back.color, "grau \"hell\" \\ Öl");
    EXPECT_EQ(back.fg_hue, -1.0F) << "grey";
    EXPECT_EQ(back.fg_saturation, 0.0F);
    EXPECT_EQ(back.lens_pixel(), PIXEL(10, 80, 20));
    EXPECT_TRUE(back.bg_dark);

    // A colour reset stays NULL in the table.
    auto other = frame(100);
    // Overwriting lets the null colour clear the name. The cell must then hold a real NULL, not an
    // empty string or the word as text.
    other->set_overwrite(true);
    other->set_color(nullptr);
    ASSERT_TRUE(other->store_zusatzinfo());
    EXPECT_EQ(cell("SELECT color FROM zusatzinfo WHERE modell_id=10"), "<null>");
}

TEST_F(ExtGlassesDb, SecondExtraInformationRowOfAModelUpdatesTheFirst) {
    auto early = frame(110);  // made before the model had extra information
    auto first = frame(110);
    first->set_symmetry(20);
    ASSERT_TRUE(first->store_zusatzinfo());

    // The early record still believes that there is no row. Its store has to find the one inserted
    // meanwhile, take over its id and update it: axis 20 becomes 25 and edge 4 is added, with no
    // second row.
    early->set_symmetry(25);
    early->set_upper_edge(4);
    EXPECT_TRUE(early->store_zusatzinfo());
    EXPECT_EQ(early->zusatzinfo().id(), first->zusatzinfo().id());
    EXPECT_EQ(cell("SELECT COUNT(*) FROM zusatzinfo WHERE modell_id=11"), "1");
    EXPECT_EQ(cell("SELECT CONCAT(symmetry_axis, ' ', upper_edge) FROM zusatzinfo WHERE modell_id=11"), "25 4");
}

TEST_F(ExtGlassesDb, DamagedPhotographBytesGiveThePlaceholder) {
    // The three kinds fail at different points: a JPEG start with no valid body, bytes of no
    // picture format, and a PNG cut after 30 bytes, inside the checksum of its header chunk, which
    // ends at byte 33.
    const std::string damaged_jpeg = std::string("\xFF\xD8\xFF\xE0", 4) + "not a picture";
    for (const std::string& bytes : {damaged_jpeg, std::string("plain text"), photo().substr(0, 30)}) {
        put_photo(10, bytes);
        // The thumbnail is a separate column and would otherwise still hold the good picture from
        // SetUp.
        run("UPDATE modell SET bildchen=bild WHERE id=10");
        auto record = frame(100);
        IMAGE_PROCESSABLE* picture = nullptr;
        ASSERT_NO_THROW(picture = record->server_image().get());
        ASSERT_NE(picture, nullptr);
        EXPECT_FALSE(record->is_image_ok());
        EXPECT_TRUE(picture->has_error_occurred());
        EXPECT_GT(picture->width(), 0) << "the white placeholder";
        // The placeholder is kept like a real picture, so a damaged photograph is not decoded
        // again on each call.
        EXPECT_EQ(record->server_image().get(), picture);
        EXPECT_NO_THROW(record->proc_glasses());
        EXPECT_NE(record->preview(), nullptr);
        EXPECT_FALSE(record->is_preview_ok());
    }
}

TEST_F(ExtGlassesDb, PicturesIntoTheDatabaseAndIntoFiles) {
    auto record = frame(100);
    auto picture = records_test::image_prototype()->clone_image();
    // The source is a PNG of 30 x 20. Storing turns it into a JPEG, and the width of 30 instead of
    // 60 proves that the new photograph is the one read back.
    ASSERT_TRUE(picture->set_to_external(photo(30, 20)));
    EXPECT_TRUE(record->store_image(picture));
    EXPECT_EQ(cell("SELECT bild_format FROM modell WHERE id=10"), "JPG");
    EXPECT_EQ(frame(100)->server_image()->width(), 30) << "the stored photograph is read back";
    record->preview();
    EXPECT_TRUE(record->store_preimage());
    EXPECT_EQ(cell("SELECT bildchen_format FROM modell WHERE id=10"), "JPG");

    TEMP_DIR dir;
    auto fresh = frame(100);
    EXPECT_TRUE(fresh->save_image(dir.path()));
    EXPECT_EQ(fresh->modell().bild(), nullptr) << "decoded for the file only";
    // The file name is the product number, a dash and the colour code; a thumbnail has an s before
    // the extension.
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "A1-05.JPG"));
    EXPECT_TRUE(fresh->save_preimage(dir.path()));
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "A1-05s.JPG"));
    // The directory has to exist already; a missing one breaks the contract and is not created.
    EXPECT_THROW(fresh->save_image(dir.path() / "missing"), CONTRACT_VIOLATION);

    // Model 11 has no thumbnail: the white placeholder goes into the file.
    auto without_thumbnail = frame(110);
    EXPECT_TRUE(without_thumbnail->save_preimage(dir.path()));
    EXPECT_FALSE(without_thumbnail->is_preview_ok());
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "B2-07s.JPG"));
}
