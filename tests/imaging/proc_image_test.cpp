// The image with reference points: its header copy, the one threshold and
// excluded colour it shares with the wrapped image, the forwarded pixel
// operations and copies, and the transforms that keep the reference points
// on their spots of the picture, with the polarity rule of the reductions
// and rotations with alpha.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>

#include "image_test_support.h"
#include "imaging/image_help.h"
#include "record_test_support.h"
#include "settings/contract.h"

using namespace image_test;

namespace {

// The initializer registers the environment before main runs, as GoogleTest needs it before
// RUN_ALL_TESTS. GoogleTest takes ownership and deletes the object, so nothing here may delete it.
const auto* const fox_environment =
    ::testing::AddGlobalTestEnvironment(new FOX_ENVIRONMENT(FOX_APPLICATION_SCOPE::DISPLAY::none));

const PIXEL white(255, 255, 255);

// An image with reference points wrapping a new toolkit-backed picture.
std::shared_ptr<PROC_IMAGE> wrapping(int w, int h, const COLOUR_AT& colour) {
    auto proc = std::make_shared<PROC_IMAGE>();
    const IMAGE_IN_FOX prototype;
    // The picture goes through BMP bytes, so the wrapper loads an image of its own instead of
    // sharing the one from fox_image. A fatal ASSERT is not possible in a function that returns a
    // value, so a failed load is only recorded here.
    EXPECT_TRUE(proc->make_special(fox_image(w, h, colour)->to_string(IMAGE_HELP::bmp), prototype));
    return proc;
}

// Holds the same arrays that the image was given, so a test can read the moved points from here
// after a transform.
struct POINTS {
    std::shared_ptr<HOTSPOT_ARRAY> xs;
    std::shared_ptr<HOTSPOT_ARRAY> ys;
};

// Both arrays start at the index lower, and their upper bounds follow from the number of values.
// The image accepts them as reference points only if xs and ys are equally long.
POINTS points_on(PROC_IMAGE& image, int lower, std::vector<int> xs, std::vector<int> ys) {
    POINTS p{std::make_shared<HOTSPOT_ARRAY>(lower, std::move(xs)),
             std::make_shared<HOTSPOT_ARRAY>(lower, std::move(ys))};
    image.set_hotspots(p.xs, p.ys);
    return p;
}

std::vector<int> items(const HOTSPOT_ARRAY& a) {
    std::vector<int> result;
    // The upper bound is inclusive, and the lower one need not be 0.
    for (int i = a.lower(); i <= a.upper(); ++i) result.push_back(a.item(i));
    return result;
}

// The centre of what the alpha plane covers: each pixel weighs its alpha.
std::pair<double, double> covered_centre(const IMAGE_PROCESSABLE& image) {
    // The alpha plane must have been computed and must cover something: with a sum of 0 the result
    // is NaN, which fails every EXPECT_NEAR. The column comes first in the pair, then the row, in
    // the order of the two point arrays.
    double sum = 0;
    double x = 0;
    double y = 0;
    for (int r = 0; r < image.height(); ++r) {
        for (int c = 0; c < image.width(); ++c) {
            const double weight = image.alpha_item(r, c);
            sum += weight;
            x += weight * c;
            y += weight * r;
        }
    }
    return {x / sum, y / sum};
}

}  // namespace

TEST(ProcImage, TheHeaderIsTheWrappedImagesAndTheFormatDecidesAlpha) {
    struct CASE {
        int format;
        bool has_alpha;
    };
    for (const CASE& k : {CASE{IMAGE_HELP::jpg, false}, CASE{IMAGE_HELP::png, true}, CASE{IMAGE_HELP::bmp, false}}) {
        SCOPED_TRACE(k.format);
        const std::string bytes = fox_image(12, 7, pattern)->to_string(k.format);
        const IMAGE_IN_FOX prototype;
        PROC_IMAGE proc;
        ASSERT_TRUE(proc.make_special(bytes, prototype));
        EXPECT_EQ(proc.has_alpha(), k.has_alpha);
        EXPECT_EQ(proc.width(), 12);
        EXPECT_EQ(proc.height(), 7);
        EXPECT_EQ(proc.bitcount(), proc.image()->bitcount());
        // The index of the last pixel, not the number of pixels: 12 * 7 - 1 = 83.
        EXPECT_EQ(proc.upper(), 12 * 7 - 1);
        EXPECT_EQ(proc.upper_row(), 6);
        EXPECT_EQ(prototype.width(), 0) << "the prototype is not changed";
        EXPECT_TRUE(IMAGE_HELP::signature_test(proc.to_string(k.format), k.format));
    }
}

