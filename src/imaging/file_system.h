#pragma once
// One file read whole, as the source of an image-file string: a portrait
// chosen in the file dialog or found in the camera folder. A missing file,
// a directory or a file that cannot be read is a reported failure (the
// source stays unconnected or its error flag is set), never a crash.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "imaging/data_source.h"

class FILE_SYSTEM : public DATA_SOURCE {
public:
    // Files above this size are not read: no picture the program works with
    // comes near it.
    static constexpr std::uintmax_t max_file_size = 256u << 20;

    // The file named fn ("not_void"), connected and read when it exists.
    static FILE_SYSTEM make(const std::string& fn);
    // The same on a given file.
    static FILE_SYSTEM make_direct(const std::filesystem::path& file);

    const std::string& filename() const { return filename_; }
    // Requires a name ("non_void").
    void set_filename(const std::string& fn);

    // The file's bytes as last read; nothing before a successful read.
    const std::optional<std::string>& data() const { return data_; }

    // Connected when the file exists as a regular file (requires
    // "not_connected").
    void connect() override;
    // Reads the file unless bytes were read before on this connection; an
    // empty read counts as nothing read, so an empty file is read again each
    // time (requires "connected"). A failed read leaves no data and sets the
    // error flag.
    void execute() override;
    void get_data();
    // Forgets the file and its bytes (requires "connected").
    void disconnect() override;

private:
    FILE_SYSTEM() = default;

    // The file the source reads, with the bytes read from it on this
    // connection.
    struct IMAGE_FILE {
        std::filesystem::path path;
        std::optional<std::string> bytes_read;
    };

    std::string filename_;
    std::optional<IMAGE_FILE> imagefile_;
    std::optional<std::string> data_;
};
