// The photographer and the TWAIN camera: pictures from a fixture device,
// from the newest file of a camera folder (tidying the older ones), and from
// a given file, scaled to the wanted portrait height.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>

#include "platform/acquisition_fixture.h"
#include "portrait_test_support.h"
#include "settings/contract.h"
#include "support/temp_dir.h"
#include "tryon/camera/photographer.h"
#include "tryon/camera/twain_camera.h"

using namespace image_test;
using namespace portrait_test;

namespace {

// The packed bitmap inside a BMP file: the file without its 14-byte header.
std::vector<std::uint8_t> packed_dib(int w, int h) {
    const std::string bmp = bmp_of(w, h, pattern);
    return std::vector<std::uint8_t>(bmp.begin() + 14, bmp.end());
}

// googletest builds a new fixture for each test, so device, camera and folder start fresh every
// time. Within one test, all photographers made share the same camera and folder.
class Photographer : public testing::Test {
protected:
    PHOTOGRAPHER make() {
        return PHOTOGRAPHER::make<IMAGE_IN_FOX>(camera_, std::make_shared<DIST_SENSOR_DIMENSIONAL>());
    }
    // The modification time is set explicitly, so which file is newest depends on the given age
    // and not on how quickly the files are written. A larger age means an older file; 0 is the
    // fixture's own start time.
    std::filesystem::path file_at(const std::string& name, const std::string& bytes, int age_seconds) {
        const std::filesystem::path f = dir_.write(name, bytes);
        std::filesystem::last_write_time(f, now_ - std::chrono::seconds(age_seconds));
        return f;
    }

    std::shared_ptr<FIXTURE_ACQUISITION_DEVICE> device_ = std::make_shared<FIXTURE_ACQUISITION_DEVICE>();
    // Built from device_, which must therefore stay declared above it: members are initialised in
    // the order of their declaration.
    std::shared_ptr<TWAIN_CAMERA> camera_ = std::make_shared<TWAIN_CAMERA>(device_);
    TEMP_DIR dir_;
    // Read once, so that all ages in a test count from the same moment.
    std::filesystem::file_time_type now_ = std::filesystem::file_time_type::clock::now();
};

}  // namespace

TEST_F(Photographer, MadeReadyWithDefaults) {
    PHOTOGRAPHER p = make();
    // Nothing but make has touched the camera so far, so making the photographer is what connects
    // it.
    EXPECT_TRUE(camera_->is_connected());
    EXPECT_TRUE(camera_->is_ready());
    EXPECT_EQ(p.portrait_height_req(), 600);
    EXPECT_DOUBLE_EQ(p.max_scale(), 1.4);
    EXPECT_TRUE(p.is_delete_files_afterwards());
    EXPECT_EQ(p.laengenmass(), "mm");
    EXPECT_EQ(p.opening_angle(), 30.0);
    EXPECT_THROW(p.set_portrait_height(-1), CONTRACT_VIOLATION);
    EXPECT_THROW(p.set_max_scale(0.9), CONTRACT_VIOLATION);
    EXPECT_THROW(p.set_camera_directory(dir_.path() / "none"), CONTRACT_VIOLATION);
    // The only folder offered so far was refused just above, so there is none to search.
    EXPECT_THROW(p.newest_portrait_in_dir(), CONTRACT_VIOLATION) << "dir_is_set";
    EXPECT_THROW(PHOTOGRAPHER::make<IMAGE_IN_FOX>(nullptr, std::make_shared<DIST_SENSOR_DIMENSIONAL>()),
                 CONTRACT_VIOLATION);
}

TEST_F(Photographer, TakesAPictureWithTheCamera) {
    // Three outcomes are queued for three pictures, and each take uses up one in this order: a
    // bitmap, a cancel, nothing.
    device_->deliver(packed_dib(40, 300));
    device_->user_cancels();
    device_->deliver_nothing();
    PHOTOGRAPHER p = make();
    p.take();
    ASSERT_NE(p.photo(), nullptr);
    EXPECT_FALSE(p.no_new_portrait());
    EXPECT_FALSE(p.was_cancelled_by_user());
    EXPECT_EQ(p.photo()->image_source(), camera_.get());
    // Reaching the default 600 from 300 would need a factor of 2; the limit of 1.4 gives 300 * 1.4
    // = 420.
    EXPECT_EQ(p.photo()->server_image()->height(), 420) << "enlarged by at most 1.4";
    ASSERT_TRUE(camera_->image_str().has_value());

    // No photo either way; only the user's cancel in the device's dialog
    // says so.
    for (const bool cancelled : {true, false}) {
        SCOPED_TRACE(cancelled ? "the user cancels the device's dialog" : "the camera delivers nothing");
        p.take();
        EXPECT_EQ(p.photo(), nullptr);
        EXPECT_TRUE(p.no_new_portrait());
        EXPECT_EQ(p.was_cancelled_by_user(), cancelled);
    }
}

