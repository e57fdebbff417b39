/*
 * Turns the text of the settings file into the typed fields of the settings object. Each key is
 * bound to a setter through a table entry, so defaults and file values take the same path: the
 * table hands text to the setter, which converts, limits or completes it before storing.
 * set_ini_values drives the sequence: defaults, installation folder, then file content or
 * environment variables. The folder has to be found before the file path can be built, and the
 * scrambling key has to be stored before the password entry is parsed.
 */
#include "settings/gui_ini.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <optional>

#include "settings/contract.h"
#include "settings/ini_pwd.h"
#include "settings/text_encoding.h"

namespace {

// Default of "licensee", the business name in the window title until the
// settings name the shop.
constexpr std::string_view default_licensee = "Augenoptik Mustermann";
// The database password until the settings give another.
constexpr std::string_view default_password = "mirt";

// An unset variable gives none, while one that is set but empty gives an empty string. The value
// is copied because getenv's buffer can change with later environment calls.
std::optional<std::string> environment(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr) return std::nullopt;
    return std::string(value);
}

// The error-code overload reports a failed lookup, such as a deleted working directory, without a
// filesystem exception; "." then still lets the caller build a usable relative parent path.
std::string working_directory() {
    std::error_code error;
    std::filesystem::path cwd = std::filesystem::current_path(error);
    return error ? std::string(".") : cwd.string();
}

}  // namespace

// The returned function holds a bare pointer to this object, so a table built from it must not be
// used after the object is gone.
INI_SETTER GUI_INI::bound(setter_method method) {
    return [this, method](const std::string& value) { (this->*method)(value); };
}

INI_TABLE GUI_INI::ini_table() {
    // On Linux there is no server folder or start program to assume: both
    // stay empty unless the settings or the environment name them.
    INI_TABLE::entry_list entries;
    // The first argument carries a type and no data: its nested type selects the entry class at
    // compile time, which lets one lambda build text, bool, int and real entries.
    auto add = [&](auto kind_tag, setter_method method, std::string_view key, STRING_HELPER::maybe_text default_value) {
        using KIND = typename decltype(kind_tag)::type;
        entries.push_back(INI_STRING::make<KIND>(bound(method), key, default_value));
    };
    using TEXT = std::type_identity<INI_STRING>;
    using BOOL = std::type_identity<INI_BOOL>;
    using INT = std::type_identity<INI_INT>;
    using REAL = std::type_identity<INI_REAL>;
    const auto none = std::nullopt;

    add(TEXT{}, &GUI_INI::set_admin_name, "admin_name", none);
    add(TEXT{}, &GUI_INI::set_assistant_names, "assistents", none);
    add(BOOL{}, &GUI_INI::set_audio_on_demand, "audio_on_demand", "false");
    add(TEXT{}, &GUI_INI::set_camera, "camera", "generic");
    add(TEXT{}, &GUI_INI::set_db_name, "database", "augenoptik");
    add(TEXT{}, &GUI_INI::set_dir_portrait, "dir_portrait", none);
    add(BOOL{}, &GUI_INI::set_enter_eye_dist, "enter_eye_dist", "false");
    add(INT{}, &GUI_INI::set_fontsize, "fontsize", "10");
    // The default 0 is raised to 6 by the setter, which widget_fontsize reads as "not configured";
    // with the default text size of 10 the controls get 12.
    add(INT{}, &GUI_INI::set_fontsize_widget, "fontsize_controls", "0");
    add(INT{}, &GUI_INI::set_height_portrait, "height_portrait", "0");
    add(TEXT{}, &GUI_INI::set_gui_colors, "gui_colors", none);
    add(TEXT{}, &GUI_INI::set_host, "host", "localhost");
    // A second key for the field that "height_portrait" sets: both run the same setter, so the one
    // applied last decides.
    add(INT{}, &GUI_INI::set_height_portrait, "imageheight", "0");
    add(TEXT{}, &GUI_INI::set_instid, "id", none);
    add(TEXT{}, &GUI_INI::set_licensee, "licensee", default_licensee);
    add(REAL{}, &GUI_INI::set_margin, "margin", "0");
    add(REAL{}, &GUI_INI::set_mwst, "mwst", "16");
    add(TEXT{}, &GUI_INI::set_outlet, "outlet", none);
    add(BOOL{}, &GUI_INI::set_outlet_only, "outlet_only", "false");
    // Passes a function instead of the key's present text, because set_ini_values builds this
    // table before the file's "pwd_key" line has been parsed.
    entries.push_back(INI_STRING::make<INI_PWD>(bound(&GUI_INI::set_passw), "pwd", default_password,
                                                INI_PWD::key_source([this] { return pwd_key_; })));
    add(TEXT{}, &GUI_INI::set_server_path, "server_path", none);
    add(BOOL{}, &GUI_INI::set_stock_first, "stock_first", "true");
    add(BOOL{}, &GUI_INI::set_stock_only, "stock_only", "false");
    add(BOOL{}, &GUI_INI::set_switch_gc, "switch_programs", "false");
    add(BOOL{}, &GUI_INI::set_touchscreen, "touchscreen", "false");
    add(TEXT{}, &GUI_INI::set_photo_option, "photo_option", photo_option_file);
    add(BOOL{}, &GUI_INI::set_unsupervised, "unsupervised", "false");
    add(TEXT{}, &GUI_INI::set_userid, "uid", "mirt");
    add(BOOL{}, &GUI_INI::set_with_price, "with_price", "false");
    return INI_TABLE(std::move(entries));
}

