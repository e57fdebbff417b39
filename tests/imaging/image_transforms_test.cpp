// Geometric transforms: result sizes, bounds, what each does to the picture
// and the alpha plane, and that the toolkit-backed image and the base
// class's own bodies agree where both run the kernels.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "image_test_support.h"
#include "imaging/imagestring_bmp.h"
#include "settings/contract.h"

using namespace image_test;

namespace {

// Registering at namespace scope runs before main starts the tests, so the application scope is
// already up when the first IMAGE_IN_FOX is made and is released after the last test.
const auto* const fox_environment =
    ::testing::AddGlobalTestEnvironment(new FOX_ENVIRONMENT(FOX_APPLICATION_SCOPE::DISPLAY::none));

const PIXEL white = IMAGE_PROCESSABLE::white();

// The tag must follow a colon and a space in the message, so a tag that merely ends in the same
// words does not match. A longer tag that begins with it does: "positive" would also accept
// "positive_canvas". Other exception types are not caught here and fail the running test.
void expect_contract(const std::function<void()>& f, const std::string& tag) {
    try {
        f();
        ADD_FAILURE() << "no contract violation, expected " << tag;
    } catch (const CONTRACT_VIOLATION& e) {
        const std::string what = e.what();
        EXPECT_NE(what.find(": " + tag), std::string::npos) << what;
    }
}

// Tells the image class by its dynamic type; an empty content pointer counts as not BMP.
bool is_bmp_image(const IMAGE_IN_FOX& image) {
    return dynamic_cast<FX::FXBMPImage*>(image.content().get()) != nullptr;
}

}  // namespace

TEST(Transforms, ResultSizes) {
    struct CASE {
        const char* what;
        int w, h;
        std::function<void(IMAGE_PROCESSABLE&)> run;
        int want_w, want_h;
    };
    const double quarter = std::numbers::pi / 2;
    // The wanted sizes follow three rules. Scaling rounds halves up: 101 * 0.5 = 50.5 gives 51,
    // and 10 * 0.25 = 2.5 gives 3. Reduction truncates: 50.5 gives 50. Rotation takes the bounding
    // box plus one, with each side capped at the longer side of the source: a quarter turn of 30 x
    // 20 gives 21 x 31, cut to 21 x 30.
    const std::vector<CASE> cases{
        {"scale 0.5 rounds halves up", 101, 51, [](IMAGE_PROCESSABLE& i) { i.scale(0.5); }, 51, 26},
        {"scale_non_conform 0.5", 101, 61, [](IMAGE_PROCESSABLE& i) { i.scale_non_conform(0.5, 0.5); }, 51, 31},
        {"scale_non_conform 2, 0.25", 10, 10, [](IMAGE_PROCESSABLE& i) { i.scale_non_conform(2, 0.25); }, 20, 3},
        {"reduce truncates", 101, 51, [](IMAGE_PROCESSABLE& i) { i.reduce_with_alpha(0.5); }, 50, 25},
        {"reduce 0.5 of 100 x 60", 100, 60, [](IMAGE_PROCESSABLE& i) { i.reduce_with_alpha(0.5); }, 50, 30},
        {"reduce with excluded colour", 100, 60,
         [](IMAGE_PROCESSABLE& i) { i.reduce_with_alpha_and_ex_pix(0.3, PIXEL(1, 2, 3)); }, 30, 18},
        {"quarter turn", 30, 20, [=](IMAGE_PROCESSABLE& i) { i.rotate(quarter); }, 21, 30},
        {"rotation capped at the longer side", 10, 10, [](IMAGE_PROCESSABLE& i) { i.rotate(0.7); }, 10, 10},
        {"small turn, width capped", 40, 20, [](IMAGE_PROCESSABLE& i) { i.rotate(0.1); }, 40,
         static_cast<int>(std::cos(0.1) * 20 + std::sin(0.1) * 40) + 1},
        {"canvas", 7, 5, [](IMAGE_PROCESSABLE& i) { i.resize_canvas(3, 9); }, 3, 9},
        {"crop", 7, 5, [](IMAGE_PROCESSABLE& i) { i.crop(2, 1, 4, 3); }, 4, 3},
    };
    for (const CASE& k : cases) {
        SCOPED_TRACE(k.what);
        // A fresh image for each case keeps one transform's size and alpha plane out of the next.
        const auto image = fox_image(k.w, k.h, frame_like);
        image->set_bg_threshold(128);
        k.run(*image);
        EXPECT_EQ(image->width(), k.want_w);
        EXPECT_EQ(image->height(), k.want_h);
        // The upper bounds are the last valid indices, so they must follow each change of size:
        // width 51 means upper column 50.
        EXPECT_EQ(image->upper_column(), k.want_w - 1);
        EXPECT_EQ(image->upper_row(), k.want_h - 1);
        EXPECT_EQ(image->pix_string().size(), static_cast<std::size_t>(k.want_w) * k.want_h * 3);
    }
}

