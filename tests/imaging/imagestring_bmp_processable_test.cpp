// The BMP image string as a processable image: the generic operations give
// on its file bytes what they give on a toolkit-backed image of the same
// picture, and loading, copying and rebuilding keep the processable image's
// attributes.
#include <gtest/gtest.h>

#include <functional>
#include <numbers>

#include "image_fixtures.h"
#include "image_test_support.h"
#include "imaging/imagestring_bmp.h"
#include "settings/contract.h"

using namespace image_test;

namespace {

// GoogleTest takes ownership of the environment, so nothing here deletes it. The variable exists
// to make the registration run during static initialisation.
const auto* const fox_environment =
    ::testing::AddGlobalTestEnvironment(new FOX_ENVIRONMENT(FOX_APPLICATION_SCOPE::DISPLAY::none));

// Starts from the same rgb_of bytes as fox_image, so a difference between the two images comes
// from the operation under test and not from the input.
IMAGESTRING_BMP bmp_image(int w, int h, const COLOUR_AT& colour) {
    return IMAGESTRING_BMP::make_from_rawdata(rgb_of(w, h, colour), w, h);
}

// The same picture, size, bounds and alpha plane.
void expect_same_image(const IMAGE_PROCESSABLE& bmp, const IMAGE_PROCESSABLE& fox) {
    // A fatal failure leaves only this helper, not the calling test. The sizes come first because
    // the comparisons after them mean little for pictures of different shape.
    ASSERT_EQ(bmp.width(), fox.width());
    ASSERT_EQ(bmp.height(), fox.height());
    // The index of the last pixel in row order, width * height - 1.
    EXPECT_EQ(bmp.upper(), fox.upper());
    EXPECT_EQ(bmp.upper_row(), fox.upper_row());
    EXPECT_EQ(bmp.upper_column(), fox.upper_column());
    EXPECT_EQ(bmp.pix_string(), fox.pix_string());
    EXPECT_EQ(bmp.alpha(), fox.alpha());
}

// A dark frame shape with a patch of lens colour (1, 2, 3) in it.
PIXEL framed_lens(int r, int c) { return r >= 8 && r < 14 && c >= 6 && c < 16 ? PIXEL(1, 2, 3) : frame_like(r, c); }

}  // namespace

TEST(ImagestringBmpProcessable, GenericOperationsMatchTheToolkitImage) {
    PIXEL lens(1, 2, 3);
    lens.put_alpha(90);
    struct CASE {
        const char* what;
        int w, h;
        std::function<void(IMAGE_PROCESSABLE&)> run;
    };
    // Widths such as 9, 23 and 31 need padding in the BMP rows, so an operation that forgot the
    // padding would shift pixels. The lens patch starts at row 8, column 6, which means only the
    // larger pictures contain it; the lens case uses 31 x 23 so that excluded pixels really occur.
    const std::vector<CASE> cases{
        {"crop", 9, 7, [](IMAGE_PROCESSABLE& i) { i.crop(2, 1, 6, 5); }},
        {"crop to one column", 9, 7, [](IMAGE_PROCESSABLE& i) { i.crop(8, 0, 1, 7); }},
        {"mirror", 9, 7, [](IMAGE_PROCESSABLE& i) { i.mirror(); }},
        {"mirror one pixel high", 6, 1, [](IMAGE_PROCESSABLE& i) { i.mirror(); }},
        {"move", 9, 7, [](IMAGE_PROCESSABLE& i) { i.move(2, -3); }},
        {"move out of the picture", 9, 7, [](IMAGE_PROCESSABLE& i) { i.move(-9, 0); }},
        {"canvas grows oddly", 9, 7, [](IMAGE_PROCESSABLE& i) { i.resize_canvas(12, 10); }},
        {"canvas shrinks oddly", 9, 7, [](IMAGE_PROCESSABLE& i) { i.resize_canvas(4, 4); }},
        {"canvas wider, lower", 9, 7, [](IMAGE_PROCESSABLE& i) { i.resize_canvas(14, 2); }},
        {"rotate", 23, 17, [](IMAGE_PROCESSABLE& i) { i.rotate(0.6); }},
        {"quarter turn back", 23, 17, [](IMAGE_PROCESSABLE& i) { i.rotate(-std::numbers::pi / 2); }},
        {"reduce with alpha", 31, 23, [](IMAGE_PROCESSABLE& i) { i.reduce_with_alpha(0.45); }},
        {"reduce then rotate with alpha", 31, 23,
         [](IMAGE_PROCESSABLE& i) {
             // The reduction has to come first, because the rotation requires its plane. The angle
             // 5.9 lies just below a full turn and acts as a turn back by about 0.38.
             i.reduce_with_alpha(0.6);
             i.rotate_with_alpha(5.9);
         }},
        {"reduce with the lens colour", 31, 23,
         [&](IMAGE_PROCESSABLE& i) { i.reduce_with_alpha_and_ex_pix(0.5, lens); }},
        {"white, then pixels written", 5, 4,
         [](IMAGE_PROCESSABLE& i) {
             // Replaces the 5 x 4 picture with a smaller white one, then writes to two opposite
             // corners, so wrong row addressing after the size change would show.
             i.make_white(3, 2);
             i.put_rgb(9, 8, 7, 1, 2);
             i.put(PIXEL(200, 100, 0), 0, 0);
         }},
        {"load other bytes", 5, 4,
         [](IMAGE_PROCESSABLE& i) {
             const std::string png = IMAGESTRING_BMP::make_from_rawdata(rgb_of(6, 3, pattern), 6, 3).png_string();
             // Leaves only the lambda on failure; the comparison in the loop still runs
             // afterwards.
             ASSERT_TRUE(i.make(png));
         }},
    };
    for (const CASE& k : cases) {
        SCOPED_TRACE(k.what);
        IMAGESTRING_BMP bmp = bmp_image(k.w, k.h, framed_lens);
        const auto fox = fox_image(k.w, k.h, framed_lens);
        // Both images need the same threshold, or the reductions could build different planes.
        bmp.set_bg_threshold(128);
        fox->set_bg_threshold(128);
        k.run(bmp);
        k.run(*fox);
        expect_same_image(bmp, *fox);
        // What the operations wrote is a well-formed file of the new size.
        EXPECT_EQ(bmp.content().size(),
                  54u + static_cast<std::size_t>(bmp.height()) * IMAGE_HELP::next_0mod4(3 * bmp.width()));
        // Reading the file bytes back checks that header and pixel data agree. A 9 x 7 picture,
        // for instance, takes 54 + 7 * 28 = 250 bytes, as 27 bytes a row are padded to 28.
        EXPECT_EQ(IMAGESTRING_BMP::make_from_bmpstring(bmp.content()).to_raw(), bmp.pix_string());
    }
}

