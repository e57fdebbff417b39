#pragma once
// Shared by the portrait tests: the toolkit environment, and portrait
// analyses made from synthetic pictures with the eyes placed by hand.
#include "portrait_pictures.h"

namespace portrait_test {

// The toolkit application object of the test program, without a display.
inline const auto* const fox_environment = ::testing::AddGlobalTestEnvironment(
    new image_test::FOX_ENVIRONMENT(FOX_APPLICATION_SCOPE::DISPLAY::none));

}  // namespace portrait_test