// The steps build on each other: rotate_with_alpha demands an existing plane, which the reduction
// supplies, and the plane must then fit the rotated size too.
TEST(Transforms, RebuildingTransformsGiveABmpImageAndAMatchingAlphaPlane) {
    const auto image = fox_image(100, 60, frame_like);
    image->set_bg_threshold(128);
    image->reduce_with_alpha(0.5);
    EXPECT_TRUE(is_bmp_image(*image));
    EXPECT_TRUE(image->has_external_alpha());
    image->rotate_with_alpha(0.3);
    EXPECT_TRUE(is_bmp_image(*image));
    EXPECT_TRUE(image->has_external_alpha());
    // A change of size leaves the plane behind.
    image->scale(0.5);
    EXPECT_FALSE(image->has_external_alpha());
}

TEST(Transforms, CropBounds) {
    const auto image = fox_image(8, 6, pattern);
    // Keeps the content object itself, so the later comparison detects a replaced image even where
    // the pixels are equal.
    const auto before = image->content();
    image->crop(0, 0, 8, 6);
    EXPECT_EQ(image->pix_string(), rgb_of(8, 6, pattern));
    EXPECT_EQ(image->content(), before);  // the toolkit crops its own image
    image->crop(3, 2, 5, 4);               // x + w = W is accepted
    EXPECT_EQ(image->pix_string(), rgb_of(5, 4, [](int r, int c) { return pattern(r + 2, c + 3); }));
    // The picture is now 5 x 4, so x = 1 with width 5 ends at 6, one column too far, and y = 1
    // with height 4 ends at 5. The case x = -1 ends inside the picture and is refused for its
    // start alone.
    expect_contract([&] { image->crop(1, 0, 5, 4); }, "valid_x_position");
    expect_contract([&] { image->crop(0, 1, 5, 4); }, "valid_y_position");
    expect_contract([&] { image->crop(-1, 0, 1, 1); }, "valid_x_position");
    expect_contract([&] { image->crop(0, 0, 0, 1); }, "valid_rectangle");
    // The base class's crop gives the same picture.
    RAW_IMAGE raw(8, 6, pattern);
    raw.crop(3, 2, 5, 4);
    EXPECT_EQ(raw.pix_string(), image->pix_string());
}

TEST(Transforms, CanvasPadsAndCutsEvenlyWithTheOddPixelRightOrBelow) {
    const auto image = fox_image(6, 4, pattern);
    // Three extra columns split into one on the left and two on the right, so source column 0
    // lands in column 1 and columns 7 and 8 are white.
    image->resize_canvas(9, 4);
    EXPECT_EQ(image->pix_string(), rgb_of(9, 4, [](int r, int c) { return c >= 1 && c < 7 ? pattern(r, c - 1) : white; }));
    const auto cut = fox_image(6, 4, pattern);
    // Three surplus columns are cut as one on the left and two on the right, which leaves source
    // columns 1 to 3.
    cut->resize_canvas(3, 4);
    EXPECT_EQ(cut->pix_string(), rgb_of(3, 4, [](int r, int c) { return pattern(r, c + 1); }));
    const auto tall = fox_image(2, 2, pattern);
    tall->resize_canvas(2, 5);
    EXPECT_EQ(tall->pix_string(), rgb_of(2, 5, [](int r, int c) { return r >= 1 && r < 3 ? pattern(r - 1, c) : white; }));
    const auto same = fox_image(6, 4, pattern);
    const auto before = same->content();
    // An unchanged size must keep the very same content object, not an equal copy.
    same->resize_canvas(6, 4);
    EXPECT_EQ(same->content(), before);
    expect_contract([&] { same->resize_canvas(0, 4); }, "positive_canvas");
}

