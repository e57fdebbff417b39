// The pictures and pixels of the settings object's look (declared with
// GUI_CONST_REPOS): they are decoded by this library's codecs, so they are
// built here. Each picture is loaded once, at its first use, and owned by
// the settings object, which lets them go before the toolkit application.
#include <optional>
#include <vector>

#include "imaging/icon_in_fox.h"
#include "imaging/image_help.h"
#include "imaging/image_in_fox.h"
#include "imaging/pixel.h"
#include "settings/contract.h"
#include "settings/gui_const_repos.h"

// Lazy cache behind the GUI_CONST_REPOS getters: each one fetches this struct through pictures(),
// fills its own field if that is still empty and hands out the stored value. The optional pointers
// have three states: an empty optional means not tried yet, a null pointer inside means tried
// without success, anything else is the picture. intro_screen needs no optional because a failed
// load is replaced by the placeholder. The colours build on the pictures: bg_color() asks
// bg_pixel(), which reads a pixel of intro_screen().
struct LOOK_PICTURES {
    std::shared_ptr<IMAGE_IN_FOX> intro_screen;
    std::optional<std::shared_ptr<ICON_IN_FOX>> logo_icon;
    std::optional<std::shared_ptr<IMAGE_IN_FOX>> glass_reflection, slow_transmission_logo;
    std::optional<PIXEL> bg_pixel;
    std::optional<std::vector<PIXEL>> glass_pixels_bright, glass_pixels_dark;

    // The picture of the file when it exists and decodes; none otherwise.
    // A file that is damaged counts as missing.
    template <class IMAGE>
    static std::shared_ptr<IMAGE> loaded(const std::string& file) {
        if (!STRING_HELPER::exists_as_file(file) || !IMAGE_HELP::is_file_type_supported(file)) return nullptr;
        auto image = std::make_shared<IMAGE>();
        if (!image->make_from_file(file)) return nullptr;
        return image;
    }

    // The built-in white picture with its white turned into the default
    // background colour.
    static std::shared_ptr<IMAGE_IN_FOX> placeholder() {
        auto image = std::make_shared<IMAGE_IN_FOX>();
        const bool made = image->make(IMAGE_HELP::white_jpg());
        require(made, "GUI_CONST_REPOS.intro_screen: placeholder_decodes");
        // The decoded corner serves as the white to look for, since JPEG is lossy and need not
        // give back exactly 255, 255, 255. It is copied before the loop, whose first step already
        // recolours position (0, 0).
        const PIXEL corner = image->item(0, 0);
        const PIXEL background = GUI_CONST_REPOS::default_bg_pixel();
        for (int r = 0; r < image->height(); ++r) {
            for (int c = 0; c < image->width(); ++c) {
                const PIXEL p = image->item(r, c);
                // Alpha is left out of the comparison; a pixel that differs from the corner by
                // even one level in a channel keeps its colour.
                if (p.red() == corner.red() && p.green() == corner.green() && p.blue() == corner.blue())
                    image->put(background, r, c);
            }
        }
        return image;
    }

    static std::vector<PIXEL> pixels(std::initializer_list<GUI_CONST_REPOS::rgb> colours) {
        std::vector<PIXEL> list;
        list.reserve(colours.size());
        for (const GUI_CONST_REPOS::rgb& c : colours) list.emplace_back(c[0], c[1], c[2]);
        return list;
    }
};

LOOK_PICTURES& GUI_CONST_REPOS::pictures() {
    if (!pictures_) pictures_ = std::make_shared<LOOK_PICTURES>();
    return *pictures_;
}

// Never returns null, so bg_pixel() can dereference the result unchecked.
const std::shared_ptr<IMAGE_IN_FOX>& GUI_CONST_REPOS::intro_screen() {
    LOOK_PICTURES& p = pictures();
    if (!p.intro_screen) {
        p.intro_screen = LOOK_PICTURES::loaded<IMAGE_IN_FOX>(fn_intro());
        if (!p.intro_screen) p.intro_screen = LOOK_PICTURES::placeholder();
    }
    require(p.intro_screen != nullptr && p.intro_screen->width() > 0, "GUI_CONST_REPOS.intro_screen: result_non_void");
    return p.intro_screen;
}

