// A whole program that makes the run's toolkit application object, the
// shared settings object and the toolkit resources that hang on them, in the
// order the studio's main makes them, and ends. Its exit code must be 0: a font or window that outlived
// the application object would touch a deleted object or leave its toolkit
// resources behind at teardown, which the sanitizers turn into a non-zero
// exit code.
#include <fx.h>

#include "settings/exception_trace.h"
#include "settings/gui_const_repos.h"
#include "settings/gui_dictionary.h"
#include "settings/single_fox_application.h"

int main() {
    exception_trace::install();
    return exception_trace::run_guarded([] {
        FOX_APPLICATION_SCOPE application;

        // The shared settings object: made after the application object,
        // because its fonts are made on it, and so deleted before it.
        SETTINGS_SCOPE settings(GUI_DICTIONARY::dir_name_language());

        // Until the settings object carries the look, a font of our own, made
        // as its fonts will be, stands in for them.
        const GUI_CONST_REPOS& look = GUI_CONST::const_();
        FXFont font(&look.app(), "helvetica", static_cast<FXuint>(look.text_fontsize()));
        font.create();

        FXMainWindow window(&SINGLE_FOX_APPLICATION::app(), "MORVEK");
        auto* label = new FXLabel(&window, "MORVEK");  // the window deletes it
        label->setFont(&font);
        SINGLE_FOX_APPLICATION::app().create();
        return 0;
    });
}