TEST(ProcImage, OneThresholdAndOneExcludedColourForWrapperAndWrappedImage) {
    auto proc = wrapping(6, 4, pattern);
    EXPECT_EQ(proc->bg_threshold(), 255) << "0 turns into 255 at the first refresh";
    EXPECT_EQ(proc->image()->bg_threshold(), 255);

    // The threshold is set while there is no wrapped image yet, so loading has to carry it over
    // instead of applying the default.
    PROC_IMAGE chosen;
    chosen.set_bg_threshold(120);
    ASSERT_TRUE(chosen.make_special(fox_image(6, 4, pattern)->to_string(IMAGE_HELP::bmp), IMAGE_IN_FOX()));
    EXPECT_EQ(chosen.bg_threshold(), 120);
    EXPECT_EQ(chosen.image()->bg_threshold(), 120) << "a chosen threshold is handed on unchanged";

    chosen.set_bg_threshold(90);
    EXPECT_EQ(chosen.image()->bg_threshold(), 90) << "at once, not only at the next refresh";
    // A call through the base class reaches the wrapped image only if the setter is virtual; a
    // function that merely hid the base version would leave it at 90.
    IMAGE_PROCESSABLE& as_base = chosen;
    as_base.set_bg_threshold(80);
    EXPECT_EQ(chosen.image()->bg_threshold(), 80) << "also through the base class";

    chosen.set_excluded_pix(PIXEL(90, 140, 200));
    EXPECT_EQ(chosen.image()->excluded_pix(), PIXEL(90, 140, 200));
    chosen.set_garbage_collection_off(true);
    EXPECT_TRUE(chosen.image()->is_garbage_collection_off());
}

TEST(ProcImage, PixelAccessIsForwardedAndCheckedAgainstTheHeader) {
    auto proc = wrapping(5, 3, pattern);
    EXPECT_EQ(proc->item(2, 4), proc->image()->item(2, 4));
    PIXEL translucent(7, 8, 9);
    translucent.put_alpha(10);
    proc->put(translucent, 2, 4);
    // Only the colour is compared, as the picture was loaded from a BMP and has no alpha.
    EXPECT_TRUE(proc->image()->item(2, 4).has_same_rgb(translucent));
    // Row 3 and column 5 are the first ones outside a picture 5 wide and 3 high.
    EXPECT_THROW(proc->item(3, 0), CONTRACT_VIOLATION);
    EXPECT_THROW(proc->item(0, 5), CONTRACT_VIOLATION);
    EXPECT_THROW(proc->put(translucent, -1, 0), CONTRACT_VIOLATION);

    // Without a wrapped image, reading the pixels breaks a contract, while deleting the content is
    // allowed and does nothing.
    PROC_IMAGE empty;
    EXPECT_THROW(empty.pix_string(), CONTRACT_VIOLATION) << "image_exists";
    empty.delete_content();  // nothing to release
    EXPECT_EQ(empty.image(), nullptr);
}

TEST(ProcImage, ReferencePointsExistOnlyAsTwoArraysOfOneRange) {
    // Both arrays must be present and agree in their lower and their upper index; each step below
    // breaks one of these conditions before the last one meets them all.
    PROC_IMAGE proc;
    EXPECT_FALSE(proc.exist_hotspots());
    proc.set_hotspots(std::make_shared<HOTSPOT_ARRAY>(1, std::vector<int>{1}), nullptr);
    EXPECT_FALSE(proc.exist_hotspots());
    proc.set_hotspots(std::make_shared<HOTSPOT_ARRAY>(1, std::vector<int>{1, 2}),
                      std::make_shared<HOTSPOT_ARRAY>(0, std::vector<int>{1, 2}));
    EXPECT_FALSE(proc.exist_hotspots()) << "1..2 and 0..1";
    proc.set_hotspots(std::make_shared<HOTSPOT_ARRAY>(1, std::vector<int>{1, 2}),
                      std::make_shared<HOTSPOT_ARRAY>(1, std::vector<int>{1, 2, 3}));
    EXPECT_FALSE(proc.exist_hotspots()) << "1..2 and 1..3";
    proc.set_hotspots(std::make_shared<HOTSPOT_ARRAY>(1, std::vector<int>{5}),
                      std::make_shared<HOTSPOT_ARRAY>(1, std::vector<int>{6}));
    EXPECT_TRUE(proc.exist_hotspots());
}

