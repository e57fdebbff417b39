#pragma once
// SINGLE_FOX_APPLICATION: owner of the one toolkit application object of the
// run. Classes that build on the toolkit (the main window, the settings
// object with its fonts, the toolkit-backed images) inherit it and ask
// `app()`. A heir that is also a toolkit object (a window, an image) already
// has a member named `app` from the toolkit's own base class and must say
// `using SINGLE_FOX_APPLICATION::app;` to ask ours.
//
// FOX_APPLICATION_SCOPE gives the application object its explicit place in
// the program's life: made at the start of main and deleted when main ends,
// after everything built on it, since the toolkit's fonts, images and
// windows must not outlive the application object they were made on. So the
// scope is opened before the settings object and the main window are made,
// and closes after them.
namespace FX {
class FXApp;
}

struct SINGLE_FOX_APPLICATION {
    // The toolkit files its per-user appearance settings under these names
    // (vendor, then application), under the user's home folder.
    static constexpr const char* application_name = "MORVEK";
    static constexpr const char* vendor_name = "Luxtora";

    // The toolkit application object. The first call of the run makes it
    // and initialises it, which opens the display connection (without a
    // display the toolkit ends the program with a message); every later call
    // answers the same object. Made here on first use, the object is never
    // deleted; made by a FOX_APPLICATION_SCOPE, it goes with the scope, and
    // asking for it after that breaks the contract "not_torn_down".
    static FX::FXApp& app();
};

class FOX_APPLICATION_SCOPE {
public:
    enum class DISPLAY {
        open,  // the program: the object is made and initialised
        none,  // tests that only load, process and save images: the object
               // is made and never initialised, so no display is needed
    };

    // Makes the application object. Contract "first": nothing has made it
    // yet in this run.
    explicit FOX_APPLICATION_SCOPE(DISPLAY display = DISPLAY::open);
    // Deletes the application object; everything made on it must be gone.
    ~FOX_APPLICATION_SCOPE();

    FOX_APPLICATION_SCOPE(const FOX_APPLICATION_SCOPE&) = delete;
    FOX_APPLICATION_SCOPE& operator=(const FOX_APPLICATION_SCOPE&) = delete;
};