TEST(Transforms, MirrorAndMove) {
    const auto image = fox_image(5, 3, pattern);
    image->mirror();
    // Column c comes from column 4 - c, so the middle column 2 stays in place. A second mirror
    // restores the picture exactly.
    EXPECT_EQ(image->pix_string(), rgb_of(5, 3, [](int r, int c) { return pattern(r, 4 - c); }));
    image->mirror();
    EXPECT_EQ(image->pix_string(), rgb_of(5, 3, pattern));

    struct CASE {
        int dx, dy;
    };
    // Shifts by 5 columns or 3 rows push the whole picture out and leave pure white. The shift
    // (-3, -2) keeps just two pixels, which land at row 0, columns 0 and 1.
    for (const CASE& k : {CASE{5, 0}, CASE{-1, 0}, CASE{2, 1}, CASE{-3, -2}, CASE{0, 3}, CASE{0, 0}}) {
        SCOPED_TRACE(testing::Message() << k.dx << "," << k.dy);
        const auto moved = fox_image(5, 3, pattern);
        moved->move(k.dx, k.dy);
        EXPECT_EQ(moved->pix_string(), rgb_of(5, 3, [&](int r, int c) {
                      // Works backwards from the target pixel to its source: positive dx moves
                      // right and positive dy moves down. A source outside the 5 x 3 picture means
                      // white.
                      const int sr = r - k.dy, sc = c - k.dx;
                      return sr >= 0 && sr < 3 && sc >= 0 && sc < 5 ? pattern(sr, sc) : white;
                  }));
    }
}

TEST(Transforms, NothingChangesAtAngleZeroOrAlmostNoReduction) {
    const auto image = fox_image(9, 7, frame_like);
    image->set_bg_threshold(128);
    const auto before = image->content();
    // Plain rotation comes before the plane is set, because rotate refuses an image that has one.
    image->rotate(0);
    EXPECT_EQ(image->content(), before);
    // One alpha byte for each of the 9 x 7 = 63 pixels; rotate_with_alpha needs a plane even when
    // the angle is zero.
    image->set_alpha(std::string(63, '\x40'));
    image->rotate_with_alpha(0);
    EXPECT_EQ(image->content(), before);
    EXPECT_EQ(image->alpha(), std::string(63, '\x40'));
    // Clears the hand-made plane, so the one found after the reduction can only come from the
    // reduction.
    image->set_alpha("");

    // A reduction by 0.9995 keeps the picture but still delivers the
    // coverage plane it promises: the plane a factor of 1 gives.
    image->reduce_with_alpha(0.9995);
    EXPECT_EQ(image->content(), before);
    EXPECT_EQ(image->pix_string(), rgb_of(9, 7, frame_like));
    ASSERT_TRUE(image->has_external_alpha());
    const std::string plane = image->alpha();
    const auto reference = fox_image(9, 7, frame_like);
    // The kernel is called directly with the same threshold, 128, on an untouched copy of the
    // picture. Truncating 9 * 0.9995 = 8.9955 would have given 8 columns and a plane of another
    // length.
    EXPECT_EQ(plane, pixel_kernels::reduce_with_coverage(reference->buffer_view(), 128, 1.0).alpha);
    // Without this check two planes of nothing but zeros would pass the comparison above.
    EXPECT_NE(plane, std::string(63, '\0'));

    const auto excluding = fox_image(9, 7, frame_like);
    excluding->set_bg_threshold(128);
    // No pixel of frame_like has the colour (1, 2, 3), its green being 40 or 250, so the exclusion
    // must not alter the plane.
    excluding->reduce_with_alpha_and_ex_pix(0.9995, PIXEL(1, 2, 3));
    EXPECT_EQ(excluding->pix_string(), rgb_of(9, 7, frame_like));
    EXPECT_EQ(excluding->alpha(), plane);
}

