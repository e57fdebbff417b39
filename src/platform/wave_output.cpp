/*
 * Turns play requests into calls on one sound device, and picks that device and the request log
 * from the environment on first use. A request parses its image, ends the current sound, starts
 * the new one and then logs the result. The null device keeps no samples, only the clock reading
 * at which the sound would end.
 */
#include "platform/wave_output.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <utility>

#include "platform/wave_output_alsa.h"

// ---- null device ----

NULL_SOUND_DEVICE::NULL_SOUND_DEVICE(std::shared_ptr<CLOCK> clock) : clock_(std::move(clock)) {}

bool NULL_SOUND_DEVICE::start(PCM_SOUND sound, bool) {
    end_ = clock_->now() + sound.duration();
    return true;
}

bool NULL_SOUND_DEVICE::is_playing() { return clock_->now() < end_; }

void NULL_SOUND_DEVICE::cut_off() {
    CLOCK_READING now = clock_->now();
    // The end only ever moves earlier, so cutting off a sound that has already ended changes
    // nothing.
    if (now < end_) end_ = now;
}

void NULL_SOUND_DEVICE::wait_until_ended() { clock_->sleep_until(end_); }

// ---- output ----

WAVE_OUTPUT::WAVE_OUTPUT(std::shared_ptr<SOUND_DEVICE> device, REQUEST_LOG log)
    : device_(std::move(device)), log_(std::move(log)) {}

WAVE_OUTPUT::~WAVE_OUTPUT() {
    // The cut-off must come first, or the wait would last for the rest of the sound.
    device_->cut_off();
    device_->wait_until_ended();
}

bool WAVE_OUTPUT::play(WAVE_MODE mode, std::vector<std::uint8_t> image, std::string_view name) {
    bool started = false;
    // A refused nostop request skips even the parsing, but is still logged with result 0.
    if (mode != WAVE_MODE::async_nostop || !device_->is_playing()) {
        if (std::optional<PCM_SOUND> sound = PCM_SOUND::from_image(std::move(image))) {
            // This order matters: parsing first spares the current sound from a bad image, and the
            // device may only be started once the old sound has ended. If the device then refuses,
            // the old sound is already gone.
            device_->cut_off();
            device_->wait_until_ended();
            started = device_->start(std::move(*sound), mode == WAVE_MODE::async_nowait);
            if (started) ++sounds_started_;
            if (started && mode == WAVE_MODE::sync) device_->wait_until_ended();
        }
    }
    // In sync mode this line is written only after the sound has ended.
    log(std::string(wave_output::mode_word(mode)) + '\t' + std::string(name) + '\t' + (started ? "1" : "0"));
    return started;
}

void WAVE_OUTPUT::stop() {
    device_->cut_off();
    device_->wait_until_ended();
    log("stop");
}

bool WAVE_OUTPUT::is_playing() { return device_->is_playing(); }

void WAVE_OUTPUT::log(const std::string& line) const {
    if (log_) log_(line);
}

// ---- choice of device and the run's output ----

namespace wave_output {

namespace {

std::shared_ptr<WAVE_OUTPUT>& installed_output() {
    static std::shared_ptr<WAVE_OUTPUT> output;
    return output;
}

std::string environment(const char* name) {
    const char* value = std::getenv(name);
    // An unset variable gives a null pointer, from which a string must not be built; unset and
    // empty thus look alike to the callers.
    return value ? value : "";
}

}  // namespace

std::string_view mode_word(WAVE_MODE mode) {
    switch (mode) {
        case WAVE_MODE::async_stop: return "async";
        case WAVE_MODE::async_nostop: return "nostop";
        case WAVE_MODE::sync: return "sync";
        case WAVE_MODE::async_nowait: return "nowait";
    }
    return "unknown";
}

std::shared_ptr<SOUND_DEVICE> make_device(std::string_view choice) {
    if (choice.empty()) return alsa_or_null("default");
    // A device asked for by name is not tried out here, so one that does not open shows up as
    // failed starts instead of being replaced by the null device.
    if (choice == "alsa") return std::make_shared<ALSA_SOUND_DEVICE>("default");
    constexpr std::string_view alsa_prefix = "alsa:";
    if (choice.starts_with(alsa_prefix)) {
        return std::make_shared<ALSA_SOUND_DEVICE>(std::string(choice.substr(alsa_prefix.size())));
    }
    return std::make_shared<NULL_SOUND_DEVICE>();
}

std::shared_ptr<SOUND_DEVICE> alsa_or_null(const std::string& alsa_name) {
    // The trial open is closed again and each start opens the device anew, so a later start can
    // still fail.
    if (ALSA_SOUND_DEVICE::opens(alsa_name)) return std::make_shared<ALSA_SOUND_DEVICE>(alsa_name);
    return std::make_shared<NULL_SOUND_DEVICE>();
}

WAVE_OUTPUT::REQUEST_LOG append_to_file(std::string path) {
    return [path = std::move(path)](const std::string& line) {
        int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
        // A log that cannot be opened loses the line but does not disturb playback.
        if (fd < 0) return;
        std::string whole = line + '\n';
        // One write per line: O_APPEND keeps lines of several writers whole.
        [[maybe_unused]] ssize_t written = ::write(fd, whole.data(), whole.size());
        ::close(fd);
    };
}

WAVE_OUTPUT& current() {
    std::shared_ptr<WAVE_OUTPUT>& output = installed_output();
    if (!output) {
        std::string log_file = environment(log_variable);
        output = std::make_shared<WAVE_OUTPUT>(make_device(environment(device_variable)),
                                               log_file.empty() ? WAVE_OUTPUT::REQUEST_LOG{} : append_to_file(log_file));
    }
    return *output;
}

// Dropping the last reference to the old output runs its destructor, which cuts off its sound.
void use_output(std::shared_ptr<WAVE_OUTPUT> output) { installed_output() = std::move(output); }

}  // namespace wave_output
