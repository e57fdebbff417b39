/*
 * Holds the one shared settings object and derives colours, fonts, window decorations and resource
 * paths from the configured values. Many of these are made on first use and kept in a slot, so a
 * setting changed afterwards no longer reaches them. SETTINGS_SCOPE makes the object with its
 * language and deletes it at its end; GUI_CONST::const_ gives access between these two moments.
 * Broken preconditions throw through require, while a malformed colour setting falls back to a
 * default.
 */
#include "settings/gui_const_repos.h"

#include <fx.h>

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <system_error>

#include "settings/contract.h"
#include "settings/gui_const.h"

namespace {

GUI_CONST_REPOS* shared_settings = nullptr;
// Together with the pointer this tells three states apart: not yet made, alive, and torn down. It
// is not set back to false, so no second object can follow the first.
bool torn_down = false;

// Triplet numbers of the configurable colours in gui_colors.
constexpr int triplet_highlight = 1, triplet_help = 2, triplet_alert = 3, triplet_text = 4, triplet_textf_bg = 5;

// A colour field: a decimal whole number in 0..255, blanks around it and
// one leading sign accepted.
std::optional<int> color_field(std::string_view field) {
    const auto first = field.find_first_not_of(' ');
    // A field that is empty or all blanks ends here, which makes the later call of front() valid.
    if (first == std::string_view::npos) return std::nullopt;
    field = field.substr(first, field.find_last_not_of(' ') - first + 1);
    bool negative = false;
    if (field.front() == '+' || field.front() == '-') {
        negative = field.front() == '-';
        field.remove_prefix(1);
    }
    // Stops a lone sign, a second sign and a blank after the sign: "+", "+-5" and "- 5" all give
    // none.
    if (field.empty() || field.front() < '0' || field.front() > '9') return std::nullopt;
    unsigned value = 0;
    const auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), value);
    // The end test rejects trailing characters, as in "12x"; the error test rejects a number too
    // large for unsigned.
    if (error != std::errc{} || end != field.data() + field.size()) return std::nullopt;
    // "-0" passes as 0, while "-1" and "256" give none.
    if (value > 255 || (negative && value != 0)) return std::nullopt;
    return static_cast<int>(value);
}

}  // namespace

GUI_CONST_REPOS::GUI_CONST_REPOS() {
    set_ini_values();
}

// The fonts and pictures go here, while the application object still lives.
GUI_CONST_REPOS::~GUI_CONST_REPOS() = default;

void GUI_CONST_REPOS::set_language(std::string_view name) {
    require(!name.empty(), "GUI_CONST_REPOS.set_language: non_void");
    dir_name_language_ = name;
}

// The caller passes its own tag, so a violation names the routine that needed the folder.
const std::string& GUI_CONST_REPOS::installation(const char* where_and_tag) const {
    require(non_empty(dir_name_vexa()), where_and_tag);
    return dir_name_vexa();
}

// ---- colours

std::optional<GUI_CONST_REPOS::rgb> GUI_CONST_REPOS::take_rgb(std::string_view gui_colors, int n) {
    require(n >= 1, "GUI_CONST_REPOS.take_rgb: i_pos");
    const auto commas = static_cast<long long>(std::count(gui_colors.begin(), gui_colors.end(), ','));
    // Triplet n ends with field 3n, which has 3n - 1 commas before it: n = 2 needs at least 5. The
    // product is taken in long long so that a large n cannot overflow.
    if (commas < 3LL * n - 1) return std::nullopt;
    std::size_t start = 0;
    // Skips the fields of the earlier triplets; for n = 2 it passes three commas and stops at
    // field 4. The count above ensures that each find succeeds.
    for (int i = 0; i < 3 * n - 3; ++i) start = gui_colors.find(',', start) + 1;
    rgb result{};
    for (int& value : result) {
        // The last field of the text has no comma after it, so npos is cut to the text's size.
        // Then start passes the end, but only after the third value, when it is no longer used.
        const std::size_t end = std::min(gui_colors.find(',', start), gui_colors.size());
        const std::optional<int> field = color_field(gui_colors.substr(start, end - start));
        // One bad field discards the whole triplet, so a configured colour is not mixed with
        // default channels.
        if (!field) return std::nullopt;
        value = *field;
        start = end + 1;
    }
    return result;
}

std::optional<GUI_CONST_REPOS::rgb> GUI_CONST_REPOS::take_rgb(int n) const {
    require(!gui_colors().empty(), "GUI_CONST_REPOS.take_rgb: gui_colors_exist");
    require(n >= 1, "GUI_CONST_REPOS.take_rgb: i_pos");
    return take_rgb(gui_colors(), n);
}

