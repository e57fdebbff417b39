#pragma once
// What a page shows on the screens shops use, for page tests under a
// display: the main window's sizes on a 1024×768 and a 1280×1024 screen
// (the program leaves 8 pixels of the screen's width and 26 of its height),
// and the check of a left column's foot.
#include <gtest/gtest.h>
#include <fx.h>

struct SHOP_WINDOW {
    const char* screen;
    int width, height;
};
inline constexpr SHOP_WINDOW shop_windows[] = {{"1024x768", 1016, 742}, {"1280x1024", 1272, 998}};

// The version line is the lowest child of the left column, at the column's
// bottom edge; the logo's frame sits above it, and everything else in the
// column above the logo.
inline void expect_version_line_at_the_foot(FX::FXVerticalFrame* column, FX::FXLabel* version, FX::FXCanvas* logo) {
    ASSERT_NE(version, nullptr);
    ASSERT_NE(logo, nullptr);
    const FX::FXWindow* logo_frame = logo->getParent();
    const auto bottom = [](const FX::FXWindow* w) { return w->getY() + w->getHeight(); };
    EXPECT_EQ(bottom(version), column->getHeight() - column->getPadBottom()) << "the version line at the very bottom";
    EXPECT_LE(bottom(logo_frame), version->getY()) << "the logo above it";
    for (FX::FXWindow* child = column->getFirst(); child != nullptr; child = child->getNext()) {
        if (!child->shown() || child == version || child == logo_frame) continue;
        EXPECT_LE(bottom(child), logo_frame->getY()) << child->getClassName() << " at " << child->getY();
    }
}