TEST_F(Photographer, ScalesToTheWantedHeight) {
    struct CASE {
        int required, height, scaled;
    };
    // The factor is the required height divided by the actual one. For 620 it is about 0.968, only
    // 3.2 % off, so the picture stays as it is; for 640 it is 0.9375, which is 6.25 % off and is
    // applied.
    const CASE cases[] = {
        {600, 620, 620},  // within 5 %
        {600, 640, 600},  // reduced by 0.9375
        {600, 300, 420},  // enlargement cut to 1.4
        {600, 480, 600},  // enlarged by 1.25
        {0, 300, 300},    // scaling off
    };
    for (const CASE& c : cases) {
        PHOTOGRAPHER p = make();
        p.set_portrait_height(c.required);
        auto portrait = EXT_PORTRAIT::make_from_string(bmp_of(10, c.height, pattern), nullptr, p.bild_prototype());
        // The portrait is made directly from the bytes, without the photographer, so this call is
        // the only scaling the height check sees.
        p.scale(*portrait->proc_portrait());
        EXPECT_EQ(portrait->server_image()->height(), c.scaled) << c.required << " " << c.height;
    }
}

TEST_F(Photographer, NewestPictureOfTheFolderAndTidying) {
    // The ages decide everything here: the text file d_new.txt at 10 seconds is younger than this
    // picture at 30, yet it must not be chosen. The height of 600 equals the wanted one, so no
    // scaling takes part.
    const auto newest = file_at("a_newest.bmp", bmp_of(8, 600, pattern), 30);
    const auto older = file_at("b_older.bmp", bmp_of(8, 600, pattern), 40);
    const auto old_text = file_at("c_old.txt", "text", 50);
    const auto new_text = file_at("d_new.txt", "text", 10);
    std::filesystem::create_directory(dir_.path() / "sub");
    // A link in the folder to a newer picture outside it is neither read nor
    // deleted.
    TEMP_DIR outside;
    const auto target = outside.write("keep.bmp", bmp_of(8, 8, pattern));
    // The target is made younger than every file in the folder, so following the link would make
    // it the newest picture and the test would notice.
    std::filesystem::last_write_time(target, now_);
    std::filesystem::create_symlink(target, dir_.path() / "link.bmp");

    PHOTOGRAPHER p = make();
    p.set_camera_directory(dir_.path());
    // This one call both picks the portrait and tidies the folder, since deleting is on by
    // default.
    auto portrait = p.newest_portrait_in_dir();
    ASSERT_NE(portrait, nullptr);
    EXPECT_EQ(portrait->file_source_name(), newest.string());
    EXPECT_FALSE(p.no_new_portrait());
    EXPECT_TRUE(std::filesystem::exists(newest));
    EXPECT_TRUE(std::filesystem::exists(new_text)) << "a later file without picture stays";
    EXPECT_TRUE(std::filesystem::exists(dir_.path() / "sub"));
    EXPECT_TRUE(std::filesystem::exists(target));
    EXPECT_TRUE(std::filesystem::is_symlink(dir_.path() / "link.bmp"));
    EXPECT_FALSE(std::filesystem::exists(older)) << "an older picture goes";
    EXPECT_TRUE(std::filesystem::exists(old_text)) << "only pictures are tidied away";

    // Asked again: the newest picture is the one in use.
    PHOTOGRAPHER again = make();
    again.set_camera_directory(dir_.path());
    // Naming the picture in use does not suppress it: the portrait is still returned, and only
    // no_new_portrait tells the caller that it is the same file.
    again.set_old_portrait_fn(newest.string());
    EXPECT_NE(again.newest_portrait_in_dir(), nullptr);
    EXPECT_TRUE(again.no_new_portrait());
}

