#include "platform/wave_output_alsa.h"

#include <alsa/asoundlib.h>

#include <algorithm>
#include <cerrno>
#include <mutex>

namespace {

// How long the device may hold written samples before they sound.
constexpr unsigned latency_us = 100000;
// Frames written per slice: 20 ms.
constexpr std::size_t slices_per_second = 50;

// ALSA reports its configuration troubles (no sound card, an unknown device
// name) on the error stream; the output answers them as failed starts.
void ignore_alsa_error(const char*, int, const char*, int, const char*, ...) {}

void quiet_alsa_errors() {
    static std::once_flag once;
    std::call_once(once, [] { snd_lib_error_set_handler(ignore_alsa_error); });
}

snd_pcm_t* open_playback(const std::string& device_name, bool refuse_when_busy) {
    quiet_alsa_errors();
    snd_pcm_t* pcm = nullptr;
    if (snd_pcm_open(&pcm, device_name.c_str(), SND_PCM_STREAM_PLAYBACK, refuse_when_busy ? SND_PCM_NONBLOCK : 0) < 0) {
        return nullptr;
    }
    // The worker writes blocking, whatever the open waited for.
    if (refuse_when_busy && snd_pcm_nonblock(pcm, 0) < 0) {
        snd_pcm_close(pcm);
        return nullptr;
    }
    return pcm;
}

bool set_format(snd_pcm_t* pcm, const WAVE_LAYOUT& layout) {
    snd_pcm_format_t format = layout.bits_per_sample == 8 ? SND_PCM_FORMAT_U8 : SND_PCM_FORMAT_S16_LE;
    return snd_pcm_set_params(pcm, format, SND_PCM_ACCESS_RW_INTERLEAVED, static_cast<unsigned>(layout.channels),
                              layout.frames_per_second, 1, latency_us) >= 0;
}

// The worker: writes the sound slice by slice until its end or a cut-off,
// then drains (at the end) or drops (cut off) and closes the device.
void play_to_end(snd_pcm_t* pcm, const PCM_SOUND& sound, const std::atomic<bool>& cut_off_requested) {
    const WAVE_LAYOUT& layout = sound.layout();
    std::span<const std::uint8_t> samples = sound.samples();
    const std::size_t frame_bytes = layout.bytes_per_frame();
    const std::size_t slice = std::max<std::size_t>(1, layout.frames_per_second / slices_per_second);
    std::size_t done = 0;
    bool failed = false;
    while (done < layout.frame_count && !cut_off_requested.load()) {
        std::size_t frames = std::min(slice, layout.frame_count - done);
        snd_pcm_sframes_t written = snd_pcm_writei(pcm, samples.data() + done * frame_bytes, frames);
        if (written < 0) {
            // An underrun or a suspend is recovered once per slice; anything
            // else ends the sound.
            if (snd_pcm_recover(pcm, static_cast<int>(written), 1) < 0) {
                failed = true;
                break;
            }
            continue;
        }
        done += static_cast<std::size_t>(written);
    }
    if (cut_off_requested.load() || failed) snd_pcm_drop(pcm);
    else snd_pcm_drain(pcm);
    snd_pcm_close(pcm);
}

}  // namespace

ALSA_SOUND_DEVICE::ALSA_SOUND_DEVICE(std::string device_name) : device_name_(std::move(device_name)) {}

ALSA_SOUND_DEVICE::~ALSA_SOUND_DEVICE() {
    cut_off();
    wait_until_ended();
}

bool ALSA_SOUND_DEVICE::opens(const std::string& device_name) {
    snd_pcm_t* pcm = open_playback(device_name, true);
    if (pcm == nullptr) return false;
    snd_pcm_close(pcm);
    return true;
}

bool ALSA_SOUND_DEVICE::start(PCM_SOUND sound, bool refuse_when_busy) {
    wait_until_ended();
    snd_pcm_t* pcm = open_playback(device_name_, refuse_when_busy);
    if (pcm == nullptr) return false;
    if (!set_format(pcm, sound.layout())) {
        snd_pcm_close(pcm);
        return false;
    }
    cut_off_requested_ = false;
    ended_ = false;
    worker_ = std::thread([this, pcm, sound = std::move(sound)] {
        play_to_end(pcm, sound, cut_off_requested_);
        ended_ = true;
    });
    return true;
}

bool ALSA_SOUND_DEVICE::is_playing() { return !ended_.load(); }

void ALSA_SOUND_DEVICE::cut_off() { cut_off_requested_ = true; }

void ALSA_SOUND_DEVICE::wait_until_ended() {
    if (worker_.joinable()) worker_.join();
}
