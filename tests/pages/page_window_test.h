#pragma once
// The base of the page tests under a display: a main window on the
// throwaway server with one real page on its tab and stand-ins elsewhere,
// shown and started on page 1; the settings a test changes are put back
// afterwards.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "pages/stand_in_page.h"
#include "shell/main_window.h"
#include "support/shell_installation.h"

class PAGE_WINDOW_TEST : public SHELL_TEST {
protected:
    void SetUp() override {
        STUDIO_REQUIRE_TEST_DB();
        settings_before = settings();
    }
    void TearDown() override {
        if (window) {
            window->hide();
            window.reset();
        }
        settings() = settings_before;
    }

    // The settings read from vexa.ini, which tests change through their setters.
    static GUI_INI& settings() { return GUI_CONST::const_(); }

    // The window with page `number` made by `make` (stand-ins elsewhere),
    // built from `parts`, shown, a new customer started on page 1.
    void open_window(int number, std::function<PAGE*(FX::FXComposite*)> make, MAIN_WINDOW::PARTS parts = {}) {
        for (int p = MAIN_WINDOW::first_page; p <= MAIN_WINDOW::last_page; ++p) {
            parts.pages[p - MAIN_WINDOW::first_page] = [make, number, p](FX::FXComposite* tabbook) -> PAGE* {
                if (p == number) return make(tabbook);
                return new STAND_IN_PAGE(tabbook, p);
            };
        }
        window = built_window(std::move(parts));
        window->create();
        window->resize(1100, 800);
        window->show();
        window->restart(1);
        settle();
    }

    // Lets the toolkit lay out and paint.
    static void settle() {
        SINGLE_FOX_APPLICATION::app().forceRefresh();
        SINGLE_FOX_APPLICATION::app().repaint();
        SINGLE_FOX_APPLICATION::app().runWhileEvents();
    }

    GUI_INI settings_before;
    std::unique_ptr<MAIN_WINDOW> window;
};
