/*
 * Gives the inherited image code its icon objects and copies of this class, so that all loading
 * and pixel work stays in IMAGE_IN_FOX.
 */
#include "imaging/icon_in_fox.h"

#include "settings/single_fox_application.h"

using namespace FX;

FXImage* ICON_IN_FOX::new_toolkit_image(int format, FXuint options, int w, int h) const {
    FXApp* app = &SINGLE_FOX_APPLICATION::app();
    if (format == IMAGE_HELP::jpg) return new FXJPGIcon(app, nullptr, transparent_colour, options, w, h);
    if (format == IMAGE_HELP::png) return new FXPNGIcon(app, nullptr, transparent_colour, options, w, h);
    return new FXBMPIcon(app, nullptr, transparent_colour, options, w, h);
}

std::shared_ptr<IMAGE_PROCESSABLE> ICON_IN_FOX::shallow_copy() const {
    // The copy constructor is protected, so std::make_shared could not reach it.
    return std::shared_ptr<ICON_IN_FOX>(new ICON_IN_FOX(*this));
}
