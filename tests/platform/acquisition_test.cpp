// The acquisition layer: bitmap ownership, the choice of device, the packing
// of pixels into a bitmap, and acquisition through SANE's test device.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>

#include "platform/acquisition.h"
#include "platform/acquisition_fixture.h"
#include "platform/acquisition_sane.h"
#include "settings/contract.h"
#include "support/sane_test_device.h"
#include "support/scoped_env.h"
#include "support/temp_dir.h"

namespace {

// Reads four bytes with the lowest first; the caller must make sure that at + 3 is inside the
// span, which is not checked here. The top byte is widened to unsigned before the shift because a
// byte of 128 or more, promoted to int, would be shifted into the sign bit.
std::uint32_t u32_at(std::span<const std::uint8_t> bytes, std::size_t at) {
    return bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | static_cast<std::uint32_t>(bytes[at + 3]) << 24;
}

}  // namespace

TEST(PackedDib, ReleaseRunsExactlyOnceWhateverPathTheHandleTakes) {
    int frees = 0;
    // The counter is captured by reference, so every copy of this callback held by a handle adds
    // to the same total.
    auto release = [&frees] { ++frees; };
    {
        PACKED_DIB first({1, 2, 3}, release);
        PACKED_DIB moved(std::move(first));
        // Reading a moved-from handle is deliberate: a move must leave it empty, or two
        // destructors would release the same bitmap.
        EXPECT_FALSE(first.is_held());
        EXPECT_TRUE(moved.is_held());
        EXPECT_EQ(moved.bytes().size(), 3u);
        PACKED_DIB assigned;
        // The target holds nothing yet, so this assignment only transfers ownership and the count
        // stays at 0.
        assigned = std::move(moved);
        EXPECT_EQ(frees, 0);
        assigned.free();
        EXPECT_EQ(frees, 1);
        EXPECT_TRUE(assigned.bytes().empty());
        // A second free on the same handle must do nothing; the count is checked after the block,
        // once the destructors have run as well.
        assigned.free();
    }
    EXPECT_EQ(frees, 1) << "freed once, not again by the destructors";

    {
        PACKED_DIB target({9}, release);
        target = PACKED_DIB({7}, release);  // the bitmap held before is freed on assignment
        // Assigning releases the bitmap {9}, raising the count from 1 to 2. The bitmap {7} follows
        // when target leaves the block, which makes 3.
        EXPECT_EQ(frees, 2);
    }
    EXPECT_EQ(frees, 3);

    PACKED_DIB nothing;
    EXPECT_FALSE(nothing);
    // An empty handle has no release callback, and freeing it must still be harmless.
    nothing.free();
}

TEST(FixtureDevice, HandsOutItsOutcomesInOrderAndCountsFrees) {
    FIXTURE_ACQUISITION_DEVICE device;
    device.deliver({1, 2});
    device.user_cancels();
    device.deliver_nothing();
    {
        // This handle stays alive until the block ends, which is why the count of frees is 0
        // inside the block and 1 after it.
        PACKED_DIB first = device.acquire();
        EXPECT_TRUE(first.is_held());
        EXPECT_FALSE(device.was_cancelled_by_user());
        EXPECT_FALSE(device.acquire().is_held()) << "the cancel";
        EXPECT_TRUE(device.was_cancelled_by_user());
        EXPECT_FALSE(device.acquire().is_held()) << "nothing";
        // An empty result alone does not tell a cancel from a failure. The flag does, and it
        // describes the latest acquisition, so the earlier cancel must be gone by now.
        EXPECT_FALSE(device.was_cancelled_by_user()) << "no cancel";
        // Outcomes may be added after acquisitions have begun; this one is served next because the
        // queue is empty at this point.
        device.user_cancels();
        EXPECT_FALSE(device.acquire().is_held()) << "the second cancel";
        EXPECT_FALSE(device.acquire().is_held()) << "nothing left";
        EXPECT_FALSE(device.was_cancelled_by_user()) << "nothing left is no cancel";
        EXPECT_EQ(device.frees(), 0);
    }
    // The five are the bitmap, the cancel, the empty delivery, the second cancel and the call with
    // nothing left. Failed attempts count as acquisitions but not as handed out.
    EXPECT_EQ(device.acquisitions(), 5);
    EXPECT_EQ(device.handed_out(), 1);
    EXPECT_EQ(device.frees(), 1);
}

