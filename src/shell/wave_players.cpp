/*
 * Turns a path into a playing sound: read_whole loads and checks the file, and play_file moves the
 * buffer into the current wave output with a mode. The four public players differ only in that
 * mode. A file that cannot be loaded ends as 0, the same answer as a refusal by the output.
 * Stopping and the two queries go straight to the output; no state is kept here.
 */
#include "shell/wave_players.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <iostream>
#include <new>
#include <optional>
#include <vector>

#include "platform/wave_output.h"

namespace wave_players {

namespace {

void tell(const char* message) { std::cout << message << '\n' << std::flush; }

// Sole owner of a descriptor, closing it on every way out of read_whole. It cannot be copied,
// because two owners would close the same number twice.
class FILE_DESCRIPTOR {
public:
    explicit FILE_DESCRIPTOR(int fd) : fd_(fd) {}
    ~FILE_DESCRIPTOR() {
        if (fd_ >= 0) ::close(fd_);
    }
    FILE_DESCRIPTOR(const FILE_DESCRIPTOR&) = delete;
    FILE_DESCRIPTOR& operator=(const FILE_DESCRIPTOR&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

// The whole file in one buffer of its exact size, or nothing after telling
// why.
std::optional<std::vector<std::uint8_t>> read_whole(const std::string& path) {
    FILE_DESCRIPTOR file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    struct stat status {};
    // Asking the open descriptor, not the path, makes type and size those of the very file read
    // below.
    bool opened = file.get() >= 0 && ::fstat(file.get(), &status) == 0;
    if (!opened || !S_ISREG(status.st_mode)) {
        tell("Can't load the WAVE file!");
        return std::nullopt;
    }
    if (status.st_size <= 0) {
        tell("Bad WAVE size!");
        return std::nullopt;
    }
    const std::uint64_t size = static_cast<std::uint64_t>(status.st_size);
    if (size > max_wave_file_size) {
        tell("Can't get memory!");
        return std::nullopt;
    }
    ::posix_fadvise(file.get(), 0, 0, POSIX_FADV_SEQUENTIAL);
    std::vector<std::uint8_t> buffer;
    try {
        buffer.resize(size);
    } catch (const std::bad_alloc&) {
        tell("Can't get memory!");
        return std::nullopt;
    }
    std::size_t got = 0;
    // A read may deliver less than asked, so the pieces are added up; an early end of file leaves
    // `got` short and is caught after the loop.
    while (got < buffer.size()) {
        ssize_t n = ::read(file.get(), buffer.data() + got, buffer.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        got += static_cast<std::size_t>(n);
    }
    if (got < buffer.size()) {
        tell("Error loading WAVE!");
        return std::nullopt;
    }
    return buffer;
}

int play_file(const std::string& path, WAVE_MODE mode) {
    std::optional<std::vector<std::uint8_t>> image = read_whole(path);
    if (!image) return 0;
    return wave_output::current().play(mode, std::move(*image), path) ? 1 : 0;
}

}  // namespace

int play_wave_file_async(const std::string& path) { return play_file(path, WAVE_MODE::async_stop); }
int play_wave_file_nostop(const std::string& path) { return play_file(path, WAVE_MODE::async_nostop); }
int play_wave_file_sync(const std::string& path) { return play_file(path, WAVE_MODE::sync); }
int play_wave_file_nowait(const std::string& path) { return play_file(path, WAVE_MODE::async_nowait); }

void stop_wave() { wave_output::current().stop(); }

bool is_playing() { return wave_output::current().is_playing(); }

std::uint64_t sounds_started() { return wave_output::current().sounds_started(); }

}  // namespace wave_players