GUI_CONST_REPOS::rgb GUI_CONST_REPOS::configured_rgb(std::string_view gui_colors, int n, const rgb& fallback) {
    // An unset list is no error here, whereas the member take_rgb(n) treats it as a broken
    // contract.
    if (gui_colors.empty()) return fallback;
    return take_rgb(gui_colors, n).value_or(fallback);
}

GUI_CONST_REPOS::color GUI_CONST_REPOS::to_color(const rgb& value) {
    return FXRGB(value[0], value[1], value[2]);
}

GUI_CONST_REPOS::color GUI_CONST_REPOS::made_color(std::optional<color>& slot, int triplet, const rgb& fallback) {
    if (!slot) slot = to_color(configured_rgb(gui_colors(), triplet, fallback));
    return *slot;
}

GUI_CONST_REPOS::color GUI_CONST_REPOS::highlight_color() {
    return made_color(highlight_color_, triplet_highlight, default_highlight_color);
}
GUI_CONST_REPOS::color GUI_CONST_REPOS::text_color_help() {
    return made_color(text_color_help_, triplet_help, default_text_color_help);
}
GUI_CONST_REPOS::color GUI_CONST_REPOS::text_color_alert() {
    return made_color(text_color_alert_, triplet_alert, default_text_color_alert);
}
GUI_CONST_REPOS::color GUI_CONST_REPOS::text_color() {
    return made_color(text_color_, triplet_text, default_text_color);
}
GUI_CONST_REPOS::color GUI_CONST_REPOS::textf_bg_color() {
    return made_color(textf_bg_color_, triplet_textf_bg, default_textf_bg_color);
}

// ---- fonts

std::int32_t GUI_CONST_REPOS::default_font_size(std::int32_t text_fontsize) {
    // Caps the size: a text size above default_fontsize is cut to it, a smaller one is kept.
    return std::min(text_fontsize, GUI_INI::default_fontsize);
}

FX::FXFont& GUI_CONST_REPOS::made_font(std::unique_ptr<FX::FXFont>& slot, std::int32_t size, unsigned weight) {
    // The slot owns the font, so the returned reference is good only while the settings object
    // lives. Size and weight count on the first call alone; each slot therefore needs its own
    // fixed pair.
    if (!slot) slot = std::make_unique<FX::FXFont>(&app(), font_face, static_cast<FX::FXuint>(size), weight);
    return *slot;
}

FX::FXFont& GUI_CONST_REPOS::text_font() { return made_font(text_font_, text_fontsize(), FX::FXFont::Normal); }

FX::FXFont& GUI_CONST_REPOS::text_font_bold() {
    if (!text_font_bold_) {
        // Bold, upright, the default encoding, any set width, no hints.
        text_font_bold_ = std::make_unique<FX::FXFont>(&app(), font_face, static_cast<FX::FXuint>(text_fontsize()),
                                                       FX::FXFont::Bold, FX::FXFont::Straight,
                                                       FX::FONTENCODING_DEFAULT, 0U, 0U);
    }
    return *text_font_bold_;
}

FX::FXFont& GUI_CONST_REPOS::text_font_default() {
    return made_font(text_font_default_, default_font_size(text_fontsize()), FX::FXFont::Normal);
}

FX::FXFont& GUI_CONST_REPOS::widget_font() { return made_font(widget_font_, widget_fontsize(), FX::FXFont::Normal); }

FX::FXFont& GUI_CONST_REPOS::small_widget_font() {
    // Same size and weight as text_font, but a separate font object in its own slot.
    return made_font(small_widget_font_, text_fontsize(), FX::FXFont::Normal);
}

// ---- decorations

std::vector<std::uint32_t> GUI_CONST_REPOS::decor_for(bool unsupervised) {
    // Without flags decor_options answers 0, so an unsupervised window has no title, border or
    // close button.
    if (unsupervised) return {};
    return {FX::DECOR_MINIMIZE, FX::DECOR_MAXIMIZE, FX::DECOR_CLOSE, FX::DECOR_RESIZE,
            FX::DECOR_TITLE,    FX::DECOR_BORDER,   FX::DECOR_MENU};
}

const std::vector<std::uint32_t>& GUI_CONST_REPOS::decor() {
    // Decided once: is_unsupervised must have its final value before the first call.
    if (!decor_) decor_ = decor_for(is_unsupervised());
    return *decor_;
}

