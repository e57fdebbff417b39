#pragma once
// Try-ons for tests of the shell and the pages. The shell holds try-ons and
// hands them on without looking into them, so any distinct address stands
// for one; LISTED_PRE_SELECTION is a pre-selection of such stand-ins,
// compared by address, that counts how often its hits were recorded.
// SESSION_DATA_TEST gives each test fresh session data with such a
// pre-selection.
#include <memory>
#include <set>

#include "shell/page_data.h"
#include "shell/pre_selection.h"
#include "support/shell_installation.h"

inline std::shared_ptr<FITTING> stand_in_fitting() {
    auto holder = std::make_shared<int>(0);
    return std::shared_ptr<FITTING>(holder, reinterpret_cast<FITTING*>(holder.get()));
}

class LISTED_PRE_SELECTION final : public PRE_SELECTION {
public:
    int count() const override { return static_cast<int>(held.size()); }
    bool has(const FITTING& fitting) const override { return held.count(&fitting) > 0; }
    void remake() override {
        ++remakes;
        held.clear();
    }

    std::set<const FITTING*> held;
    int remakes = 0;
};

class SESSION_DATA_TEST : public SHELL_TEST {
protected:
    SESSION_DATA_TEST()
        : scope([this] {
              auto list = std::make_unique<LISTED_PRE_SELECTION>();
              listed = list.get();
              return list;
          }) {}

    LISTED_PRE_SELECTION* listed = nullptr;
    PAGE_DATA_SCOPE scope;
    PAGE_DATA& data = PAGE_DATA::current();
};