TEST(DeviceChoice, NamesPickTheBackendAndTheEnvironmentWins) {
    // Empty, "none" and unknown names give a device object that reports itself unavailable, not a
    // null pointer, so callers can query the result directly.
    EXPECT_FALSE(acquisition::make_device("")->is_available());
    EXPECT_FALSE(acquisition::make_device("none")->is_available());
    EXPECT_FALSE(acquisition::make_device("scanner-of-dreams")->is_available());
    EXPECT_EQ(acquisition::make_device("none")->state(), 1);

    auto sane = acquisition::make_device("SANE:test:1");
    auto* as_sane = dynamic_cast<SANE_ACQUISITION_DEVICE*>(sane.get());
    ASSERT_NE(as_sane, nullptr);
    // The prefix is matched regardless of case and ends at the first colon; the rest is the device
    // name, here still containing a colon.
    EXPECT_EQ(as_sane->device_name(), "test:1") << "device names keep their own colons";
    auto first_sane = acquisition::make_device("sane");
    ASSERT_NE(dynamic_cast<SANE_ACQUISITION_DEVICE*>(first_sane.get()), nullptr);
    EXPECT_EQ(dynamic_cast<SANE_ACQUISITION_DEVICE*>(first_sane.get())->device_name(), "");

    {
        SCOPED_ENV unset(acquisition::environment_variable, "");
        EXPECT_EQ(acquisition::configured_choice("sane"), "sane") << "an empty variable leaves the setting";
    }
    SCOPED_ENV set(acquisition::environment_variable, "none");
    EXPECT_EQ(acquisition::configured_choice("sane:test:0"), "none");
}

TEST(DeviceChoice, InstalledDeviceServesTheRun) {
    auto fixture = std::make_shared<FIXTURE_ACQUISITION_DEVICE>();
    acquisition::use_device(fixture);
    EXPECT_EQ(acquisition::current_device(), fixture);
    // Passing null removes the installed device, so the next query goes back to the configured
    // choice and later tests do not receive this fixture.
    acquisition::use_device(nullptr);
    // Forcing "none" makes the result independent of the scanner or setting of the machine running
    // the test.
    SCOPED_ENV none(acquisition::environment_variable, "none");
    EXPECT_FALSE(acquisition::current_device()->is_available());
}

TEST(PackRgbAsDib, WritesBottomUpBgrRowsPaddedToFourBytes) {
    // 2 × 2 pixels: top row red, green; bottom row blue, white.
    const std::vector<std::uint8_t> rgb = {255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255};
    std::vector<std::uint8_t> dib = acquisition::pack_rgb_as_dib(rgb, 2, 2);
    // A row holds 2 x 3 = 6 bytes and is padded to 8, so two rows follow the 40-byte header. This
    // must stop the test on a mismatch, since the checks below index into the buffer.
    ASSERT_EQ(dib.size(), 40u + 2 * 8);
    EXPECT_EQ(u32_at(dib, 0), 40u);
    // Width and height lie at offsets 4 and 8. A positive height marks the rows as stored
    // bottom-up in this bitmap format.
    EXPECT_EQ(u32_at(dib, 4), 2u);
    EXPECT_EQ(u32_at(dib, 8), 2u);
    EXPECT_EQ(dib[12], 1);   // planes
    EXPECT_EQ(dib[14], 24);  // bits per pixel
    // Zero at offset 16 means uncompressed; offset 20 holds the size of the padded rows without
    // the header, 2 x 8 = 16.
    EXPECT_EQ(u32_at(dib, 16), 0u);
    EXPECT_EQ(u32_at(dib, 20), 16u);
    const std::vector<std::uint8_t> rows(dib.begin() + 40, dib.end());
    const std::vector<std::uint8_t> expected = {255, 0, 0, 255, 255, 255, 0, 0,   // bottom row first: blue, white
                                                0, 0, 255, 0, 255, 0, 0, 0};      // then the top row: red, green
    EXPECT_EQ(rows, expected);

    // Three rows of two pixels need 18 bytes but 12 are given. The next call passes an empty
    // buffer that matches its zero width, so there the dimension itself is refused.
    EXPECT_THROW(acquisition::pack_rgb_as_dib(rgb, 2, 3), CONTRACT_VIOLATION);
    EXPECT_THROW(acquisition::pack_rgb_as_dib({}, 0, 1), CONTRACT_VIOLATION);
}

// SANE's test device, enabled for these tests alone through a configuration
// folder of their own (support/sane_test_device.h). At 25.4 dots an inch
// the test device makes a 30 mm × 25 mm area 29 × 24 pixels.
class SaneTestDevice : public testing::Test {
protected:
    // One folder serves the whole suite; the tests overwrite the configuration in it rather than
    // make a new one.
    static void SetUpTestSuite() { dir_ = new TEMP_DIR; }
    static void TearDownTestSuite() {
        // The variable is cleared before the folder is deleted, so it does not go on naming a path
        // that no longer exists.
        unsetenv("SANE_CONFIG_DIR");
        delete dir_;
        dir_ = nullptr;
    }