// Points follow the picture and are cut to its border. Cropping at (10,20) to 100 x 50 takes x =
// 15 to 5, x = 5 to 0 instead of -5, and x = 150 to 99 instead of 140. Moving by 5 takes 197 to
// 199, the last column, and mirroring takes x to 199 - x.
TEST(ProcImage, TransformsMoveTheReferencePoints) {
    using TRANSFORM = std::function<void(PROC_IMAGE&)>;
    // Scaled points are rounded, then cut: by one half, 3 becomes 1.5 and so 2, and 200 becomes
    // 100 and so 99. Where a slight reduction leaves the picture as it is, the points must stay
    // too; 1500 * 0.9995 would otherwise shift to 1499. A new canvas does not touch the points,
    // even when y = 50 lies below its 40 rows.
    struct CASE {
        const char* what;
        int w, h;
        std::vector<int> xs, ys;
        TRANSFORM transform;
        int new_w, new_h;
        std::vector<int> new_xs, new_ys;
    };
    // On a 100 x 100 picture the points turn about (49,49). The point (59,49) is 10 to the right
    // of it and ends 10 below, at (49,59); (49,39) is 10 above and ends 10 to the right, at
    // (59,49).
    const double quarter = std::numbers::pi / 2;
    // clang-format off
    const CASE cases[] = {
        {"crop", 200, 100, {15, 5, 150}, {25, 10, 90}, [](PROC_IMAGE& p) { p.crop(10, 20, 100, 50); }, 100, 50,
         {5, 0, 99}, {5, 0, 49}},
        {"move", 200, 100, {10, 197}, {10, 10}, [](PROC_IMAGE& p) { p.move(5, 0); }, 200, 100, {15, 199}, {10, 10}},
        {"mirror", 200, 100, {0, 199, 50}, {3, 4, 5}, [](PROC_IMAGE& p) { p.mirror(); }, 200, 100, {199, 0, 149},
         {3, 4, 5}},
        {"scale by one half", 200, 100, {3, 200}, {5, 100}, [](PROC_IMAGE& p) { p.scale(0.5); }, 100, 50, {2, 99},
         {3, 49}},
        {"scale by one", 200, 100, {3, 150}, {5, 70}, [](PROC_IMAGE& p) { p.scale_non_conform(1.0, 1.0); }, 200, 100,
         {3, 150}, {5, 70}},
        {"quarter turn", 100, 100, {59, 49}, {49, 39}, [&](PROC_IMAGE& p) { p.rotate(quarter); }, 100, 100, {49, 59},
         {59, 49}},
        {"turn by zero", 100, 100, {3, 97}, {11, 60}, [](PROC_IMAGE& p) { p.rotate(0.0); }, 100, 100, {3, 97},
         {11, 60}},
        {"canvas", 100, 60, {3, 97}, {11, 50}, [](PROC_IMAGE& p) { p.resize_canvas(120, 40); }, 120, 40, {3, 97},
         {11, 50}},
        {"reduce by one half", 200, 100, {3, 200}, {5, 100}, [](PROC_IMAGE& p) { p.reduce_with_alpha(0.5); }, 100,
         50, {2, 99}, {3, 49}},
        {"reduction too slight to change the picture", 1600, 4, {1500}, {2},
         [](PROC_IMAGE& p) { p.reduce_with_alpha(0.9995); }, 1600, 4, {1500}, {2}},
    };
    // clang-format on
    for (const CASE& k : cases) {
        SCOPED_TRACE(k.what);
        auto proc = wrapping(k.w, k.h, pattern);
        const POINTS p = points_on(*proc, 1, k.xs, k.ys);
        k.transform(*proc);
        EXPECT_EQ(proc->width(), k.new_w);
        EXPECT_EQ(proc->height(), k.new_h);
        EXPECT_EQ(proc->width(), proc->image()->width());
        // The expected values are read from the arrays passed in, so the transform has to change
        // these in place and not replace them with new ones.
        EXPECT_EQ(items(*p.xs), k.new_xs);
        EXPECT_EQ(items(*p.ys), k.new_ys);
    }
}