TEST_F(Photographer, CameraStillWritingItsNewestFile) {
    const std::string jpeg = fox_image(40, 600, pattern)->to_string(IMAGE_HELP::jpg);
    const auto complete = file_at("p1.jpg", jpeg, 20);
    // Age 0 makes this the newest file, so the search has to try it, find that it does not decode,
    // and go on to p1.jpg.
    const auto half_written = file_at("p2.jpg", jpeg.substr(0, jpeg.size() / 2), 0);
    // Older than the chosen portrait, so it is deleted although it is damaged. The half-written
    // file cannot be decoded either but is younger, and that difference alone saves it.
    const auto damaged_old = file_at("p0.jpg", jpeg.substr(0, 400), 60);

    PHOTOGRAPHER p = make();
    p.set_camera_directory(dir_.path());
    auto portrait = p.newest_portrait_in_dir();
    ASSERT_NE(portrait, nullptr);
    EXPECT_EQ(portrait->file_source_name(), complete.string()) << "the newest picture that decodes";
    // The full height confirms that the portrait comes from a completely decoded picture.
    EXPECT_EQ(portrait->server_image()->height(), 600);
    EXPECT_FALSE(portrait->proc_portrait()->has_error_occurred());
    EXPECT_FALSE(p.no_new_portrait());
    EXPECT_TRUE(std::filesystem::exists(complete)) << "the portrait's own file stays";
    EXPECT_TRUE(std::filesystem::exists(half_written)) << "the camera is still writing it";
    EXPECT_FALSE(std::filesystem::exists(damaged_old)) << "an older picture goes";

    // Only the unfinished file: no new portrait, and the file stays.
    std::filesystem::remove(complete);
    // The first pass has already deleted p0.jpg, so only the half-written file is left. A new
    // photographer carries over nothing from the earlier search.
    PHOTOGRAPHER again = make();
    again.set_camera_directory(dir_.path());
    EXPECT_EQ(again.newest_portrait_in_dir(), nullptr);
    EXPECT_TRUE(again.no_new_portrait());
    EXPECT_TRUE(std::filesystem::exists(half_written));
}

TEST_F(Photographer, EmptyFolderAndKeptFiles) {
    PHOTOGRAPHER p = make();
    p.set_camera_directory(dir_.path());
    EXPECT_EQ(p.newest_portrait_in_dir(), nullptr);
    EXPECT_TRUE(p.no_new_portrait());

    file_at("new.bmp", bmp_of(8, 600, pattern), 10);
    const auto old = file_at("old.bmp", bmp_of(8, 600, pattern), 20);
    // Must come before the search, because the search itself does the deleting.
    p.set_delete_files_afterwards(false);
    p.set_camera_directory(dir_.path());
    EXPECT_NE(p.newest_portrait_in_dir(), nullptr);
    EXPECT_TRUE(std::filesystem::exists(old)) << "deleting switched off";
}

TEST_F(Photographer, PortraitFromAGivenFile) {
    PHOTOGRAPHER p = make();
    // No file name means that nothing was chosen, an ordinary outcome without a portrait. A name
    // whose file does not exist breaks the contract instead.
    EXPECT_EQ(p.portrait_in_file(std::nullopt), nullptr);
    EXPECT_TRUE(p.no_new_portrait());
    EXPECT_THROW(p.portrait_in_file(dir_.path() / "none.bmp"), CONTRACT_VIOLATION);

    const auto file = dir_.write("chosen.bmp", bmp_of(10, 640, pattern));
    auto portrait = p.portrait_in_file(file);
    ASSERT_NE(portrait, nullptr);
    // The flag was true after the empty choice above, so a successful read has to reset it.
    EXPECT_FALSE(p.no_new_portrait());
    // 640 is more than 5 % off the wanted 600, so a picture from a file is scaled by 0.9375 just
    // like one from the camera.
    EXPECT_EQ(portrait->server_image()->height(), 600);
    EXPECT_EQ(p.photo(), nullptr) << "only take sets the photo";

    // The ending promises a JPEG but the content is text. An existing file that cannot be read as
    // a picture yields null, not a contract violation.
    const auto text = dir_.write("notes.jpg", "no picture");
    EXPECT_EQ(p.portrait_in_file(text), nullptr);
    EXPECT_TRUE(p.no_new_portrait());

    // A picture file cut short gives no empty portrait.
    const std::string bmp = bmp_of(10, 640, pattern);
    const auto cut = dir_.write("cut.bmp", bmp.substr(0, bmp.size() / 2));
    EXPECT_EQ(p.portrait_in_file(cut), nullptr);
    EXPECT_TRUE(p.no_new_portrait());
}

TEST(TwainCamera, DevelopMakesThePhotoFromTheBitmap) {
    auto device = std::make_shared<FIXTURE_ACQUISITION_DEVICE>();
    device->deliver(packed_dib(12, 9));
    TWAIN_CAMERA camera(device);
    // The refusal comes before the device is asked: the single delivered bitmap is still there for
    // acquire below.
    EXPECT_THROW(camera.take(), CONTRACT_VIOLATION) << "no prototype";
    camera.set_prototype(std::make_shared<IMAGE_IN_FOX>());
    camera.connect();
    camera.acquire();
    // acquire fetches the bitmap and develop turns it into the portrait, so the two must run in
    // this order and after connect.
    camera.develop();
    ASSERT_NE(camera.portrait(), nullptr);
    EXPECT_EQ(camera.portrait()->server_image()->width(), 12);
    EXPECT_EQ(camera.photo(), camera.portrait());
    // The state is changed on the device alone, so is_activated has to ask the device and not rely
    // on something the camera remembered.
    device->set_state(TWAIN::state_source_manager_open);
    EXPECT_TRUE(camera.is_activated());
}
