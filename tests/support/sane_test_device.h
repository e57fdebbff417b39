#pragma once
// SANE's test device for tests: `configure` writes the backend list and the
// test backend's settings into a folder of the test's own and points SANE
// at it through SANE_CONFIG_DIR. SANE reads that variable once per process,
// so a test program keeps to one folder and rewrites the files in it.
//
// The test backend drops a read buffer when it stops its reader thread
// while that still runs; SANE unloads the backend at the end of every
// session, which leaves the leak report without names. Holding the backend
// loaded lets tests/lsan.supp name it.
//
// Header only: the program that includes it links SANE through the
// platform library.
#include <dlfcn.h>
#include <sane/sane.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace sane_test {

inline void keep_test_backend_loaded() {
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&sane_init), &info) == 0 || info.dli_fname == nullptr) return;
    const std::filesystem::path backend =
        std::filesystem::path(info.dli_fname).parent_path() / "sane" / "libsane-test.so.1";
    dlopen(backend.c_str(), RTLD_NOW | RTLD_NODELETE);
}

// `backends` is dll.conf ("test\n" for the test device alone, "" for none);
// `test_options` is test.conf.
inline void configure(const std::filesystem::path& folder, const std::string& backends,
                      const std::string& test_options) {
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "dll.conf", std::ios::trunc) << backends;
    std::ofstream(folder / "test.conf", std::ios::trunc) << test_options;
    setenv("SANE_CONFIG_DIR", folder.c_str(), 1);
    keep_test_backend_loaded();
}

}  // namespace sane_test
