// The histograms over a real processable image see what they see over the
// in-memory fixture of the same picture: pixels, alpha plane, foreground
// threshold, neighbour counts and excluded colour all reach them.
#include <gtest/gtest.h>

#include <random>

#include "colour/histogram.h"
#include "colour/histogram_named_colors.h"
#include "colour/processable_sample.h"
#include "imaging/imagestring_bmp.h"
#include "sampled_image_fixture.h"

namespace {

constexpr int width = 23;
constexpr int height = 17;

// A frame-like picture: a few dark and coloured bars on a light background,
// with some noise so that many exact colours occur.
std::string picture_rgb() {
    std::mt19937 random(7);
    std::string rgb;
    for (int r = 0; r < height; ++r) {
        for (int c = 0; c < width; ++c) {
            int red = 235, green = 235, blue = 230;
            if (r >= 4 && r <= 6) red = 40, green = 30, blue = 25;             // dark bar
            if (c >= 15 && c <= 18 && r >= 8) red = 180, green = 20, blue = 30;  // red block
            int noise = static_cast<int>(random() % 5);
            rgb += static_cast<char>(std::min(255, red + noise));
            rgb += static_cast<char>(std::min(255, green + noise));
            rgb += static_cast<char>(blue);
        }
    }
    return rgb;
}

std::string alpha_plane() {
    std::string alpha(static_cast<std::size_t>(width * height), static_cast<char>(255));
    for (int c = 0; c < width; ++c) alpha[static_cast<std::size_t>(2 * width + c)] = 0;  // row 2 transparent
    return alpha;
}

FIXTURE_IMAGE fixture_of(const std::string& rgb) {
    FIXTURE_IMAGE image(width, height);
    for (int r = 0; r < height; ++r)
        for (int c = 0; c < width; ++c) {
            std::size_t at = 3 * static_cast<std::size_t>(r * width + c);
            image.put(PIXEL(static_cast<unsigned char>(rgb[at]), static_cast<unsigned char>(rgb[at + 1]),
                            static_cast<unsigned char>(rgb[at + 2])),
                      r, c);
        }
    return image;
}

struct Setting {
    const char* name;
    int threshold;
    bool with_alpha;
    bool with_excluded;
};

}  // namespace

TEST(ProcessableSample, HistogramsAgreeWithTheFixtureOfTheSamePicture) {
    const Setting settings[] = {
        {"plain", 0, false, false},
        {"threshold", 128, false, false},
        {"alpha", 128, true, false},
        {"excluded colour", 200, true, true},
    };
    const std::string rgb = picture_rgb();
    for (const Setting& s : settings) {
        SCOPED_TRACE(s.name);
        IMAGESTRING_BMP bmp = IMAGESTRING_BMP::make_from_rawdata(rgb, width, height);
        FIXTURE_IMAGE fixture = fixture_of(rgb);
        bmp.set_bg_threshold(s.threshold);
        fixture.set_bg_threshold(s.threshold);
        if (s.with_alpha) {
            bmp.set_alpha(alpha_plane());
            fixture.set_alpha(alpha_plane());
        }
        if (s.with_excluded) {
            PIXEL lens(180, 20, 30);
            lens.put_alpha(255);
            bmp.set_excluded_pix(lens);
            fixture.set_excluded_pix(lens);
        }
        PROCESSABLE_SAMPLE sample(bmp);
        ASSERT_EQ(sample.width(), width);
        EXPECT_EQ(sample.n8_count(5, 0), fixture.n8_count(5, 0)) << "open border";

        HISTOGRAM_COLORS exact_real(64), exact_fixture(64);
        // Counting only the inner foreground reads the alpha plane, or the
        // threshold and the neighbour counts where there is none.
        exact_real.set_ignore_background(s.threshold > 0);
        exact_fixture.set_ignore_background(s.threshold > 0);
        exact_real.make(sample);
        exact_fixture.make(fixture);
        EXPECT_EQ(exact_real.count_sample(), exact_fixture.count_sample());
        EXPECT_EQ(exact_real.count_non_empty_bins(), exact_fixture.count_non_empty_bins());
        EXPECT_EQ(exact_real.most_freq_val(), exact_fixture.most_freq_val());

        HISTOGRAM_NAMED_COLORS named_real, named_fixture;
        named_real.make(sample);
        named_fixture.make(fixture);
        EXPECT_EQ(named_real.count_sample(), named_fixture.count_sample());
        EXPECT_EQ(named_real.count_sample_ignored(), named_fixture.count_sample_ignored());
        ASSERT_GT(named_real.count_sample(), 0);
        EXPECT_EQ(named_real.dominant_color()->name(), named_fixture.dominant_color()->name());
        for (int i = named_real.lower(); i <= named_real.last_index(); ++i) {
            ASSERT_EQ(named_real.item(i)->name(), named_fixture.item(i)->name()) << i;
            ASSERT_EQ(named_real.item(i)->freq(), named_fixture.item(i)->freq()) << i;
        }
    }
}
