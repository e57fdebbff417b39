#include "settings/single_fox_application.h"

#include <fx.h>

#include "settings/contract.h"

namespace {

FXApp* shared_app = nullptr;
bool torn_down = false;

// The toolkit keeps the command line it was initialised with for the whole
// run. The program takes no options, so the toolkit gets a fixed command
// line of its own instead of the user's.
int toolkit_argc = 1;
char toolkit_program_name[] = "morvek";
char* toolkit_argv[] = {toolkit_program_name, nullptr};

FXApp& make_app(FOX_APPLICATION_SCOPE::DISPLAY display) {
    shared_app = new FXApp(SINGLE_FOX_APPLICATION::application_name, SINGLE_FOX_APPLICATION::vendor_name);
    if (display == FOX_APPLICATION_SCOPE::DISPLAY::open) shared_app->init(toolkit_argc, toolkit_argv);
    return *shared_app;
}

}  // namespace

FXApp& SINGLE_FOX_APPLICATION::app() {
    require(!torn_down, "SINGLE_FOX_APPLICATION.app: not_torn_down");
    if (shared_app == nullptr) make_app(FOX_APPLICATION_SCOPE::DISPLAY::open);
    return *shared_app;
}

FOX_APPLICATION_SCOPE::FOX_APPLICATION_SCOPE(DISPLAY display) {
    require(shared_app == nullptr && !torn_down, "FOX_APPLICATION_SCOPE.make: first");
    make_app(display);
}

FOX_APPLICATION_SCOPE::~FOX_APPLICATION_SCOPE() {
    delete shared_app;
    shared_app = nullptr;
    torn_down = true;
}
