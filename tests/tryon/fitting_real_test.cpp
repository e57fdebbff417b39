// The comparison-photo try-on: the height rule, the small copy for the
// four-up view made once, identity against virtual try-ons, the subtitle.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "fitting_test_support.h"
#include "settings/contract.h"
#include "support/temp_dir.h"
#include "tryon/fittings/fitting_real.h"
#include "tryon/fittings/fitting_virtual.h"

namespace {

// A photo whose bytes are kept as its source, as the photographer keeps them.
std::shared_ptr<EXT_PORTRAIT> photo_of_height(int h) {
    // The width is three quarters of the height in whole numbers: 400 gives 300, and 10 gives 7.
    const std::string bytes = portrait_test::bmp_of(h * 3 / 4, h, image_test::pattern);
    auto photo = EXT_PORTRAIT::make_from_string(bytes, nullptr, std::make_shared<IMAGE_IN_FOX>());
    photo->set_portrait_string(bytes);
    return photo;
}

// Same content as a photo; the name marks its role as the background whose height sets the target.
std::shared_ptr<EXT_PORTRAIT> portrait_of_height(int h) { return photo_of_height(h); }

}  // namespace

TEST(ComparisonPhoto, TargetHeightTable) {
    struct CASE {
        int target, portrait, expected;
    };
    // The smaller of the two heights wins, and a zero counts as not given: 600 with 500 gives 500,
    // 0 with 700 gives 700. With both zero the answer is zero.
    const CASE cases[] = {{600, 700, 600}, {600, 500, 500}, {0, 700, 700}, {600, 600, 600}, {600, 0, 600}, {0, 0, 0}};
    for (const CASE& c : cases)
        EXPECT_EQ(FITTING_REAL::target_height_for(c.target, c.portrait), c.expected) << c.target << ' ' << c.portrait;

    struct FACTOR {
        int t, hg;
        // Empty means that the photo keeps its size, because the heights are within 5 % of each
        // other or there is no photo height to divide by. 600 / 620 is 0.968, close enough to
        // leave alone.
        std::optional<double> expected;
    };
    const FACTOR factors[] = {
        {600, 620, std::nullopt},        // 3.2 % off
        {600, 650, 600.0 / 650},         // 7.7 % off
        {600, 400, 1.4},                 // 1.5 held to 1.4
        {600, 560, 600.0 / 560},
        {630, 600, std::nullopt},        // exactly 5 %
        {300, 600, 0.5},                 // reductions are not limited
        {600, 0, std::nullopt},
    };
    for (const FACTOR& f : factors) {
        const std::optional<double> factor = FITTING_REAL::large_view_factor(f.t, f.hg);
        // Must stop on a mismatch, since both optionals are dereferenced below once the factor is
        // present.
        ASSERT_EQ(factor.has_value(), f.expected.has_value()) << f.t << ' ' << f.hg;
        if (factor) {
            EXPECT_DOUBLE_EQ(*factor, *f.expected);
        }
    }
}

TEST(ComparisonPhoto, LargeViewEnlargesByAtMostOnePointFourAMerge) {
    const auto fitting = FITTING_REAL::make(photo_of_height(400));
    fitting->set_background(portrait_of_height(600));
    // Uses a separate try-on that has no background, so the broken contract leaves the one under
    // test untouched.
    EXPECT_THROW(FITTING_REAL::make(photo_of_height(10))->analyse_and_merge(true), CONTRACT_VIOLATION);
    // The target is the portrait's 600. 600 / 400 is 1.5, held to 1.4, so this merge reaches only
    // 560.
    fitting->analyse_and_merge(true);
    EXPECT_EQ(fitting->merged_image()->height(), 560);
    EXPECT_EQ(fitting->merged_image(), fitting->portrait_with_glasses().proc_portrait());
    // The photo itself was scaled, so the next merge starts from 560: 600 / 560 is about 1.07,
    // under the limit, and the target is reached. A third merge finds a factor of 1 and changes
    // nothing.
    fitting->analyse_and_merge(false);
    EXPECT_EQ(fitting->merged_image()->height(), 600);
    fitting->analyse_and_merge(true);
    EXPECT_EQ(fitting->merged_image()->height(), 600);

    // The record's own target now undercuts the portrait's 600, and 500 / 600 is a reduction of
    // more than 5 %, so it is carried out in one merge.
    fitting->portrait_with_glasses().set_target_height(500);
    fitting->analyse_and_merge(true);
    EXPECT_EQ(fitting->merged_image()->height(), 500);
}

