// Image sources: the bitmap conversion, the bitmap record, the camera
// source over a fixture device, the file source and the distance sensor.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "imaging/camera.h"
#include "imaging/dist_sensor.h"
#include "imaging/file_system.h"
#include "imaging/image_dib.h"
#include "imaging/twain.h"
#include "platform/acquisition_fixture.h"
#include "settings/contract.h"
#include "support/temp_dir.h"

namespace {

// Reads four bytes with the lowest first, whatever the byte order of the machine. Going through
// unsigned char matters where char is signed: 0xC8 would otherwise widen to 0xFFFFFFC8 and spoil
// the upper bytes. The caller must make sure that four bytes are there.
std::uint32_t u32_at(const std::string& bytes, std::size_t at) {
    auto b = [&](std::size_t i) { return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + i])); };
    return b(0) | b(1) << 8 | b(2) << 16 | b(3) << 24;
}

// Stores the lowest bytes of the value with the lowest first, as bitmap headers need; 2 and 4 are
// the widths used here. The vector must already be long enough, since nothing is appended.
void put(std::vector<std::uint8_t>& out, std::size_t at, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

// A packed bitmap with the given header fields followed by `body` bytes
// (colour table and pixels) counting 0, 1, 2, ...
struct DIB_FIELDS {
    // The defaults describe a well-formed bitmap, so a case need only name what it changes. A row
    // of 3 pixels takes 9 bytes, padded to 12, and two rows fill the body of 24.
    std::int32_t width = 3;
    std::int32_t height = 2;
    std::uint16_t bitcount = 24;
    std::uint32_t compression = 0;
    std::uint32_t image_size = 0;
    std::uint32_t colours = 0;
    std::size_t body = 24;
    // This is just the number written into the header; make_dib reserves 40 bytes whatever it
    // says.
    std::uint32_t header_size = 40;
};

// Writes the fields at their offsets in the 40-byte info header and leaves the others at 0; the
// constant 1 at offset 12 is the plane count. A negative height keeps its two's complement bits
// through the cast, which is how a top-down bitmap is marked. The body is not checked against the
// fields, so contradictory blocks can be built on purpose.
std::vector<std::uint8_t> make_dib(const DIB_FIELDS& s) {
    std::vector<std::uint8_t> dib(40 + s.body, 0);
    put(dib, 0, s.header_size, 4);
    put(dib, 4, static_cast<std::uint32_t>(s.width), 4);
    put(dib, 8, static_cast<std::uint32_t>(s.height), 4);
    put(dib, 12, 1, 2);
    put(dib, 14, s.bitcount, 2);
    put(dib, 16, s.compression, 4);
    put(dib, 20, s.image_size, 4);
    put(dib, 32, s.colours, 4);
    // Counting bytes, which start again after 255, reveal a shifted or swapped copy that a uniform
    // body would hide.
    for (std::size_t i = 0; i < s.body; ++i) dib[40 + i] = static_cast<std::uint8_t>(i);
    return dib;
}

// Gives an empty string both for an empty file and for one that cannot be opened, so a caller that
// must tell them apart has to check existence itself.
std::string read_file(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

}  // namespace

TEST(DibToBmp, WellFormedBitmapsGetTheFileHeaderInFront) {
    struct CASE {
        const char* what;
        DIB_FIELDS fields;
        std::uint32_t offset, file_size, image_size_field;
    };
    // The offset is 14 + 40 bytes of headers plus four bytes per table colour: 256 colours give 54
    // + 1024 = 1078, and 16 give 118. Rows are padded to four bytes, so 10 pixels of 8 bits take
    // 12 bytes and ten rows 120. Likewise 33 pixels of 1 bit need 5 bytes and take 8. The
    // run-length coded case cannot be computed from its dimensions and uses its stated size of 50.
    const CASE cases[] = {
        {"24-bit 3 × 2: rows of 12 bytes", {3, 2, 24, 0, 0, 0, 24}, 54, 78, 24},
        {"the same with bytes beyond the pixels, which are left out", {3, 2, 24, 0, 0, 0, 40}, 54, 78, 24},
        {"stored top-down", {3, -2, 24, 0, 0, 0, 24}, 54, 78, 24},
        {"8-bit 10 × 10 with a full colour table", {10, 10, 8, 0, 0, 0, 1024 + 120}, 1078, 1198, 120},
        {"8-bit 10 × 10 stating 16 colours", {10, 10, 8, 0, 0, 16, 64 + 120}, 118, 238, 120},
        {"1-bit 33 × 1: rows of 8 bytes", {33, 1, 1, 0, 0, 0, 8 + 8}, 62, 70, 8},
        {"32-bit 1 × 1", {1, 1, 32, 0, 0, 0, 4}, 54, 58, 4},
        {"run-length coded 8-bit with its stored size", {10, 10, 8, 1, 50, 0, 1024 + 50}, 1078, 1128, 50},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::uint8_t> block = make_dib(c.fields);
        std::optional<std::string> bmp = dib::to_bmp_string(block);
        ASSERT_TRUE(bmp.has_value());
        ASSERT_EQ(bmp->size(), c.file_size);
        EXPECT_EQ(bmp->substr(0, 2), "BM");
        EXPECT_EQ(u32_at(*bmp, 2), c.file_size);
        EXPECT_EQ(u32_at(*bmp, 6), 0u) << "reserved words";
        EXPECT_EQ(u32_at(*bmp, 10), c.offset);
        // The image size field is at offset 20 of the info header, behind the 14-byte file header.
        // It must hold the computed size even where the source block states 0.
        EXPECT_EQ(u32_at(*bmp, 14 + 20), c.image_size_field);
        // Everything but the image size field is copied unchanged.
        std::string copied = bmp->substr(14);
        // The comparison covers as many bytes as were copied, because the block may be longer: in
        // the second case it has 80 bytes, of which 64 are taken.
        std::string original(block.begin(), block.begin() + static_cast<std::ptrdiff_t>(copied.size()));
        // Bytes 20 to 23 hold the image size and are left out of both comparisons.
        EXPECT_EQ(copied.substr(0, 20), original.substr(0, 20));
        EXPECT_EQ(copied.substr(24), original.substr(24));
    }
}

TEST(DibToBmp, MalformedBitmapsGiveNoImage) {
    struct CASE {
        const char* what;
        DIB_FIELDS fields;
    };
    // The blocks are built so that the named defect decides. With 257 colours the body has room
    // for the whole table, so the count itself must be refused. One pixel byte short means 23
    // bytes where two rows of 12 need 24, and the cut table has 1000 of its 1024 bytes. In the
    // last case a size calculated in 32 bits could wrap to something that fits into 64 bytes.
    const CASE cases[] = {
        {"a longer header", {.header_size = 108}},
        {"width 0", {.width = 0}},
        {"negative width", {.width = -3}},
        {"height 0", {.height = 0}},
        {"16 bits", {.bitcount = 16}},
        {"2 bits", {.bitcount = 2}},
        {"0 bits", {.bitcount = 0}},
        {"257 colours", {.colours = 257, .body = 24 + 257 * 4}},
        {"compressed without a size", {10, 10, 8, 1, 0, 0, 1024 + 50}},
        {"colour masks", {1, 1, 32, 3, 4, 0, 12 + 4}},
        {"run-length coding of another depth", {10, 10, 24, 1, 50, 0, 50}},
        {"run-length coded top-down", {10, -10, 8, 1, 50, 0, 1024 + 50}},
        {"one pixel byte short", {3, 2, 24, 0, 0, 0, 23}},
        {"colour table cut short", {10, 10, 8, 0, 0, 0, 1000}},
        {"stored size beyond the block", {10, 10, 8, 1, 5000, 0, 1024 + 50}},
        {"sizes that overflow 32 bits", {0x7FFFFFFF, 0x7FFFFFFF, 32, 0, 0, 0, 64}},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(dib::to_bmp_string(make_dib(c.fields)).has_value());
    }
    std::vector<std::uint8_t> short_header = make_dib({});
    // One byte less than the header, so the length has to be checked before a field is read; the
    // empty block is the extreme of the same rule.
    short_header.resize(39);
    EXPECT_FALSE(dib::to_bmp_string(short_header).has_value());
    EXPECT_FALSE(dib::to_bmp_string({}).has_value());
}

TEST(ImageDib, AnswersTheHeaderAndConvertsInMemory) {
    FIXTURE_ACQUISITION_DEVICE device;
    // A row of 640 × 3 = 1920 bytes is already a multiple of four, so the body needs no padding.
    device.deliver(make_dib({640, 480, 24, 0, 0, 0, 640 * 3 * 480}));
    {
        // The record takes over the acquired bitmap. The inner block ends its life at a known
        // point, so the count of frees can be checked before and after.
        IMAGE_DIB image(device.acquire());
        EXPECT_EQ(image.width(), 640);
        EXPECT_EQ(image.height(), 480);
        EXPECT_EQ(image.bitcount(), 24);
        EXPECT_EQ(image.pixel_count(), 640 * 480);
        EXPECT_FALSE(image.has_alpha());
        std::optional<std::string> first = image.content();
        ASSERT_TRUE(first.has_value());
        EXPECT_EQ(first->size(), 54u + 640 * 3 * 480);
        EXPECT_EQ(image.content(), first);

        // The replacement is not a real bitmap of this size, so getting it back shows that content
        // answers from the cache instead of converting again.
        image.set_content_cache("BMcached");
        EXPECT_EQ(image.content(), std::optional<std::string>("BMcached"));
        EXPECT_EQ(device.frees(), 0);
    }
    EXPECT_EQ(device.frees(), 1) << "the record frees its bitmap once";

    // The sign of the height states the row order alone; the record reports the size without it.
    device.deliver(make_dib({.height = -2}));
    EXPECT_EQ(IMAGE_DIB(device.acquire()).height(), 2);
    // Three bytes are too short for a header. The record still accepts such a block and answers
    // width 0 and no content, while a handle that holds nothing is refused.
    device.deliver({1, 2, 3});
    IMAGE_DIB scrap(device.acquire());
    EXPECT_EQ(scrap.width(), 0);
    EXPECT_FALSE(scrap.content().has_value());
    EXPECT_THROW(IMAGE_DIB(PACKED_DIB{}), CONTRACT_VIOLATION);
}

class TwainSource : public testing::Test {
protected:
    // GoogleTest builds a new fixture object for each test, so queued bitmaps and counters do not
    // carry over. The test shares ownership of the device with the sources and can read the
    // counters after a source is gone.
    std::shared_ptr<FIXTURE_ACQUISITION_DEVICE> device_ = std::make_shared<FIXTURE_ACQUISITION_DEVICE>();
};

TEST_F(TwainSource, ConnectsOnlyWhenAcquisitionIsAvailable) {
    TWAIN present(device_);
    present.connect();
    EXPECT_TRUE(present.is_connected());
    EXPECT_THROW(present.connect(), CONTRACT_VIOLATION);
    present.disconnect();
    EXPECT_FALSE(present.is_connected());

    device_->set_available(false);
    TWAIN absent(device_);
    // Connecting to an unavailable device does not throw; it leaves the source unconnected.
    // Callers must ask is_connected before taking, acquiring or disconnecting, as these break a
    // contract otherwise.
    absent.connect();
    EXPECT_FALSE(absent.is_connected());
    EXPECT_THROW(absent.take(), CONTRACT_VIOLATION);
    EXPECT_THROW(absent.acquire(), CONTRACT_VIOLATION);
    EXPECT_THROW(absent.disconnect(), CONTRACT_VIOLATION);

    TWAIN none(std::make_shared<NO_ACQUISITION_DEVICE>());
    none.connect();
    EXPECT_FALSE(none.is_connected());
    EXPECT_EQ(none.state(), TWAIN::state_pre_session);
}

TEST_F(TwainSource, TakeKeepsBmpBytesAndFreesEveryBitmapOnce) {
    // The device works through this queue in order, one entry per take: a good bitmap, a malformed
    // one, a cancel and nothing.
    device_->deliver(make_dib({}));
    device_->deliver({0xde, 0xad});  // malformed
    device_->user_cancels();
    device_->deliver_nothing();
    TWAIN camera(device_);
    camera.connect();

    camera.take();
    ASSERT_TRUE(camera.image_str().has_value());
    // 14 bytes of file header, 40 of info header and 24 of pixels. The bitmap is freed by the time
    // take returns, since the source keeps the converted bytes and not the handle.
    EXPECT_EQ(camera.image_str()->size(), 78u);
    EXPECT_EQ(camera.image_str()->substr(0, 2), "BM");
    EXPECT_EQ(device_->frees(), 1);
    EXPECT_FALSE(camera.was_cancelled_by_user());

    camera.take();
    EXPECT_FALSE(camera.image_str().has_value()) << "a malformed bitmap is no image";
    EXPECT_EQ(device_->frees(), 2);
    EXPECT_FALSE(camera.was_cancelled_by_user()) << "a malformed bitmap is the device's fault";

    camera.take();
    EXPECT_FALSE(camera.image_str().has_value()) << "a cancel is no image";
    EXPECT_TRUE(camera.was_cancelled_by_user());

    camera.take();
    EXPECT_FALSE(camera.image_str().has_value()) << "nothing is no image";
    EXPECT_FALSE(camera.was_cancelled_by_user()) << "the cancel before is forgotten";
    // All four takes reached the device, but two of them handed out a bitmap, and those two were
    // freed.
    EXPECT_EQ(device_->acquisitions(), 4);
    EXPECT_EQ(device_->handed_out(), 2);
    EXPECT_EQ(device_->frees(), 2) << "a cancel or nothing frees nothing";
}

TEST_F(TwainSource, HideUiAndStateGoToTheDevice) {
    TWAIN camera(device_);
    camera.set_hide_ui(true);
    EXPECT_TRUE(camera.hide_ui());
    camera.set_hide_ui(false);
    EXPECT_FALSE(camera.hide_ui());
    // The recorded calls show that each setting is passed on to the device at once, not merely
    // remembered by the source.
    EXPECT_EQ(device_->hide_ui_calls(), (std::vector<bool>{true, false}));
    device_->set_state(TWAIN::state_source_manager_open);
    EXPECT_EQ(camera.state(), 3);
}

TEST_F(TwainSource, AcquireThenDevelopHandsTheBitmapToTheRecord) {
    // The widths 3, 4 and 5 identify the bitmaps, so the record's width tells which one it
    // received. Both bodies of 32 bytes are large enough: width 5 needs two rows of 16, width 4
    // two rows of 12.
    device_->deliver(make_dib({}));
    device_->deliver(make_dib({.width = 4, .body = 32}));
    device_->deliver(make_dib({.width = 5, .body = 32}));
    {
        TWAIN camera(device_);
        camera.connect();
        // The order is acquire, then develop, once per bitmap. Developing moves the bitmap from
        // the source into the record, so a second call has nothing to hand over and breaks the
        // contract.
        EXPECT_THROW(camera.develop(), CONTRACT_VIOLATION);
        camera.acquire();
        camera.acquire();
        EXPECT_EQ(device_->frees(), 1) << "a bitmap not developed is freed when the next comes";
        camera.develop();
        ASSERT_NE(camera.dib(), nullptr);
        EXPECT_EQ(camera.dib()->width(), 4);
        EXPECT_FALSE(camera.handle_ptr().is_held());
        EXPECT_THROW(camera.develop(), CONTRACT_VIOLATION) << "the record owns the bitmap now";
        EXPECT_EQ(device_->frees(), 1);
        camera.acquire();
        camera.develop();
        EXPECT_EQ(camera.dib()->width(), 5);
        EXPECT_EQ(device_->frees(), 2) << "the earlier record went with its bitmap";
    }
    // Leaving the block destroys the source and with it the last record, which brings the frees to
    // one for each of the three bitmaps.
    EXPECT_EQ(device_->frees(), 3);
}

TEST_F(TwainSource, SaveWritesTheImageOrReportsFailure) {
    TEMP_DIR dir;
    TWAIN camera(device_);
    camera.connect();
    EXPECT_FALSE(camera.save(dir.path() / "none.bmp")) << "no image yet";
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "none.bmp"));

    device_->deliver(make_dib({}));
    camera.take();
    // The old file has 500 bytes and the image 78, so leftovers of the old content would show in
    // the comparison.
    dir.write("photo.bmp", std::string(500, 'x'));
    EXPECT_TRUE(camera.save(dir.path() / "photo.bmp"));
    EXPECT_EQ(read_file(dir.path() / "photo.bmp"), *camera.image_str()) << "an existing file is emptied first";
    // A directory as target and a missing parent folder are both reported by false; the folder is
    // not created.
    EXPECT_FALSE(camera.save(dir.path()));
    EXPECT_FALSE(camera.save(dir.path() / "missing-folder" / "photo.bmp"));
}

