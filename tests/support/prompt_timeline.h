#pragma once
// What the customer hears, in order, and what cut it off: for one scope the
// run's sound output plays nothing, for each sound's duration on the
// process's clock (as the null device does), and keeps one timeline of
// lines: each request to the output as "<mode> <prompt file> <result>" (or
// "stop"), the word "cut" at the moment a sound still playing is cut off
// (by a later sound or a stop), and lines a test notes itself, such as the
// moment the camera takes its picture. The requests also go on to the
// installation's request log, so SHELL_INSTALLATION::heard() still works.
//
//     PROMPT_TIMELINE timeline;
//     ... the page plays ...
//     EXPECT_EQ(timeline.cut_off(), std::vector<std::string>{});
//
// TIMELINE_CAMERA, a fixture camera, notes the moment it takes a picture:
// "photo", or "photo while a prompt plays".
#include <memory>
#include <string>
#include <vector>

#include "platform/acquisition_fixture.h"
#include "platform/clock.h"
#include "platform/wave_output.h"
#include "settings/string_helper.h"
#include "support/shell_installation.h"

class PROMPT_TIMELINE {
public:
    PROMPT_TIMELINE() {
        auto device = std::make_shared<CUT_WATCH>(lines_);
        device_ = device;
        const WAVE_OUTPUT::REQUEST_LOG to_file = wave_output::append_to_file(SHELL_INSTALLATION::audio_log());
        wave_output::use_output(std::make_shared<WAVE_OUTPUT>(device, [this, to_file](const std::string& line) {
            to_file(line);
            lines_->push_back(readable(line));
        }));
    }
    ~PROMPT_TIMELINE() { wave_output::use_output(nullptr); }
    PROMPT_TIMELINE(const PROMPT_TIMELINE&) = delete;
    PROMPT_TIMELINE& operator=(const PROMPT_TIMELINE&) = delete;

    // A line of the test's own at this moment.
    void note(const std::string& line) { lines_->push_back(line); }
    const std::vector<std::string>& lines() const { return *lines_; }
    void clear() { lines_->clear(); }
    // Whether a sound plays now.
    bool is_playing() const { return device_->is_playing(); }

    // The prompts cut off before their end: the request that started each.
    std::vector<std::string> cut_off() const {
        std::vector<std::string> cut;
        std::string playing;
        for (const std::string& line : *lines_) {
            if (line == "cut") {
                cut.push_back(playing);
            } else if (line.ends_with(" 1")) {
                playing = line;
            }
        }
        return cut;
    }

private:
    using LINES = std::shared_ptr<std::vector<std::string>>;

    class CUT_WATCH final : public SOUND_DEVICE {
    public:
        explicit CUT_WATCH(LINES lines) : lines_(std::move(lines)) {}
        bool start(PCM_SOUND sound, bool refuse_when_busy) override {
            return null_.start(std::move(sound), refuse_when_busy);
        }
        bool is_playing() override { return null_.is_playing(); }
        void cut_off() override {
            if (null_.is_playing()) lines_->push_back("cut");
            null_.cut_off();
        }
        void wait_until_ended() override { null_.wait_until_ended(); }

    private:
        LINES lines_;
        NULL_SOUND_DEVICE null_{CLOCK::current_shared()};
    };

    // "<mode>\t<path>\t<result>" as "<mode> <file name> <result>".
    static std::string readable(const std::string& line) {
        const std::size_t first = line.find('\t');
        const std::size_t last = line.rfind('\t');
        if (first == std::string::npos || first == last) return line;
        return line.substr(0, first) + ' ' + STRING_HELPER::short_fn(line.substr(first + 1, last - first - 1)) + ' ' +
               line.substr(last + 1);
    }

    LINES lines_ = std::make_shared<std::vector<std::string>>();
    std::shared_ptr<SOUND_DEVICE> device_;
};

class TIMELINE_CAMERA final : public FIXTURE_ACQUISITION_DEVICE {
public:
    explicit TIMELINE_CAMERA(PROMPT_TIMELINE& timeline) : timeline_(timeline) {}
    PACKED_DIB acquire() override {
        timeline_.note(timeline_.is_playing() ? "photo while a prompt plays" : "photo");
        return FIXTURE_ACQUISITION_DEVICE::acquire();
    }

private:
    PROMPT_TIMELINE& timeline_;
};
