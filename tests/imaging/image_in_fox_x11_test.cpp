// Under a display: images and icons are realised when loaded, and what the
// server shows follows the pixels after edits in place, the toolkit's own
// crop and scaling, and rebuilding transforms. The server-side picture is
// read back with the toolkit's restore, which overwrites the client buffer
// with what the server holds.
#include <gtest/gtest.h>

#include "image_test_support.h"
#include "imaging/icon_in_fox.h"

using namespace image_test;
using namespace FX;

namespace {

const auto* const fox_environment =
    ::testing::AddGlobalTestEnvironment(new FOX_ENVIRONMENT(FOX_APPLICATION_SCOPE::DISPLAY::open));

// Pure colours survive every server pixel format unchanged.
PIXEL primaries(int r, int c) {
    switch ((r + 2 * c) % 4) {
        case 0: return PIXEL(255, 0, 0);
        case 1: return PIXEL(0, 255, 0);
        case 2: return PIXEL(0, 0, 255);
        default: return PIXEL(255, 255, 255);
    }
}

// What the server shows, read back into the client buffer.
std::string shown(IMAGE_IN_FOX& image) {
    image.content()->restore();
    return image.pix_string();
}

}  // namespace

TEST(ImageInFoxOnDisplay, ImagesAndIconsAreRealisedAndReRenderedAfterEdits) {
    for (const bool icon : {false, true}) {
        SCOPED_TRACE(icon ? "icon" : "image");
        std::unique_ptr<IMAGE_IN_FOX> image = icon ? std::make_unique<ICON_IN_FOX>() : std::make_unique<IMAGE_IN_FOX>();
        ASSERT_TRUE(image->make(fox_image(8, 6, primaries)->to_string(2)));
        ASSERT_NE(image->content()->id(), 0u);
        EXPECT_EQ(shown(*image), rgb_of(8, 6, primaries));

        // A single pixel written in place is shown once the image is asked for.
        image->put(PIXEL(0, 0, 255), 0, 0);
        EXPECT_EQ(image->item(0, 0), PIXEL(0, 0, 255));
        EXPECT_EQ(shown(*image).substr(0, 3), std::string("\x00\x00\xff", 3));

        // A whole-picture edit through the buffer view.
        pixel_kernels::invert_rgb(image->buffer_view());
        image->changed_in_place();
        const std::string inverted = image->pix_string();
        EXPECT_EQ(shown(*image), inverted);

        // The toolkit's crop and a rebuilding transform are shown too.
        image->crop(1, 1, 5, 4);
        const std::string cropped = image->pix_string();
        EXPECT_EQ(shown(*image), cropped);
        image->mirror();
        ASSERT_NE(image->content()->id(), 0u);
        const std::string mirrored = image->pix_string();
        EXPECT_EQ(shown(*image), mirrored);
    }
}

// A working copy is never realised: not when it is made, nor after edits in
// place or a rebuilding transform; its original stays realised. A working
// copy of an empty prototype makes images that load off the display.
TEST(ImageInFoxOnDisplay, AWorkingCopyStaysOffTheDisplay) {
    for (const bool icon : {false, true}) {
        SCOPED_TRACE(icon ? "icon" : "image");
        std::unique_ptr<IMAGE_IN_FOX> image = icon ? std::make_unique<ICON_IN_FOX>() : std::make_unique<IMAGE_IN_FOX>();
        ASSERT_TRUE(image->make(fox_image(8, 6, primaries)->to_string(2)));
        const auto copy = std::dynamic_pointer_cast<IMAGE_IN_FOX>(image->working_copy());
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->content()->id(), 0u);
        EXPECT_EQ(copy->pix_string(), image->pix_string());
        copy->uniform_background(9, 9, 9);
        copy->put(PIXEL(0, 0, 255), 0, 0);
        EXPECT_EQ(copy->content()->id(), 0u);
        copy->mirror();
        EXPECT_EQ(copy->content()->id(), 0u);
        EXPECT_NE(image->content()->id(), 0u);

        const std::shared_ptr<IMAGE_PROCESSABLE> prototype =
            (icon ? std::make_unique<ICON_IN_FOX>() : std::make_unique<IMAGE_IN_FOX>())->working_copy();
        const auto loaded = std::dynamic_pointer_cast<IMAGE_IN_FOX>(prototype->clone_image());
        ASSERT_TRUE(loaded->set_to_external(image->to_string(1)));
        EXPECT_EQ(loaded->content()->id(), 0u);
    }
}

TEST(ImageInFoxOnDisplay, TheBufferStaysAfterRealisingWhateverOptionsWereAsked) {
    IMAGE_IN_FOX image;
    ASSERT_TRUE(image.set_with_options(fox_image(4, 3, primaries)->to_string(3), 0));
    ASSERT_NE(image.content()->id(), 0u);
    ASSERT_NE(image.content()->getData(), nullptr);
    EXPECT_EQ(image.item(2, 3), primaries(2, 3));
}
