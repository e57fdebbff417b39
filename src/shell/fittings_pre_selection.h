#pragma once
// The pre-selection of the program: the session data's view (PRE_SELECTION)
// of the try-on list that the frame-search and try-on pages fill and bind
// to their icon lists (`list`).
#include "shell/pre_selection.h"
#include "tryon/fittings/fitting.h"
#include "tryon/fittings/fittings_list.h"

class FITTINGS_PRE_SELECTION final : public PRE_SELECTION {
public:
    int count() const override { return list_.count(); }
    bool has(const FITTING& fitting) const override { return list_.has(fitting); }
    void remake() override { list_.remake(); }

    FITTINGS_LIST& list() { return list_; }
    const FITTINGS_LIST& list() const { return list_; }

private:
    FITTINGS_LIST list_;
};
