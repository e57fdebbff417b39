// Developer tracing on the error stream and the build-time debug switches.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <sstream>
#include <string>

#include "settings/contract.h"
#include "settings/debug_line.h"

namespace {
// Runs the body and returns what it wrote to the error stream, which the tests compare as exact
// text. The tracer remembers a step that was begun but not reported ready, and this memory
// outlives a single capture, so the order of the calls decides what the next one prints. The body
// must not throw, or the capture would stay open and disturb the next one.
std::string stderr_of(const std::function<void()>& body) {
    testing::internal::CaptureStderr();
    body();
    return testing::internal::GetCapturedStderr();
}
}  // namespace

TEST(DebugLine, StepsAndValues) {
    EXPECT_EQ(stderr_of([] { DEBUG_LINE::debug_ready(); }), "") << "nothing pending";
    EXPECT_EQ(stderr_of([] {
                  DEBUG_LINE::debug_before("lens fill");
                  DEBUG_LINE::debug_ready();
                  DEBUG_LINE::debug_ready();
              }),
              "before lens fill . . .  ready\n")
        << "ready is written once";
    // Beginning b first reports a as ready. b itself is left pending on purpose, for the next
    // check to pick up.
    EXPECT_EQ(stderr_of([] {
                  DEBUG_LINE::debug_before("a");
                  DEBUG_LINE::debug_before("b");
              }),
              "before a . . .  ready\nbefore b . . .  ");
    EXPECT_EQ(stderr_of([] {
                  DEBUG_LINE::debug_any("width", 640);
                  DEBUG_LINE::debug_any("scale", 0.5);
                  DEBUG_LINE::debug_any("name", std::string("Rahmen"));
                  // Both an explicit nullopt and an empty optional are written as Void.
                  DEBUG_LINE::debug_any("none", std::nullopt);
                  DEBUG_LINE::debug_any("maybe", std::optional<int>());
              }),
              "ready\nwidth = 640\nscale = 0.5\nname = Rahmen\nnone = Void\nmaybe = Void\n")
        << "the pending step b is reported ready first";
}

TEST(DebugLine, WaitReadsOneLine) {
    std::istringstream input("go on\nnext\n");
    // Standard input is read from memory meanwhile. The old buffer must be put back before input
    // goes out of scope, or std::cin would keep a pointer to a destroyed buffer.
    auto* previous = std::cin.rdbuf(input.rdbuf());
    EXPECT_EQ(stderr_of([] { DEBUG_LINE::debug_wait("Pupille"); }), "Pupille  [Press return] ");
    std::cin.rdbuf(previous);
    // Only "go on" was consumed, so the next line is still there to read.
    std::string rest;
    std::getline(input, rest);
    EXPECT_EQ(rest, "next");
}

TEST(DebugLine, EmptyNamesBreakTheContract) {
    EXPECT_THROW(DEBUG_LINE::debug_before(""), CONTRACT_VIOLATION);
    EXPECT_THROW(DEBUG_LINE::debug_any("", 1), CONTRACT_VIOLATION);
    EXPECT_THROW(DEBUG_LINE::debug_wait(""), CONTRACT_VIOLATION);
}

TEST(DebugSwitch, ListsCompareNamesExactly) {
    // Blanks around a name are ignored, but neither a longer nor a shorter name matches: "queries"
    // does not switch on "query", nor "query" "quer". The entry "all" switches on any name.
    struct Case { const char* list; const char* name; bool on; } cases[] = {
        {"", "query", false},
        {"query", "query", true},
        {"query,server", "server", true},
        {"query, server ", "server", true},
        {"queries", "query", false},
        {"query", "quer", false},
        {"all", "newlens", true},
    };
    for (const auto& c : cases) EXPECT_EQ(debug_switch::is_listed(c.list, c.name), c.on) << c.list << " / " << c.name;
    // Checked while compiling: a single unknown name, such as "typo", spoils the whole list.
    static_assert(debug_switch::all_known("query,ad_hoc_gc, all"));
    static_assert(!debug_switch::all_known("query,typo"));
}

#ifndef STUDIO_DEBUG_SWITCHES
// Compiled only if the build sets no switches, since a build that does may rightly have some of
// them on.
TEST(DebugSwitch, EverySwitchIsOffByDefault) {
    static_assert(!debug_switch::any_on("query", "simple", "update", "insert", "join", "statistical", "server",
                                        "pupillen", "gui", "window_size", "newlens", "ad_hoc_gc"));
    EXPECT_EQ(stderr_of([] {
                  // The condition is a constant, so the discarded branch produces no code, though
                  // it still has to compile.
                  if constexpr (debug_switch::any_on("query", "simple")) std::cerr << "*** Simple Query: ";
              }),
              "");
}
#endif
