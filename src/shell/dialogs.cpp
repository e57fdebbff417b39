/*
 * Keeps the process's choice of dialogs in one shared slot and carries out the toolkit's variant
 * with the German box and file dialog, each built for one question and destroyed after the answer.
 */
#include "shell/dialogs.h"

#include <memory>

#include "settings/single_fox_application.h"
#include "shell/german_dialogs.h"

namespace {

std::shared_ptr<DIALOGS>& installed() {
    // A local static is built on first use, so the slot is ready however early it is asked for.
    static std::shared_ptr<DIALOGS> dialogs;
    return dialogs;
}

}  // namespace

DIALOGS& DIALOGS::current() {
    static FOX_DIALOGS toolkit;
    // The caller only borrows the object: a later use() drops the slot's share, so the reference
    // should not be kept.
    if (const auto& dialogs = installed()) return *dialogs;
    return toolkit;
}

void DIALOGS::use(std::shared_ptr<DIALOGS> dialogs) { installed() = std::move(dialogs); }

FX::FXuint FOX_DIALOGS::message(FX::FXWindow* owner, KIND kind, FX::FXuint buttons, const std::string& caption,
                                const std::string& text) {
    GERMAN_MESSAGE_BOX box(owner, kind, buttons, caption, text);
    return box.execute();
}

std::optional<DIALOGS::FILE_CHOICE> FOX_DIALOGS::open_file(FX::FXWindow* owner, const std::string& title,
                                                          const std::string& folder, const std::string& patterns) {
    FX::FXApp& app = SINGLE_FOX_APPLICATION::app();
    std::unique_ptr<GERMAN_FILE_DIALOG> dialog = owner ? std::make_unique<GERMAN_FILE_DIALOG>(owner, title)
                                                       : std::make_unique<GERMAN_FILE_DIALOG>(&app, title);
    dialog->setSelectMode(FX::SELECTFILE_EXISTING);
    // Camera files are often named in capitals (.JPG): patterns match any case.
    dialog->setMatchMode(FX::FILEMATCH_FILE_NAME | FX::FILEMATCH_NOESCAPE | FX::FILEMATCH_CASEFOLD);
    dialog->setDirectory(folder.c_str());
    dialog->setPatternList(patterns.c_str());
    if (!dialog->execute(FX::PLACEMENT_OWNER)) return std::nullopt;
    // The strings are copied here, before the dialog goes out of scope.
    return FILE_CHOICE{dialog->getFilename().text(), dialog->getDirectory().text()};
}