TEST(ProcImage, ArraysOfDifferentRangesAreLeftAloneWhileThePictureChanges) {
    auto proc = wrapping(40, 30, pattern);
    auto xs = std::make_shared<HOTSPOT_ARRAY>(1, std::vector<int>{7});
    auto ys = std::make_shared<HOTSPOT_ARRAY>(0, std::vector<int>{9});
    // The ranges 1..1 and 0..0 differ, so the image has no reference points, yet every transform
    // must still work on the picture.
    proc->set_hotspots(xs, ys);
    proc->crop(5, 5, 20, 20);
    proc->mirror();
    proc->scale(0.5);
    proc->set_bg_threshold(128);
    // The order matters: crop, mirror and scale come before the alpha plane exists, because crop
    // is refused once it does, and rotate_with_alpha needs the plane that this call computes.
    proc->reduce_with_alpha(0.5);
    proc->rotate_with_alpha(0.2);
    EXPECT_EQ(xs->item(1), 7);
    EXPECT_EQ(ys->item(0), 9);
    EXPECT_EQ(proc->width(), proc->image()->width());
}

TEST(ProcImage, TransformContractsAreCheckedBeforeThePictureChanges) {
    auto proc = wrapping(30, 20, pattern);
    // Starting at column 1, a width of 30 would reach one column past the picture; from column 0
    // the same size fits exactly.
    EXPECT_THROW(proc->crop(1, 0, 30, 20), CONTRACT_VIOLATION) << "valid_x_position";
    EXPECT_NO_THROW(proc->crop(0, 0, 30, 20));
    EXPECT_THROW(proc->rotate_with_alpha(0.1), CONTRACT_VIOLATION) << "alpha_computed";
    EXPECT_THROW(proc->rotate(IMAGE_PROCESSABLE::two_pi), CONTRACT_VIOLATION) << "is_rad";
    EXPECT_NO_THROW(proc->rotate(-0.3));
    // The factor must lie strictly between 0 and 1; an unchanged size does not count as a
    // reduction.
    EXPECT_THROW(proc->reduce_with_alpha(1.0), CONTRACT_VIOLATION) << "is_reduction";
    EXPECT_THROW(proc->reduce_with_alpha(0.0), CONTRACT_VIOLATION) << "is_reduction";
    EXPECT_THROW(proc->scale_non_conform(0.0, 1.0), CONTRACT_VIOLATION) << "positive";

    // A factor that leaves no pixel is refused cleanly: no inversion first.
    proc->set_bg_darker_than_fg(true);
    const std::string before = proc->pix_string();
    EXPECT_THROW(proc->reduce_with_alpha(0.01), CONTRACT_VIOLATION);
    EXPECT_FALSE(proc->is_negative());
    EXPECT_EQ(proc->pix_string(), before);
    EXPECT_THROW(proc->scale(0.01), CONTRACT_VIOLATION);
    EXPECT_EQ(proc->width(), proc->image()->width());

    // From here on the image has an alpha plane, which closes the plain rotation and the crop.
    proc->reduce_with_alpha(0.5);
    EXPECT_THROW(proc->rotate(0.1), CONTRACT_VIOLATION) << "no_alpha_computed";
    EXPECT_THROW(proc->crop(0, 0, 2, 2), CONTRACT_VIOLATION) << "no_alpha_computed";
}

