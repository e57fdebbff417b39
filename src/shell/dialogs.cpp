#include "shell/dialogs.h"

#include <memory>

#include "settings/single_fox_application.h"

namespace {

std::shared_ptr<DIALOGS>& installed() {
    static std::shared_ptr<DIALOGS> dialogs;
    return dialogs;
}

}  // namespace

DIALOGS& DIALOGS::current() {
    static FOX_DIALOGS toolkit;
    if (const auto& dialogs = installed()) return *dialogs;
    return toolkit;
}

void DIALOGS::use(std::shared_ptr<DIALOGS> dialogs) { installed() = std::move(dialogs); }

FX::FXuint FOX_DIALOGS::message(FX::FXWindow* owner, KIND kind, FX::FXuint buttons, const std::string& caption,
                                const std::string& text) {
    FX::FXApp& app = SINGLE_FOX_APPLICATION::app();
    const char* format = "%s";
    switch (kind) {
        case KIND::information:
            return owner ? FX::FXMessageBox::information(owner, buttons, caption.c_str(), format, text.c_str())
                         : FX::FXMessageBox::information(&app, buttons, caption.c_str(), format, text.c_str());
        case KIND::warning:
            return owner ? FX::FXMessageBox::warning(owner, buttons, caption.c_str(), format, text.c_str())
                         : FX::FXMessageBox::warning(&app, buttons, caption.c_str(), format, text.c_str());
        case KIND::question:
            return owner ? FX::FXMessageBox::question(owner, buttons, caption.c_str(), format, text.c_str())
                         : FX::FXMessageBox::question(&app, buttons, caption.c_str(), format, text.c_str());
        case KIND::plain: {
            // The box's own text is not a format: it is shown as it is.
            std::unique_ptr<FX::FXMessageBox> box =
                owner ? std::make_unique<FX::FXMessageBox>(owner, caption.c_str(), text.c_str(), nullptr, buttons)
                      : std::make_unique<FX::FXMessageBox>(&app, caption.c_str(), text.c_str(), nullptr, buttons);
            return box->execute(FX::PLACEMENT_OWNER);
        }
        case KIND::error:
            break;
    }
    return owner ? FX::FXMessageBox::error(owner, buttons, caption.c_str(), format, text.c_str())
                 : FX::FXMessageBox::error(&app, buttons, caption.c_str(), format, text.c_str());
}

std::optional<DIALOGS::FILE_CHOICE> FOX_DIALOGS::open_file(FX::FXWindow* owner, const std::string& title,
                                                          const std::string& folder, const std::string& patterns) {
    FX::FXApp& app = SINGLE_FOX_APPLICATION::app();
    std::unique_ptr<FX::FXFileDialog> dialog = owner ? std::make_unique<FX::FXFileDialog>(owner, title.c_str())
                                                     : std::make_unique<FX::FXFileDialog>(&app, title.c_str());
    dialog->setSelectMode(FX::SELECTFILE_EXISTING);
    // Camera files are often named in capitals (.JPG): patterns match any case.
    dialog->setMatchMode(FX::FILEMATCH_FILE_NAME | FX::FILEMATCH_NOESCAPE | FX::FILEMATCH_CASEFOLD);
    dialog->setDirectory(folder.c_str());
    dialog->setPatternList(patterns.c_str());
    if (!dialog->execute(FX::PLACEMENT_OWNER)) return std::nullopt;
    return FILE_CHOICE{dialog->getFilename().text(), dialog->getDirectory().text()};
}
