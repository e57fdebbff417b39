#pragma once
// GUI_CONST: how an object reaches the shared settings object and builds the
// paths of the installation's resources. It has no state; classes inherit it
// to call its operations unqualified. The texts (GUI_DICTIONARY) inherit it,
// and with them the main window, the pages and the session data; a few
// controls inherit it directly.
//
// The language folder is a property of the calling class: GUI_CONST names
// none, GUI_DICTIONARY names "German". These are static functions, so a heir
// answers its own language by hiding `dir_name_language` and the forms that
// use it, not by dispatch.
#include <optional>
#include <string>

#include "settings/gui_const_repos.h"
#include "settings/singleton.h"
#include "settings/string_helper.h"

struct GUI_CONST : STRING_HELPER, SINGLETON_ACCESSOR<GUI_CONST> {
    // The shared settings object. The program's start makes it explicitly,
    // with its language (SETTINGS_SCOPE, gui_const_repos.h). Contracts "made"
    // (it has been made) and "not_torn_down" (it has not been deleted yet).
    // The settings object is `const` in the domain's words; the word is
    // taken in C++.
    static GUI_CONST_REPOS& const_();
    // The same object under the name by which the shared-instance rule asks.
    static GUI_CONST_REPOS& singleton() { return const_(); }

    // The calling class's language folder below the installation folder:
    // none here.
    static std::optional<std::string> dir_name_language() { return std::nullopt; }

    // The path of a spoken prompt or of its text twin: installation folder,
    // language folder, prompt folder, file name. Contracts "env_var_set" (the
    // installation folder is known) and "language_set" (the language is a
    // name of at least one character). Classes with a language of their own
    // offer the form without it.
    static std::string fn_audio(maybe_text language, std::string_view file_name);
};
