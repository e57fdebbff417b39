// The WAVE reader that takes prompt files as they lie in the installation.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/wave_image.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::optional<PCM_SOUND> sound = PCM_SOUND::from_image(std::vector<std::uint8_t>(data, data + size));
    if (sound) {
        const WAVE_LAYOUT& layout = sound->layout();
        // The samples lie inside the image, whole frames only.
        if (layout.data_offset + layout.data_size() > size) __builtin_trap();
        if (sound->samples().size() % layout.bytes_per_frame() != 0) __builtin_trap();
        if (!wave_image::has_wave_signature(std::span(data, size))) __builtin_trap();
        (void)sound->duration();
    }
    return 0;
}
