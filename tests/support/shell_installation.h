#pragma once
// The whole-program setting for tests of the main window, the pages and the
// session data, run under a display (Xvfb):
//
// SHELL_INSTALLATION, registered once per test program, makes
// - a temporary installation folder: bin/vexa.ini (business "Optik Beispiel
//   GmbH", database host localhost and, when the throwaway server runs, its
//   user and this program's database), the main window's prompts as short
//   WAVE files with their text twins in German/audios;
// - the null sound output with a request log (STUDIO_AUDIO=null,
//   STUDIO_AUDIO_LOG), so that what was played can be read back;
// - the toolkit application (display opened) and the settings object read
//   from that installation, for the whole program;
// - when the throwaway server runs, every table of the schema in this
//   program's database.
//
// SHELL_TEST, the base of each test, installs a clock the test moves, the
// sound output on that clock, dialogs that answer by themselves, and gives
// the main window's parts with a connection to the throwaway server:
//
//     testing::AddGlobalTestEnvironment(new SHELL_INSTALLATION);
//     class MyTest : public SHELL_TEST {};
//
// A test that needs the server calls STUDIO_REQUIRE_TEST_DB() first.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "database/mysql_db.h"
#include "platform/wave_output.h"
#include "settings/gui_const.h"
#include "settings/gui_const_repos.h"
#include "settings/gui_dictionary.h"
#include "settings/single_fox_application.h"
#include "shell/audio_helper.h"
#include "shell/main_window.h"
#include "support/fake_clock.h"
#include "support/recorded_dialogs.h"
#include "support/temp_dir.h"
#include "support/test_db.h"
#include "support/wave_fixture.h"

class SHELL_INSTALLATION : public testing::Environment {
public:
    // The prompts the installation holds, each with a text twin.
    static std::vector<std::string> prompts() { return {"00_intro.wav", "00_wait.wav", "04_msg_bye.wav"}; }
    // Every table of the schema.
    static std::vector<std::string> tables() {
        return {"hersteller", "kollektion", "modell",   "produkt",         "zusatzinfo", "bildarchiv",
                "kunde",      "besuche",    "buchung",  "signatur",        "signatur_gruppe", "produkt_suche"};
    }

    // `settings` are further lines of vexa.ini.
    explicit SHELL_INSTALLATION(std::string settings = {}) : settings_(std::move(settings)) {}

    void SetUp() override {
        unsetenv("Vexa");
        const std::filesystem::path work = root().path() / "inst" / "work";
        std::filesystem::create_directories(work);
        std::string ini = "licensee = Optik Beispiel GmbH\nhost = localhost\n";
        if (test_db::configured()) {
            const DB_CONNECTION_SETTINGS server = test_db::socket_settings();
            ini += "uid = " + server.user + "\ndatabase = " + server.database + "\n";
        }
        root().write("inst/bin/vexa.ini", ini + settings_);
        for (const std::string& prompt : prompts()) {
            root().write("inst/German/audios/" + prompt, wave_fixture::as_string(wave_fixture::wave_of_seconds(0.5)));
            root().write("inst/German/audios/" + prompt.substr(0, prompt.size() - 4) + ".txt", "Text von " + prompt);
        }
        setenv(wave_output::device_variable, "null", 1);
        setenv(wave_output::log_variable, audio_log().c_str(), 1);
        application_.emplace(FOX_APPLICATION_SCOPE::DISPLAY::open);
        const std::filesystem::path previous = std::filesystem::current_path();
        std::filesystem::current_path(work);
        settings_scope_.emplace(GUI_DICTIONARY::dir_name_language());
        std::filesystem::current_path(previous);
        if (test_db::configured()) {
            GUI_CONST::const_().set_passw(test_db::socket_settings().password);
            test_db::create_tables(tables());
        }
    }

    void TearDown() override {
        wave_output::use_output(nullptr);
        settings_scope_.reset();
        application_.reset();
    }

    static const TEMP_DIR& root() {
        static TEMP_DIR shared;
        return shared;
    }
    // The installation folder as the settings object names it.
    static std::string installation() { return (root().path() / "inst" / "work").string() + "/.."; }
    static std::string audio_log() { return (root().path() / "audio.log").string(); }

