// The toolkit application object on a display: one object, initialised,
// under the studio's names; and a whole program that makes it and ends.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <string>

#include <fx.h>

#include "settings/contract.h"
#include "settings/single_fox_application.h"

namespace {

struct IMAGE_LIKE_HEIR : SINGLE_FOX_APPLICATION {};

// A heir that is also a toolkit window, as the main window is.
struct WINDOW_HEIR : FXMainWindow, SINGLE_FOX_APPLICATION {
    using SINGLE_FOX_APPLICATION::app;
    WINDOW_HEIR() : FXMainWindow(&app(), "probe") {}
};

}  // namespace

TEST(SingleFoxApplication, AppIsOneInitialisedObjectUnderTheStudiosNames) {
    FXApp& first = SINGLE_FOX_APPLICATION::app();
    FXApp& second = IMAGE_LIKE_HEIR::app();
    EXPECT_EQ(&first, &second);
    EXPECT_EQ(FXApp::instance(), &first) << "no second application object was made";
    EXPECT_TRUE(first.isInitialized());
    EXPECT_NE(first.getDisplay(), nullptr);
    EXPECT_STREQ(first.getAppName().text(), "MORVEK");
    EXPECT_STREQ(first.getVendorName().text(), "Luxtora");
    EXPECT_THROW(FOX_APPLICATION_SCOPE late, CONTRACT_VIOLATION) << "a scope comes first or not at all";

    auto* window = new WINDOW_HEIR;
    first.create();  // realises the windows built on it
    EXPECT_EQ(window->getApp(), &first);
    EXPECT_TRUE(window->id() != 0);
    delete window;
}

TEST(SingleFoxApplication, ProgramThatBuildsTheApplicationAndEndsExitsWithZero) {
    std::string command = std::string("'") + STARTUP_PROBE + "'";
    int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status)) << "ended by a signal";
    EXPECT_EQ(WEXITSTATUS(status), 0);
}