    static void configure(const std::string& backends, const std::string& test_options) {
        // The base options restate each setting that some test overrides, such as three-pass and
        // depth; otherwise a value from an earlier call would carry over. Tests call this before
        // they construct their device.
        sane_test::configure(dir_->path(), backends,
                             "number_of_devices 2\nresolution 25.4\nbr_x 30.0\nbr_y 25.0\nmode Gray\ndepth 8\n"
                             "hand-scanner false\nthree-pass false\ntest-picture \"Solid white\"\n" +
                                 test_options);  // later lines win; the backend keeps values not given
    }

    // Checks the header and answers the bitmap's rows, bottom row first.
    static void expect_24bit(const PACKED_DIB& bitmap, std::uint32_t width, std::uint32_t height) {
        // A failed ASSERT leaves this helper but not the calling test, so callers that read the
        // pixels afterwards check for a failure first.
        ASSERT_TRUE(bitmap.is_held());
        std::span<const std::uint8_t> bytes = bitmap.bytes();
        ASSERT_GE(bytes.size(), 40u);
        EXPECT_EQ(u32_at(bytes, 4), width);
        EXPECT_EQ(u32_at(bytes, 8), height);
        EXPECT_EQ(bytes[14], 24);
        // Rows are rounded up to a multiple of four bytes: 29 pixels take 87 bytes, stored as 88,
        // so 24 rows and the header make 2152.
        EXPECT_EQ(bytes.size(), 40u + (width * 3 + 3) / 4 * 4 * height);
    }

    static TEMP_DIR* dir_;
};

TEMP_DIR* SaneTestDevice::dir_ = nullptr;

TEST_F(SaneTestDevice, AcquiresOneColourImageOfTheConfiguredSize) {
    struct CASE {
        const char* what;
        std::string options;
        std::uint32_t width, height;
    };
    // However the samples arrive, the result must have the same 24-bit layout: separate colour
    // frames are merged, 16-bit samples reduced to one byte, and an unannounced height taken from
    // the data received.
    const CASE cases[] = {
        {"one RGB frame", "", 29, 24},
        {"three single-colour frames", "three-pass true\n", 29, 24},
        {"16-bit samples", "depth 16\n", 29, 24},
        {"a hand scanner that tells its length only by ending (11 cm wide)", "hand-scanner true\n", 109, 169},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.what);
        configure("test\n", c.options);
        SANE_ACQUISITION_DEVICE device("test:0");
        EXPECT_TRUE(device.is_available());
        PACKED_DIB bitmap = device.acquire();
        EXPECT_EQ(device.state(), 1) << "the session ends with the acquisition";
        expect_24bit(bitmap, c.width, c.height);
        // Going on after a failed header check could read rows from a bitmap that is empty or has
        // another size.
        if (testing::Test::HasFailure()) return;
        const std::size_t row_size = (c.width * 3 + 3) / 4 * 4;
        std::span<const std::uint8_t> rows = bitmap.bytes().subspan(40);
        bool white = true, padded = true;
        for (std::size_t i = 0; i < rows.size(); ++i) {
            // With 29 pixels, bytes 0 to 86 of a row are samples and byte 87 is padding, which
            // must be zero. Collecting the outcome in two flags yields one message instead of one
            // per byte.
            if (i % row_size < c.width * 3) white = white && rows[i] == 255;
            else padded = padded && rows[i] == 0;
        }
        EXPECT_TRUE(white) << "every channel of every pixel is white";
        EXPECT_TRUE(padded);
    }
}

TEST_F(SaneTestDevice, FirstDeviceIsTakenAndRowsAreStoredBottomUp) {
    // The test device's grid: rows 0 to 10 start white and turn black at
    // column 10, rows 11 to 19 start black.
    configure("test\n", "test-picture \"Grid\"\n");
    SANE_ACQUISITION_DEVICE device;
    PACKED_DIB bitmap = device.acquire();
    expect_24bit(bitmap, 29, 24);
    if (HasFailure()) return;
    auto grey_at = [&](std::size_t image_row, std::size_t column) {
        // Image row 0 is stored last: in 24 rows it is stored row 23, starting at byte 40 + 23 x
        // 88 = 2064. One channel is enough to read because the grid is black and white.
        std::size_t stored_row = 23 - image_row;
        return bitmap.bytes()[40 + stored_row * 88 + column * 3];
    };
    EXPECT_EQ(grey_at(0, 0), 255);
    EXPECT_EQ(grey_at(0, 10), 0);
    // Rows 10 and 13 are the telling pair. They mirror each other in 24 rows, so a bitmap stored
    // top-down would swap them and fail both checks in column 0.
    EXPECT_EQ(grey_at(10, 0), 255);
    EXPECT_EQ(grey_at(13, 0), 0);
    EXPECT_EQ(grey_at(13, 10), 255);
}