TEST(ProcImage, ADotStaysUnderItsPointThroughReductionAndRotation) {
    // A dark 5 x 5 dot centred at column 70, row 30 of a white picture.
    auto proc = wrapping(120, 80, [](int r, int c) {
        return std::abs(r - 30) <= 2 && std::abs(c - 70) <= 2 ? PIXEL(20, 30, 40) : PIXEL(255, 255, 255);
    });
    const POINTS p = points_on(*proc, 1, {70}, {30});
    // The threshold of 128 separates the dark dot from the white around it, so only the dot gets
    // weight in the alpha plane. Halving takes the point from (70,30) to (35,15).
    proc->set_bg_threshold(128);
    proc->reduce_with_alpha(0.5);
    auto centre = covered_centre(*proc);
    // One pixel of tolerance, since the points are whole numbers while the weighted centre is not.
    EXPECT_NEAR(centre.first, p.xs->item(1), 1.0);
    EXPECT_NEAR(centre.second, p.ys->item(1), 1.0);

    // The second turn starts from the result of the first, so the points must stay right over
    // repeated rotations and not just after one.
    for (double angle : {0.35, -0.6}) {
        SCOPED_TRACE(angle);
        proc->rotate_with_alpha(angle);
        centre = covered_centre(*proc);
        EXPECT_NEAR(centre.first, p.xs->item(1), 1.0);
        EXPECT_NEAR(centre.second, p.ys->item(1), 1.0);
    }
}

TEST(ProcImage, ADarkBackgroundIsWorkedOnAsItsNegative) {
    // A bright frame bar on a dark background.
    const COLOUR_AT frame = [](int r, int) { return r >= 10 && r < 20 ? PIXEL(230, 220, 210) : PIXEL(15, 10, 5); };
    auto proc = wrapping(60, 30, frame);
    proc->set_bg_darker_than_fg(true);
    // Inverted, the background (15,10,5) becomes (240,245,250) and the bar (230,220,210) becomes
    // (25,35,45), so the threshold of 128 finds the bar as the dark foreground.
    proc->set_bg_threshold(128);

    proc->reduce_with_alpha(0.5);
    EXPECT_TRUE(proc->is_negative());
    EXPECT_TRUE(proc->image()->is_negative()) << "the wrapped picture was inverted";
    int opaque = 0;
    for (unsigned char a : proc->alpha()) opaque += a > 0 ? 1 : 0;
    EXPECT_GT(opaque, 0) << "the frame counts as foreground once inverted";
    EXPECT_LT(opaque, proc->width() * proc->height()) << "the background does not";

    // The picture is already a negative at this point; inverting again would make the dark
    // background count as foreground.
    proc->rotate_with_alpha(0.1);
    EXPECT_TRUE(proc->is_negative());
    EXPECT_TRUE(proc->image()->is_negative()) << "not inverted a second time";

    proc->negative();
    EXPECT_FALSE(proc->is_negative());
    EXPECT_FALSE(proc->image()->is_negative());

    // A bright background found negative is turned back before the work.
    auto bright = wrapping(60, 30, pattern);
    // The opposite case: the background is not declared darker, so the reduction has to undo the
    // inversion before it computes alpha.
    bright->negative();
    bright->reduce_with_alpha(0.5);
    EXPECT_FALSE(bright->is_negative());
}

TEST(ProcImage, FillsSpareTheExcludedColourAndInversionIsForwarded) {
    const PIXEL lens(90, 140, 200);
    const COLOUR_AT picture = [&](int, int c) {
        return c < 2 ? lens : (c < 4 ? PIXEL(240, 240, 240) : PIXEL(10, 10, 10));
    };
    auto plain = wrapping(6, 2, picture);
    plain->set_bg_threshold(100);
    // Without an excluded colour the lens columns 0 and 1 are filled like the light ones, which
    // shows that in the second image only the exclusion protects them. The dark columns 4 and 5
    // are foreground and stay in both.
    plain->uniform_background(255, 0, 0);
    EXPECT_EQ(plain->item(0, 0), PIXEL(255, 0, 0)) << "no excluded colour: every background pixel";
    EXPECT_EQ(plain->item(0, 5), PIXEL(10, 10, 10));

    auto with_lens = wrapping(6, 2, picture);
    with_lens->set_bg_threshold(100);
    with_lens->set_excluded_pix(lens);
    with_lens->uniform_background(255, 0, 0);
    EXPECT_EQ(with_lens->item(1, 1), lens);
    EXPECT_EQ(with_lens->item(1, 3), PIXEL(255, 0, 0));

    // Two inversions must restore every byte, with the flag following each of them.
    const std::string before = with_lens->pix_string();
    with_lens->negative();
    EXPECT_TRUE(with_lens->is_negative());
    with_lens->negative();
    EXPECT_FALSE(with_lens->is_negative());
    EXPECT_EQ(with_lens->pix_string(), before);
}