TEST(Transforms, ExcludedColourThatDoesNotOccurChangesNothing) {
    const auto plain = fox_image(50, 40, frame_like);
    const auto excluding = fox_image(50, 40, frame_like);
    plain->set_bg_threshold(128);
    excluding->set_bg_threshold(128);
    plain->reduce_with_alpha(0.45);
    PIXEL absent(1, 2, 3);
    // Gives the excluded colour an alpha that would show in the plane if any pixel were wrongly
    // taken for it.
    absent.put_alpha(90);
    excluding->reduce_with_alpha_and_ex_pix(0.45, absent);
    EXPECT_EQ(excluding->pix_string(), plain->pix_string());
    EXPECT_EQ(excluding->alpha(), plain->alpha());
}

TEST(Transforms, BaseBodiesAndToolkitImageAgree) {
    for (const double s : {0.2, 0.5, 0.8}) {
        SCOPED_TRACE(s);
        const auto fox = fox_image(31, 23, frame_like);
        RAW_IMAGE raw(31, 23, frame_like);
        fox->set_bg_threshold(128);
        raw.set_bg_threshold(128);
        // Reduction comes first on both images, since rotate_with_alpha works on the plane it
        // leaves. At 0.2 the 31 x 23 picture shrinks to 6 x 4, so edge handling weighs heavily.
        fox->reduce_with_alpha(s);
        raw.reduce_with_alpha(s);
        EXPECT_EQ(fox->pix_string(), raw.pix_string());
        EXPECT_EQ(fox->alpha(), raw.alpha());
        fox->rotate_with_alpha(-0.4);
        raw.rotate_with_alpha(-0.4);
        EXPECT_EQ(fox->pix_string(), raw.pix_string());
        EXPECT_EQ(fox->alpha(), raw.alpha());
    }
}

TEST(Transforms, NegativeAngleTurnsCounterClockwise) {
    // A dark dot right of the centre goes up.
    const auto image = fox_image(21, 21, [](int r, int c) { return r == 10 && c >= 15 && c <= 16 ? PIXEL(0, 0, 0) : white; });
    // The centre is (10, 10) and the dot lies 5 to 6 columns to its right, so a quarter turn
    // against the clock takes it to about rows 4 and 5 in column 10.
    image->rotate(-std::numbers::pi / 2);
    // Starting above the byte range makes the first pixel replace the initial values. The search
    // takes the darkest pixel instead of demanding black, and the limits below leave room for
    // resampling.
    int dark_row = -1, dark_column = -1, darkest = 256;
    for (int r = 0; r < image->height(); ++r) {
        for (int c = 0; c < image->width(); ++c) {
            if (image->item(r, c).gray() < darkest) {
                darkest = image->item(r, c).gray();
                dark_row = r;
                dark_column = c;
            }
        }
    }
    EXPECT_LT(dark_row, 8);
    EXPECT_NEAR(dark_column, 10, 2);
}

TEST(Transforms, GenericScaleKeepsTheInsideAndWhitensTheBorder) {
    RAW_IMAGE raw(6, 5, pattern);
    // Factor 1 is no shortcut in the generic body: it still resamples and paints the outermost
    // ring white, which leaves the inner 4 x 3 pixels as they were.
    raw.scale(1);
    EXPECT_EQ(raw.pix_string(), rgb_of(6, 5, [](int r, int c) {
                  return r == 0 || r == 4 || c == 0 || c == 5 ? white : pattern(r, c);
              }));
    // The toolkit-backed image leaves the picture alone at factor 1.
    const auto fox = fox_image(6, 5, pattern);
    const auto before = fox->content();
    fox->scale(1);
    EXPECT_EQ(fox->content(), before);
    EXPECT_EQ(fox->pix_string(), rgb_of(6, 5, pattern));
}

