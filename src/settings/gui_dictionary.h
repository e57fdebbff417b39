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
#include <string>

struct GUI_DICTIONARY {
#define GUI_TEXT(name, text) static const std::string& name();
#include "settings/gui_texts.def"
#undef GUI_TEXT

    // Name of the language folder under the installation directory, which
    // holds the spoken prompts, their text files and the intro picture.
    static const std::string& dir_name_language();
};
