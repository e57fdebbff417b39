// The model row: its columns, defaults and copies, and the images it makes
// from bytes, encodes for its columns, saves and reads from files.
#include "records/modell.h"
#include "records_test_support.h"
#include "settings/contract.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

// Registers the toolkit environment during static initialisation, so the application object exists
// before the first test runs and is released after the last; googletest owns and deletes it. The
// tests put cell text into a row by column id or name and read it back as values. The image tests
// first hand the row its prototypes, then follow picture bytes from the cell to a decoded picture,
// to an encoding in the storage format, and to a file.
[[maybe_unused]] auto* const fox = ::testing::AddGlobalTestEnvironment(new records_test::FOX_ENVIRONMENT);

// The row makes its picture and its thumbnail from these two prototypes. They are of different
// classes, which is why a later test can tell by a dynamic_cast that the thumbnail came from the
// icon prototype.
B_MODELL row_with_prototypes() {
    B_MODELL row;
    row.set_bild_prototype(records_test::image_prototype());
    row.set_bildchen_prototype(records_test::icon_prototype());
    return row;
}

}  // namespace

TEST(ModellRow, FreshRowValues) {
    B_MODELL row;
    EXPECT_EQ(row.item_out(H_MODELL::id_mindiop), "-10");
    EXPECT_EQ(row.item_out(H_MODELL::id_maxdiop), "10");
    EXPECT_EQ(row.item_out(H_MODELL::id_preis_euro), "0");
    EXPECT_EQ(row.item_out(H_MODELL::id_id), "0");
    EXPECT_EQ(row.item_out(H_MODELL::id_kollektion_id), "0");
    // Besides the three named columns, the bare ids 0 and 24 are asked as well: the row must
    // answer them with a void value and not throw.
    for (int void_column : {H_MODELL::id_produktnr_extern, H_MODELL::id_bild, H_MODELL::id_bildchen, 0, 24}) {
        EXPECT_TRUE(row.item(void_column).is_void()) << void_column;
    }
    EXPECT_EQ(row.storeformat(), IMAGE_HELP::jpg);
    EXPECT_EQ(row.storeformatchen(), IMAGE_HELP::jpg);
    // The two formats are independent: changing the picture's format to PNG leaves the thumbnail's
    // at JPEG.
    row.set_storeformat(IMAGE_HELP::png);
    EXPECT_EQ(row.storeformatchen(), IMAGE_HELP::jpg);
    EXPECT_THROW(row.set_storeformat(0), CONTRACT_VIOLATION);
    EXPECT_THROW(row.set_storeformatchen(4), CONTRACT_VIOLATION);
}

// Each cell goes in as text through put_byid() and comes out through item_out() in its plain form,
// which need not be the text that went in.
TEST(ModellRow, CellsAndValues) {
    struct CASE {
        std::string cell;
        int column_id;
        std::string plain;
    };
    // Flags come out as 0 or 1, so "2" reads back as "1" and an empty cell as "0". Numbers lose
    // idle decimals, "10.0" becoming "10", while text such as a single blank is kept as it is.
    const CASE cases[] = {
        {"1", H_MODELL::id_herren, "1"},    {"0", H_MODELL::id_damen, "0"},     {"", H_MODELL::id_damen, "0"},
        {"2", H_MODELL::id_kinder, "1"},    {"129.95", H_MODELL::id_preis_euro, "129.95"},
        {"10.0", H_MODELL::id_maxdiop, "10"}, {"", H_MODELL::id_mindiop, "0"},  // NULL is 0, not the default
        {"P", H_MODELL::id_marke, "P"},     {" ", H_MODELL::id_marke, " "},     {"5", H_MODELL::id_kollektion_id, "5"},
    };
    for (const CASE& c : cases) {
        // A new row for each case, so that a value left by an earlier case cannot make a later one
        // pass.
        B_MODELL row;
        row.put_byid(c.cell, c.column_id);
        EXPECT_EQ(row.item_out(c.column_id), c.plain) << c.column_id << " " << c.cell;
    }
    B_MODELL row;
    // put() goes by the column's name in the table, which is "mark", and not by the member's name
    // marke. An unknown name is ignored without an exception and leaves the value alone.
    row.put("P", "mark");
    EXPECT_EQ(row.marke, "P");
    EXPECT_EQ(row.item(H_MODELL::id_marke), RDB_VALUE::text("P"));
    row.put("Q", "marke");  // no column of the table
    EXPECT_EQ(row.marke, "P");
    // Neither product number nor colour code is set yet, and external_id() refuses to build a
    // number from nothing. With "4711" and "205" in place it joins them with a hyphen.
    EXPECT_THROW(row.external_id(), CONTRACT_VIOLATION);
    row.put_byid("4711", H_MODELL::id_produktnr_extern);
    row.put_byid("205", H_MODELL::id_farbkode);
    EXPECT_EQ(row.external_id(), "4711-205");
    EXPECT_EQ(row.out(), "4711-205");
    // The two numbers and the brand do not make the row valid; once it also has its own id and a
    // collection id, it is.
    EXPECT_FALSE(row.is_valid());
    row.set_id(8);
    row.kollektion_id = 2;
    EXPECT_TRUE(row.is_valid());
}