TEST(ComparisonPhoto, SmallCopyIsMadeOnceFromTheSource) {
    const auto photo = photo_of_height(400);
    const auto fitting = FITTING_REAL::make(photo);
    fitting->set_background(portrait_of_height(300));
    fitting->switch_to_small_background(true);
    // The small copy is scaled by 300 / 400 = 0.75, while the large photo keeps its 400 rows for
    // the full view.
    fitting->analyse_and_merge(true);
    ASSERT_NE(fitting->portrait_with_glasses4(), nullptr);
    EXPECT_EQ(fitting->merged_image(), fitting->portrait_with_glasses4()->proc_portrait());
    EXPECT_EQ(fitting->merged_image()->height(), 300);
    EXPECT_EQ(photo->proc_portrait()->height(), 400) << "the photo itself stays";
    // Making the small copy uses up the photo's source. It cannot be read a second time, so the
    // copy has to be kept for later merges.
    EXPECT_FALSE(photo->is_source_known());

    const auto small = fitting->portrait_with_glasses4();
    // A portrait of 200 would call for a reduction from 300, so the unchanged height shows that an
    // existing small copy is not scaled again.
    fitting->set_background(portrait_of_height(200));
    fitting->analyse_and_merge(true);
    EXPECT_EQ(fitting->portrait_with_glasses4(), small);
    EXPECT_EQ(fitting->merged_image()->height(), 300) << "reused, unscaled";

    // The small copy is freed along with the try-on's images; the pointer held here merely keeps
    // the record alive to be asked.
    fitting->delete_images();
    EXPECT_EQ(small->cached_portrait(), nullptr);
}

TEST(ComparisonPhoto, SmallViewWithoutSourceShowsThePhoto) {
    TEMP_DIR dir;
    const std::filesystem::path file = dir.path() / "brille.bmp";
    // The temporary stream closes at the end of this statement, so the file is complete before it
    // is read.
    std::ofstream(file, std::ios::binary) << portrait_test::bmp_of(90, 120, image_test::pattern);
    const auto photo = EXT_PORTRAIT::make_from_file(file, std::make_shared<IMAGE_IN_FOX>());
    // The record still holds the file's name but can no longer read it. The merge then makes no
    // small copy and falls back to the photo instead of failing.
    std::filesystem::remove(file);
    const auto fitting = FITTING_REAL::make(photo);
    fitting->set_background(portrait_of_height(300));
    fitting->switch_to_small_background(true);
    fitting->analyse_and_merge(true);
    EXPECT_EQ(fitting->portrait_with_glasses4(), nullptr);
    EXPECT_EQ(fitting->merged_image(), photo->proc_portrait());
}

TEST(ComparisonPhoto, IdentityCopiesAndTheBaseAnswers) {
    const auto photo = photo_of_height(100);
    const auto fitting = FITTING_REAL::make(photo);
    EXPECT_LT(fitting->id(), 0);
    // The try-on has no identifier of its own but answers with its photo's, which is what equality
    // and copies rest on.
    EXPECT_EQ(fitting->id(), photo->id());
    EXPECT_THROW(FITTING_REAL::make(nullptr), CONTRACT_VIOLATION);
    EXPECT_THROW(fitting->set_id(0), CONTRACT_VIOLATION);
    EXPECT_THROW(fitting->analyse_and_merge(true), CONTRACT_VIOLATION) << "no background";
    EXPECT_THROW(fitting->restore_bg(), CONTRACT_VIOLATION);
    EXPECT_THROW(fitting->ref_point_x(), CONTRACT_VIOLATION);

    MYSQL_DB db;
    const auto frame = FITTING_VIRTUAL::make(fitting_test::frame_record(db, 1));
    // Asked in both directions, since each kind of try-on has to refuse the other.
    EXPECT_FALSE(fitting->is_equal(*frame));
    EXPECT_FALSE(frame->is_equal(*fitting));

    // No new object is made here, unlike for a virtual try-on: a mark set through the result shows
    // on the original too.
    const auto same = fitting->clone_nocover();
    EXPECT_EQ(same.get(), fitting.get());
    same->set_marked_for_removal(true);
    EXPECT_TRUE(fitting->is_marked_for_removal());

    const FITTING& base = *fitting;
    EXPECT_FALSE(base.is_lens_visible()) << "no frame lens: choosing the photo leaves the absorption slider alone";
    EXPECT_FALSE(base.is_lens_color_exchange_possible());
    EXPECT_EQ(base.original_lens_alpha(), 0);
    EXPECT_TRUE(base.is_original());
    EXPECT_EQ(fitting->subtitle(), "reale Anprobe");
    EXPECT_EQ(fitting->raw_image(), nullptr);

    // With a background set, the reference point that broke the contract above is answered with 0,
    // 0. Painting needs no merge first; an exception here would fail the test.
    fitting->set_background(portrait_of_height(100));
    EXPECT_EQ(fitting->ref_point_x(), 0);
    EXPECT_EQ(fitting->ref_point_y(), 0);
    fitting->paint_composite();

    // The copy has its own photo, so freeing the copy's images leaves the original's analysis in
    // place, though both still count as equal.
    const auto whole = fitting->copy();
    EXPECT_TRUE(whole->is_equal(*fitting));
    EXPECT_NE(whole->fg_layer(), fitting->fg_layer());
    whole->delete_images();
    EXPECT_NE(photo->cached_portrait(), nullptr);
}
