#pragma once
// The one way the program asks the user something modally: message boxes
// (information, warning, question, error) and the file dialog. Everything
// goes through the process's DIALOGS object, which is the toolkit's own
// dialogs unless a test installed one that answers by itself and records
// what was asked.
//
// The toolkit's boxes and file dialog are shown in German (german_dialogs.h);
// a message text is shown as it is, never read as a format, so a "%" in a
// text stays a "%".
#include <memory>
#include <optional>
#include <string>

#include <fx.h>

class DIALOGS {
public:
    // `plain` is a box without an icon (the closing page's question).
    enum class KIND { information, warning, question, error, plain };

    // What the file dialog answers when the user accepts: the chosen file
    // and the folder the dialog was showing.
    struct FILE_CHOICE {
        std::string file;
        std::string directory;
    };

    virtual ~DIALOGS() = default;

    // A modal message box owned by `owner` (may be null) with the buttons
    // (the toolkit's MBOX_* flags); answers the button chosen (MBOX_CLICKED_*).
    virtual FX::FXuint message(FX::FXWindow* owner, KIND kind, FX::FXuint buttons, const std::string& caption,
                               const std::string& text) = 0;
    // A modal file dialog for opening one existing file, starting in the
    // folder, offering the patterns (the toolkit's form: "Name (*.a,*.b)"
    // lines separated by line ends); none when the user cancels.
    virtual std::optional<FILE_CHOICE> open_file(FX::FXWindow* owner, const std::string& title,
                                                 const std::string& folder, const std::string& patterns) = 0;

    // The dialogs of this process: the toolkit's unless `use` installed others.
    static DIALOGS& current();
    // Installs the dialogs of this process; none restores the toolkit's.
    static void use(std::shared_ptr<DIALOGS> dialogs);
};

// The toolkit's message boxes and file dialog, in German.
class FOX_DIALOGS final : public DIALOGS {
public:
    FX::FXuint message(FX::FXWindow* owner, KIND kind, FX::FXuint buttons, const std::string& caption,
                       const std::string& text) override;
    std::optional<FILE_CHOICE> open_file(FX::FXWindow* owner, const std::string& title, const std::string& folder,
                                         const std::string& patterns) override;
};
