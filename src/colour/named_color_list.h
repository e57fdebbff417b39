#pragma once
// The colour list from which the named-colour table is built: 8 basic
// colours, then 185 fine ones.
#include <array>

namespace named_colors {

struct LISTED_COLOR {
    const char* name;
    double red;
    double green;
    double blue;
};

extern const std::array<LISTED_COLOR, 8> basic;
extern const std::array<LISTED_COLOR, 185> fine;

}  // namespace named_colors
