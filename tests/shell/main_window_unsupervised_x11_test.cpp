// The main window in the unattended self-service mode: no title bar and no
// border, and the whole screen. (The decorations are fixed once per run, so
// this mode has a test program of its own.)
#include <gtest/gtest.h>

#include "support/shell_installation.h"
#include "test_pages.h"

namespace {

const auto* const installation =
    testing::AddGlobalTestEnvironment(new SHELL_INSTALLATION("unsupervised = true\nswitch_programs = true\n"));

class UnsupervisedTest : public SHELL_TEST {
protected:
    void SetUp() override { STUDIO_REQUIRE_TEST_DB(); }
    TEST_PAGES pages;
};

}  // namespace

TEST_F(UnsupervisedTest, UndecoratedWindowFillsTheScreen) {
    MAIN_WINDOW::PARTS parts;
    parts.pages = pages.makers();
    auto window = built_window(std::move(parts));
    const FX::FXWindow* screen = window->getRoot();
    EXPECT_EQ(window->getWidth(), screen->getWidth());
    EXPECT_EQ(window->getHeight(), screen->getHeight());
    EXPECT_EQ(window->getDecorations(), 0U);
    EXPECT_TRUE(window->tab(4)->shown());
    EXPECT_TRUE(window->tab(5)->shown());  // the program switch is configured
}