INI_TABLE GUI_INI::scrambling_key_table() {
    INI_TABLE::entry_list entries;
    entries.push_back(INI_STRING::make<INI_STRING>(bound(&GUI_INI::set_pwd_key), "pwd_key",
                                                   INI_PWD::default_scrambling_key));
    return INI_TABLE(std::move(entries));
}

void GUI_INI::set_ini_values() {
    INI_TABLE key_table = scrambling_key_table();
    INI_TABLE table = ini_table();
    key_table.set_defaults();
    table.set_defaults();
    set_dir_name_vexa();

    const std::string file = ini_file();
    std::optional<std::string> content;
    if (exists_as_file(file)) {
        content = text::read_legacy_file(file);
        if (!content) std::cerr << "Settings file " << file << " cannot be read; the defaults stay in force.\n";
    }
    // Tests the content, not the file's existence, so a file that exists but could not be read
    // also leads to the environment variables.
    if (content) {
        // The same text is parsed twice, and swapping the two calls would decode "pwd" with the
        // built-in key even when the file names another.
        key_table.parse_text(*content);
        table.parse_text(*content);
    } else {
        use_environment_fallback();
    }
}

// A variable that is unset or empty leaves the default in place.
void GUI_INI::use_environment_fallback() {
    // Taken as they are, without the setters: no separator is appended.
    if (auto path = environment(env_server_path); non_empty(path)) server_path_ = *path;
    if (auto program = environment(env_admin_name); non_empty(program)) admin_name_ = *program;
}

void GUI_INI::set_dir_name_vexa() {
    // The ".." stays in the path as text: started in /opt/shop/bin, the first candidate is
    // /opt/shop/bin/../bin/vexa.ini.
    const std::string parent = working_directory() + std::string(dir_sep) + "..";
    auto ini_path_in = [](const std::string& dir) {
        return full_fn(full_fn(dir, ini_folder_name), ini_file_name);
    };
    dir_name_vexa_ = parent;
    std::string candidate = ini_path_in(dir_name_vexa_);
    if (!exists_as_file(candidate)) {
        dir_name_vexa_ = environment(env_installation).value_or("");
        // With no folder from the environment, candidate keeps the first path, already found
        // missing, so the next test restores the parent.
        if (non_empty(dir_name_vexa_)) candidate = ini_path_in(dir_name_vexa_);
        if (!exists_as_file(candidate)) dir_name_vexa_ = parent;
    }
    require(non_empty(dir_name_vexa_), "GUI_INI.set_dir_name_vexa: vexa_set");
}

std::string GUI_INI::ini_file() const {
    require(non_empty(dir_name_vexa_), "GUI_INI.ini_file: dir_name_set");
    return full_fn(full_fn(dir_name_vexa_, ini_folder_name), ini_file_name);
}

// Any text other than "true" after case conversion, including an empty one, counts as false.
bool GUI_INI::read_bool(const std::string& value) { return case_convention(value) == "true"; }

// Out-of-range sizes are moved to the nearest limit, not refused: "3" gives 6 and "250" gives 100.
// Text that is not a whole number breaks the contract named by the caller.
std::int32_t GUI_INI::clamp_fontsize(const std::string& value, const char* where) {
    require(is_integer_text(value), where);
    return std::clamp(conv_to_int(value), min_fontsize, max_fontsize);
}

