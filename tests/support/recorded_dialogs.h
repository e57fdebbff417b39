#pragma once
// Dialogs that answer by themselves, for tests of code that asks the user:
// every message box is recorded with its kind, caption and text and
// answered with the next queued button (MBOX_CLICKED_OK when none is
// queued); every file dialog is recorded by its title and answered with the
// next queued choice (cancelled when none is queued). RECORDED_DIALOGS_SCOPE
// installs one for one scope.
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "shell/dialogs.h"

class RECORDED_DIALOGS final : public DIALOGS {
public:
    struct MESSAGE {
        KIND kind;
        FX::FXuint buttons;
        std::string caption;
        std::string text;
        bool has_owner;
    };

    FX::FXuint message(FX::FXWindow* owner, KIND kind, FX::FXuint buttons, const std::string& caption,
                       const std::string& text) override {
        messages.push_back(MESSAGE{kind, buttons, caption, text, owner != nullptr});
        if (answers.empty()) return FX::MBOX_CLICKED_OK;
        const FX::FXuint answer = answers.front();
        answers.pop_front();
        return answer;
    }

    std::optional<FILE_CHOICE> open_file(FX::FXWindow*, const std::string& title, const std::string&,
                                         const std::string&) override {
        file_titles.push_back(title);
        if (choices.empty()) return std::nullopt;
        std::optional<FILE_CHOICE> choice = choices.front();
        choices.pop_front();
        return choice;
    }

    std::vector<MESSAGE> messages;
    std::deque<FX::FXuint> answers;
    std::vector<std::string> file_titles;
    std::deque<std::optional<FILE_CHOICE>> choices;
};

class RECORDED_DIALOGS_SCOPE {
public:
    RECORDED_DIALOGS_SCOPE() : dialogs_(std::make_shared<RECORDED_DIALOGS>()) { DIALOGS::use(dialogs_); }
    ~RECORDED_DIALOGS_SCOPE() { DIALOGS::use(nullptr); }
    RECORDED_DIALOGS_SCOPE(const RECORDED_DIALOGS_SCOPE&) = delete;
    RECORDED_DIALOGS_SCOPE& operator=(const RECORDED_DIALOGS_SCOPE&) = delete;

    RECORDED_DIALOGS& dialogs() { return *dialogs_; }

private:
    std::shared_ptr<RECORDED_DIALOGS> dialogs_;
};
