/*
 * Reads one regular file whole and hands out its bytes. connect settles the path and tests it,
 * execute reads the file and copies the bytes into data_, and disconnect drops path and bytes but
 * keeps the name, so the source can be connected again. The factories run connect and execute in
 * one go and return an unconnected source when there is no such file.
 */
#include "imaging/file_system.h"

#include <fstream>
#include <system_error>

#include "settings/contract.h"

namespace {

// The whole file, or nothing when it cannot be opened or read, or is larger
// than the limit (checked before reading and again while reading, as the
// file may grow meanwhile).
std::optional<std::string> read_whole_file(const std::filesystem::path& path) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) return std::nullopt;
    std::uintmax_t size = std::filesystem::file_size(path, error);
    if (error || size > FILE_SYSTEM::max_file_size) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::string bytes;
    char chunk[64 * 1024];
    // A file of 100,000 bytes comes as 65,536 and then 34,464; the short second read sets the
    // end-of-file state and ends the loop, but its bytes still count.
    while (in) {
        in.read(chunk, sizeof chunk);
        std::streamsize got = in.gcount();
        if (bytes.size() + static_cast<std::size_t>(got) > FILE_SYSTEM::max_file_size) return std::nullopt;
        bytes.append(chunk, static_cast<std::size_t>(got));
    }
    // Reaching the end also sets the fail state, so only bad() tells a real read error.
    if (in.bad()) return std::nullopt;
    return bytes;
}

}  // namespace

FILE_SYSTEM FILE_SYSTEM::make(const std::string& fn) {
    require(!fn.empty(), "FILE_SYSTEM.make: not_void");
    FILE_SYSTEM source;
    source.set_filename(fn);
    source.connect();
    if (source.is_connected()) source.execute();
    return source;
}

FILE_SYSTEM FILE_SYSTEM::make_direct(const std::filesystem::path& file) {
    FILE_SYSTEM source;
    source.filename_ = file.string();
    // Set before connect, which then keeps this path instead of building one from the name.
    source.imagefile_ = IMAGE_FILE{file, std::nullopt};
    source.connect();
    if (source.is_connected()) source.execute();
    return source;
}

void FILE_SYSTEM::set_filename(const std::string& fn) {
    require(!fn.empty(), "FILE_SYSTEM.set_filename: non_void");
    filename_ = fn;
}

void FILE_SYSTEM::connect() {
    require(!is_connected(), "FILE_SYSTEM.connect: not_connected");
    if (!imagefile_) imagefile_ = IMAGE_FILE{std::filesystem::path(filename_), std::nullopt};
    std::error_code error;
    set_is_connected(std::filesystem::is_regular_file(imagefile_->path, error));
}

void FILE_SYSTEM::execute() {
    require(is_connected(), "FILE_SYSTEM.execute: connected");
    if (!imagefile_->bytes_read || imagefile_->bytes_read->empty()) {
        imagefile_->bytes_read = read_whole_file(imagefile_->path);
    }
    // An empty file yields an empty string, not a missing one, so it raises no error flag.
    set_has_error_occurred(!imagefile_->bytes_read);
    data_ = imagefile_->bytes_read;
}

void FILE_SYSTEM::get_data() {
    require(is_connected(), "FILE_SYSTEM.get_data: connected");
    execute();
    require(data_.has_value() || has_error_occurred(), "FILE_SYSTEM.get_data: data_created");
}

void FILE_SYSTEM::disconnect() {
    require(is_connected(), "FILE_SYSTEM.disconnect: connected");
    imagefile_.reset();
    data_.reset();
    set_is_connected(false);
}
