/*
 * Makes and removes a test's private folder, writes files below it, and takes the source tree's
 * root from STUDIO_SOURCE_DIR or, when that is unset, from the working directory.
 */
#include "support/temp_dir.h"

#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <vector>

TEMP_DIR::TEMP_DIR() {
    std::string pattern = (std::filesystem::temp_directory_path() / "studio-test-XXXXXX").string();
    // mkdtemp overwrites the X's in place, so it needs a writable, null-terminated copy.
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (mkdtemp(buffer.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    path_ = buffer.data();
}

TEMP_DIR::~TEMP_DIR() {
    // With an error code, a failed removal does not throw out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

std::filesystem::path TEMP_DIR::write(const std::string& name, const std::string& bytes) const {
    std::filesystem::path file = path_ / name;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + file.string());
    return file;
}

std::filesystem::path source_dir() {
    const char* dir = std::getenv("STUDIO_SOURCE_DIR");
    return dir ? std::filesystem::path(dir) : std::filesystem::current_path();
}
