#pragma once
// Pages for the shell's tests: one per page number, each entered only when
// the test lets it (`enterable`), each writing its protocol calls into one
// shared log ("start 2 from 1", "finish 1 to 2", "remake 3", "tidy_up 0"),
// counting its timer calls, and running a hook of the test at its start.
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "shell/main_window.h"
#include "shell/page.h"

class TEST_PAGE final : public PAGE {
public:
    TEST_PAGE(FX::FXComposite* tabbook, int number, std::vector<std::string>& log, FX::FXuint left_options = 0,
              int left_width = 0)
        : PAGE(tabbook, left_options, left_width), number_(number), log_(log) {}

    int page_no() const override { return number_; }
    bool start_condition() const override { return enterable; }
    void remake() override {
        log_.push_back("remake " + std::to_string(number_));
        PAGE::remake();
    }
    void start(int previous) override {
        log_.push_back("start " + std::to_string(number_) + " from " + std::to_string(previous));
        PAGE::start(previous);
        if (on_start) on_start();
    }
    void finish(int next) override {
        log_.push_back("finish " + std::to_string(number_) + " to " + std::to_string(next));
        PAGE::finish(next);
    }
    void tidy_up() override { log_.push_back("tidy_up " + std::to_string(number_)); }
    void on_send(FX::FXObject* sender) override {
        PAGE::on_send(sender);
        ++sends;
    }

    bool enterable = true;
    int sends = 0;
    std::function<void()> on_start;

private:
    int number_;
    std::vector<std::string>& log_;
};

// The seven pages of one main window.
class TEST_PAGES {
public:
    MAIN_WINDOW::PAGE_MAKERS makers() {
        MAIN_WINDOW::PAGE_MAKERS makers;
        for (int p = MAIN_WINDOW::first_page; p <= MAIN_WINDOW::last_page; ++p) {
            makers[slot(p)] = [this, p](FX::FXComposite* tabbook) {
                return made_[slot(p)] = new TEST_PAGE(tabbook, p, log);
            };
        }
        return makers;
    }
    bool any_made() const {
        for (const TEST_PAGE* page : made_) {
            if (page) return true;
        }
        return false;
    }
    TEST_PAGE& operator[](int p) { return *made_[slot(p)]; }
    std::vector<std::string> take_log() { return std::exchange(log, {}); }

    std::vector<std::string> log;

private:
    static std::size_t slot(int p) { return static_cast<std::size_t>(p - MAIN_WINDOW::first_page); }
    std::array<TEST_PAGE*, MAIN_WINDOW::page_count> made_{};
};
