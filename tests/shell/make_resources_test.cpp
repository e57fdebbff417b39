// The generated resources of an installation: scripts/make-resources.sh
// run into a temporary folder speaks every prompt of resources/prompts/de.tsv
// into a playable WAVE file with its text twin, paints the intro picture on
// the window background colour and draws the pictures of images/logos/ in
// the form the program uses them; the supplied test portrait is a JPEG.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "imaging/icon_in_fox.h"
#include "imaging/image_help.h"
#include "imaging/image_in_fox.h"
#include "imaging/pixel.h"
#include "settings/single_fox_application.h"
#include "shell/page.h"
#include "support/prompt_sentences.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

// The program's one toolkit application object, for decoding the pictures.
class FOX_ENVIRONMENT : public ::testing::Environment {
    void SetUp() override { scope_.emplace(FOX_APPLICATION_SCOPE::DISPLAY::none); }
    void TearDown() override { scope_.reset(); }
    std::optional<FOX_APPLICATION_SCOPE> scope_;
};
::testing::Environment* const fox_environment = ::testing::AddGlobalTestEnvironment(new FOX_ENVIRONMENT);

std::string bytes_of(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream all;
    all << in.rdbuf();
    return all.str();
}

std::uint32_t little_endian(const std::string& s, std::size_t at, int width) {
    std::uint32_t value = 0;
    for (int i = width - 1; i >= 0; --i) value = value << 8 | static_cast<unsigned char>(s[at + i]);
    return value;
}

// A RIFF/WAVE file whose first chunk is a PCM format of one channel and
// 16 bits, followed by a data chunk that holds the rest of the file.
::testing::AssertionResult is_pcm_wave(const std::string& wave) {
    if (wave.size() < 44 || wave.compare(0, 4, "RIFF") != 0 || wave.compare(8, 4, "WAVE") != 0)
        return ::testing::AssertionFailure() << "no RIFF/WAVE signature";
    if (little_endian(wave, 4, 4) != wave.size() - 8) return ::testing::AssertionFailure() << "RIFF size";
    if (wave.compare(12, 4, "fmt ") != 0 || little_endian(wave, 20, 2) != 1)
        return ::testing::AssertionFailure() << "not PCM";
    if (little_endian(wave, 22, 2) != 1 || little_endian(wave, 34, 2) != 16 || little_endian(wave, 24, 4) == 0)
        return ::testing::AssertionFailure() << "not 16-bit mono";
    const std::size_t data = 20 + little_endian(wave, 16, 4);
    if (wave.compare(data, 4, "data") != 0) return ::testing::AssertionFailure() << "no data chunk";
    const std::uint32_t size = little_endian(wave, data + 4, 4);
    if (size == 0 || data + 8 + size != wave.size()) return ::testing::AssertionFailure() << "data size " << size;
    return ::testing::AssertionSuccess();
}

// A picture of the installation, decoded as the program decodes it: the
// file's signature must be the one of its extension.
template <class IMAGE>
::testing::AssertionResult decodes(const fs::path& file, int format, IMAGE& image) {
    const std::string bytes = bytes_of(file);
    if (!IMAGE_HELP::signature_test(bytes, format)) return ::testing::AssertionFailure() << file << " wrong format";
    if (!image.make(bytes)) return ::testing::AssertionFailure() << file << " does not decode";
    return ::testing::AssertionSuccess();
}

// The script runs once; the tests read what it made.
class MakeResources : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        installation_ = std::make_unique<TEMP_DIR>();
        const std::string command = "'" + (source_dir() / "scripts/make-resources.sh").string() + "' '" +
                                    installation_->path().string() + "' >/dev/null";
        made_ = std::system(command.c_str()) == 0;
    }
    static void TearDownTestSuite() { installation_.reset(); }
    void SetUp() override { ASSERT_TRUE(made_) << "scripts/make-resources.sh failed"; }

    static fs::path installed(const std::string& name) { return installation_->path() / name; }

private:
    static inline std::unique_ptr<TEMP_DIR> installation_;
    static inline bool made_ = false;
};

}  // namespace

TEST_F(MakeResources, EveryPromptSpokenWithItsTwinAndTheIntroPicture) {
    const std::map<std::string, std::string> prompts = prompt_sentences::all();
    ASSERT_EQ(prompts.size(), 46u);

    const fs::path audios = installed("German/audios");
    int waves = 0, twins = 0;
    for (const fs::directory_entry& entry : fs::directory_iterator(audios)) {
        const std::string name = entry.path().stem().string();
        ASSERT_EQ(prompts.count(name), 1u) << entry.path();
        if (entry.path().extension() == ".wav") {
            EXPECT_TRUE(is_pcm_wave(bytes_of(entry.path()))) << name;
            ++waves;
        } else {
            EXPECT_EQ(entry.path().extension(), ".txt");
            EXPECT_EQ(bytes_of(entry.path()), prompts.at(name)) << "the same sentence, UTF-8";
            ++twins;
        }
    }
    EXPECT_EQ(waves, 46);
    EXPECT_EQ(twins, 46);

    IMAGE_IN_FOX intro;
    ASSERT_TRUE(intro.make_from_file(installed("German/images_with_words/intro.png")));
    EXPECT_EQ(intro.item(0, 0), PIXEL(248, 223, 183)) << "the window background";
    int written = 0;  // pixels of the product name's line
    for (int c = 0; c < intro.width(); ++c) written += intro.item(intro.height() / 2 - 40, c) != PIXEL(248, 223, 183);
    EXPECT_GT(written, 20) << "the product name";
}