TEST(Transforms, Contracts) {
    const auto image = fox_image(20, 10, frame_like);
    // A full plane of 20 x 10 = 200 bytes, which the four operations below must refuse because
    // they would not carry it along.
    image->set_alpha(std::string(200, '\xff'));
    for (const auto& [what, run] : std::vector<std::pair<const char*, std::function<void()>>>{
             {"crop", [&] { image->crop(0, 0, 1, 1); }},
             {"mirror", [&] { image->mirror(); }},
             {"move", [&] { image->move(1, 0); }},
             {"rotate", [&] { image->rotate(0.5); }}}) {
        SCOPED_TRACE(what);
        expect_contract(run, "no_alpha_computed");
    }
    // A full turn is already out of range. The plane is still set here, so the angle is the only
    // condition broken.
    expect_contract([&] { image->rotate_with_alpha(IMAGE_PROCESSABLE::two_pi); }, "is_rad");
    // From here on the plane must be absent: the next call tests exactly that, and plain rotate
    // would otherwise stop at the plane before the angle.
    image->set_alpha("");
    expect_contract([&] { image->rotate_with_alpha(0.5); }, "alpha_computed");
    expect_contract([&] { image->rotate(6.3); }, "is_rad");
    // Both ends of the range are excluded: 1 is no reduction and 0 leaves nothing.
    expect_contract([&] { image->reduce_with_alpha(1); }, "is_reduction");
    expect_contract([&] { image->reduce_with_alpha(0); }, "is_reduction");
    expect_contract([&] { image->scale(0); }, "positive");
    expect_contract([&] { image->scale_non_conform(1, -1); }, "positive");
    // Factors that would leave no pixel are refused before anything changes.
    expect_contract([&] { image->reduce_with_alpha(0.05); }, "size_pos");
    // One vanishing side is enough: the width 20 * 0.05 gives 1, but the height 10 * 0.05 = 0.5
    // truncates to 0.
    expect_contract([&] { image->reduce_with_alpha_and_ex_pix(0.05, PIXEL()); }, "size_pos");
    expect_contract([&] { image->scale(0.01); }, "size_pos");
    EXPECT_EQ(image->width(), 20);
    EXPECT_EQ(image->height(), 10);
    EXPECT_EQ(image->pix_string(), rgb_of(20, 10, frame_like));
    // A picture one pixel high reduces to nothing.
    const auto line = fox_image(10, 1, frame_like);
    // The width would still be 5, but the height 1 * 0.5 truncates to 0.
    expect_contract([&] { line->reduce_with_alpha(0.5); }, "size_pos");
}

TEST(Transforms, ResultsBeyondThePictureSizeCapAreRefused) {
    // A picture larger than any decoder accepts could never be copied or
    // reloaded; the toolkit's own scaling would compute its size in too
    // few bits. The generic body (the BMP image string) and the toolkit
    // image refuse it alike, before anything changes.
    const auto fox = fox_image(10, 2, pattern);
    IMAGESTRING_BMP bmp = IMAGESTRING_BMP::make_from_rawdata(rgb_of(10, 2, pattern), 10, 2);
    // The casts give the braced list one element type and make both images run through the base
    // interface.
    for (IMAGE_PROCESSABLE* image : {static_cast<IMAGE_PROCESSABLE*>(fox.get()), static_cast<IMAGE_PROCESSABLE*>(&bmp)}) {
        expect_contract([&] { image->scale_non_conform(4000, 1); }, "within_size_cap");
        expect_contract([&] { image->scale(20000); }, "within_size_cap");
        // This canvas has 40000 pixels in all, fewer than the 60000 of the accepted picture below,
        // so the cap concerns the length of a side and not the area.
        expect_contract([&] { image->resize_canvas(40000, 1); }, "within_size_cap");
        EXPECT_EQ(image->width(), 10);
        EXPECT_EQ(image->height(), 2);
        EXPECT_EQ(image->pix_string(), rgb_of(10, 2, pattern));
    }
    fox->scale_non_conform(3000, 1);  // 30000 pixels wide is still a picture
    EXPECT_EQ(fox->width(), 30000);
}