std::uint32_t GUI_CONST_REPOS::decor_options() {
    std::uint32_t options = 0;
    for (std::uint32_t flag : decor()) options |= flag;
    return options;
}

// ---- paths

const std::string& GUI_CONST_REPOS::fn_intro() {
    // Both contracts are checked only until the path has been built; later calls answer the kept
    // text.
    if (!fn_intro_) {
        const std::string& folder = installation("GUI_CONST_REPOS.fn_intro: env_var_set");
        require(non_empty(dir_name_language_), "GUI_CONST_REPOS.fn_intro: language_set");
        fn_intro_ = full_fn(full_fn(full_fn(folder, dir_name_language_), dir_name_images_with_words),
                            intro_screen_name);
    }
    return *fn_intro_;
}

std::string GUI_CONST_REPOS::fn_logo(std::string_view file_name) const {
    const std::string& folder = installation("GUI_CONST_REPOS.fn_logo: env_var_set");
    return full_fn(full_fn(full_fn(folder, dir_name_images), dir_name_logos), file_name);
}

const std::string& GUI_CONST_REPOS::default_dir_portraits() {
    if (!default_dir_portraits_) {
        const std::string& folder = installation("GUI_CONST_REPOS.default_dir_portraits: env_var_set");
        default_dir_portraits_ = full_fn(full_fn(folder, dir_name_images), dir_name_portraits);
    }
    return *default_dir_portraits_;
}

std::string GUI_CONST_REPOS::fn_portrait(std::string_view file_name) {
    require(!file_name.empty(), "GUI_CONST_REPOS.fn_portrait: fn_exists");
    return full_fn(default_dir_portraits(), file_name);
}

std::optional<std::string> GUI_CONST_REPOS::test_portrait_in(std::string_view folder) {
    // The order sets the precedence: my_portrait_name wins when both files exist.
    for (std::string_view name : {my_portrait_name, default_portrait_name}) {
        std::string file = full_fn(folder, name);
        if (exists_as_file(file)) return file;
    }
    return std::nullopt;
}

const std::optional<std::string>& GUI_CONST_REPOS::default_portrait_file() {
    // The outer optional says whether the search was made, the inner one whether it found a file.
    // A search without result is kept too, so a portrait added later is not noticed.
    if (!default_portrait_file_) default_portrait_file_ = test_portrait_in(default_dir_portraits());
    return *default_portrait_file_;
}

std::string GUI_CONST_REPOS::dir_prints() const {
    return full_fn(installation("GUI_CONST_REPOS.dir_prints: env_var_set"), dir_name_prints);
}

std::string GUI_CONST_REPOS::dir_portrait_start() {
    // The test for a name comes first because does_dir_exist requires a non-empty one. A
    // configured folder that is missing falls back to the default.
    if (non_empty(dir_portrait()) && does_dir_exist(dir_portrait())) return dir_portrait();
    return default_dir_portraits();
}

bool GUI_CONST_REPOS::does_dir_exist(std::string_view folder) {
    require(!folder.empty(), "GUI_CONST_REPOS.does_dir_exist: non_void");
    // With the error code, a path that cannot be examined answers false instead of throwing.
    std::error_code error;
    return std::filesystem::is_directory(std::filesystem::path(folder), error);
}

// ---- the shared object's life

SETTINGS_SCOPE::SETTINGS_SCOPE(std::string_view language) {
    require(shared_settings == nullptr && !torn_down, "SETTINGS_SCOPE.make: first");
    // Checked ahead of the allocation, under set_language's own tag: when a constructor throws,
    // its destructor does not run, so nothing would delete the object.
    require(!language.empty(), "GUI_CONST_REPOS.set_language: non_void");
    shared_settings = new GUI_CONST_REPOS;
    shared_settings->set_language(language);
    // The settings object is the one object of the shared-instance rule.
    require(shared_settings->only_one_instance(), "GUI_CONST_REPOS.make: only_one_instance");
}

SETTINGS_SCOPE::~SETTINGS_SCOPE() {
    // Deletes the fonts as well, so the scope has to end while the application object still lives.
    delete shared_settings;
    shared_settings = nullptr;
    torn_down = true;
}

GUI_CONST_REPOS& GUI_CONST::const_() {
    // Tested first because the pointer is null after teardown too; in the other order a late call
    // would be reported as "made".
    require(!torn_down, "GUI_CONST.const: not_torn_down");
    require(shared_settings != nullptr, "GUI_CONST.const: made");
    return *shared_settings;
}