TEST(ImagestringBmpProcessable, WindowStatisticsMatchTheToolkitImage) {
    const IMAGESTRING_BMP bmp = bmp_image(11, 8, pattern);
    const auto fox = fox_image(11, 8, pattern);
    // Height comes before width and row before column, the order in which the calls below pass
    // them.
    struct WINDOW {
        int h, w, r, c;
    };
    // Inside, at the corners (reaching outside), even sides, one pixel.
    for (const WINDOW& k : {WINDOW{3, 3, 4, 5}, WINDOW{5, 5, 0, 0}, WINDOW{4, 2, 7, 10}, WINDOW{2, 6, 3, 0},
                            WINDOW{1, 1, 6, 9}}) {
        SCOPED_TRACE(testing::Message() << k.h << "x" << k.w << " at " << k.r << "," << k.c);
        // On the 11 x 8 picture the window at (7, 10) overhangs the bottom right corner and the
        // one at (0, 0) the top left, so both images must treat outside pixels alike. Even sides
        // have no middle pixel and show on which side the extra one falls.
        EXPECT_EQ(bmp.nx(k.h, k.w, k.r, k.c), fox->nx(k.h, k.w, k.r, k.c));
        EXPECT_EQ(bmp.color_mean_nx(k.h, k.w, 2, k.r, k.c), fox->color_mean_nx(k.h, k.w, 2, k.r, k.c));
        EXPECT_EQ(bmp.color_mean_nx_alpha(k.h, k.w, k.r, k.c, 140), fox->color_mean_nx_alpha(k.h, k.w, k.r, k.c, 140));
    }
}

TEST(ImagestringBmpProcessable, GenericScaleIsTheBaseBody) {
    // The toolkit image scales with the toolkit; the BMP image string runs
    // the processable image's own body, as a plain RGB image does.
    IMAGESTRING_BMP bmp = bmp_image(13, 9, pattern);
    RAW_IMAGE raw(13, 9, pattern);
    // Shrinks one direction and enlarges the other in a single call, so swapped factors could not
    // go unnoticed. RAW_IMAGE defines no scaling of its own and therefore stands for the base
    // body.
    bmp.scale_non_conform(0.6, 1.7);
    raw.scale_non_conform(0.6, 1.7);
    expect_same_image(bmp, raw);
}