// The device set here serves every source built without one, so it is shared by the whole process.
// It is taken back at the end so that later tests do not find this device. The check before that
// is an EXPECT, because a failed ASSERT would return and skip the reset.
TEST_F(TwainSource, PlainConstructionUsesTheDeviceOfTheRun) {
    acquisition::use_device(device_);
    device_->deliver(make_dib({}));
    TWAIN camera;
    camera.connect();
    camera.take();
    EXPECT_TRUE(camera.image_str().has_value());
    acquisition::use_device(nullptr);
}

// A camera made as the program's camera is: a TWAIN source and a CAMERA at
// once, sharing one set of connection flags.
class TWAIN_TEST_CAMERA : public TWAIN, public CAMERA {
public:
    explicit TWAIN_TEST_CAMERA(std::shared_ptr<ACQUISITION_DEVICE> device) : TWAIN(std::move(device)) {}
    // These overrides give both bases one answer, taken from TWAIN. The qualified calls are
    // needed, as an unqualified call would reach the override again and recurse without end.
    bool is_available() override { return TWAIN::is_available(); }
    int state() override { return TWAIN::state(); }
    bool is_activated() override { return state() >= TWAIN::state_source_manager_open; }
    bool hide_ui() const override { return TWAIN::hide_ui(); }
    void set_hide_ui(bool hide) override { TWAIN::set_hide_ui(hide); }
    std::shared_ptr<EXT_IMAGE> photo() const override { return nullptr; }
    const std::optional<std::string>& image_str() const override { return TWAIN::image_str(); }
    bool was_cancelled_by_user() const override { return TWAIN::was_cancelled_by_user(); }
    // The flag is set after the base call, so it stays false when developing breaks a contract.
    void develop() override {
        TWAIN::develop();
        developed = true;
    }
    // This one goes to CAMERA instead of TWAIN. Its take runs through the virtual functions of
    // this class, which is how the develop above gets called and a record comes to exist.
    void take() override { CAMERA::take(); }
    double opening_angle() const override { return standard_opening_angle; }
    void connect() override { TWAIN::connect(); }
    void disconnect() override { TWAIN::disconnect(); }
    void execute() override { TWAIN::execute(); }

