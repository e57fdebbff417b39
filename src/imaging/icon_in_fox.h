#pragma once
// The toolkit-backed image whose pixels live in a toolkit icon: what the
// icon lists show (the frame thumbnails of the search results and try-on
// lists, the program's logo). It behaves exactly like IMAGE_IN_FOX; only the
// toolkit objects it makes are the JPEG, PNG and BMP icon classes, with the
// transparent colour grey (192, 192, 192).
#include "imaging/image_in_fox.h"

class ICON_IN_FOX : public IMAGE_IN_FOX {
public:
    ICON_IN_FOX() = default;
    ~ICON_IN_FOX() override = default;

    // The transparent colour of every icon.
    static constexpr FX::FXColor transparent_colour = FXRGB(192, 192, 192);

protected:
    ICON_IN_FOX(const ICON_IN_FOX&) = default;
    ICON_IN_FOX& operator=(const ICON_IN_FOX&) = default;

    FX::FXImage* new_toolkit_image(int format, FX::FXuint options, int w, int h) const override;
    std::shared_ptr<IMAGE_PROCESSABLE> shallow_copy() const override;
};
