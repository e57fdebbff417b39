#pragma once
// An installation folder of a test program's own, with the shared settings
// object made from it as the program's start makes it: the toolkit
// application object first (never initialised, so no display is needed),
// then the settings object with the German language folder, read from
// <temp>/inst/work so that <temp>/inst is the installation folder. Both go
// when the program ends, the settings object first.
//
// Register it once per test program, with the files the installation holds
// (path below the installation folder → bytes); bin/vexa.ini is the
// settings file:
//
//     testing::AddGlobalTestEnvironment(new SETTINGS_INSTALLATION({{"bin/vexa.ini", "fontsize = 14\n"}}));
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "settings/gui_const_repos.h"
#include "settings/gui_dictionary.h"
#include "settings/single_fox_application.h"
#include "support/temp_dir.h"

class SETTINGS_INSTALLATION : public testing::Environment {
public:
    using FILES = std::map<std::string, std::string>;

    explicit SETTINGS_INSTALLATION(FILES files) : files_(std::move(files)) {}

    void SetUp() override {
        unsetenv("Vexa");
        const std::filesystem::path work = root().path() / "inst" / "work";
        std::filesystem::create_directories(work);
        for (const auto& [name, bytes] : files_) root().write("inst/" + name, bytes);
        application_.emplace(FOX_APPLICATION_SCOPE::DISPLAY::none);
        const std::filesystem::path previous = std::filesystem::current_path();
        std::filesystem::current_path(work);
        settings_.emplace(GUI_DICTIONARY::dir_name_language());
        std::filesystem::current_path(previous);
    }
    void TearDown() override {
        settings_.reset();
        application_.reset();
    }

    // The temporary folder; the installation folder is its "inst".
    static const TEMP_DIR& root() {
        static TEMP_DIR shared;
        return shared;
    }
    // The installation folder as the settings object names it.
    static std::string installation() { return (root().path() / "inst" / "work").string() + "/.."; }

private:
    FILES files_;
    std::optional<FOX_APPLICATION_SCOPE> application_;
    std::optional<SETTINGS_SCOPE> settings_;
};
