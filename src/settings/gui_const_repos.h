#pragma once
// GUI_CONST_REPOS: the one shared settings object of the run, reached
// through GUI_CONST::const_(). It is the settings model filled once from the
// settings file, with the language folder of the program's texts, and the
// program's look built on it:
// - five toolkit fonts (face "Helvetica") and six colours, the main
//   window's decorations;
// - the pictures several pages draw (intro picture, shop logo, lens
//   reflection texture, slow-transmission picture) and the background
//   colour taken from the intro picture's top-left pixel;
// - two lists of lens tint colours, fixed constants;
// - the paths of the installation folder's resources.
// Every font, colour, picture and list is made at its first use and then
// stays as it is for the run, whatever the settings say later. Only the
// path builders that follow changing settings (`dir_portrait_start`) and
// `take_rgb` are computed on every call.
//
// SETTINGS_SCOPE gives it its explicit place in the program's life: made at
// start-up inside the FOX_APPLICATION_SCOPE and deleted before that scope
// closes, since the fonts and pictures it owns are toolkit objects made on
// the application object.
//
// The pictures, the pixels and the background colour are decoded and
// built by the image library (src/imaging/look_pictures.cpp), which builds
// on this one; a program that asks for them links the image library.
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "settings/gui_ini.h"
#include "settings/single_fox_application.h"
#include "settings/singleton.h"

namespace FX {
class FXFont;
}
class IMAGE_IN_FOX;
class ICON_IN_FOX;
class PIXEL;
struct LOOK_PICTURES;

class GUI_CONST_REPOS final : public GUI_INI, public SINGLE_FOX_APPLICATION, public SINGLETON {
public:
    // A toolkit colour value (FOX's FXColor: red in the low byte).
    using color = std::uint32_t;
    // Red, green and blue, each 0..255.
    using rgb = std::array<int, 3>;

    // ---- constants
    static constexpr std::string_view version = "2.2";
    // The end of the main window's title.
    static constexpr std::string_view maker_notice = "(c) Luxtora Morvek - Beratungsstudio";
    // Seconds of picture transmission up to which large frame pictures are shown.
    static constexpr int big_image_time_limit = 10;
    // Seconds per frame picture above which the connection counts as slow.
    static constexpr float small_image_time_limit = 0.12f;
    // Initial room of each page's prompt history (it grows beyond it).
    static constexpr int no_of_audios_remembered = 15;
    static constexpr int glass_pixels_alpha_default = 80;
    static constexpr std::string_view my_portrait_name = "my_photo.jpg";
    static constexpr std::string_view default_portrait_name = "default_portrait.jpg";
    static constexpr std::string_view intro_screen_name = "intro.png";
    static constexpr std::string_view logo_icon_name = "logo.jpg";
    static constexpr std::string_view glass_reflection_name = "glass.png";
    static constexpr std::string_view slow_transmission_logo_name = "slow_transmission.jpg";
    static constexpr std::string_view dir_name_audios = "audios";
    static constexpr std::string_view dir_name_images = "images";
    static constexpr std::string_view dir_name_images_with_words = "images_with_words";
    static constexpr std::string_view dir_name_logos = "logos";
    static constexpr std::string_view dir_name_portraits = "portraits";
    static constexpr std::string_view dir_name_prints = "prints";
    // Two constants the settings object has always carried; nothing in the
    // program reads them.
    static constexpr std::string_view dir_name_mysql = "mysql";
    static constexpr int spare_number = 2;
    // The toolkit face of every font.
    static constexpr const char* font_face = "Helvetica";

    // Default colours and the background when the intro picture is missing.
    static constexpr rgb default_highlight_color{180, 207, 174};
    static constexpr rgb default_text_color_help{0, 0, 255};
    static constexpr rgb default_text_color_alert{255, 0, 0};
    static constexpr rgb default_text_color{0, 0, 0};
    static constexpr rgb default_textf_bg_color{255, 255, 255};
    static constexpr rgb default_bg_rgb{248, 223, 183};

    // The language folder name given at creation.
    const std::string& dir_name_language() const { return dir_name_language_; }

    // ---- colours
    // Triplet n (n >= 1) of a gui_colors text: the three comma-separated
    // fields after the (3n-3)-th comma, each a decimal whole number in
    // 0..255 (blanks around it and a sign accepted); none when the text has
    // fewer than 3n-1 commas or a field is empty, not a number or out of
    // range.
    static std::optional<rgb> take_rgb(std::string_view gui_colors, int n);
    // The same on the configured gui_colors. Contracts "gui_colors_exist"
    // (the value is present) and "i_pos" (n >= 1).
    std::optional<rgb> take_rgb(int n) const;
    // Triplet n of the text when it is there and well formed, else the default.
    static rgb configured_rgb(std::string_view gui_colors, int n, const rgb& fallback);
    // The toolkit colour of red, green and blue (opaque).
    static color to_color(const rgb& value);

    // Made once each, from gui_colors (triplets 1..5) or the defaults.
    color highlight_color();
    color text_color_help();
    color text_color_alert();
    color text_color();
    color textf_bg_color();
    // The colour of bg_pixel: the intro picture's top-left pixel, 248, 223,
    // 183 without the picture (image library).
    color bg_color();