TEST_F(SaneTestDevice, WithoutBackendsNothingIsAvailableAndNothingAcquired) {
    configure("", "");
    SANE_ACQUISITION_DEVICE first;
    EXPECT_FALSE(first.is_available());
    // Acquiring without a device is allowed and gives an empty bitmap; the device must also be
    // back in state 1 afterwards.
    EXPECT_FALSE(first.acquire().is_held());
    EXPECT_EQ(first.state(), 1);
}

// A dialog that answers by itself: it notes what the device was doing while
// it was shown, takes the previews asked of it and then answers.
class SCRIPTED_DIALOG : public ACQUISITION_DIALOG {
public:
    bool ready_to_take(const PREVIEW& preview) override {
        ++shown;
        // The state is read before and after the previews, to show that taking them neither closes
        // the device nor leaves it in another state.
        state_while_shown = device->state();
        for (int k = 0; k < previews_wanted; ++k) previews.push_back(preview());
        state_after_previews = device->state();
        return take;
    }

    // Not owned, and dereferenced without a check, so it must be set before the dialog is shown.
    ACQUISITION_DEVICE* device = nullptr;
    int previews_wanted = 2;
    bool take = true;
    int shown = 0;
    int state_while_shown = 0;
    int state_after_previews = 0;
    // Each entry is optional because a preview can come back without a picture.
    std::vector<std::optional<RGB_PICTURE>> previews;
};

TEST_F(SaneTestDevice, TheDialogStandsBetweenTheOpenDeviceAndThePicture) {
    configure("test\n", "mode Color\ntest-picture \"Color pattern\"\n");
    struct CASE {
        const char* what;
        bool hidden;
        bool installed;
        bool take;
        int shown;
        bool picture;
        bool cancelled;
    };
    const CASE cases[] = {
        {"shown, the picture asked for", false, true, true, 1, true, false},
        {"shown, cancelled", false, true, false, 1, false, true},
        {"hidden: the picture at once", true, true, false, 0, true, false},
        {"no dialog installed: the picture at once", false, false, false, 0, true, false},
    };
    for (const CASE& c : cases) {
        SCOPED_TRACE(c.what);
        SANE_ACQUISITION_DEVICE device("test:0");
        auto dialog = std::make_shared<SCRIPTED_DIALOG>();
        dialog->device = &device;
        dialog->take = c.take;
        // The dialog is installed globally, not per device, so it is in place before the
        // acquisition starts.
        acquisition::use_dialog(c.installed ? dialog : nullptr);
        device.set_hide_ui(c.hidden);
        PACKED_DIB bitmap = device.acquire();
        // Removed before the checks, since an ASSERT that leaves the test early would otherwise
        // keep this dialog installed for later tests.
        acquisition::use_dialog(nullptr);
        EXPECT_EQ(dialog->shown, c.shown);
        EXPECT_EQ(bitmap.is_held(), c.picture);
        if (c.picture) expect_24bit(bitmap, 29, 24);
        EXPECT_EQ(device.state(), 1) << "the session ends with the acquisition";
        EXPECT_EQ(device.was_cancelled_by_user(), c.cancelled);
        if (c.cancelled) {
            // The user interface is hidden so that this acquisition goes straight to the picture;
            // its success must also clear the cancel flag of the one before.
            device.set_hide_ui(true);
            EXPECT_TRUE(device.acquire().is_held());
            EXPECT_FALSE(device.was_cancelled_by_user()) << "the next acquisition forgets the cancel";
        }
        // If the dialog was not shown, its recorded states are still 0 and there are no previews
        // to examine.
        if (c.shown == 0) continue;
        EXPECT_EQ(dialog->state_while_shown, 5) << "the device is open and enabled while the dialog is up";
        EXPECT_EQ(dialog->state_after_previews, 5);
        // The test device has no preview mode: each preview is an ordinary picture.
        ASSERT_EQ(dialog->previews.size(), 2u);
        for (const std::optional<RGB_PICTURE>& preview : dialog->previews) {
            ASSERT_TRUE(preview.has_value());
            EXPECT_EQ(preview->width, 29);
            EXPECT_EQ(preview->height, 24);
            // Preview pixels are packed without row padding: 29 x 24 x 3 = 2088 bytes, against
            // 2112 for the padded rows of the bitmap.
            EXPECT_EQ(preview->rgb.size(), 29u * 24u * 3u);
        }
    }
}
