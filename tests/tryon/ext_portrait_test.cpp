// The portrait record: creation from bytes, files and another record, the
// picture shared by record, analysis and customer, the preview, the source
// bookkeeping and the copy.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "imaging/record_test_support.h"
#include "portrait_test_support.h"
#include "records/kunde.h"
#include "settings/contract.h"
#include "support/temp_dir.h"
#include "tryon/records/ext_portrait.h"

using namespace image_test;
using namespace portrait_test;

namespace {

// Builds portrait records from small synthetic bitmaps and checks what they hand out and what they
// let go. server_image(), proc_portrait() and kunde() lead from a record to one shared picture,
// while a live source object, cached bytes and a file name are bookkeeping beside it that can be
// set or cleared without touching that picture. Rebuilding from a source gives an independent
// record, whereas a copy keeps the identifier and the customer. Identifiers count downwards across
// the whole process, so the tests compare them and expect no fixed values.
std::shared_ptr<IMAGE_PROCESSABLE> proto() { return std::make_shared<IMAGE_IN_FOX>(); }

}  // namespace

TEST(ExtPortrait, FromBytesWithTheCameraAsSource) {
    // The record receives the camera by address, so the camera is declared first and outlives it.
    TEST_SOURCE camera;
    camera.connect();
    auto record = EXT_PORTRAIT::make_from_string(bmp_of(40, 30, pattern), &camera, proto());
    EXPECT_EQ(record->image_source(), &camera);
    // A live source object does not count as a known source; cached bytes or a file name do.
    EXPECT_FALSE(record->is_source_known());
    // These bytes are 4 pixels wide, yet the analysis below is still 40 wide: setting the source
    // bytes does not decode them into a new picture.
    record->set_portrait_string(bmp_of(4, 3, pattern));
    EXPECT_TRUE(record->is_source_known());

    auto analysis = record->proc_portrait();
    EXPECT_EQ(analysis->image(), record->server_image());
    EXPECT_EQ(record->kunde()->bild(), record->server_image()) << "one picture, three holders";
    EXPECT_EQ(analysis->ext_portrait(), record.get());
    EXPECT_EQ(analysis->width(), 40);
    EXPECT_EQ(analysis->eye_x().item(1), 0);
    // Before the eyes are placed their coordinates and the scale are zero. That is the normal
    // starting state, so no error is flagged.
    EXPECT_EQ(analysis->scale_in_pixels_per_mm(), 0.0);
    EXPECT_LT(record->id(), 0);
    EXPECT_FALSE(analysis->has_error_occurred());

    // Drops the camera pointer and the cached bytes together, and also disconnects the camera
    // itself.
    record->delete_source();
    EXPECT_EQ(record->image_source(), nullptr);
    EXPECT_FALSE(record->is_source_known());
    EXPECT_FALSE(camera.is_connected());
}

TEST(ExtPortrait, CreationContracts) {
    EXPECT_THROW(EXT_PORTRAIT::make_from_string("not an image", nullptr, proto()), CONTRACT_VIOLATION);
    // The prototype is required. The null source in the same call is allowed, as the successful
    // creation further down shows.
    EXPECT_THROW(EXT_PORTRAIT::make_from_string(bmp_of(4, 4, pattern), nullptr, nullptr), CONTRACT_VIOLATION);
    TEMP_DIR dir;
    EXPECT_THROW(EXT_PORTRAIT::make_from_file(dir.path() / "none.jpg", proto()), CONTRACT_VIOLATION);
    EXPECT_THROW(EXT_PORTRAIT::make_from_filename("", proto()), CONTRACT_VIOLATION);
    // The file exists and is named like a picture, so the refusal must come from its content.
    const std::filesystem::path text = dir.write("note.jpg", "hello");
    EXPECT_THROW(EXT_PORTRAIT::make_from_file(text, proto()), CONTRACT_VIOLATION) << "format_supported";
    // Made from bytes, but without set_portrait_string: the record has a picture and still neither
    // cached bytes nor a file name, so there is nothing to rebuild it from.
    auto record = EXT_PORTRAIT::make_from_string(bmp_of(4, 4, pattern), nullptr, proto());
    EXPECT_THROW(EXT_PORTRAIT::make_from_source(*record), CONTRACT_VIOLATION) << "source_exists";
    // Positive identifiers are refused; new records get negative ones, and zero is accepted.
    EXPECT_THROW(record->set_id(1), CONTRACT_VIOLATION);
}