// Rows with id 4 are equal although their product numbers differ; changing one id to 5 parts them.
TEST(ModellRow, EqualityIsTheId) {
    B_MODELL a, b;
    a.set_id(4);
    b.set_id(4);
    a.produktnr_extern = "A";
    b.produktnr_extern = "B";
    EXPECT_TRUE(a.is_equal(b));
    b.set_id(5);
    EXPECT_FALSE(a.is_equal(b));
}

TEST(ModellImages, CellsWithImageBytesMakeImages) {
    B_MODELL row = row_with_prototypes();
    // A cell without an image signature, or an empty one, is passed over quietly. make_bild(),
    // given the same text at the end of this test, throws instead.
    row.put_byid("no picture", H_MODELL::id_bild);
    row.put_byid("", H_MODELL::id_bildchen);
    EXPECT_EQ(row.bild(), nullptr);
    EXPECT_EQ(row.bild_string(), nullptr);
    EXPECT_EQ(row.bildchen(), nullptr);
    EXPECT_FALSE(row.is_db_bildchen_ok());

    const std::string png = records_test::picture_bytes(IMAGE_HELP::png, 6, 4, 10, 20, 30);
    // A good cell leaves two things behind: the decoded picture and the bytes as they came.
    // bild_string() gives back those PNG bytes unchanged, whatever the storage format is.
    row.put_byid(png, H_MODELL::id_bild);
    ASSERT_NE(row.bild(), nullptr);
    EXPECT_EQ(row.bild()->width(), 6);
    ASSERT_NE(row.bild_string(), nullptr);
    EXPECT_EQ(*row.bild_string(), png);

    row.put_byid(records_test::picture_bytes(IMAGE_HELP::jpg, 5, 3), H_MODELL::id_bildchen);
    ASSERT_NE(row.bildchen(), nullptr);
    EXPECT_NE(dynamic_cast<ICON_IN_FOX*>(row.bildchen().get()), nullptr);
    EXPECT_TRUE(row.is_db_bildchen_ok());

    // The image column's value is the picture encoded in the storage format.
    EXPECT_TRUE(IMAGE_HELP::signature_test(row.item_out(H_MODELL::id_bild), IMAGE_HELP::jpg));
    // The new format shows at the next read without the picture being put again.
    row.set_storeformat(IMAGE_HELP::png);
    EXPECT_EQ(row.item(H_MODELL::id_bild).kind(), RDB_VALUE::KIND::bytes);
    EXPECT_TRUE(IMAGE_HELP::signature_test(row.item_out(H_MODELL::id_bild), IMAGE_HELP::png));

    // Damaged bytes with an image signature make no image.
    row.make_bild(png.substr(0, 20));
    // Twenty bytes still hold the whole eight-byte PNG signature, so the call is accepted and only
    // the decoding fails. The 6 x 4 picture made before is gone as well, not left standing as if
    // it were the new one.
    EXPECT_EQ(row.bild(), nullptr);
    EXPECT_THROW(row.make_bild("no picture"), CONTRACT_VIOLATION);
}

