#pragma once
// What the shell asks of the pre-selection: the frames the user picked on
// the frame-search page, as try-ons (FITTING). The session data owns one;
// the main window's shutdown and the session data's visit end record one
// try-on hit for each of its frames and empty it; the session data's
// `update` asks whether the single view's try-on is still in it; the
// try-on page may only be entered while it holds a try-on.
//
// The try-on list that the frame-search and try-on pages fill (bound to an
// icon list) implements this; the program hands the session data a maker
// for it. Until that list exists the program's maker gives the empty list
// below.
#include <memory>

class FITTING;

class PRE_SELECTION {
public:
    virtual ~PRE_SELECTION() = default;

    // The number of try-ons held.
    virtual int count() const = 0;
    // Whether a try-on of the same frame (same try-on id) is held.
    virtual bool has(const FITTING& fitting) const = 0;
    // Records one try-on hit for the frame of every try-on held, then
    // empties the list.
    virtual void remake() = 0;

    bool is_empty() const { return count() == 0; }

    // A list that never holds a try-on.
    static std::unique_ptr<PRE_SELECTION> empty();
};