TEST(ExtPortrait, FromAFileKnowsItsSourceByName) {
    TEMP_DIR dir;
    const std::filesystem::path file = dir.write("cam.bmp", bmp_of(20, 10, pattern));
    auto record = EXT_PORTRAIT::make_from_filename(file.string(), proto());
    EXPECT_EQ(record->image_source(), nullptr);
    EXPECT_TRUE(record->is_source_known());
    EXPECT_EQ(record->file_source_name(), file.string());
    EXPECT_EQ(record->server_image()->width(), 20);
}

TEST(ExtPortrait, RebuiltFromSourcePrefersCachedBytesOverTheFile) {
    TEMP_DIR dir;
    const std::filesystem::path file = dir.write("cam.bmp", bmp_of(20, 10, pattern));
    auto original = EXT_PORTRAIT::make_from_file(file, proto());
    // Marks the original's analysis with 7 at index 1, so that a rebuilt record that took over the
    // analysis would be noticed.
    original->proc_portrait()->eye_x().put(7, 1);

    // No bytes are cached yet, so the file is read again: a new picture 20 pixels wide, a fresh
    // analysis and a customer of its own. The source is not handed on, so the rebuilt record could
    // not be rebuilt in turn.
    auto from_file = EXT_PORTRAIT::make_from_source(*original);
    ASSERT_NE(from_file, nullptr);
    EXPECT_EQ(from_file->server_image()->width(), 20);
    EXPECT_NE(from_file->server_image(), original->server_image());
    EXPECT_EQ(from_file->proc_portrait()->eye_x().item(1), 0);
    EXPECT_FALSE(from_file->is_source_known());
    EXPECT_NE(from_file->kunde(), original->kunde());

    // The file is still there at 20 pixels wide. The cached bytes are 6 wide, so the width tells
    // which of the two was used.
    original->set_portrait_string(bmp_of(6, 5, pattern));
    auto from_bytes = EXT_PORTRAIT::make_from_source(*original);
    ASSERT_NE(from_bytes, nullptr);
    EXPECT_EQ(from_bytes->server_image()->width(), 6);
}

TEST(ExtPortrait, AVanishedSourceFileGivesNoRecord) {
    TEMP_DIR dir;
    const std::filesystem::path file = dir.write("cam.bmp", bmp_of(8, 8, pattern));
    auto original = EXT_PORTRAIT::make_from_file(file, proto());
    std::filesystem::remove(file);
    // The record still names a source, so the contract holds and the failed read is answered with
    // null. Callers must check for it; a record with no source at all breaks the contract instead.
    EXPECT_EQ(EXT_PORTRAIT::make_from_source(*original), nullptr);
}

TEST(ExtPortrait, DeletingTheSourceFile) {
    TEMP_DIR dir;
    const std::filesystem::path file = dir.write("cam.bmp", bmp_of(8, 8, pattern));
    auto record = EXT_PORTRAIT::make_from_file(file, proto());
    // Gives the record a second source, so that removing the file clears the name but leaves the
    // source known.
    record->set_portrait_string(bmp_of(8, 8, pattern));
    record->delete_source_file();
    EXPECT_FALSE(std::filesystem::exists(file));
    EXPECT_FALSE(record->file_source_name().has_value());
    EXPECT_TRUE(record->is_source_known()) << "the cached bytes remain";
    EXPECT_TRUE(record->server_image()->width() == 8) << "the picture stays";

    // A directory is never deleted, and its name is kept.
    std::filesystem::create_directory(dir.path() / "folder");
    record->set_source_file((dir.path() / "folder").string());
    record->delete_source_file();
    EXPECT_TRUE(std::filesystem::is_directory(dir.path() / "folder"));
    EXPECT_TRUE(record->file_source_name().has_value());
}

TEST(ExtPortrait, AWriteProtectedSourceFileStays) {
    // On POSIX, deleting a file depends on the permissions of its directory, not on its own. The
    // file stays because the record looks at the file's write permission, a check that root would
    // pass.
    if (geteuid() == 0) GTEST_SKIP() << "root may write any file";
    TEMP_DIR dir;
    const std::filesystem::path file = dir.write("cam.bmp", bmp_of(8, 8, pattern));
    auto record = EXT_PORTRAIT::make_from_file(file, proto());
    std::filesystem::permissions(file, std::filesystem::perms::owner_read);
    record->delete_source_file();
    EXPECT_TRUE(std::filesystem::exists(file));
    EXPECT_EQ(record->file_source_name(), file.string());
}

