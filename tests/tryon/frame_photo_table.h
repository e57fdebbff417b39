#pragma once
// One table of frame photographs as a shop's camera delivers them (1000 px
// JPEGs of quality 85 to 92), each with its true sizes: five shapes (round,
// oval, rectangle, teardrop, cat-eye), four rims (gold, silver and gunmetal
// of 2 or 3 pixels with nose pads on pad arms, plastic of 8 to 12 pixels),
// five backdrops (white, a light gradient running down from 250 to 196,
// grey 90 to 125, grey 150 to 190, black), five lenses (clear, a flat tint
// of 10 to 45 %, one of 60 to 85 %, a gradient tint, an even reflection
// band across a lens from rim to rim),
// three grains (none, sigma 3, sigma 6) and the frame's soft shadow or none.
//
// The product of these kinds runs to thousands of photographs; the table
// combines them so that every kind meets every kind of each other group in
// at least one row (all pairs), chosen row by row by code, and varies the
// level inside a kind from one row to the next (the rim's thickness, the
// plastic's colour, the grey, the tint, the JPEG quality, the drawing's
// scale). Rows named for what a shop met follow: an 85 % brown lens crossed
// by a white band, a gradient tint, 85 % grey lenses in grain of sigma 3
// and 6, light rims of 2 pixels on grey 90 to 150 and on the light
// gradient, the light gradient running from one side to the other (light
// falling from the side), and soft shadows.
#include <array>
#include <string>
#include <vector>

#include "shop_frame_photos.h"

namespace frame_photo_table {

// The groups of kinds a row combines, and how many kinds each has.
enum GROUP { shape, rim, backdrop, lens, grain, shadow, groups };
inline constexpr std::array<int, groups> kinds_in = {5, 4, 5, 5, 3, 2};

enum RIM { gold, silver, gunmetal, plastic };
enum BACKDROP { white, light_gradient, dark_grey, light_grey, black };
enum LENS { clear, light_tint, dark_tint, gradient_tint, reflection_band };
enum GRAIN { no_grain, sigma_3, sigma_6 };

using KINDS = std::array<int, groups>;

struct ROW {
    // A name fit for a test's parameter: letters, digits and underscores.
    std::string name;
    KINDS kinds{};
    shop_frame_photos::SHOP_FRAME frame;
};

// The table: the rows of the all-pairs cover, then the named ones.
std::vector<ROW> rows();

// Every pair of kinds of two groups that no row of the table combines, in
// words ("rim 3 with lens 2"); none for a cover.
std::vector<std::string> pairs_missing(const std::vector<ROW>& table);

// How close, at most, a rim may come to the backdrop around it for the
// frame to be lost there, in the channel that differs most.
inline constexpr int rim_lost_within = 12;

// Whether the frame may be refused: somewhere its rim, as drawn, lies
// within rim_lost_within levels of the backdrop around it.
inline bool may_be_refused(const shop_frame_photos::SHOP_PHOTO& photo) {
    return photo.drawn.rim_contrast <= rim_lost_within;
}

}  // namespace frame_photo_table