TEST(ProcImage, ClonesAndCopiesOwnTheirPicturesAndPointsButShareTheRecord) {
    auto record = TEST_RECORD::make(fox_image(10, 8, pattern));
    std::shared_ptr<PROC_IMAGE> proc = record->proc_image();
    const POINTS p = points_on(*proc, 1, {4}, {5});

    std::shared_ptr<IMAGE_PROCESSABLE> cloned = proc->clone_image();
    // clone_image returns the base type, so the cast also checks that the clone is a PROC_IMAGE
    // and not just a picture.
    auto clone = std::dynamic_pointer_cast<PROC_IMAGE>(cloned);
    ASSERT_NE(clone, nullptr);
    EXPECT_NE(clone->image(), proc->image());
    EXPECT_EQ(clone->pix_string(), proc->pix_string());
    EXPECT_EQ(clone->ext_image(), record.get());
    ASSERT_TRUE(clone->exist_hotspots());
    EXPECT_NE(clone->hotspots_x(), p.xs);
    clone->put(PIXEL(1, 1, 1), 0, 0);
    // Cropping at (1,1) moves the clone's points, so the original's x would change from 4 to 3 if
    // the arrays were shared.
    clone->crop(1, 1, 8, 6);
    EXPECT_EQ(p.xs->item(1), 4) << "the original's points stay";
    EXPECT_NE(proc->item(0, 0), PIXEL(1, 1, 1));
    EXPECT_EQ(proc->width(), 10);

    PROC_IMAGE copy;
    // Copying into an existing empty image is a second way to the same result: its own pixels, but
    // the same record.
    copy.copy_image(*proc);
    EXPECT_EQ(copy.pix_string(), proc->pix_string());
    copy.put(PIXEL(2, 2, 2), 3, 3);
    EXPECT_NE(proc->item(3, 3), PIXEL(2, 2, 2));
    EXPECT_EQ(copy.ext_image(), record.get());
}

TEST(ProcImage, TheScaleOfThePlainClassIsFourPixelsPerMillimetre) {
    auto record = TEST_RECORD::make(fox_image(10, 8, pattern));
    EXPECT_EQ(record->proc_image()->scale_in_pixels_per_mm(), 4.0);
    auto loose = wrapping(4, 4, pattern);
    // The scale is obtained through the record, so an image that belongs to none cannot answer.
    EXPECT_THROW(loose->scale_in_pixels_per_mm(), CONTRACT_VIOLATION) << "ext_image_exist";
}

TEST(ProcImage, DeleteReleasesTheSharedImage) {
    auto full = fox_image(6, 6, pattern);
    auto record = TEST_RECORD::make(full);
    std::shared_ptr<PROC_IMAGE> proc = record->proc_image();
    proc->delete_content();
    EXPECT_EQ(proc->image(), nullptr);
    // Deleting empties the image object itself instead of only dropping the wrapper's pointer, so
    // every other holder of that object sees it empty too.
    EXPECT_EQ(full->width(), 0) << "the record's image is released with it";
    // A second call finds no wrapped image and must do nothing.
    proc->delete_content();
}

TEST(ProcImage, AnImageWhosePictureCouldNotBeLoadedIsClonedWithoutOne) {
    // Damaged bytes with a valid signature leave the wrapped image empty.
    PROC_IMAGE proc;
    const IMAGE_IN_FOX prototype;
    ASSERT_FALSE(proc.make_special("BM" + std::string(60, '\x7f'), prototype));
    // A failed load still leaves a wrapped image object, only an empty one. Cloning must therefore
    // cope with a width of 0 and give the clone an empty object of its own instead of sharing this
    // one.
    ASSERT_NE(proc.image(), nullptr);
    auto clone = std::dynamic_pointer_cast<PROC_IMAGE>(proc.clone_image());
    ASSERT_NE(clone, nullptr);
    ASSERT_NE(clone->image(), nullptr);
    EXPECT_NE(clone->image(), proc.image());
    EXPECT_EQ(clone->width(), 0);
    EXPECT_EQ(clone->pix_string(), proc.pix_string());
}