    // The requests of the sound output since the last clear: the mode word,
    // the prompt's bare file name and the result, separated by blanks; or "stop".
    static std::vector<std::string> heard() {
        std::vector<std::string> lines;
        std::ifstream log(audio_log());
        for (std::string line; std::getline(log, line);) {
            const std::size_t first = line.find('\t');
            const std::size_t last = line.rfind('\t');
            if (first == std::string::npos || first == last) {
                lines.push_back(line);
                continue;
            }
            lines.push_back(line.substr(0, first) + ' ' +
                            STRING_HELPER::short_fn(line.substr(first + 1, last - first - 1)) + ' ' +
                            line.substr(last + 1));
        }
        return lines;
    }
    static void clear_heard() { std::ofstream(audio_log(), std::ios::trunc); }
    // The bare prompt file names among the requests since the last clear.
    static std::vector<std::string> prompts_heard() {
        std::vector<std::string> names;
        for (const std::string& line : heard()) {
            const std::size_t wav = line.find(".wav");
            if (wav == std::string::npos) continue;
            const std::size_t blank = line.find(' ');
            names.push_back(line.substr(blank + 1, wav + 4 - blank - 1));
        }
        return names;
    }
    static bool was_heard(const std::string& prompt) {
        const std::vector<std::string> names = prompts_heard();
        return std::find(names.begin(), names.end(), prompt) != names.end();
    }

private:
    std::string settings_;
    std::optional<FOX_APPLICATION_SCOPE> application_;
    std::optional<SETTINGS_SCOPE> settings_scope_;
};

class SHELL_TEST : public ::testing::Test {
protected:
    SHELL_TEST() {
        // The sound output is made again on the clock of this test.
        wave_output::use_output(nullptr);
        SHELL_INSTALLATION::clear_heard();
        AUDIO_HELPER::texthelp() = TEXT_HELPER{};
    }
    ~SHELL_TEST() override {
        wave_output::use_output(nullptr);
        AUDIO_HELPER::texthelp() = TEXT_HELPER{};
    }

    // A connection to the throwaway server's socket that retries without
    // waiting; the main window logs in with the settings' user and database.
    static MAIN_WINDOW::CONNECTION_MAKER test_server() {
        return [] {
            auto db = std::make_unique<MYSQL_DB>();
            db->set_socket(test_db::socket_settings().socket);
            db->set_waiter([](int) {});
            return db;
        };
    }
    // A connection to a socket where no server listens.
    static MAIN_WINDOW::CONNECTION_MAKER no_server() {
        return [] {
            auto db = std::make_unique<MYSQL_DB>();
            db->set_socket((SHELL_INSTALLATION::root().path() / "no-server.sock").string());
            db->set_waiter([](int) {});
            return db;
        };
    }

    // A connection to the throwaway server through a link of the test's own
    // to the server's socket, retrying without waiting. stop_linked_server
    // takes the link away and ends the connection's session: every later
    // try finds no server there, as when the server was stopped, while the
    // server runs on for the test's own connections.
    static MAIN_WINDOW::CONNECTION_MAKER linked_server() {
        return [] {
            std::filesystem::remove(linked_socket());
            std::filesystem::create_symlink(test_db::socket_settings().socket, linked_socket());
            auto db = std::make_unique<MYSQL_DB>();
            db->set_socket(linked_socket().string());
            db->set_waiter([](int) {});
            return db;
        };
    }
    static void stop_linked_server(const MYSQL_DB& db) {
        std::filesystem::remove(linked_socket());
        test_db::admin_execute("KILL CONNECTION " + std::to_string(db.thread_id()));
    }
    static std::filesystem::path linked_socket() { return SHELL_INSTALLATION::root().path() / "linked-server.sock"; }

    // A main window built as `main` builds it, up to its components.
    static std::unique_ptr<MAIN_WINDOW> built_window(MAIN_WINDOW::PARTS parts) {
        if (!parts.connection) parts.connection = test_server();
        auto window = std::make_unique<MAIN_WINDOW>(std::move(parts));
        window->new_db();
        window->make_components();
        return window;
    }

    // Lets the toolkit lay out and paint.
    static void settle() {
        SINGLE_FOX_APPLICATION::app().forceRefresh();
        SINGLE_FOX_APPLICATION::app().repaint();
        SINGLE_FOX_APPLICATION::app().runWhileEvents();
    }

    FAKE_CLOCK_SCOPE clock_scope;
    FAKE_CLOCK& clock = clock_scope.clock();
    RECORDED_DIALOGS_SCOPE dialogs_scope;
    RECORDED_DIALOGS& dialogs = dialogs_scope.dialogs();
};