TEST(ModellImages, CopiesShareNoImage) {
    B_MODELL row = row_with_prototypes();
    row.set_id(3);
    row.put_byid(records_test::picture_bytes(IMAGE_HELP::bmp, 4, 4), H_MODELL::id_bild);
    row.put_byid(records_test::picture_bytes(IMAGE_HELP::bmp, 2, 2), H_MODELL::id_bildchen);
    row.set_storeformatchen(IMAGE_HELP::bmp);
    // The copy takes over the id, the kept bytes and the thumbnail format, but starts without
    // decoded images.
    B_MODELL copy(row);
    EXPECT_TRUE(copy.is_equal(row));
    EXPECT_EQ(copy.bild(), nullptr);
    EXPECT_EQ(copy.bildchen(), nullptr);
    // bild_string() answers a pointer, so equality here means that both rows refer to the same
    // kept bytes.
    EXPECT_EQ(copy.bild_string(), row.bild_string());
    EXPECT_EQ(copy.storeformatchen(), IMAGE_HELP::bmp);
    EXPECT_TRUE(copy.is_db_bildchen_ok());
    // Assignment follows the same rule as the copy constructor.
    B_MODELL assigned;
    assigned = row;
    EXPECT_EQ(assigned.bild(), nullptr);
    EXPECT_EQ(assigned.id(), 3);
}

TEST(ModellImages, SavedUnderProductNumberAndColourCode) {
    TEMP_DIR dir;
    B_MODELL row = row_with_prototypes();
    row.produktnr_extern = "A12";
    row.farbkode = "05";
    EXPECT_THROW(row.save_bild(dir.path()), CONTRACT_VIOLATION);  // no image
    row.put_byid(records_test::picture_bytes(IMAGE_HELP::jpg, 4, 4), H_MODELL::id_bild);
    row.put_byid(records_test::picture_bytes(IMAGE_HELP::jpg, 2, 2), H_MODELL::id_bildchen);
    // The thumbnail came in as JPEG; the format set here decides both the encoding and the
    // extension of its file. An "s" before the extension keeps it apart from the picture:
    // A12-05.JPG and A12-05s.PNG.
    row.set_storeformatchen(IMAGE_HELP::png);
    EXPECT_TRUE(row.save_bild(dir.path()));
    EXPECT_TRUE(row.save_bildchen(dir.path()));
    EXPECT_TRUE(IMAGE_HELP::is_file_type_supported(dir.path() / "A12-05.JPG"));
    const std::string thumbnail = *B_MODELL::get_bild_string_from_file(dir.path() / "A12-05s.PNG");
    EXPECT_TRUE(IMAGE_HELP::signature_test(thumbnail, IMAGE_HELP::png));
    // The directory has to exist already; saving does not make it.
    EXPECT_THROW(row.save_bild(dir.path() / "missing"), CONTRACT_VIOLATION);

    // Catalogue data never leads the file out of the directory.
    row.produktnr_extern = "../up";
    row.farbkode = "a/b";
    EXPECT_TRUE(row.save_bild(dir.path()));
    // Each dot and slash becomes an underscore, so "../up" turns into "___up" and "a/b" into "a_b"
    // before the hyphen joins them.
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "___up-a_b.JPG"));
}

TEST(ModellImages, ImageFromFile) {
    TEMP_DIR dir;
    const std::filesystem::path file = dir.path() / "frame.bmp";
    {
        // The inner block closes the stream, so the bytes are on disk before the row reads the
        // file. Binary mode keeps newline translation from altering them.
        std::ofstream out(file, std::ios::binary);
        out << records_test::picture_bytes(IMAGE_HELP::bmp, 7, 3);
    }
    B_MODELL row = row_with_prototypes();
    ASSERT_NE(row.get_bild_from_file(file), nullptr);
    EXPECT_EQ(row.bild()->width(), 7);
    EXPECT_EQ(row.bild_string(), nullptr);  // kept bytes untouched
    const std::filesystem::path text = dir.path() / "note.txt";
    // The temporary stream is closed at the end of this statement, so the text can be read on the
    // next line.
    std::ofstream(text) << "no picture";
    // A readable file that holds no image gives null, while a file that does not exist breaks the
    // contract.
    EXPECT_EQ(row.get_bild_from_file(text), nullptr);
    EXPECT_THROW(row.get_bild_from_file(dir.path() / "missing.bmp"), CONTRACT_VIOLATION);
}
