#pragma once
// GUI_DICTIONARY: every fixed text that the program shows to the user or
// compares with stored data, in German (the owner-profile keywords also in
// English). The texts themselves are listed in gui_texts.def.
//
// Classes that show texts inherit GUI_DICTIONARY and read each text as their
// own (`tab_closing()`); anyone else asks `GUI_DICTIONARY::real_fitting()`.
// Each text is one shared, read-only UTF-8 string made on its first use, so
// every call on every heir returns the identical object. A caller that needs
// a changed form (an upper-case caption, a subtitle cut to length) works on
// a copy of its own.
//
// Classes that show texts also reach the settings and the prompt paths
// through it: it is a GUI_CONST whose language is German.
#include <string>
#include <string_view>

#include "settings/gui_const.h"

struct GUI_DICTIONARY : GUI_CONST {
#define GUI_TEXT(name, text) static const std::string& name();
#include "settings/gui_texts.def"
#undef GUI_TEXT

    // Name of the language folder under the installation directory, which
    // holds the spoken prompts, their text files and the intro picture.
    // Hides GUI_CONST's, which names none.
    static const std::string& dir_name_language();

    // The path of a spoken prompt or its text twin in the German prompt
    // folder (GUI_CONST::fn_audio with this class's language).
    using GUI_CONST::fn_audio;
    static std::string fn_audio(std::string_view file_name) { return fn_audio(dir_name_language(), file_name); }
    using GUI_CONST::fn_audio_or_none;
    static std::optional<std::string> fn_audio_or_none(maybe_text file_name) {
        return fn_audio_or_none(dir_name_language(), file_name);
    }
};
