// The customer model without a database server: the pupil distance and
// group rules, the master record's life, and saving the portrait.
#include "records/kunde.h"

#include "database/mysql_db.h"
#include "imaging/image_help.h"
#include "imaging/imagestring_bmp.h"
#include "settings/contract.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>

namespace {

// male_then_undefined is a case of its own because clearing the sex does not bring back the state
// of a new customer: the distance is still worked out as for a man.
enum class SEX { never_chosen, male, female, male_then_undefined };

KUNDE customer(SEX sex, int age) {
    KUNDE k;
    if (sex == SEX::male || sex == SEX::male_then_undefined) k.set_maennlich(true);
    if (sex == SEX::female) k.set_maennlich(false);
    // This has to come after set_maennlich(true), otherwise there would be no earlier choice to
    // clear.
    if (sex == SEX::male_then_undefined) k.set_sex_undefined();
    k.set_alter(age);
    return k;
}

TEST(Kunde, NewCustomer) {
    const KUNDE k;
    EXPECT_FALSE(k.sex_defined());
    // maennlich() also answers false when nothing was chosen, so only sex_defined() tells an
    // unknown sex from a female customer.
    EXPECT_FALSE(k.maennlich());
    EXPECT_EQ(k.alter(), 0);
    EXPECT_EQ(k.diop(), 0);
    EXPECT_EQ(k.storeformat(), IMAGE_HELP::jpg);
    EXPECT_EQ(k.pupillen_abstand_in_mm_gemessen(), 0.0);
    EXPECT_EQ(k.stammdaten(), nullptr);
    EXPECT_EQ(k.bild(), nullptr);
    EXPECT_FALSE(k.name().has_value());
    // Age 0 stands for "not given". The ratio tables begin at 1, so neither a distance nor a group
    // can be worked out until an age is set.
    EXPECT_THROW(k.pupillen_abstand_in_mm(), CONTRACT_VIOLATION);
    EXPECT_THROW(k.kundengruppe(), CONTRACT_VIOLATION);
}

TEST(Kunde, StandardPupilDistanceBySexAndAge) {
    struct CASE {
        SEX sex;
        int age;
        double mm;
        std::string_view group;
    };
    // The standard distance is 63 mm, or 67 mm for men, times the ratio for the age: a girl of 10
    // gets 63 * 0.93 = 58.59. From 20 on the full value applies without a table lookup. The group
    // changes between 11 and 12, so a boy of 11 is in "Kinder" and one of 12 in "Herren", though
    // the ratio still shortens his distance until 18.
    const CASE cases[] = {
        {SEX::female, 10, 63.0 * 0.93, "Kinder"},
        {SEX::never_chosen, 10, 63.0 * 0.93, "Kinder"},
        {SEX::male, 5, 67.0 * 0.86, "Kinder"},
        {SEX::male_then_undefined, 5, 67.0 * 0.86, "Kinder"},
        {SEX::male, 1, 67.0 * 0.83, "Kinder"},
        {SEX::male, 11, 67.0 * 0.93, "Kinder"},
        {SEX::male, 12, 67.0 * 0.94, "Herren"},
        {SEX::never_chosen, 12, 63.0 * 0.95, "Damen"},
        {SEX::male, 18, 67.0 * 0.99, "Herren"},
        {SEX::male, 19, 67.0, "Herren"},
        {SEX::female, 19, 63.0, "Damen"},
        {SEX::male, 20, 67.0, "Herren"},
        {SEX::female, 40, 63.0, "Damen"},
    };
    for (const CASE& c : cases) {
        const KUNDE k = customer(c.sex, c.age);
        EXPECT_DOUBLE_EQ(k.pupillen_abstand_in_mm(), c.mm) << static_cast<int>(c.sex) << " " << c.age;
        EXPECT_EQ(k.kundengruppe(), c.group) << static_cast<int>(c.sex) << " " << c.age;
    }
    // These results are written out as numbers, so they do not lean on the products in the table
    // above. The tolerance absorbs the rounding of values such as 0.93, which have no exact binary
    // form.
    EXPECT_NEAR(customer(SEX::female, 10).pupillen_abstand_in_mm(), 58.59, 1e-9);
    EXPECT_NEAR(customer(SEX::male, 5).pupillen_abstand_in_mm(), 57.62, 1e-9);
    EXPECT_NEAR(customer(SEX::male, 18).pupillen_abstand_in_mm(), 66.33, 1e-9);
    // The sex counts as undefined again even though the male base of 67 mm is still used.
    EXPECT_FALSE(customer(SEX::male_then_undefined, 5).sex_defined());
}

TEST(Kunde, MeasuredDistanceWinsUntilCleared) {
    for (SEX sex : {SEX::male, SEX::female, SEX::never_chosen}) {
        for (int age : {3, 12, 40}) {
            KUNDE k = customer(sex, age);
            const double standard = k.pupillen_abstand_in_mm();
            k.set_pupillen_abstand_in_mm_gemessen(61);
            EXPECT_EQ(k.pupillen_abstand_in_mm(), 61.0);
            // 0 means "not measured" and brings the standard value back. Exact equality is right
            // here, because the same sex and age lead through the same calculation.
            k.set_pupillen_abstand_in_mm_gemessen(0);
            EXPECT_EQ(k.pupillen_abstand_in_mm(), standard);
        }
    }
}

TEST(Kunde, Contracts) {
    KUNDE k;
    EXPECT_THROW(k.set_alter(-1), CONTRACT_VIOLATION);
    // 0 and 4 are refused, and a refused format must leave the old one in place, as the check
    // after them shows.
    EXPECT_THROW(k.set_storeformat(0), CONTRACT_VIOLATION);
    EXPECT_THROW(k.set_storeformat(4), CONTRACT_VIOLATION);
    EXPECT_EQ(k.storeformat(), IMAGE_HELP::jpg);
    EXPECT_THROW(k.set_stammdaten(nullptr), CONTRACT_VIOLATION);
    // The refused null pointer above left the customer without a master record, and store()
    // requires one.
    EXPECT_THROW(k.store(), CONTRACT_VIOLATION);
    // Unlike the age, this value may be negative.
    k.set_diop(-3);
    EXPECT_EQ(k.diop(), -3);
}

// The master record's life; nothing here reaches the server.
TEST(Kunde, MasterRecord) {
    // Neither object is ever connected. Two are needed so that comparing addresses shows which
    // connection a record holds.
    MYSQL_DB db;
    MYSQL_DB other;
    KUNDE k;
    k.remake();  // without a master record: nothing
    EXPECT_EQ(k.stammdaten(), nullptr);

    k.make_stammdaten(db);
    ASSERT_NE(k.stammdaten(), nullptr);
    // With a master record the name is an empty text; without one it has no value at all, as for a
    // new customer.
    EXPECT_EQ(k.name(), "");
    EXPECT_EQ(&k.stammdaten()->brillen(), &db);
    // The tree must refer to the record's own row and not to a copy, otherwise values set through
    // kunde() would be missing from it.
    EXPECT_EQ(&k.stammdaten()->table_tree().row(0), &k.stammdaten()->kunde());

    k.stammdaten()->kunde().set_name("Anna", "Berg");
    k.stammdaten()->kunde().put_byid("9", H_KUNDE::id_id);
    // A raw pointer is enough to recognise the object later, and k keeps it alive as long as its
    // master record is not replaced.
    const KUNDEN_RDBO* first = k.stammdaten().get();
    k.make_stammdaten(other);  // kept, with its row, id and connection
    EXPECT_EQ(k.stammdaten().get(), first);
    EXPECT_EQ(&k.stammdaten()->brillen(), &db);
    EXPECT_EQ(k.name(), "Berg");
    EXPECT_TRUE(k.stammdaten()->is_root_known());

    // The record object stays and only its row is emptied, so shared pointers taken earlier now
    // show the new customer too. With id 0 the next store inserts a row instead of changing the
    // old customer's.
    k.remake();  // a new customer on the same connection
    EXPECT_EQ(k.stammdaten().get(), first);
    EXPECT_EQ(&k.stammdaten()->brillen(), &db);
    EXPECT_EQ(k.stammdaten()->kunde().id(), 0);
    EXPECT_EQ(k.name(), "");
    EXPECT_FALSE(k.stammdaten()->kunde().vorname.has_value());
    EXPECT_EQ(&k.stammdaten()->table_tree().row(0), &k.stammdaten()->kunde());

    auto found = std::make_shared<KUNDEN_RDBO>(other);
    found->kunde().set_name("Bert", "Cramer");
    // Unlike make_stammdaten, this replaces a record that is already there. The customer then
    // shares the given object, together with its connection to other.
    k.set_stammdaten(found);
    EXPECT_EQ(k.stammdaten(), found);
    EXPECT_EQ(k.name(), "Cramer");
}

TEST(KundenRdbo, CellsOfTableKundeOnly) {
    MYSQL_DB db;
    KUNDEN_RDBO record(db);
    // Cells arrive as text with the names of their table and column. Those that belong to another
    // table are passed over without an error, so a joined result can be fed in cell by cell.
    record.put_item("Berg", "kunde", "name");
    record.put_item("Anna", "Kunde", "vorname");   // table names are compared exactly
    record.put_item("K-1", "buchung", "kundennr");  // another table's cell
    record.put_item("4", "kunde", "id");
    EXPECT_EQ(record.kunde().name, "Berg");
    EXPECT_FALSE(record.kunde().vorname.has_value());
    EXPECT_FALSE(record.kunde().kundennr.has_value());
    EXPECT_EQ(record.kunde().id(), 4);

    B_KUNDE row;
    row.set_name("Bert", "Cramer");
    row.put_byid("11", H_KUNDE::id_id);
    // The reference is taken first to show that set_kunde copies the values, id included, into the
    // existing row. References to that row and the tree's link to it therefore stay valid.
    B_KUNDE& own = record.kunde();
    record.set_kunde(row);
    EXPECT_EQ(&record.kunde(), &own);
    EXPECT_EQ(record.kunde().vorname, "Bert");
    EXPECT_EQ(record.kunde().id(), 11);
    EXPECT_EQ(&record.table_tree().row(0), &own);
}

// The surname names one file inside the directory, whatever it holds.
TEST(Kunde, PortraitFileNamedAfterTheSurname) {
    TEMP_DIR dir;
    MYSQL_DB db;
    struct CASE {
        std::optional<std::string> surname;  // none: no master record
        int format;
        const char* file;
    };
    // Slashes, backslashes, dots and line feeds each become one underscore, so "../../etc/x" turns
    // into six underscores, "etc", another underscore and "x". Blanks and umlauts stay. A missing
    // record and an empty surname both lead to "anonym", and the format decides the ending.
    const CASE cases[] = {
        {"Berg", IMAGE_HELP::jpg, "Berg.JPG"},
        {"von Berg", IMAGE_HELP::bmp, "von Berg.BMP"},
        {"Müller", IMAGE_HELP::png, "Müller.PNG"},
        {std::nullopt, IMAGE_HELP::jpg, "anonym.JPG"},
        {"", IMAGE_HELP::bmp, "anonym.BMP"},
        {"../../etc/x", IMAGE_HELP::jpg, "______etc_x.JPG"},
        {"a\\b", IMAGE_HELP::jpg, "a_b.JPG"},
        {"..", IMAGE_HELP::jpg, "__.JPG"},
        {"Line\nFeed", IMAGE_HELP::jpg, "Line_Feed.JPG"},
    };
    for (const CASE& c : cases) {
        // Each case starts with an empty folder, so the listing below holds only what this case
        // wrote. On the first pass there is nothing to remove, which remove_all accepts.
        std::filesystem::remove_all(dir.path() / "portraits");
        std::filesystem::create_directory(dir.path() / "portraits");
        KUNDE k;
        k.set_bild(std::make_shared<IMAGESTRING_BMP>(IMAGESTRING_BMP::make_canvas(4, 3)));
        k.set_storeformat(c.format);
        if (c.surname) {
            k.make_stammdaten(db);
            // Set directly, because set_name would ask for a first name as well.
            k.stammdaten()->kunde().name = c.surname;
        }
        EXPECT_TRUE(k.save_bild(dir.path() / "portraits")) << c.file;
        std::set<std::string> written;
        for (const auto& entry : std::filesystem::directory_iterator(dir.path() / "portraits")) {
            written.insert(entry.path().filename().string());
        }
        EXPECT_EQ(written, std::set<std::string>{c.file});
        std::ifstream in(dir.path() / "portraits" / c.file, std::ios::binary);
        const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        // The ending alone proves little, so the format is also recognised from the stored bytes.
        // The file is opened as binary to keep them unchanged.
        EXPECT_EQ(IMAGE_HELP::auto_format_id(bytes), c.format) << c.file;
    }
    // Nothing escaped the folder.
    std::set<std::string> top;
    // A name that climbed one level would have left a second entry beside "portraits".
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) top.insert(entry.path().filename().string());
    EXPECT_EQ(top, std::set<std::string>{"portraits"});
}

TEST(Kunde, SavingNeedsADirectoryAndAPortrait) {
    TEMP_DIR dir;
    KUNDE k;
    EXPECT_THROW(k.save_bild(dir.path()), CONTRACT_VIOLATION);  // no portrait
    k.set_bild(std::make_shared<IMAGESTRING_BMP>(IMAGESTRING_BMP::make_canvas(2, 2)));
    // Portrait and directory are each missing in turn while the other is present, so every refusal
    // has a single cause. The directory must already exist; the call does not create it.
    EXPECT_THROW(k.save_bild(dir.path() / "missing"), CONTRACT_VIOLATION);
    // No master record is needed for saving.
    EXPECT_TRUE(k.save_bild(dir.path()));
}

}  // namespace