    bool developed = false;
};

TEST_F(TwainSource, CameraTakeExecutesThenDevelops) {
    device_->deliver(make_dib({}));
    TWAIN_TEST_CAMERA camera(device_);
    EXPECT_FALSE(camera.is_ready());
    EXPECT_THROW(camera.take(), CONTRACT_VIOLATION);
    camera.connect();
    // The connection was made through TWAIN; asking through each base shows that both see the same
    // flags.
    EXPECT_TRUE(static_cast<CAMERA&>(camera).is_connected());
    EXPECT_TRUE(static_cast<TWAIN&>(camera).is_connected());
    camera.take();
    EXPECT_TRUE(camera.developed);
    ASSERT_NE(camera.dib(), nullptr);
    EXPECT_EQ(camera.dib()->content()->size(), 78u);
    // Connected and activated are separate: the device's state was not raised to
    // state_source_manager_open here, so the camera is not activated even after a picture.
    EXPECT_FALSE(camera.is_activated());
    EXPECT_EQ(camera.opening_angle(), 30.0);
}

TEST(FileSystem, MissingEmptyAndDirectoryPaths) {
    TEMP_DIR dir;
    dir.write("empty.jpg", "");
    struct CASE {
        const char* what;
        std::filesystem::path path;
        bool connected;
        std::optional<std::string> data;
    };
    // An absent value and an empty string mean different things: no connection against a connected
    // file without bytes. A missing file or a directory is not counted as an error.
    const CASE cases[] = {
        {"missing file", dir.path() / "missing.jpg", false, std::nullopt},
        {"empty file", dir.path() / "empty.jpg", true, std::string()},
        {"directory", dir.path(), false, std::nullopt},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.what);
        // Both ways of making a source must agree. Each connects and reads by itself, since the
        // data is there without a call to execute.
        for (const FILE_SYSTEM& source : {FILE_SYSTEM::make(c.path.string()), FILE_SYSTEM::make_direct(c.path)}) {
            EXPECT_EQ(source.is_connected(), c.connected);
            EXPECT_EQ(source.data(), c.data);
            EXPECT_FALSE(source.has_error_occurred());
        }
    }
    EXPECT_THROW(FILE_SYSTEM::make(""), CONTRACT_VIOLATION);
    FILE_SYSTEM missing = FILE_SYSTEM::make((dir.path() / "missing.jpg").string());
    // The source exists but is not connected, so reading and disconnecting break a contract, as
    // does an empty file name.
    EXPECT_THROW(missing.execute(), CONTRACT_VIOLATION);
    EXPECT_THROW(missing.get_data(), CONTRACT_VIOLATION);
    EXPECT_THROW(missing.disconnect(), CONTRACT_VIOLATION);
    EXPECT_THROW(missing.set_filename(""), CONTRACT_VIOLATION);
}

