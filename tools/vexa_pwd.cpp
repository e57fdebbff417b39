// Prints the scrambled form of a database password for the settings file:
//
//   vexa_pwd [--offset N] [--ini FILE]
//
// The password is read from standard input (without echo on a terminal), so
// that it never appears on a command line or in the shell's history. The
// output is the line to put into vexa.ini, "pwd = <codes>". With --ini the
// scrambling key is taken from that settings file's "pwd_key" entry;
// otherwise the built-in default key is used. Without --offset a random
// offset is chosen.
//
// The scrambling only keeps the password from being read at a glance; anyone
// with the settings file and this program can undo it.
#include <termios.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <iostream>
#include <random>
#include <string>
#include <string_view>

#include "settings/ini_pwd.h"
#include "settings/ini_table.h"
#include "settings/string_helper.h"

namespace {

int usage() {
    std::cerr << "usage: vexa_pwd [--offset 0..255] [--ini vexa.ini] < password\n";
    return 2;
}

// One line of standard input, without echo when it comes from a terminal.
std::string read_password() {
    const bool terminal = isatty(STDIN_FILENO) != 0;
    termios saved{};
    if (terminal) {
        std::cerr << "Password: " << std::flush;
        tcgetattr(STDIN_FILENO, &saved);
        termios quiet = saved;
        quiet.c_lflag &= static_cast<tcflag_t>(~ECHO);
        tcsetattr(STDIN_FILENO, TCSANOW, &quiet);
    }
    std::string line;
    std::getline(std::cin, line);
    if (terminal) {
        tcsetattr(STDIN_FILENO, TCSANOW, &saved);
        std::cerr << '\n';
    }
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return line;
}

// The "pwd_key" of a settings file, or the built-in key when it names none.
std::optional<std::string> key_from(const std::filesystem::path& file) {
    std::string key(INI_PWD::default_scrambling_key);
    INI_TABLE::entry_list entries;
    entries.push_back(INI_STRING::make<INI_STRING>([&](const std::string& v) { key = v; }, "pwd_key", std::nullopt));
    INI_TABLE table(std::move(entries));
    if (!STRING_HELPER::exists_as_file(file.string()) || !table.parse(file)) return std::nullopt;
    return key;
}

}  // namespace

int main(int argc, char** argv) {
    std::optional<int> offset;
    std::string key(INI_PWD::default_scrambling_key);
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (i + 1 >= argc) return usage();
        if (arg == "--offset") {
            const std::string value = argv[++i];
            if (!STRING_HELPER::is_integer_text(value)) return usage();
            offset = STRING_HELPER::conv_to_int(value);
            if (*offset < 0 || *offset > 255) return usage();
        } else if (arg == "--ini") {
            const std::string file = argv[++i];
            auto configured = key_from(file);
            if (!configured) {
                std::cerr << "vexa_pwd: cannot read the settings file " << file << '\n';
                return 1;
            }
            key = *configured;
        } else {
            return usage();
        }
    }
    if (!offset) offset = static_cast<int>(std::random_device{}() % 256);

    const std::string password = read_password();
    if (password.size() >= key.size()) {
        std::cerr << "vexa_pwd: the password must be shorter than the scrambling key (" << key.size() << " bytes)\n";
        return 1;
    }
    std::cout << "pwd = " << INI_PWD::scrambled_entry(password, *offset, key) << '\n';
    return 0;
}
