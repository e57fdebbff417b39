// A whole program that makes the run's toolkit application object and the
// toolkit resources that hang on it, in the order the studio's main makes
// them, and ends. Its exit code must be 0: a font or window that outlived
// the application object would crash at teardown, and the sanitizers turn a
// bad access or a leak into a non-zero code.
#include <fx.h>

#include "settings/exception_trace.h"
#include "settings/single_fox_application.h"

int main() {
    exception_trace::install();
    return exception_trace::run_guarded([] {
        FOX_APPLICATION_SCOPE application;

        // The shared settings object goes here: made after the application
        // object, because its fonts are made on it, and so deleted before
        // it. Until it exists, a font of our own stands in for its fonts.
        FXFont font(&SINGLE_FOX_APPLICATION::app(), "helvetica", 10);
        font.create();

        FXMainWindow window(&SINGLE_FOX_APPLICATION::app(), "MORVEK");
        auto* label = new FXLabel(&window, "MORVEK");  // the window deletes it
        label->setFont(&font);
        SINGLE_FOX_APPLICATION::app().create();
        return 0;
    });
}
