// The generated resources of an installation: scripts/make-resources.sh
// run into a temporary folder speaks every prompt of resources/prompts/de.tsv
// into a playable WAVE file with its text twin and paints the intro picture
// on the window background colour; the supplied test portrait is a JPEG.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>

#include "imaging/image_help.h"
#include "imaging/image_in_fox.h"
#include "imaging/pixel.h"
#include "settings/single_fox_application.h"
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

// Name → sentence, from the prompt list.
std::map<std::string, std::string> prompt_list() {
    std::ifstream in(source_dir() / "resources/prompts/de.tsv");
    std::map<std::string, std::string> prompts;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        const auto tab = line.find('\t');
        prompts[line.substr(0, tab)] = line.substr(tab + 1);
    }
    return prompts;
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

}  // namespace

TEST(MakeResources, EveryPromptSpokenWithItsTwinAndTheIntroPicture) {
    const std::map<std::string, std::string> prompts = prompt_list();
    ASSERT_EQ(prompts.size(), 46u);

    const TEMP_DIR installation;
    const std::string command = "'" + (source_dir() / "scripts/make-resources.sh").string() + "' '" +
                                installation.path().string() + "' >/dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0);

    const fs::path audios = installation.path() / "German/audios";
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
    ASSERT_TRUE(intro.make_from_file(installation.path() / "German/images_with_words/intro.png"));
    EXPECT_EQ(intro.item(0, 0), PIXEL(248, 223, 183)) << "the window background";
    int written = 0;  // pixels of the product name's line
    for (int c = 0; c < intro.width(); ++c) written += intro.item(intro.height() / 2 - 40, c) != PIXEL(248, 223, 183);
    EXPECT_GT(written, 20) << "the product name";
}

TEST(MakeResources, SuppliedTestPortraitIsAJpegOfAHead) {
    const std::string portrait = bytes_of(source_dir() / "resources/images/portraits/default_portrait.jpg");
    ASSERT_TRUE(IMAGE_HELP::signature_test(portrait, IMAGE_HELP::jpg));
    IMAGE_IN_FOX image;
    ASSERT_TRUE(image.make(portrait));
    EXPECT_EQ(image.width(), 516);
    EXPECT_EQ(image.height(), 619);
}
