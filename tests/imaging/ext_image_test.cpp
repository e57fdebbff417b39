// The image record base: creation hooks, the cached processed image on the
// record's own full image, equality by identity, the unit and the excluded
// colour of the base.
#include <gtest/gtest.h>

#include "image_test_support.h"
#include "record_test_support.h"
#include "settings/contract.h"

using namespace image_test;

namespace {

// Checks image records made by a test subclass: creation runs the hooks before the record is
// handed back, the processed image is built at the first request and kept until the cache is
// emptied, and it works on the record's own full image. Equality is tried with and without a
// nonzero id, and deletion is observed through a second owner of the full image. Googletest owns
// the registered environment, so nothing here deletes it.
const auto* const fox_environment =
    ::testing::AddGlobalTestEnvironment(new FOX_ENVIRONMENT(FOX_APPLICATION_SCOPE::DISPLAY::none));

}  // namespace

TEST(ExtImage, PrepareForDataRunsTheHeirsHooksInOrder) {
    TEST_SOURCE source;
    auto prototype = std::make_shared<IMAGE_IN_FOX>();
    auto record = TEST_RECORD::make(fox_image(4, 3, pattern), 0, &source, prototype);
    EXPECT_EQ(record->image_source(), &source);
    EXPECT_EQ(record->hooks, (std::vector<std::string>{"make_data_fields", "set_prototype"}));
    EXPECT_EQ(record->prototype(), prototype);
    EXPECT_EQ(record->cached_image(), nullptr) << "nothing is processed at creation";
}

TEST(ExtImage, TheProcessedImageIsCachedAndSharesTheFullImage) {
    auto full = fox_image(8, 6, pattern);
    auto record = TEST_RECORD::make(full);
    const std::shared_ptr<PROC_IMAGE> first = record->proc_image();
    EXPECT_EQ(record->proc_image(), first);
    EXPECT_EQ(first->image(), record->server_image());
    EXPECT_EQ(first->ext_image(), record.get());

    first->put(PIXEL(1, 2, 3), 5, 7);
    EXPECT_EQ(record->server_image()->item(5, 7), PIXEL(1, 2, 3)) << "one image object, not a copy";

    record->empty_cache();
    EXPECT_EQ(record->cached_image(), nullptr);
    // The first processed image is still held here, so the new one cannot reuse its address and
    // the inequality below really shows a rebuild. Emptying the cache drops only the processed
    // image; the full image stays the same object.
    const std::shared_ptr<PROC_IMAGE> second = record->proc_image();
    EXPECT_NE(second, first);
    EXPECT_EQ(second->image(), full);
}

TEST(ExtImage, AProcessedImageOutlivingItsRecordForgetsIt) {
    // Declared outside the block so that it outlives the record. The record must clear the back
    // pointer when it dies, or the processed image would be left with a dangling one.
    std::shared_ptr<PROC_IMAGE> kept;
    {
        auto record = TEST_RECORD::make(fox_image(4, 4, pattern));
        kept = record->proc_image();
    }
    EXPECT_EQ(kept->ext_image(), nullptr);
    EXPECT_EQ(kept->width(), 4);
}

TEST(ExtImage, ARecordWithoutFullImageFailsAtFirstUse) {
    IMAGELESS_RECORD record;
    EXPECT_THROW(record.server_image(), CONTRACT_VIOLATION);
    EXPECT_THROW(record.proc_image(), CONTRACT_VIOLATION);
    // Unlike the two calls above, a missing preview is an ordinary answer and gives null.
    EXPECT_EQ(record.preview(), nullptr);
}

TEST(ExtImage, EqualityRestsOnTheIdentityWhenThereIsOne) {
    TEST_SOURCE one;
    TEST_SOURCE other;
    auto a = TEST_RECORD::make(fox_image(4, 3, pattern), 17, &one);
    auto b = TEST_RECORD::make(fox_image(9, 9, pattern), 17, &other);
    auto c = TEST_RECORD::make(fox_image(4, 3, pattern), 18, &one);
    EXPECT_TRUE(a->is_equal(*b)) << "same id, every other field different";
    EXPECT_FALSE(a->is_equal(*c));

    // Id 0 means no identity, so equality falls back to the fields. Sharing one image object
    // matters: the record with an equal picture in another object is unequal.
    auto image = fox_image(4, 3, pattern);
    auto plain = TEST_RECORD::make(image, 0, &one);
    auto same_fields = TEST_RECORD::make(image, 0, &one);
    auto other_source = TEST_RECORD::make(image, 0, &other);
    auto other_image = TEST_RECORD::make(fox_image(4, 3, pattern), 0, &one);
    EXPECT_TRUE(plain->is_equal(*same_fields));
    EXPECT_FALSE(plain->is_equal(*other_source));
    EXPECT_FALSE(plain->is_equal(*other_image)) << "fields compare by reference";
    EXPECT_TRUE(plain->is_equal(*plain));
    // Fills the cache of one record only, which is enough to break field equality. It has to come
    // after the comparisons that expect equality.
    plain->proc_image();
    EXPECT_FALSE(plain->is_equal(*same_fields)) << "the cached processed images differ";
    IMAGELESS_RECORD imageless;
    EXPECT_FALSE(imageless.is_equal(*same_fields)) << "records of different kinds";
}

TEST(ExtImage, TheBaseGivesMillimetresAndNoExcludedColour) {
    auto record = TEST_RECORD::make(fox_image(4, 3, pattern));
    std::string unit = record->length_unit();
    EXPECT_EQ(unit, "mm");
    unit += "x";
    EXPECT_EQ(record->length_unit(), "mm") << "a new text on every call";
    EXPECT_EQ(record->length_unit_in_mm(), 1.0F);
    EXPECT_FALSE(record->is_excluded_pix_set());
    EXPECT_EQ(record->excluded_pix(), PIXEL());
    EXPECT_EQ(EXT_IMAGE::preview_width, 200);
    EXPECT_EQ(EXT_IMAGE::preview_height, 80);
}

TEST(ExtImage, DeleteReleasesTheFullImage) {
    // The test keeps its own reference, so the emptied image can still be examined after the
    // record has released it.
    auto full = fox_image(4, 3, pattern);
    auto record = TEST_RECORD::make(full);
    record->delete_images();
    EXPECT_EQ(full->width(), 0);
    EXPECT_EQ(full->content(), nullptr);
}
