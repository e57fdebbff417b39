#include "settings/gui_const_repos.h"

#include "settings/contract.h"
#include "settings/gui_const.h"

namespace {

GUI_CONST_REPOS* shared_settings = nullptr;
bool torn_down = false;

}  // namespace

GUI_CONST_REPOS::GUI_CONST_REPOS() {
    set_ini_values();
}

void GUI_CONST_REPOS::set_language(std::string_view name) {
    require(!name.empty(), "GUI_CONST_REPOS.set_language: non_void");
    dir_name_language_ = name;
}

SETTINGS_SCOPE::SETTINGS_SCOPE(std::string_view language) {
    require(shared_settings == nullptr && !torn_down, "SETTINGS_SCOPE.make: first");
    require(!language.empty(), "GUI_CONST_REPOS.set_language: non_void");
    shared_settings = new GUI_CONST_REPOS;
    shared_settings->set_language(language);
    // The settings object is the one object of the shared-instance rule.
    require(shared_settings->only_one_instance(), "GUI_CONST_REPOS.make: only_one_instance");
}

SETTINGS_SCOPE::~SETTINGS_SCOPE() {
    delete shared_settings;
    shared_settings = nullptr;
    torn_down = true;
}

GUI_CONST_REPOS& GUI_CONST::const_() {
    require(!torn_down, "GUI_CONST.const: not_torn_down");
    require(shared_settings != nullptr, "GUI_CONST.const: made");
    return *shared_settings;
}