TEST(FileSystem, ReadsOncePerConnectionUnlessTheReadWasEmpty) {
    TEMP_DIR dir;
    std::filesystem::path photo = dir.write("photo.png", "first");
    FILE_SYSTEM source = FILE_SYSTEM::make(photo.string());
    EXPECT_EQ(source.data(), std::optional<std::string>("first"));
    // The file changes while the source is connected, which exposes any second read. Disconnecting
    // drops the kept bytes, so the next connection sees the new content.
    dir.write("photo.png", "second");
    source.get_data();
    EXPECT_EQ(source.data(), std::optional<std::string>("first")) << "the bytes of the first read";
    EXPECT_THROW(source.connect(), CONTRACT_VIOLATION);
    source.disconnect();
    EXPECT_FALSE(source.is_connected());
    EXPECT_FALSE(source.data().has_value());
    source.connect();
    source.execute();
    EXPECT_EQ(source.data(), std::optional<std::string>("second"));

    // Empty bytes count as not yet read, so execute goes to the file again without a new
    // connection.
    std::filesystem::path empty = dir.write("empty.png", "");
    FILE_SYSTEM later = FILE_SYSTEM::make_direct(empty);
    EXPECT_EQ(later.data(), std::optional<std::string>(""));
    dir.write("empty.png", "filled");
    later.execute();
    EXPECT_EQ(later.data(), std::optional<std::string>("filled")) << "an empty read is read again";
}

