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
    // The same for a prompt name that may be none: none gives none.
    static std::optional<std::string> fn_audio_or_none(maybe_text language, maybe_text file_name);

    // ---- the installation's picture folders (see GUI_CONST_REPOS)
    // installation folder/images/portraits.
    static const std::string& default_dir_portraits() { return const_().default_dir_portraits(); }
    // default_dir_portraits/<file name>.
    static std::string fn_portrait(std::string_view file_name) { return const_().fn_portrait(file_name); }
    // my_photo.jpg, else default_portrait.jpg, else none; chosen once.
    static const std::optional<std::string>& default_portrait_file() { return const_().default_portrait_file(); }
    // installation folder/prints.
    static std::string dir_prints() { return const_().dir_prints(); }
    // The configured portrait folder when it exists, else default_dir_portraits.
    static std::string dir_portrait_start() { return const_().dir_portrait_start(); }
    static bool does_dir_exist(std::string_view folder) { return GUI_CONST_REPOS::does_dir_exist(folder); }
};
