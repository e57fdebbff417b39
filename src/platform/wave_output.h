#pragma once
// The process's sound output for spoken prompts, playing WAVE images held in
// memory. It replaces the Windows sound call with the same four modes:
//
//   async_stop    starts the sound and returns at once; a sound that is
//                 playing is cut off.
//   async_nostop  as async_stop, but only when no sound of the process is
//                 playing; otherwise nothing is played and the call fails.
//   sync          cuts off the sound that is playing, plays the new one and
//                 returns when it has ended.
//   async_nowait  as async_stop, but fails at once without playing when the
//                 sound device is busy (held by another program).
//
// The process plays at most one sound at a time, and `stop` ends it from
// wherever it was started. The image is parsed first (wave_image.h); an
// image that is not playable fails and leaves a playing sound alone.
//
// Below the output a SOUND_DEVICE does the playing: ALSA (a worker thread
// that owns the sound's bytes until the sound ended or was cut off) or the
// null device, which plays nothing but takes the sound's duration to do so,
// on the process's clock. The environment variable STUDIO_AUDIO picks the
// device once per run: "alsa:<ALSA device name>" (for example "alsa:null" or
// "alsa:file:FILE=out.raw,FORMAT=raw"), "alsa" for ALSA's default device,
// "null" for the null device; unset or empty, ALSA's default device when it
// opens, else the null device. STUDIO_AUDIO_LOG=<file> appends one line per
// request to the file, for whole-program tests: the mode, a tab, the sound's
// file name, a tab and the result (1 or 0); or the word "stop".
//
// All calls come from one thread (the GUI thread).
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/clock.h"
#include "platform/wave_image.h"

enum class WAVE_MODE { async_stop = 1, async_nostop = 2, sync = 3, async_nowait = 4 };

// Where sounds are played; one sound at a time.
class SOUND_DEVICE {
public:
    virtual ~SOUND_DEVICE() = default;

    // Starts the sound; the device keeps it until it has ended or was cut
    // off. Called only when no sound plays. False when the device refuses
    // (it does not open, it is busy and `refuse_when_busy` is set, or it
    // cannot play the format); the sound is then dropped.
    virtual bool start(PCM_SOUND sound, bool refuse_when_busy) = 0;
    // Whether a sound is still playing.
    virtual bool is_playing() = 0;
    // Asks the playing sound to end now; returns at once.
    virtual void cut_off() = 0;
    // Returns when no sound plays any more (at once when none does) and
    // releases the sound.
    virtual void wait_until_ended() = 0;
};

// Plays nothing, for the sound's duration on the given clock.
class NULL_SOUND_DEVICE final : public SOUND_DEVICE {
public:
    explicit NULL_SOUND_DEVICE(std::shared_ptr<CLOCK> clock = CLOCK::current_shared());

    bool start(PCM_SOUND sound, bool refuse_when_busy) override;
    bool is_playing() override;
    void cut_off() override;
    void wait_until_ended() override;

private:
    std::shared_ptr<CLOCK> clock_;
    CLOCK_READING end_{};
};

class WAVE_OUTPUT {
public:
    // Receives one line per request, without the line end.
    using REQUEST_LOG = std::function<void(const std::string& line)>;

    explicit WAVE_OUTPUT(std::shared_ptr<SOUND_DEVICE> device, REQUEST_LOG log = {});
    // Cuts off the sound that plays.
    ~WAVE_OUTPUT();
    WAVE_OUTPUT(const WAVE_OUTPUT&) = delete;
    WAVE_OUTPUT& operator=(const WAVE_OUTPUT&) = delete;

    // Plays the WAVE image in the mode; true when the sound started (or, in
    // the sync mode, played to its end). The name only labels the request in
    // the log.
    bool play(WAVE_MODE mode, std::vector<std::uint8_t> image, std::string_view name);
    // Ends the sound that plays, if any.
    void stop();
    bool is_playing();
    // How many sounds have started since the output was made: a prompt that
    // waits for the one playing can tell that another has started meanwhile.
    std::uint64_t sounds_started() const { return sounds_started_; }

    SOUND_DEVICE& device() { return *device_; }

private:
    void log(const std::string& line) const;

    std::shared_ptr<SOUND_DEVICE> device_;
    REQUEST_LOG log_;
    std::uint64_t sounds_started_ = 0;
};

namespace wave_output {

inline constexpr const char* device_variable = "STUDIO_AUDIO";
inline constexpr const char* log_variable = "STUDIO_AUDIO_LOG";

// The word of a mode in the log: "async", "nostop", "sync", "nowait".
std::string_view mode_word(WAVE_MODE mode);

// The device a choice names (see the head of this file); an unknown choice
// gives the null device.
std::shared_ptr<SOUND_DEVICE> make_device(std::string_view choice);
// The ALSA device of that name when it opens for playback now, else the
// null device.
std::shared_ptr<SOUND_DEVICE> alsa_or_null(const std::string& alsa_name);
// A log that appends each line and a line feed to the file (opened, written
// and closed per line, so that several processes may share it).
WAVE_OUTPUT::REQUEST_LOG append_to_file(std::string path);

// The output of this run: made on first use from STUDIO_AUDIO and
// STUDIO_AUDIO_LOG unless `use_output` installed one (tests install one over
// a device of their own).
WAVE_OUTPUT& current();
// Installs the output of this run; none makes the next `current` build one
// from the environment again. The output replaced is cut off.
void use_output(std::shared_ptr<WAVE_OUTPUT> output);

}  // namespace wave_output