TEST(FileSystem, UnreadableFilesAreReportedFailures) {
    TEMP_DIR dir;
    // The file has to be empty here: bytes already read would be kept, and get_data would not
    // notice that the file is gone. With an empty first read it tries again and fails.
    std::filesystem::path gone = dir.write("gone.bmp", "");
    FILE_SYSTEM source = FILE_SYSTEM::make(gone.string());
    std::filesystem::remove(gone);
    source.get_data();
    EXPECT_TRUE(source.has_error_occurred());
    EXPECT_FALSE(source.data().has_value());

    std::filesystem::path huge = dir.write("huge.bmp", "BM");
    // One byte over the limit is the smallest size that must be refused. The source stays
    // connected, so callers have to look at has_error_occurred as well as the connection.
    std::filesystem::resize_file(huge, FILE_SYSTEM::max_file_size + 1);  // sparse: costs no disk space
    FILE_SYSTEM too_large = FILE_SYSTEM::make(huge.string());
    EXPECT_TRUE(too_large.is_connected());
    EXPECT_TRUE(too_large.has_error_occurred());
    EXPECT_FALSE(too_large.data().has_value());
}

TEST(DistSensor, TheStubMeasuresItsNominalDistance) {
    DIST_SENSOR_DIMENSIONAL sensor;
    EXPECT_EQ(sensor.laengenmass(), "mm");
    EXPECT_EQ(sensor.laengenmass_in_mm(), 1.0);
    EXPECT_THROW(sensor.trigger(), CONTRACT_VIOLATION);
    EXPECT_THROW(sensor.distance(), CONTRACT_VIOLATION) << "nothing measured yet";
    sensor.connect();
    EXPECT_THROW(sensor.connect(), CONTRACT_VIOLATION);
    EXPECT_FALSE(sensor.is_out_of_range());
    // running_measurement answers directly, while distance returns what get_distance stored and
    // breaks a contract until there is a stored value.
    EXPECT_EQ(sensor.running_measurement(), 550.0);
    sensor.get_distance();
    EXPECT_EQ(sensor.distance(), 550.0);
    EXPECT_FALSE(sensor.was_out_of_range());
    sensor.disconnect();
    EXPECT_FALSE(sensor.is_connected());
    EXPECT_THROW(sensor.disconnect(), CONTRACT_VIOLATION);
}

TEST(DistSensor, MeasuringOutOfRangeStopsAfterABoundedNumberOfTriggers) {
    // The override replaces the reading inside the base class's measuring loop and keeps it out of
    // range, so only the trigger limit can end the loop. The counter is mutable because the
    // overridden function is const.
    struct TOO_FAR : DIST_SENSOR_DIMENSIONAL {
        double running_measurement() const override {
            ++readings;
            return 700.0;
        }
        mutable int readings = 0;
    } sensor;
    sensor.connect();
    // Reset after connecting, so that readings made by connect would not be counted.
    sensor.readings = 0;
    sensor.get_distance();
    EXPECT_TRUE(sensor.was_out_of_range());
    EXPECT_TRUE(sensor.is_out_of_range());
    // The order of the checks matters: was_out_of_range reports the stored result without a
    // reading, while is_out_of_range takes the one extra reading counted here.
    EXPECT_EQ(sensor.readings, DIST_SENSOR::max_triggers + 1);  // the triggers and the one range test
}
