// The consultation studio: the toolkit application and the settings object
// for the whole run, then the main window's life with the program's parts.
#include "app/program_parts.h"
#include "settings/exception_trace.h"
#include "settings/gui_const_repos.h"
#include "settings/gui_dictionary.h"
#include "settings/single_fox_application.h"

int main() {
    exception_trace::install();
    return exception_trace::run_guarded([] {
        FOX_APPLICATION_SCOPE application;
        SETTINGS_SCOPE settings(GUI_DICTIONARY::dir_name_language());
        return MAIN_WINDOW::main(program_parts());
    });
}
