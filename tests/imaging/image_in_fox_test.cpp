// The toolkit-backed image without a display: damaged files, the toolkit
// classes chosen, shared ownership of toolkit images, release.
#include <gtest/gtest.h>

#include <stdexcept>

#include "image_test_support.h"
#include "imaging/icon_in_fox.h"
#include "settings/contract.h"

using namespace image_test;
using namespace FX;

namespace {

// Encodes a small picture in each of the three formats, loads the bytes back and looks at which
// toolkit object results, who owns it and when it goes. Loading replaces the picture only when
// decoding succeeds; a failure leaves the old toolkit object in place. Weak pointers watch release
// without delaying it, while strong ones pin an object so that addresses can be compared. The
// image and icon classes go through the same loading checks, as both share one interface.
const auto* const fox_environment =
    ::testing::AddGlobalTestEnvironment(new FOX_ENVIRONMENT(FOX_APPLICATION_SCOPE::DISPLAY::none));

// The tests below rely on this size of 20 by 12 when they check a loaded picture.
std::string file_of(int format) { return fox_image(20, 12, pattern)->to_string(format); }

}  // namespace

TEST(ImageInFox, DamagedFilesWithValidSignaturesAreRefusedAndThePictureStays) {
    struct CASE {
        const char* what;
        std::string bytes;
    };
    const std::string jpeg = file_of(1);
    const std::string png = file_of(2);
    const std::string bmp = file_of(3);
    // Each cut keeps enough leading bytes to pass the signature test, such as 8 for PNG and 2 for
    // BMP, so the refusal has to come from decoding.
    const std::vector<CASE> cases{
        {"jpeg cut in half", jpeg.substr(0, jpeg.size() / 2)},
        {"jpeg header only", jpeg.substr(0, 20)},
        {"png cut in half", png.substr(0, png.size() / 2)},
        {"png signature only", png.substr(0, 8)},
        {"bmp cut short", bmp.substr(0, 60)},
        {"bmp header only", bmp.substr(0, 2)},
    };
    for (const CASE& k : cases) {
        SCOPED_TRACE(k.what);
        for (const bool icon : {false, true}) {
            // The icon is held and destroyed through a pointer to its base class, which therefore
            // needs a virtual destructor.
            std::unique_ptr<IMAGE_IN_FOX> image = icon ? std::make_unique<ICON_IN_FOX>() : std::make_unique<IMAGE_IN_FOX>();
            ASSERT_TRUE(image->make(png));
            // This reference keeps the old toolkit object alive, so equal pointers afterwards
            // prove that it was never replaced by another at the same address.
            const auto before = image->content();
            EXPECT_FALSE(image->make(k.bytes));
            EXPECT_EQ(image->content(), before);
            EXPECT_EQ(image->width(), 20);
            EXPECT_EQ(image->height(), 12);
            EXPECT_TRUE(image->has_alpha());  // still the PNG that was loaded
            EXPECT_EQ(image->pix_string(), rgb_of(20, 12, pattern));
        }
    }
}

TEST(ImageInFox, ToolkitClassFollowsTheFormat) {
    struct CASE {
        int format;
        // The dynamic casts ask for the concrete toolkit class. Lambdas without captures convert
        // to these plain function pointers.
        bool (*image_class)(FXImage*);
        bool (*icon_class)(FXImage*);
    };
    const std::vector<CASE> cases{
        {1, [](FXImage* i) { return dynamic_cast<FXJPGImage*>(i) != nullptr; },
         [](FXImage* i) { return dynamic_cast<FXJPGIcon*>(i) != nullptr; }},
        {2, [](FXImage* i) { return dynamic_cast<FXPNGImage*>(i) != nullptr; },
         [](FXImage* i) { return dynamic_cast<FXPNGIcon*>(i) != nullptr; }},
        {3, [](FXImage* i) { return dynamic_cast<FXBMPImage*>(i) != nullptr; },
         [](FXImage* i) { return dynamic_cast<FXBMPIcon*>(i) != nullptr; }},
    };
    for (const CASE& k : cases) {
        SCOPED_TRACE(k.format);
        IMAGE_IN_FOX image;
        ASSERT_TRUE(image.make(file_of(k.format)));
        EXPECT_TRUE(k.image_class(image.content().get()));
        ICON_IN_FOX icon;
        ASSERT_TRUE(icon.make(file_of(k.format)));
        EXPECT_TRUE(k.icon_class(icon.content().get()));
        EXPECT_EQ(icon.has_alpha(), k.format == 2);
        EXPECT_EQ(icon.pix_string(), image.pix_string());
        // A rebuilt icon stays an icon.
        icon.rotate(0.2);
        // After rotation the toolkit object is a BMP icon whatever format was loaded, so a JPEG or
        // PNG icon changes its toolkit class here.
        EXPECT_NE(dynamic_cast<FXBMPIcon*>(icon.content().get()), nullptr);
    }
}

TEST(ImageInFox, UnknownFormatsAreNotSupported) {
    IMAGE_IN_FOX image;
    // An id outside 1 to 3 throws, while a known id whose decoder cannot read the bytes gives
    // null, as further below.
    EXPECT_THROW(image.enforce_image(file_of(2), 4), std::runtime_error);
    try {
        image.identify_image("GIF89a....");
        // Reached only if nothing was thrown. The try block is used because the message is checked
        // too.
        ADD_FAILURE();
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Format is not supported!");
    }
    // A JPEG whose first segment is neither JFIF nor Exif.
    std::string plain_jpeg = file_of(1);
    plain_jpeg[3] = '\xdb';
    EXPECT_THROW(image.identify_image(plain_jpeg), std::runtime_error);
    // Empty input breaks a precondition and throws; damaged but nonempty input makes the call
    // return false.
    EXPECT_THROW((void)image.make(""), CONTRACT_VIOLATION);
    // enforce_image decodes with the named format's decoder, without a test.
    EXPECT_EQ(image.enforce_image(file_of(2), 1), nullptr);
    const auto png = image.enforce_image(file_of(2), 2);
    ASSERT_NE(png, nullptr);
    EXPECT_EQ(png->getWidth(), 20);
}

