/*
 * Expands each entry of the included text list into an accessor whose function-local static string
 * is built on the first call.
 */
#include "settings/gui_dictionary.h"

#define GUI_TEXT(name, text)                          \
    const std::string& GUI_DICTIONARY::name() {       \
        static const std::string shared{text};        \
        return shared;                                \
    }
#include "settings/gui_texts.def"
#undef GUI_TEXT

const std::string& GUI_DICTIONARY::dir_name_language() {
    static const std::string shared{"German"};
    return shared;
}
