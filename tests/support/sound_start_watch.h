#pragma once
// A sound device for tests that want to know what else happened at the
// moment a prompt started: it plays nothing, for the sound's duration on
// the process's clock, as the null device does, and calls the test's
// function first whenever a sound starts.
//
//     auto watch = std::make_shared<SOUND_START_WATCH>([&] { shown.push_back(dialog_on_screen()); });
//     wave_output::use_output(std::make_shared<WAVE_OUTPUT>(watch, log));
#include <functional>
#include <utility>

#include "platform/clock.h"
#include "platform/wave_output.h"

class SOUND_START_WATCH final : public SOUND_DEVICE {
public:
    explicit SOUND_START_WATCH(std::function<void()> on_start) : on_start_(std::move(on_start)) {}

    bool start(PCM_SOUND sound, bool refuse_when_busy) override {
        on_start_();
        return null_.start(std::move(sound), refuse_when_busy);
    }
    bool is_playing() override { return null_.is_playing(); }
    void cut_off() override { null_.cut_off(); }
    void wait_until_ended() override { null_.wait_until_ended(); }

private:
    std::function<void()> on_start_;
    NULL_SOUND_DEVICE null_{CLOCK::current_shared()};
};
