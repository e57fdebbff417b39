#pragma once
// A private temporary folder for one test, removed with everything in it
// when the object goes out of scope.
#include <filesystem>
#include <string>

class TEMP_DIR {
public:
    TEMP_DIR();
    ~TEMP_DIR();
    TEMP_DIR(const TEMP_DIR&) = delete;
    TEMP_DIR& operator=(const TEMP_DIR&) = delete;

    const std::filesystem::path& path() const { return path_; }
    // Writes bytes to a file below the folder and answers its full path.
    std::filesystem::path write(const std::string& name, const std::string& bytes) const;

private:
    std::filesystem::path path_;
};

// The source tree's root, for fixtures kept under tests/ and resources/.
std::filesystem::path source_dir();
