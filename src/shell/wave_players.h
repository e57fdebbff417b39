#pragma once
// The WAVE file players: each reads a prompt file whole into memory and
// hands it to the process's sound output (platform/wave_output.h) in one
// fixed mode. They answer non-zero when the output took the sound and 0
// otherwise; a file that cannot be read is told on the standard output:
//
//   "Can't load the WAVE file!"  the file does not open (or is no file)
//   "Bad WAVE size!"             its size cannot be read or is 0
//   "Can't get memory!"          it is larger than `max_wave_file_size`, or
//                                its buffer cannot be had
//   "Error loading WAVE!"        the read fails or delivers less
//
// The output itself refuses silently (a sound plays in the non-interrupting
// mode, the device is busy, the data is not playable).
#include <cstdint>
#include <string>

namespace wave_players {

// Prompt files are short; anything above this is refused before reading.
inline constexpr std::uint64_t max_wave_file_size = 64ULL * 1024 * 1024;

// Cuts off a playing sound, plays the file and returns at once.
int play_wave_file_async(const std::string& path);
// Plays the file and returns at once, only when no sound plays.
int play_wave_file_nostop(const std::string& path);
// Cuts off a playing sound and returns when the file has played.
int play_wave_file_sync(const std::string& path);
// As play_wave_file_async, but fails at once when the device is busy.
int play_wave_file_nowait(const std::string& path);
// Stops the sound that the process plays.
void stop_wave();
// Whether a sound of the process is playing.
bool is_playing();
// How many sounds the process has started so far.
std::uint64_t sounds_started();

}  // namespace wave_players