TEST(ExtPortrait, PreviewIsFittedAndCutButNeverEnlarged) {
    struct CASE {
        int w, h, pw, ph;
    };
    // 400 x 100 is halved to 200 x 50, and 100 x 60 keeps its size. 600 x 800 becomes 120 x 80:
    // its shape goes from 3:4 to 3:2, which even scaling cannot do, so part of the height is cut
    // off.
    for (const CASE c : {CASE{600, 800, 120, 80}, CASE{100, 60, 100, 60}, CASE{400, 100, 200, 50}}) {
        auto record = EXT_PORTRAIT::make_from_string(bmp_of(c.w, c.h, pattern), nullptr, proto());
        auto small = record->preview();
        EXPECT_EQ(small->width(), c.pw) << c.w << "x" << c.h;
        EXPECT_EQ(small->height(), c.ph) << c.w << "x" << c.h;
        EXPECT_EQ(record->preview(), small) << "made once";
    }
}

TEST(ExtPortrait, ACopyPaintsIntoItsOwnPicture) {
    auto original = EXT_PORTRAIT::make_from_string(bmp_of(30, 20, pattern), nullptr, proto());
    original->proc_portrait()->eye_x().put(9, 2);
    (void)original->preview();
    // The preview and the marked eye exist before the copy is made. The eye value must come along,
    // while the preview must not be shared, since the twin's picture may be painted differently.
    // The customer stays common to both.
    auto twin = original->copy();
    EXPECT_TRUE(twin->is_equal(*original));
    EXPECT_EQ(twin->kunde(), original->kunde());
    // The copied analysis has to point back to the twin; left pointing at the original, it would
    // lead changes to the wrong record.
    EXPECT_EQ(twin->proc_portrait()->ext_portrait(), twin.get());
    EXPECT_EQ(twin->proc_portrait()->eye_x().item(2), 9);
    EXPECT_NE(twin->preview(), original->preview());

    original->set_id(0);  // made in the first second of a day
    EXPECT_NO_THROW((void)original->copy());

    const PIXEL before = original->server_image()->item(3, 4);
    // The exclusive or flips every bit of red, for example 200 to 55, so the painted pixel is sure
    // to differ from the old one whatever the pattern holds there.
    twin->proc_portrait()->put(PIXEL(before.red() ^ 0xff, 0, 0), 3, 4);
    EXPECT_EQ(original->server_image()->item(3, 4), before);
}

TEST(ExtPortrait, DeleteReleasesPictureAndPreview) {
    auto record = EXT_PORTRAIT::make_from_string(bmp_of(30, 20, pattern), nullptr, proto());
    // These pointers keep the picture and preview objects alive past the deletion. Their width of
    // 0 shows that the pixels are released even for other holders, who must not go on using them.
    auto picture = record->server_image();
    auto small = record->preview();
    record->delete_images();
    EXPECT_EQ(record->cached_portrait(), nullptr);
    EXPECT_EQ(picture->width(), 0);
    EXPECT_EQ(small->width(), 0);
}

TEST(ExtPortrait, RecordsMadeInTheSameSecondHaveDistinctIdentifiers) {
    // A portrait and its comparison photo are made within a moment; each
    // record made anew gets an identifier below all earlier ones.
    TEMP_DIR dir;
    const std::filesystem::path file = dir.write("p.bmp", bmp_of(8, 6, pattern));
    auto first = EXT_PORTRAIT::make_from_string(bmp_of(8, 6, pattern), nullptr, proto());
    auto second = EXT_PORTRAIT::make_from_string(bmp_of(8, 6, pattern), nullptr, proto());
    auto from_file = EXT_PORTRAIT::make_from_file(file, proto());
    auto rebuilt = EXT_PORTRAIT::make_from_source(*from_file);
    // Stops here on null, because the checks below dereference the rebuilt record.
    ASSERT_NE(rebuilt, nullptr);
    EXPECT_LT(first->id(), 0);
    EXPECT_LT(second->id(), first->id());
    EXPECT_LT(from_file->id(), second->id());
    EXPECT_LT(rebuilt->id(), from_file->id());
    // Equality follows the identifier, not the pixels: both records were made from identical
    // bytes.
    EXPECT_FALSE(second->is_equal(*first)) << "the same picture, yet two photos";
    EXPECT_FALSE(rebuilt->is_equal(*from_file)) << "an independent record";
    // A copy stands for the same photo, so it takes over the identifier instead of drawing a new
    // one.
    auto twin = first->copy();
    EXPECT_EQ(twin->id(), first->id());
    EXPECT_TRUE(twin->is_equal(*first));
    EXPECT_LT(EXT_PORTRAIT::next_id(), rebuilt->id());
}
