#pragma once
// The ALSA sound device of the WAVE output (wave_output.h). Each sound opens
// the named ALSA playback device, is written to it by a worker thread that
// owns the sound's bytes, and closes the device at its end. The worker
// writes in slices of about 20 ms and looks for a cut-off between slices;
// a cut-off drops what the device still holds, and `wait_until_ended` joins
// the worker. A sound that reaches its end is drained before the device
// closes, so that it is heard whole.
//
// Device names are ALSA's: "default", "null", "plughw:0", or
// "file:FILE=<path>,FORMAT=raw", which writes the samples into a file.
#include <atomic>
#include <string>
#include <thread>

#include "platform/wave_output.h"

class ALSA_SOUND_DEVICE final : public SOUND_DEVICE {
public:
    explicit ALSA_SOUND_DEVICE(std::string device_name);
    // Cuts off the sound that plays and waits for the worker.
    ~ALSA_SOUND_DEVICE() override;

    // Whether the device opens for playback at this moment (it is closed
    // again at once).
    static bool opens(const std::string& device_name);

    const std::string& device_name() const { return device_name_; }

    // The device is opened here, on the caller's thread, so that a device
    // that does not open or refuses the format is a failed start. With
    // `refuse_when_busy` a device held elsewhere fails at once; otherwise
    // the open waits for it.
    bool start(PCM_SOUND sound, bool refuse_when_busy) override;
    bool is_playing() override;
    void cut_off() override;
    void wait_until_ended() override;

private:
    std::string device_name_;
    std::thread worker_;
    std::atomic<bool> cut_off_requested_{false};
    std::atomic<bool> ended_{true};
};
