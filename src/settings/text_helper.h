#pragma once
// The hook through which a help text is shown. Whoever owns the user
// interface installs the routine (the main window: a modal information box);
// the spoken-prompt player calls the hook when it has to show a prompt as
// text instead of playing it.
//
// A routine that shows the text in a FOX message box must pass it through
// "%s": the boxes take printf-style formats, and a prompt text may hold "%".
#include <functional>
#include <string>

class TEXT_HELPER {
public:
    using routine = std::function<void(const std::string& text)>;

    // Installs the routine, replacing any earlier one. Contract: a routine is given.
    void set_texthelper_routine(routine show);
    bool is_helper_routine_defined() const { return static_cast<bool>(show_texthelp_ext_); }
    // Calls the installed routine once with the text. Contract: one is installed.
    void show_texthelp(const std::string& text) const;

private:
    routine show_texthelp_ext_;
};