TEST(ImagestringBmpProcessable, CopiesAreBmpImageStringsOfTheirOwn) {
    IMAGESTRING_BMP bmp = bmp_image(6, 4, pattern);
    bmp.set_bg_threshold(77);
    bmp.set_excluded_pix(PIXEL(1, 2, 3));
    bmp.set_alpha(std::string(24, '\x80'));
    const std::shared_ptr<IMAGE_PROCESSABLE> clone = bmp.clone_image();
    // The clone is made through the base class, so the cast checks that it kept its concrete type.
    const auto* copy = dynamic_cast<const IMAGESTRING_BMP*>(clone.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->content(), bmp.content());
    // Equal bytes at a different address: the copy has a buffer of its own.
    EXPECT_NE(copy->content().data(), bmp.content().data());
    EXPECT_EQ(copy->bg_threshold(), 77);
    EXPECT_TRUE(copy->is_excluded_pix_set());
    EXPECT_EQ(copy->alpha(), bmp.alpha());
    // The original pixel is (0, 0, 3), so this write changes its blue byte alone, and a shared
    // buffer would still be caught below.
    bmp.put(PIXEL(0, 0, 0), 0, 0);
    EXPECT_EQ(copy->item(0, 0), pattern(0, 0)) << "the clone's pixels are its own";

    // Copies across kinds: the toolkit image from the BMP image string and back.
    IMAGE_IN_FOX fox;
    fox.copy_image(bmp);
    EXPECT_EQ(fox.pix_string(), bmp.pix_string());
    EXPECT_EQ(fox.bg_threshold(), 77);
    // A 1 x 1 target makes sure that size and bounds come from the source picture.
    IMAGESTRING_BMP back = bmp_image(1, 1, pattern);
    back.copy_image(*fox_image(3, 5, frame_like));
    EXPECT_EQ(back.pix_string(), rgb_of(3, 5, frame_like));
    EXPECT_EQ(back.upper_row(), 4);
}

TEST(ImagestringBmpProcessable, ReplacingThePictureKeepsTheAttributes) {
    IMAGESTRING_BMP bmp = bmp_image(4, 3, pattern);
    bmp.set_bg_threshold(90);
    bmp.set_negative(true);
    bmp.set_alpha(std::string(12, '\x11'));
    const std::string before = bmp.content();

    // Bytes with a BMP signature that cannot be decoded: refused, nothing changes.
    std::string damaged = before.substr(0, 30);
    EXPECT_FALSE(bmp.set_to_external(damaged));
    EXPECT_EQ(bmp.content(), before);
    EXPECT_FALSE(static_cast<IMAGE_PROCESSABLE&>(bmp).make(damaged));
    EXPECT_EQ(bmp.content(), before);

    // JPEG does not keep pixels exactly, so only the size and bound are checked after this load.
    ASSERT_TRUE(bmp.set_to_external(IMAGESTRING_BMP::make_from_rawdata(rgb_of(2, 2, frame_like), 2, 2).jpg_string()));
    EXPECT_EQ(bmp.width(), 2);
    EXPECT_EQ(bmp.upper(), 3);
    // The cast is needed: in IMAGESTRING_BMP this name is a static factory that returns a new
    // object, so a call on bmp itself would leave its picture as it was.
    static_cast<IMAGE_PROCESSABLE&>(bmp).make_from_rawdata(rgb_of(5, 1, pattern), 5, 1);
    EXPECT_EQ(bmp.pix_string(), rgb_of(5, 1, pattern));
    EXPECT_EQ(bmp.upper_column(), 4);
    EXPECT_EQ(bmp.bg_threshold(), 90);
    EXPECT_TRUE(bmp.is_negative());
    // The plane still has the 12 bytes of the 4 x 3 picture although the current one has 5 pixels;
    // it is kept but no longer matches.
    EXPECT_EQ(bmp.alpha(), std::string(12, '\x11'));
    EXPECT_FALSE(bmp.has_external_alpha()) << "a plane of another size counts as absent";

    // Releasing releases nothing: the bytes go with the object.
    bmp.delete_content();
    EXPECT_EQ(bmp.pix_string(), rgb_of(5, 1, pattern));
}

TEST(ImagestringBmpProcessable, SavesInEveryFormat) {
    TEMP_DIR dir;
    const IMAGESTRING_BMP bmp = bmp_image(5, 3, pattern);
    const std::string name = (dir.path() / "picture").string();
    ASSERT_TRUE(bmp.save(IMAGE_HELP::png, name));
    IMAGE_IN_FOX loaded;
    // Saving with a format appends the extension in capitals, while saving by path alone appends a
    // small ".bmp". This matters on file systems that distinguish case.
    ASSERT_TRUE(loaded.make_from_file(name + ".PNG"));
    EXPECT_EQ(loaded.pix_string(), bmp.pix_string());
    ASSERT_TRUE(bmp.save(dir.path() / "same"));
    // Saving without a format writes the object's own bytes unchanged.
    EXPECT_EQ(fixture::read_file(dir.path() / "same.bmp"), bmp.content());
}
