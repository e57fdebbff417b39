#pragma once
// GUI_CONST_REPOS: the one shared settings object of the run, reached
// through GUI_CONST::const_(). It is the settings model filled once from the
// settings file, with the language folder of the program's texts.
//
// SETTINGS_SCOPE gives it its explicit place in the program's life: made at
// start-up inside the FOX_APPLICATION_SCOPE and deleted before that scope
// closes, since the settings object will hold toolkit fonts made on the
// application object.
#include <string>
#include <string_view>

#include "settings/gui_ini.h"
#include "settings/single_fox_application.h"
#include "settings/singleton.h"

class GUI_CONST_REPOS final : public GUI_INI, public SINGLE_FOX_APPLICATION, public SINGLETON {
public:
    // Folder of the spoken prompts below the language folder.
    static constexpr std::string_view dir_name_audios = "audios";

    // The language folder name given at creation.
    const std::string& dir_name_language() const { return dir_name_language_; }

private:
    friend class SETTINGS_SCOPE;

    // Fills the settings model (set_ini_values) and nothing else.
    GUI_CONST_REPOS();
    ~GUI_CONST_REPOS() override = default;
    // Contract "non_void": a name of at least one character.
    void set_language(std::string_view name);

    std::string dir_name_language_;
};

class SETTINGS_SCOPE {
public:
    // Makes the shared settings object and gives it the language folder.
    // Contracts "first" (nothing has made it yet in this run) and the
    // language's "non_void".
    explicit SETTINGS_SCOPE(std::string_view language);
    // Deletes the shared settings object; asking for it afterwards breaks
    // "not_torn_down".
    ~SETTINGS_SCOPE();

    SETTINGS_SCOPE(const SETTINGS_SCOPE&) = delete;
    SETTINGS_SCOPE& operator=(const SETTINGS_SCOPE&) = delete;
};
