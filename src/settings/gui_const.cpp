/*
 * Builds an audio file's path from the installation, language and audio folders and the file name,
 * requiring the first two to be set.
 */
#include "settings/gui_const.h"

#include "settings/contract.h"

std::string GUI_CONST::fn_audio(maybe_text language, std::string_view file_name) {
    const std::string& installation = const_().dir_name_vexa();
    require(!installation.empty(), "GUI_CONST.fn_audio: env_var_set");
    require(non_empty(language), "GUI_CONST.fn_audio: language_set");
    return full_fn(full_fn(full_fn(installation, *language), GUI_CONST_REPOS::dir_name_audios), file_name);
}

std::optional<std::string> GUI_CONST::fn_audio_or_none(maybe_text language, maybe_text file_name) {
    // No name answers none before either contract of fn_audio is checked.
    if (!file_name) return std::nullopt;
    return fn_audio(language, *file_name);
}