// May return null, so callers must test the pointer. A failed load is remembered too: a file that
// appears later is not noticed while this cache lives.
const std::shared_ptr<ICON_IN_FOX>& GUI_CONST_REPOS::logo_icon() {
    LOOK_PICTURES& p = pictures();
    if (!p.logo_icon) p.logo_icon = LOOK_PICTURES::loaded<ICON_IN_FOX>(fn_logo(logo_icon_name));
    return *p.logo_icon;
}

const std::shared_ptr<IMAGE_IN_FOX>& GUI_CONST_REPOS::glass_reflection() {
    LOOK_PICTURES& p = pictures();
    if (!p.glass_reflection) p.glass_reflection = LOOK_PICTURES::loaded<IMAGE_IN_FOX>(fn_logo(glass_reflection_name));
    return *p.glass_reflection;
}

// Null when the file is missing or does not decode, as for logo_icon().
const std::shared_ptr<IMAGE_IN_FOX>& GUI_CONST_REPOS::slow_transmission_logo() {
    LOOK_PICTURES& p = pictures();
    if (!p.slow_transmission_logo)
        p.slow_transmission_logo = LOOK_PICTURES::loaded<IMAGE_IN_FOX>(fn_logo(slow_transmission_logo_name));
    return *p.slow_transmission_logo;
}

// Takes the upper left pixel of the intro screen as background, loading that picture if necessary.
// With the placeholder this yields default_bg_pixel(), because its corner was recoloured as well.
PIXEL GUI_CONST_REPOS::bg_pixel() {
    LOOK_PICTURES& p = pictures();
    if (!p.bg_pixel) p.bg_pixel = intro_screen()->item(0, 0);
    return *p.bg_pixel;
}

// Must stay independent of bg_pixel(): placeholder() calls it while intro_screen is still unset,
// and going through bg_pixel() there would recurse without end.
PIXEL GUI_CONST_REPOS::default_bg_pixel() {
    return PIXEL(default_bg_rgb[0], default_bg_rgb[1], default_bg_rgb[2]);
}

// The converted colour is kept in the settings object itself, not in LOOK_PICTURES, so replacing
// the pictures alone would leave it unchanged.
GUI_CONST_REPOS::color GUI_CONST_REPOS::bg_color() {
    if (!bg_color_) {
        const PIXEL p = bg_pixel();
        bg_color_ = to_color({p.red(), p.green(), p.blue()});
    }
    return *bg_color_;
}

const std::vector<PIXEL>& GUI_CONST_REPOS::glass_pixels_bright() {
    LOOK_PICTURES& p = pictures();
    if (!p.glass_pixels_bright) {
        p.glass_pixels_bright = LOOK_PICTURES::pixels({{203, 251, 203},
                                                       {211, 226, 255},
                                                       {242, 242, 242},
                                                       {255, 255, 205},
                                                       {129, 87, 60},
                                                       {37, 76, 95},
                                                       {13, 112, 47},
                                                       {255, 255, 255}});
    }
    return *p.glass_pixels_bright;
}

const std::vector<PIXEL>& GUI_CONST_REPOS::glass_pixels_dark() {
    LOOK_PICTURES& p = pictures();
    if (!p.glass_pixels_dark) {
        // These are the last four bright colours in the same order, so dark index 0 equals bright
        // index 4; a change to one list does not reach the other.
        p.glass_pixels_dark = LOOK_PICTURES::pixels({{129, 87, 60}, {37, 76, 95}, {13, 112, 47}, {255, 255, 255}});
    }
    return *p.glass_pixels_dark;
}
