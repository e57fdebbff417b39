#pragma once
// Prompt tests run on the null sound output and a clock they move
// themselves. The output's request log records what sounded, as
// "<mode> <bare file name> <result>" (or "stop"); prompt files and their text
// twins are written into a temporary folder; the shared text routine, when
// a test installs it, collects the texts shown.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/wave_output.h"
#include "settings/string_helper.h"
#include "shell/audio_helper.h"
#include "support/fake_clock.h"
#include "support/temp_dir.h"
#include "support/wave_fixture.h"

class PromptTest : public ::testing::Test {
protected:
    PromptTest() {
        wave_output::use_output(std::make_shared<WAVE_OUTPUT>(
            std::make_shared<NULL_SOUND_DEVICE>(scope.shared()), [this](const std::string& line) { heard.push_back(readable(line)); }));
        AUDIO_HELPER::texthelp() = TEXT_HELPER{};
    }
    ~PromptTest() override {
        wave_output::use_output(nullptr);
        AUDIO_HELPER::texthelp() = TEXT_HELPER{};
    }

    // A WAVE prompt of that many seconds; its path.
    std::string prompt(const std::string& name, double seconds = 2.0) {
        return dir.write(name, wave_fixture::as_string(wave_fixture::wave_of_seconds(seconds))).string();
    }
    // A path in the folder where no file lies.
    std::string missing(const std::string& name) const { return (dir.path() / name).string(); }
    // The text twin of a prompt, written with the given bytes.
    void twin(const std::string& name, const std::string& bytes) { dir.write(name, bytes); }
    // Installs the text routine that collects what it shows.
    void collect_texts() {
        AUDIO_HELPER::set_texthelper([this](const std::string& text) { shown.push_back(text); });
    }
    std::vector<std::string> take_heard() { return std::exchange(heard, {}); }
    static std::shared_ptr<AUDIO_HISTORY> new_history(bool on_demand = false) {
        auto history = std::make_shared<AUDIO_HISTORY>(15);
        history->set_on_demand_only(on_demand);
        return history;
    }

    FAKE_CLOCK_SCOPE scope;
    FAKE_CLOCK& clock = scope.clock();
    TEMP_DIR dir;
    std::vector<std::string> heard;
    std::vector<std::string> shown;

private:
    static std::string readable(const std::string& line) {
        std::size_t first = line.find('\t');
        if (first == std::string::npos) return line;
        std::size_t second = line.rfind('\t');
        return line.substr(0, first) + ' ' + STRING_HELPER::short_fn(line.substr(first + 1, second - first - 1)) + ' ' +
               line.substr(second + 1);
    }
};
