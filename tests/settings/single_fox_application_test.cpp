// The toolkit application object without a display, as the image tests use
// it: made by a scope, never initialised, gone with the scope.
#include <gtest/gtest.h>

#include <fx.h>

#include "settings/contract.h"
#include "settings/single_fox_application.h"

TEST(FoxApplicationScope, WithoutDisplayMakesOneUninitialisedObjectUntilItEnds) {
    {
        FOX_APPLICATION_SCOPE scope(FOX_APPLICATION_SCOPE::DISPLAY::none);
        FXApp& app = SINGLE_FOX_APPLICATION::app();
        EXPECT_EQ(&app, &SINGLE_FOX_APPLICATION::app());
        EXPECT_EQ(FXApp::instance(), &app);
        EXPECT_FALSE(app.isInitialized());
        EXPECT_EQ(app.getDisplay(), nullptr);
        EXPECT_STREQ(app.getAppName().text(), "MORVEK");
        EXPECT_STREQ(app.getVendorName().text(), "Luxtora");
        EXPECT_THROW(FOX_APPLICATION_SCOPE second, CONTRACT_VIOLATION) << "made once per run";
    }
    EXPECT_THROW(SINGLE_FOX_APPLICATION::app(), CONTRACT_VIOLATION) << "not made again after teardown";
    EXPECT_THROW(FOX_APPLICATION_SCOPE again(FOX_APPLICATION_SCOPE::DISPLAY::none), CONTRACT_VIOLATION);
}