TEST(ImageInFox, CloneSharesTheToolkitImageOnlyUntilItLoadsItsOwn) {
    const auto image = fox_image(6, 4, pattern);
    // A weak pointer is needed: a shared one would itself keep the toolkit image alive and it
    // could never expire.
    std::weak_ptr<FXImage> first = image->content();
    image->reduce_with_alpha(0.5);  // rebuilds: the first toolkit image goes
    EXPECT_TRUE(first.expired());

    const auto clone = image->clone_image();
    auto* fox_clone = dynamic_cast<IMAGE_IN_FOX*>(clone.get());
    std::weak_ptr<FXImage> second = image->content();
    // The clone already has a toolkit image of its own, so deleting the original's content leaves
    // it in place.
    EXPECT_NE(fox_clone->content(), image->content());
    image->delete_content();
    EXPECT_TRUE(second.expired());
    EXPECT_FALSE(fox_clone->content() == nullptr);
}

// A working copy has the picture and every attribute of its original and a
// buffer of its own; an image without a picture gives one without.
TEST(ImageInFox, AWorkingCopyHasThePictureAndAttributesAndABufferOfItsOwn) {
    const auto image = fox_image(7, 5, pattern);
    image->set_bg_threshold(77);
    image->set_excluded_pix(PIXEL(1, 2, 3));
    image->set_negative(true);
    // One alpha byte for each pixel: 7 * 5 = 35.
    image->set_alpha(std::string(35, '\x80'));
    const std::string picture = image->pix_string();
    const auto copy = image->working_copy();
    EXPECT_EQ(copy->pix_string(), picture);
    EXPECT_EQ(copy->bg_threshold(), 77);
    EXPECT_EQ(copy->excluded_pix(), PIXEL(1, 2, 3));
    EXPECT_TRUE(copy->is_negative());
    EXPECT_EQ(copy->alpha(), image->alpha());
    // Both edits go to the copy alone; a shared buffer would show them in the original's pixels.
    copy->put(PIXEL(9, 9, 9), 0, 0);
    copy->negative();
    EXPECT_EQ(image->pix_string(), picture);

    // The original is a temporary that is gone after this statement, so the copy must not depend
    // on it.
    const auto empty = IMAGE_IN_FOX().working_copy();
    EXPECT_EQ(empty->pixel_count(), 0);
}

TEST(ImageInFox, DeleteTwiceIsSafeAndTheImageCanBeLoadedAgain) {
    const auto image = fox_image(5, 5, pattern);
    image->delete_content();
    EXPECT_EQ(image->content(), nullptr);
    EXPECT_EQ(image->width(), 0);
    EXPECT_EQ(image->pix_string(), "");
    image->delete_content();
    // With width and height at 0 no index is valid, so even the first pixel is refused.
    EXPECT_THROW(image->item(0, 0), CONTRACT_VIOLATION);
    ASSERT_TRUE(image->make(file_of(3)));
    EXPECT_EQ(image->width(), 20);
    EXPECT_EQ(image->item(3, 4), pattern(3, 4));
}

TEST(ImageInFox, GarbageCollectionOffKeepsReleasedToolkitImages) {
    const auto image = fox_image(4, 4, pattern);
    image->set_garbage_collection_off(true);
    std::weak_ptr<FXImage> first = image->content();
    image->delete_content();
    // The object survives although the image has let go of it and the test holds only a weak
    // pointer, so another owner must be keeping it.
    EXPECT_FALSE(first.expired());
}

TEST(ImageInFox, ACameraExifJpegLoads) {
    // The JFIF file with its APP0 segment replaced by an Exif APP1 segment,
    // as cameras write them.
    const std::string jfif = file_of(1);
    // The length is stored high byte first and counts its own two bytes but not the marker, so the
    // next segment starts at 4 + length: with length 16, at byte 20. The casts stop bytes above
    // 127 from turning negative.
    const std::size_t app0_length = (static_cast<unsigned char>(jfif[4]) << 8) | static_cast<unsigned char>(jfif[5]);
    // The explicit lengths keep the embedded zero bytes, at which a plain C string would end.
    const std::string exif_payload = std::string("Exif\0\0", 6) + std::string("II*\0\x08\0\0\0\0\0", 10);
    // 6 + 10 payload bytes and the 2 of the length field make 18, written as 0 and 18.
    const std::size_t length = exif_payload.size() + 2;
    std::string exif = std::string("\xff\xd8\xff\xe1", 4) + static_cast<char>(length >> 8) + static_cast<char>(length & 0xff) +
                       exif_payload + jfif.substr(4 + app0_length);
    ASSERT_TRUE(IMAGE_HELP::signature_test(exif, IMAGE_HELP::jpg));
    for (const bool icon : {false, true}) {
        std::unique_ptr<IMAGE_IN_FOX> image = icon ? std::make_unique<ICON_IN_FOX>() : std::make_unique<IMAGE_IN_FOX>();
        ASSERT_TRUE(image->make(exif));
        EXPECT_EQ(image->width(), 20);
        EXPECT_EQ(image->height(), 12);
        EXPECT_FALSE(image->has_alpha());
    }
}