// The try-on page skips pure white texels and lays the others over the lens
// with their grey as opacity: a texel is either white or a grey bright
// enough to lighten the lens, and near-white greys, which would paint the
// lens almost opaque white, are absent. The streaks cross every row and
// every column, and the tile, read with wrap-around, shows no seam.
TEST_F(MakeResources, GlassTextureIsWhiteWithBrightGreyStreaksAndTiles) {
    IMAGE_IN_FOX glass;
    ASSERT_TRUE(decodes(installed("images/logos/glass.png"), IMAGE_HELP::png, glass));
    const int w = glass.width(), h = glass.height();
    ASSERT_GE(w, 64);
    ASSERT_GE(h, 64);

    long white = 0, bright = 0;
    std::vector<int> streak_in_row(h), streak_in_column(w);
    for (int r = 0; r < h; ++r) {
        for (int c = 0; c < w; ++c) {
            const PIXEL p = glass.item(r, c);
            if (p.has_rgb(255, 255, 255)) {
                ++white;
                continue;
            }
            ASSERT_TRUE(p.red() == p.green() && p.green() == p.blue()) << "grey at " << r << "," << c;
            ASSERT_GE(p.red(), 150) << r << "," << c;
            ASSERT_LE(p.red(), 250) << r << "," << c;
            bright += p.red() >= 230;
            ++streak_in_row[r];
            ++streak_in_column[c];
        }
    }
    const double area = double(w) * h;
    EXPECT_GT(white / area, 0.5) << "mostly nothing mirrored";
    EXPECT_LT(white / area, 0.9);
    EXPECT_GT(bright / area, 0.05) << "bright cores";
    for (int r = 0; r < h; ++r) EXPECT_TRUE(streak_in_row[r] > 0 && streak_in_row[r] < w) << "row " << r;
    for (int c = 0; c < w; ++c) EXPECT_TRUE(streak_in_column[c] > 0 && streak_in_column[c] < h) << "column " << c;

    // Grey steps between neighbouring columns (rows): the step across the
    // wrap-around is no larger than the largest one inside the tile.
    const auto column_step = [&](int c) {
        long sum = 0;
        for (int r = 0; r < h; ++r) sum += std::abs(glass.item(r, c).red() - glass.item(r, (c + 1) % w).red());
        return sum;
    };
    const auto row_step = [&](int r) {
        long sum = 0;
        for (int c = 0; c < w; ++c) sum += std::abs(glass.item(r, c).red() - glass.item((r + 1) % h, c).red());
        return sum;
    };
    long inner_columns = 0, inner_rows = 0;
    for (int c = 0; c + 1 < w; ++c) inner_columns = std::max(inner_columns, column_step(c));
    for (int r = 0; r + 1 < h; ++r) inner_rows = std::max(inner_rows, row_step(r));
    EXPECT_LE(column_step(w - 1), inner_columns) << "seam between the last and the first column";
    EXPECT_LE(row_step(h - 1), inner_rows) << "seam between the last and the first row";
}

// Fitted into the 8:3 box of the large frame picture: landscape, on the
// window background, with writing darker than its brown drawing.
TEST_F(MakeResources, SlowTransmissionPictureIsALandscapeJpegWithWriting) {
    IMAGE_IN_FOX picture;
    ASSERT_TRUE(decodes(installed("images/logos/slow_transmission.jpg"), IMAGE_HELP::jpg, picture));
    EXPECT_GT(picture.width(), picture.height());
    const PIXEL corner = picture.item(0, 0);
    EXPECT_NEAR(corner.red(), 248, 8);
    EXPECT_NEAR(corner.green(), 223, 8);
    EXPECT_NEAR(corner.blue(), 183, 8);
    long dark = 0;
    for (int r = 0; r < picture.height(); ++r)
        for (int c = 0; c < picture.width(); ++c) dark += picture.item(r, c).gray() < 80;
    EXPECT_GT(dark, 1000) << "the words";
}

// The logo is drawn at its own size at the foot of the left column, inside
// a frame: with the padding of the column and of that frame it must not
// widen a column of the default width. As a toolkit icon, pixels of the
// transparent colour would show as holes.
TEST_F(MakeResources, DemoLogoFitsTheLeftColumnWithoutHoles) {
    ICON_IN_FOX logo;
    ASSERT_TRUE(decodes(installed("images/logos/logo.jpg"), IMAGE_HELP::jpg, logo));
    EXPECT_LE(logo.width() + 4 * FX::DEFAULT_SPACING, PAGE::left_frame_width);
    EXPECT_GT(logo.width(), logo.height());
    const PIXEL transparent(FXREDVAL(ICON_IN_FOX::transparent_colour), FXGREENVAL(ICON_IN_FOX::transparent_colour),
                            FXBLUEVAL(ICON_IN_FOX::transparent_colour));
    for (int r = 0; r < logo.height(); ++r)
        for (int c = 0; c < logo.width(); ++c) ASSERT_FALSE(logo.item(r, c).has_same_rgb(transparent)) << r << "," << c;
}

TEST(SuppliedPortrait, IsAJpegOfAHead) {
    const std::string portrait = bytes_of(source_dir() / "resources/images/portraits/default_portrait.jpg");
    ASSERT_TRUE(IMAGE_HELP::signature_test(portrait, IMAGE_HELP::jpg));
    IMAGE_IN_FOX image;
    ASSERT_TRUE(image.make(portrait));
    EXPECT_EQ(image.width(), 516);
    EXPECT_EQ(image.height(), 619);
}