    // ---- fonts, made once each on the toolkit application object and
    // owned here; shared by every widget that uses them.
    FX::FXFont& text_font();
    FX::FXFont& text_font_bold();
    FX::FXFont& text_font_default();
    FX::FXFont& widget_font();
    FX::FXFont& small_widget_font();
    // Size of text_font_default: the smaller of the text size and the
    // default font size (10).
    static std::int32_t default_font_size(std::int32_t text_fontsize);

    // ---- main window decorations: none when unsupervised, else minimize,
    // maximize, close, resize, title, border and menu (FOX's DECOR_* flags).
    const std::vector<std::uint32_t>& decor();
    static std::vector<std::uint32_t> decor_for(bool unsupervised);
    // The flags of decor joined, as the main window's options take them.
    std::uint32_t decor_options();

    // ---- pictures (image library), each loaded once from its file.
    // The intro picture, never none: without the file a placeholder in the
    // default background colour. Contract "result_non_void".
    const std::shared_ptr<IMAGE_IN_FOX>& intro_screen();
    // images/logos/logo.jpg as an icon; none without the file.
    const std::shared_ptr<ICON_IN_FOX>& logo_icon();
    // images/logos/glass.png and images/logos/slow_transmission.jpg; none
    // without the file.
    const std::shared_ptr<IMAGE_IN_FOX>& glass_reflection();
    const std::shared_ptr<IMAGE_IN_FOX>& slow_transmission_logo();
    // The intro picture's pixel at row 0, column 0, taken at its first use.
    PIXEL bg_pixel();
    // 248, 223, 183.
    static PIXEL default_bg_pixel();
    // Lens tint colours for the try-on page, which steps through a list
    // and starts again at its first entry after the last.
    const std::vector<PIXEL>& glass_pixels_bright();
    const std::vector<PIXEL>& glass_pixels_dark();

    // ---- paths below the installation folder
    // language folder/images_with_words/intro.png. Contracts "env_var_set"
    // and "language_set" (this object's language).
    const std::string& fn_intro();
    // images/logos/<file name>. Contract "env_var_set".
    std::string fn_logo(std::string_view file_name) const;
    // images/portraits, made once. Contract "env_var_set".
    const std::string& default_dir_portraits();
    // default_dir_portraits/<file name>. Contract "fn_exists" (a name is given).
    std::string fn_portrait(std::string_view file_name);
    // The test portrait, chosen once: my_photo.jpg when it exists, else
    // default_portrait.jpg when it exists, else none (an installation
    // without a test portrait; the portrait page shows a placeholder).
    const std::optional<std::string>& default_portrait_file();
    // The test portrait in a folder by the same rule.
    static std::optional<std::string> test_portrait_in(std::string_view folder);
    // installation folder/prints.
    std::string dir_prints() const;
    // dir_portrait when it is non-empty and names an existing folder, else
    // default_dir_portraits; follows dir_portrait on every call.
    std::string dir_portrait_start();
    // Whether the folder exists. Contract "non_void" (at least one character).
    static bool does_dir_exist(std::string_view folder);

private:
    friend class SETTINGS_SCOPE;
    friend struct LOOK_PICTURES;

    // Fills the settings model (set_ini_values) and nothing else.
    GUI_CONST_REPOS();
    ~GUI_CONST_REPOS() override;
    // Contract "non_void": a name of at least one character.
    void set_language(std::string_view name);
    // The installation folder; contract "env_var_set" in the caller's name.
    const std::string& installation(const char* where_and_tag) const;
    color made_color(std::optional<color>& slot, int triplet, const rgb& fallback);
    FX::FXFont& made_font(std::unique_ptr<FX::FXFont>& slot, std::int32_t size, unsigned weight);
    // The pictures and pixels, made by the image library on first use.
    LOOK_PICTURES& pictures();

    std::string dir_name_language_;
    std::optional<color> highlight_color_, text_color_help_, text_color_alert_, text_color_, textf_bg_color_,
        bg_color_;
    std::unique_ptr<FX::FXFont> text_font_, text_font_bold_, text_font_default_, widget_font_, small_widget_font_;
    std::optional<std::vector<std::uint32_t>> decor_;
    std::optional<std::string> fn_intro_, default_dir_portraits_;
    std::optional<std::optional<std::string>> default_portrait_file_;
    // Shared ownership only for its type-erased deleter: the holder is
    // defined by the image library.
    std::shared_ptr<LOOK_PICTURES> pictures_;
};

class SETTINGS_SCOPE {
public:
    // Makes the shared settings object and gives it the language folder.
    // Contracts "first" (nothing has made it yet in this run) and the
    // language's "non_void".
    explicit SETTINGS_SCOPE(std::string_view language);
    // Deletes the shared settings object with its fonts and pictures; asking
    // for it afterwards breaks "not_torn_down".
    ~SETTINGS_SCOPE();

    SETTINGS_SCOPE(const SETTINGS_SCOPE&) = delete;
    SETTINGS_SCOPE& operator=(const SETTINGS_SCOPE&) = delete;
};