void GUI_INI::set_fontsize(const std::string& value) {
    text_fontsize_ = clamp_fontsize(value, "GUI_INI.set_fontsize: is_int");
}

void GUI_INI::set_fontsize_widget(const std::string& value) {
    widget_fontsize_explicit_ = clamp_fontsize(value, "GUI_INI.set_fontsize_widget: is_int");
}

// An explicit size of exactly 6 cannot be told from an unset one, so it also yields the text size
// plus 2. That sum is not clamped again: a text size of 100 gives 102.
std::int32_t GUI_INI::widget_fontsize() const {
    return widget_fontsize_explicit_ > min_fontsize ? widget_fontsize_explicit_ : text_fontsize_ + 2;
}

void GUI_INI::set_height_portrait(const std::string& value) {
    require(is_integer_text(value), "GUI_INI.set_height_portrait: is_int");
    const std::int32_t height = conv_to_int(value);
    // Zero and negative heights are stored as 0, and small positive ones are raised to the
    // minimum: -5 gives 0, 200 gives 320, 480 stays.
    height_portrait_ = height < 1 ? 0 : std::max(height, min_height_portrait);
}

// Encloses each name in separators: with S as the separator, "Anna,Ben" becomes SAnnaSBenS. Blanks
// are replaced too, so "Anna, Ben" has two separators in the middle. An empty value stays empty,
// without a lone separator.
void GUI_INI::set_assistant_names(const std::string& value) {
    std::string names = value;
    if (!names.empty()) {
        std::replace(names.begin(), names.end(), blank, encaps_sep.front());
        std::replace(names.begin(), names.end(), ',', encaps_sep.front());
        // Built from the front rather than inserted there: GCC 12 warns
        // falsely (-Wrestrict) about an insert at position 0.
        if (names.front() != encaps_sep.front()) names = std::string(encaps_sep).append(names);
        if (names.back() != encaps_sep.front()) names += encaps_sep;
    }
    assistant_names_ = names;
}

void GUI_INI::set_camera(const std::string& value) {
    // An empty value keeps the prompts already set, so the names from the default "generic"
    // survive.
    if (value.empty()) return;
    const std::string prefix = "01_howto_photo";
    const std::string extension = std::string(dot) + "wav";
    auto prompt = [&](std::string_view second, std::string_view camera) {
        return prefix + std::string(second) + std::string(underscore) + std::string(camera) + extension;
    };
    // The tests for the two known cameras look at the value as written.
    if (value.find("toucam") != std::string::npos) {
        wave_howto_photo_ = prompt("", "toucam");
        wave_howto_photo2_ = prompt("2", "toucam");
    } else if (value.find("dvc325") != std::string::npos) {
        wave_howto_photo_ = prompt("", "dvc325");
        // This camera has its own first prompt but shares the generic second one.
        wave_howto_photo2_ = default_wave_howto_photo2;
    } else {
        const std::string camera = case_convention(value);
        wave_howto_photo_ = prompt("", camera);
        wave_howto_photo2_ = prompt("2", camera);
    }
}

void GUI_INI::set_dir_portrait(const std::string& value) {
    // Trims through a view, without copying the value; a folder made up of blanks alone ends as an
    // empty string.
    std::string_view folder = value;
    while (!folder.empty() && folder.back() == blank) folder.remove_suffix(1);
    dir_portrait_ = folder;
}

void GUI_INI::set_server_path(const std::string& value) {
    server_path_ = value;
    // Makes "/srv/db" into "/srv/db/" so that a file name can be appended directly. The empty test
    // also keeps an unset path from turning into the root folder.
    if (!server_path_.empty() && server_path_.back() != dir_sep.front()) server_path_ += dir_sep;
}

// Tax rate and margin are percentages that raise a catalogue price; the
// approximate selling price refuses negative ones, so a negative setting
// keeps the value it had (its default) like any other invalid value.
void GUI_INI::set_margin(const std::string& value) {
    if (is_real_text(value) && conv_to_real(value) >= 0) margin_ = conv_to_real(value);
}

void GUI_INI::set_mwst(const std::string& value) {
    // The number test comes first, so the conversion sees valid text only; 0 is accepted as a
    // rate.
    if (is_real_text(value) && conv_to_real(value) >= 0) mwstsatz_ = conv_to_real(value);
}
