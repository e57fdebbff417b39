// The toolkit's dialogs as the user meets them: the message box's buttons
// and the file dialog's labels, tool tips, column heads and menus read
// German, the seam's boxes and file dialog run modally and answer what was
// pressed, and nothing the user's data put there is relabelled.
#include <gtest/gtest.h>
#include <fxkeys.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "settings/single_fox_application.h"
#include "shell/dialogs.h"
#include "shell/german_dialogs.h"
#include "support/temp_dir.h"

namespace {

FX::FXApp& app() { return SINGLE_FOX_APPLICATION::app(); }

// The captions of the buttons below the window, in the order shown.
std::vector<std::string> button_captions(FX::FXWindow* root) {
    std::vector<std::string> captions;
    // A std::function, because the lambda calls itself for each child. Children come in sibling
    // order, depth first, which gives the captions their order.
    std::function<void(FX::FXWindow*)> walk = [&](FX::FXWindow* window) {
        for (FX::FXWindow* child = window->getFirst(); child; child = child->getNext()) {
            if (auto* button = dynamic_cast<FX::FXButton*>(child); button && button->shown())
                captions.emplace_back(button->getText().text());
            walk(child);
        }
    };
    walk(root);
    return captions;
}

// Every text the file dialog shows: captions of labels and buttons shown,
// their tool tips, the bookmark menu and the file list's column heads.
std::set<std::string> shown_texts(GERMAN_FILE_DIALOG& dialog) {
    std::set<std::string> texts;
    std::function<void(FX::FXWindow*)> walk = [&](FX::FXWindow* window) {
        for (FX::FXWindow* child = window->getFirst(); child; child = child->getNext()) {
            // A hidden window is left out with everything below it, whereas button_captions still
            // looks below hidden ones.
            if (!child->shown()) continue;
            // Buttons, toggle buttons and menu buttons are labels in the toolkit's class tree, so
            // this one cast collects the caption and tool tip of them all.
            if (auto* label = dynamic_cast<FX::FXLabel*>(child)) {
                texts.insert(label->getText().text());
                texts.insert(label->getTipText().text());
            }
            // A toggle button has a second tool tip for its pressed state. Both are needed, as
            // with "Versteckte Dateien zeigen" and "Versteckte Dateien verbergen".
            if (auto* toggle = dynamic_cast<FX::FXToggleButton*>(child)) texts.insert(toggle->getAltTipText().text());
            // A menu pane is a popup window of its own and no child of its button, so the walk
            // would miss its entries without this step.
            if (auto* menu_button = dynamic_cast<FX::FXMenuButton*>(child); menu_button && menu_button->getMenu()) {
                for (FX::FXWindow* entry = menu_button->getMenu()->getFirst(); entry; entry = entry->getNext())
                    if (auto* caption = dynamic_cast<FX::FXMenuCaption*>(entry)) texts.insert(caption->getText().text());
            }
            if (auto* list = dynamic_cast<FX::FXIconList*>(child)) {
                for (int i = 0; i < list->getNumHeaders(); ++i) texts.insert(list->getHeaderText(i).text());
            }
            walk(child);
        }
    };
    walk(&dialog);
    // Widgets without a caption or tool tip put an empty text into the set, which says nothing
    // about the language.
    texts.erase("");
    return texts;
}

// Menu commands and submenu entries derive from FXMenuCaption. Separators do not, so they are
// skipped and the captions come in the order shown.
std::vector<std::string> menu_captions(FX::FXMenuPane& pane) {
    std::vector<std::string> captions;
    for (FX::FXWindow* entry = pane.getFirst(); entry; entry = entry->getNext())
        if (auto* caption = dynamic_cast<FX::FXMenuCaption*>(entry)) captions.emplace_back(caption->getText().text());
    return captions;
}

// Waits, in the toolkit's own loop, for a dialog to run modally, then lets
// `act` answer it (pressing a button as the user would). The wait has a
// deadline; a dialog that never comes fails the test instead of hanging.
class ANSWER_MODAL final : public FX::FXObject {
public:
    // Must be constructed before the call that opens the dialog, since that call returns only
    // after the answer. The timer set here fires once the modal loop runs.
    explicit ANSWER_MODAL(std::function<void(FX::FXWindow*)> act) : act_(std::move(act)) {
        app().addTimeout(this, FXSEL(FX::SEL_TIMEOUT, 1), poll_ms);
    }
    // A timer still pending would otherwise send its message to a destroyed object.
    ~ANSWER_MODAL() override { app().removeTimeout(this, FXSEL(FX::SEL_TIMEOUT, 1)); }

    // Only the timer sends messages here, so neither sender nor selector is looked at. A toolkit
    // timeout fires once: after act_ it is not set again, and each object therefore answers a
    // single dialog.
    long handle(FX::FXObject*, FX::FXSelector, void*) override {
        FX::FXWindow* modal = app().getModalWindow();
        if (modal && modal->shown()) {
            act_(modal);
            return 1;
        }
        if (std::chrono::steady_clock::now() < deadline_) {
            app().addTimeout(this, FXSEL(FX::SEL_TIMEOUT, 1), poll_ms);
        } else {
            ADD_FAILURE() << "no dialog came";
            // Reached with a modal window that never became visible. Ending its loop with 0 lets
            // the blocked call return, so that the test can go on to its failure.
            if (modal) app().stopModal(modal, 0);
        }
        return 1;
    }

private:
    static constexpr FX::FXuint poll_ms = 10;
    std::function<void(FX::FXWindow*)> act_;
    // Counted from construction, not from the moment the loop starts. With a poll every 10 ms this
    // allows at most about 1000 tries.
    std::chrono::steady_clock::time_point deadline_ = std::chrono::steady_clock::now() + std::chrono::seconds(10);
};

// Presses the shown button with that caption; closes the dialog unanswered
// (and fails) when there is none.
void press(FX::FXWindow* dialog, const std::string& caption) {
    // Searches depth first and takes the first match. The return type is spelled out because the
    // lambda calls itself and returns a button in one place and nullptr in another.
    std::function<FX::FXButton*(FX::FXWindow*)> find = [&](FX::FXWindow* window) -> FX::FXButton* {
        for (FX::FXWindow* child = window->getFirst(); child; child = child->getNext()) {
            if (auto* button = dynamic_cast<FX::FXButton*>(child);
                button && button->shown() && button->getText() == caption.c_str())
                return button;
            if (FX::FXButton* found = find(child)) return found;
        }
        return nullptr;
    };
    FX::FXButton* button = find(dialog);
    if (!button) {
        ADD_FAILURE() << "no button " << caption;
        app().stopModal(dialog, 0);
        return;
    }
    // Sends the target what a click would send: the button as sender and its own message id under
    // SEL_COMMAND. No mouse event is involved, so the pointer's position does not matter.
    button->getTarget()->handle(button, FXSEL(FX::SEL_COMMAND, button->getSelector()), nullptr);
}

class GermanDialogs : public ::testing::Test {
protected:
    // The application is created before the window, as the window's server-side resources depend
    // on the open display. The owner is shown so that the dialogs have a visible window to belong
    // to.
    GermanDialogs() : owner(new FX::FXMainWindow(&app(), "Besitzer", nullptr, nullptr, FX::DECOR_ALL, 0, 0, 400, 300)) {
        app().create();
        owner->create();
        owner->show(FX::PLACEMENT_SCREEN);
    }
    ~GermanDialogs() override { delete owner; }

    FX::FXMainWindow* owner;
};

}  // namespace

TEST_F(GermanDialogs, MessageBoxButtonsReadGermanForEveryButtonSet) {
    struct CASE {
        FX::FXuint buttons;
        std::vector<std::string> captions;
    };
    for (const CASE& c : {
             CASE{FX::MBOX_YES_NO, {"Ja", "Nein"}},
             CASE{FX::MBOX_OK, {"OK"}},
             CASE{FX::MBOX_OK_CANCEL, {"OK", "Abbrechen"}},
             CASE{FX::MBOX_YES_NO_CANCEL, {"Ja", "Nein", "Abbrechen"}},
             CASE{FX::MBOX_QUIT_CANCEL, {"Beenden", "Abbrechen"}},
             CASE{FX::MBOX_QUIT_SAVE_CANCEL, {"Beenden", "Speichern", "Abbrechen"}},
             CASE{FX::MBOX_SKIP_SKIPALL_CANCEL, {"Überspringen", "Alle überspringen", "Abbrechen"}},
             CASE{FX::MBOX_SAVE_CANCEL_DONTSAVE, {"Nicht speichern", "Abbrechen", "Speichern"}},
         }) {
        SCOPED_TRACE(c.captions.front());
        GERMAN_MESSAGE_BOX box(owner, DIALOGS::KIND::question, c.buttons, "Frage", "Weiter?");
        // Both lists are sorted before the comparison, so this test fixes which captions appear
        // but not their order. The order of "Ja" and "Nein" is checked with the modal question
        // further down.
        std::vector<std::string> captions = button_captions(&box.box());
        std::sort(captions.begin(), captions.end());
        std::vector<std::string> expected = c.captions;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(captions, expected);
    }
}

TEST_F(GermanDialogs, TheMessageTextStaysAsGivenAndEveryKindButPlainHasAnIcon) {
    for (const DIALOGS::KIND kind : {DIALOGS::KIND::information, DIALOGS::KIND::warning, DIALOGS::KIND::question,
                                     DIALOGS::KIND::error, DIALOGS::KIND::plain}) {
        SCOPED_TRACE(static_cast<int>(kind));
        // A text that equals a toolkit caption.
        GERMAN_MESSAGE_BOX box(owner, kind, FX::MBOX_OK, "Titel", "Cancel");
        std::vector<std::string> labels;
        std::size_t icons = 0;
        std::function<void(FX::FXWindow*)> walk = [&](FX::FXWindow* window) {
            for (FX::FXWindow* child = window->getFirst(); child; child = child->getNext()) {
                auto* label = dynamic_cast<FX::FXLabel*>(child);
                // A button is a label too and is left out, so that a button's caption cannot pass
                // for the message text "Cancel". What remains are the labels with the text and the
                // icon.
                if (label && !dynamic_cast<FX::FXButton*>(child)) {
                    labels.emplace_back(label->getText().text());
                    if (label->getIcon()) ++icons;
                }
                walk(child);
            }
        };
        walk(&box.box());
        EXPECT_NE(std::find(labels.begin(), labels.end(), "Cancel"), labels.end());
        // Exactly one label carries an icon, and for the plain kind none does. A second icon would
        // fail as well as a missing one.
        EXPECT_EQ(icons, kind == DIALOGS::KIND::plain ? 0u : 1u);
        EXPECT_EQ(box.box().getTitle(), "Titel");
    }
    // A text with format signs, in a box without an owner.
    GERMAN_MESSAGE_BOX percent(nullptr, DIALOGS::KIND::error, FX::MBOX_OK, "Fehler", "100 %s %d");
    EXPECT_EQ(percent.box().getOwner(), nullptr);
    // Passed on as a printf-style format, the text would lose its "%s" and "%d". Only a label
    // equal to the given text sets this flag.
    bool shown_as_given = false;
    std::function<void(FX::FXWindow*)> walk = [&](FX::FXWindow* window) {
        for (FX::FXWindow* child = window->getFirst(); child; child = child->getNext()) {
            if (auto* label = dynamic_cast<FX::FXLabel*>(child); label && label->getText() == "100 %s %d")
                shown_as_given = true;
            walk(child);
        }
    };
    walk(&percent.box());
    EXPECT_TRUE(shown_as_given);
}

TEST_F(GermanDialogs, TheSeamsQuestionRunsModallyAndAnswersTheGermanButtonPressed) {
    FOX_DIALOGS dialogs;
    struct CASE {
        const char* press;
        FX::FXuint answer;
    };
    for (const CASE& c : {CASE{"Ja", FX::MBOX_CLICKED_YES}, CASE{"Nein", FX::MBOX_CLICKED_NO}}) {
        SCOPED_TRACE(c.press);
        std::vector<std::string> seen;
        // Set up anew for each case, because it answers only once, and before message(), which
        // blocks. The captions are read before the button is pressed, while the box is still
        // there.
        ANSWER_MODAL answer([&](FX::FXWindow* box) {
            seen = button_captions(box);
            press(box, c.press);
        });
        // The German caption must lead to the toolkit's own answer code: "Ja" gives
        // MBOX_CLICKED_YES, "Nein" gives MBOX_CLICKED_NO.
        EXPECT_EQ(dialogs.message(owner, DIALOGS::KIND::question, FX::MBOX_YES_NO, "Frage", "Weiter?"), c.answer);
        EXPECT_EQ(seen, (std::vector<std::string>{"Ja", "Nein"}));
    }
}

// A server's long message: the box shows every character of it, its lines
// wrapped so that the box fits a screen 1024 pixels wide, with the toolkit's
// font and with a large one as a shop may set.
TEST_F(GermanDialogs, ALongMessageIsWrappedIntoABoxThatFitsASmallScreen) {
    // The path has 16 + 120 + 12 = 148 characters and no blank, so wrapping at blanks alone finds
    // no place to break it. The sentences below are the opposite case, with many blanks.
    const std::string socket = "/var/lib/studio/" + std::string(120, 'x') + "/mysqld.sock";
    std::string sentences;
    for (int k = 0; k < 12; ++k) sentences += "Der Auftrag für Frau Müller wurde nicht gespeichert. ";
    FX::FXFont large(&app(), "helvetica", 20);
    FX::FXFont* const normal = app().getNormalFont();
    // Wrapping may turn a blank into a line break or add one inside a long word. With both removed
    // on either side, the comparison shows whether any other character was lost, added or moved.
    const auto without_blanks = [](std::string text) {
        std::erase_if(text, [](char c) { return c == ' ' || c == '\n'; });
        return text;
    };
    FOX_DIALOGS dialogs;
    for (FX::FXFont* font : {normal, &large}) {
        for (const std::string& text :
             {"Die Kundensuche ist fehlgeschlagen: Der Datenbankserver ist nicht erreichbar.\nMeldung der "
              "Datenbanksoftware: 2002 (Can't connect to local server through socket '" + socket + "' (2))",
              sentences}) {
            SCOPED_TRACE(std::to_string(font->getSize()) + ": " + text.substr(0, 30));
            // Set before the box is built, so that its text is measured and laid out in this font.
            app().setNormalFont(font);
            int width = 0;
            std::string shown;
            ANSWER_MODAL answer([&](FX::FXWindow* box) {
                // Width and text are taken inside the callback, while the box is on the screen.
                // After the press there is nothing left to measure.
                width = box->getWidth();
                std::function<void(FX::FXWindow*)> walk = [&](FX::FXWindow* window) {
                    for (FX::FXWindow* child = window->getFirst(); child; child = child->getNext()) {
                        auto* label = dynamic_cast<FX::FXLabel*>(child);
                        // The icon's label has an empty text and is skipped like the buttons,
                        // which leaves the message in shown.
                        if (label && !dynamic_cast<FX::FXButton*>(child) && !label->getText().empty())
                            shown = label->getText().text();
                        walk(child);
                    }
                };
                walk(box);
                press(box, "OK");
            });
            dialogs.message(owner, DIALOGS::KIND::error, FX::MBOX_OK, "Fehler", text);
            // The application is shared with the other tests and outlives the local font, so the
            // normal font goes back before anything is checked.
            app().setNormalFont(normal);
            // The lower bound also catches a width still at 0, which would mean that the callback
            // never measured a box.
            EXPECT_GT(width, 300);
            EXPECT_LE(width, 1024);
            EXPECT_NE(shown, text) << "wrapped";
            EXPECT_EQ(without_blanks(shown), without_blanks(text));
        }
    }
}

TEST_F(GermanDialogs, FileDialogShowsNoEnglishAndNoNewFolderButton) {
    GERMAN_FILE_DIALOG dialog(owner, "Bitte Porträtaufnahme ohne Brille auswählen!");
    // create() is enough, the dialog need not be shown: the walk starts with its children and asks
    // each one only for its own shown flag.
    dialog.create();
    const std::set<std::string> texts = shown_texts(dialog);
    // The texts are a set, so a count of 1 means present, however many widgets show it. "Name" is
    // the same in both languages and is therefore missing from the English list below.
    for (const char* german : {"Ordner:", "Dateiname:", "Dateityp:", "Öffnen", "Abbrechen", "Eine Ebene höher",
                               "Persönlicher Ordner", "Arbeitsordner", "Lesezeichen", "Lesezeichen setzen",
                               "Lesezeichen löschen", "Versteckte Dateien zeigen", "Versteckte Dateien verbergen",
                               "Name", "Typ", "Größe", "Geändert am", "Benutzer", "Gruppe", "Rechte", "Verknüpfung"})
        EXPECT_EQ(texts.count(german), 1u) << german;
    // What the toolkit shows in English.
    for (const char* english :
         {"Directory:", "File Name:", "File Filter:", "OK", "Cancel", "Read Only", "Go up one directory",
          "Go to home directory", "Go to work directory", "Bookmarks", "Create new directory", "Show list", "Show icons",
          "Show details", "Show hidden files", "Hide Hidden Files", "Set bookmark", "Clear bookmarks", "Type", "Size",
          "Modified Date", "User", "Group", "Attributes", "Link"})
        EXPECT_EQ(texts.count(english), 0u) << english;
    EXPECT_EQ(std::string(dialog.selector()->cancelButton()->getText().text()), "Abbrechen");
}

TEST_F(GermanDialogs, FileListMenuIsGermanAndActsOnTheSelectorAndTheList) {
    GERMAN_FILE_DIALOG dialog(owner, "Datei");
    dialog.create();
    ASSERT_NE(dialog.file_list(), nullptr);
    // The three panes are compared whole, so an added, missing or moved entry fails the test.
    GERMAN_FILE_DIALOG::LIST_MENU menu = dialog.list_menu();
    EXPECT_EQ(menu_captions(*menu.main), (std::vector<std::string>{"Eine Ebene höher", "Persönlicher Ordner",
                                                                     "Arbeitsordner", "Sortieren nach", "Ansicht"}));
    EXPECT_EQ(menu_captions(*menu.sort),
              (std::vector<std::string>{"Name", "Typ", "Größe", "Geändert am", "Benutzer", "Gruppe", "Umgekehrt",
                                        "Groß-/Kleinschreibung egal"}));
    EXPECT_EQ(menu_captions(*menu.view), (std::vector<std::string>{"Kleine Symbole", "Große Symbole", "Einzelheiten",
                                                                     "Zeilenweise", "Spaltenweise",
                                                                     "Versteckte Dateien"}));
    // The first entry, "Eine Ebene höher", stands for those that message the selector. The first
    // sort entry stands for those that message the list itself.
    FX::FXWindow* up = menu.main->getFirst();
    EXPECT_EQ(up->getTarget(), dialog.selector());
    EXPECT_EQ(up->getSelector(), FX::FXuint{FX::FXFileSelector::ID_DIRECTORY_UP});
    FX::FXWindow* by_name = menu.sort->getFirst();
    EXPECT_EQ(by_name->getTarget(), dialog.file_list());
    EXPECT_EQ(by_name->getSelector(), FX::FXuint{FX::FXFileList::ID_SORT_BY_NAME});
}

TEST(GermanFileList, LinesShowAFoldersTypeAndTheTimeInGerman) {
    // Eight fields divided by tabs: name, type, size, time, user, group, rights and link. The link
    // is empty, hence the tab at the end.
    const std::string line = "Fotos\tFile Folder\t4096\t12/16/2026 18:41:10\troot\troot\tdrwxr-xr-x\t";
    // The time comes from the last argument, not from the line: December 2026 in the text becomes
    // November 2023. "Ordner" is five characters shorter than "File Folder" and the time keeps its
    // 19 characters, which gives the size checked below.
    const std::string german = GERMAN_FILE_DIALOG::german_item_text(line, true, FX::FXTime{1700000000});
    // 1700000000 is 14 or 15 November 2023, hh:13:20 or hh:43:20 in every zone.
    ASSERT_EQ(german.size(), line.size() - 5);
    // The first three fields take 5 + 1 + 6 + 1 + 4 + 1 = 18 characters, so the day stands at 18
    // and 19. Day, hour and minute depend on the time zone and are left out of the checks.
    EXPECT_EQ(german.substr(0, 18), "Fotos\tOrdner\t4096\t");
    EXPECT_EQ(german.substr(20, 9), ".11.2023 ");
    EXPECT_EQ(german.substr(34, 3), ":20");
    EXPECT_EQ(german.substr(37), "\troot\troot\tdrwxr-xr-x\t");
    // A file's type names its extension; an unknown time stays; short lines
    // are taken as they are.
    EXPECT_EQ(GERMAN_FILE_DIALOG::german_item_text("a.jpg\tJPG File\t3\t\troot", false, 0),
              "a.jpg\tJPG-Datei\t3\t\troot");
    // A file whose name and type both read "File Folder" keeps them, because the flag decides what
    // is a folder and not the text.
    const std::string file = "File Folder\tFile Folder\t3\t\troot";
    EXPECT_EQ(GERMAN_FILE_DIALOG::german_item_text(file, false, 0), file);
    // Without a tab there is no type or time to replace, although the folder flag and a time are
    // given.
    EXPECT_EQ(GERMAN_FILE_DIALOG::german_item_text("nur", true, 5), "nur");
}

TEST_F(GermanDialogs, TheSeamsFileDialogGoesThroughTheListAndAnswersTheChosenFile) {
    TEMP_DIR folder;
    // The dialog opens one level above the photo, so the callback has to go through the list to
    // reach it.
    const std::filesystem::path inner = folder.path() / "Kunden";
    std::filesystem::create_directories(inner);
    std::ofstream(inner / "meier.jpg") << "x";
    FOX_DIALOGS dialogs;
    std::set<std::string> seen;
    ANSWER_MODAL answer([&](FX::FXWindow* window) {
        // The cast to a reference throws if some other window has become modal, so the steps below
        // can rely on a file dialog.
        auto& dialog = dynamic_cast<GERMAN_FILE_DIALOG&>(*window);
        seen = shown_texts(dialog);
        // The list's messages still reach the selector: a double click on the
        // folder opens it, as it does without our relay in between.
        FX::FXFileList* list = dialog.file_list();
        int kunden = -1;
        for (int i = 0; i < list->getNumItems(); ++i)
            if (list->getItemFilename(i) == "Kunden") kunden = i;
        ASSERT_GE(kunden, 0);
        // Sent to the list's target just as the list reports a double click, with the item's index
        // carried in the data pointer. The directory checked next changes only if the message gets
        // through to the selector.
        list->getTarget()->handle(list, FXSEL(FX::SEL_DOUBLECLICKED, FX::FXFileSelector::ID_FILELIST),
                                  reinterpret_cast<void*>(static_cast<FX::FXival>(kunden)));
        EXPECT_EQ(std::string(dialog.getDirectory().text()), inner.string());
        // In the details view a folder's type and the times read German
        // once the list has been updated.
        list->handle(list, FXSEL(FX::SEL_COMMAND, FX::FXIconList::ID_SHOW_DETAILS), nullptr);
        list->handle(list, FXSEL(FX::SEL_COMMAND, FX::FXWindow::ID_UPDATE), nullptr);
        app().forceRefresh();
        // The dialog now shows "Kunden", which holds only the photo. The entry ".." is the one
        // folder left in the list to read a type from.
        std::string up;
        for (int i = 0; i < list->getNumItems(); ++i)
            if (list->getItemFilename(i) == "..") up = list->getItemText(i).text();
        // The tabs on both sides make sure that the whole type field reads "Ordner", not just some
        // part of a name.
        EXPECT_NE(up.find("\tOrdner\t"), std::string::npos) << up;
        dialog.setFilename((inner / "meier.jpg").string().c_str());
        press(window, "Öffnen");
    });
    // Blocks until the callback has pressed "Öffnen". The path it set as the file name must come
    // back as the choice.
    const std::optional<DIALOGS::FILE_CHOICE> choice =
        dialogs.open_file(owner, "Bitte Porträtaufnahme ohne Brille auswählen!", folder.path().string(),
                          "Bilddateien (*.jpg,*.jpeg,*.png,*.bmp)\n");
    ASSERT_TRUE(choice.has_value());
    EXPECT_EQ(choice->file, (inner / "meier.jpg").string());
    EXPECT_EQ(seen.count("Dateiname:"), 1u);
}

namespace {

// Answers "yes" to every modal dialog that comes while it lives, as a
// hurried user would, and keeps each one's title. Its polls run only in a
// modal loop, since the test itself runs none.
class ACCEPT_EVERY_MODAL final : public FX::FXObject {
public:
    // Like ANSWER_MODAL it must exist before the dialog comes, but it has no deadline and goes on
    // polling after an answer.
    ACCEPT_EVERY_MODAL() { app().addTimeout(this, FXSEL(FX::SEL_TIMEOUT, 1), poll_ms); }
    ~ACCEPT_EVERY_MODAL() override { app().removeTimeout(this, FXSEL(FX::SEL_TIMEOUT, 1)); }

    long handle(FX::FXObject*, FX::FXSelector, void*) override {
        if (FX::FXWindow* modal = app().getModalWindow(); modal && modal->shown()) {
            auto* top = dynamic_cast<FX::FXTopWindow*>(modal);
            // The title is kept before the loop is ended. A modal window without a title still
            // leaves a "?", so it cannot go unnoticed.
            titles.emplace_back(top ? top->getTitle().text() : "?");
            app().stopModal(modal, FX::MBOX_CLICKED_YES);
        }
        // Set again after every poll, answered or not, so that a second question following the
        // first is accepted too.
        app().addTimeout(this, FXSEL(FX::SEL_TIMEOUT, 1), poll_ms);
        return 1;
    }

    std::vector<std::string> titles;

private:
    static constexpr FX::FXuint poll_ms = 10;
};

// The names below the folder, with their sizes, to see that nothing changed.
std::set<std::string> folder_contents(const std::filesystem::path& folder) {
    std::set<std::string> contents;
    // Files go in with path and size, folders with the path alone. A deleted, new, renamed or
    // resized file therefore makes the set differ from the one taken before.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
        contents.insert(entry.path().string() +
                        (entry.is_regular_file() ? " " + std::to_string(entry.file_size()) : std::string()));
    return contents;
}

}  // namespace

TEST_F(GermanDialogs, FileDialogKeysNeitherDeleteNorMakeFilesAndTheFolderKeysStillWork) {
    // Where the dialog shows after the key: the photo's folder, its parent
    // or the home folder.
    enum class SHOWN { same, parent, home };
    struct CASE {
        const char* what;
        FX::FXuint key;
        FX::FXuint state;
        SHOWN shown_after;
    };
    for (const CASE& c : {
             CASE{"Entf", FX::KEY_Delete, 0, SHOWN::same},
             CASE{"Strg+N", FX::KEY_n, FX::CONTROLMASK, SHOWN::same},
             // The folder keys stay: they show that the keys reach the dialog.
             CASE{"Rücktaste", FX::KEY_BackSpace, 0, SHOWN::parent},
             CASE{"Strg+H", FX::KEY_h, FX::CONTROLMASK, SHOWN::home},
         }) {
        SCOPED_TRACE(c.what);
        // Folder, photo and dialog are made anew for each key, so that what one key does cannot
        // change the start of the next.
        TEMP_DIR folder;
        const std::filesystem::path inner = folder.path() / "Kunden";
        std::filesystem::create_directories(inner);
        std::ofstream(inner / "meier.jpg") << "Porträt";
        const std::set<std::string> before = folder_contents(folder.path());
        GERMAN_FILE_DIALOG dialog(owner, "Datei");
        dialog.setDirectory(inner.string().c_str());
        dialog.create();
        dialog.show(FX::PLACEMENT_OWNER);
        // The photo is selected in the list, which has the focus.
        FX::FXFileList* list = dialog.file_list();
        list->setFocus();
        int photo = -1;
        for (int i = 0; i < list->getNumItems(); ++i)
            if (list->getItemFilename(i) == "meier.jpg") photo = i;
        ASSERT_GE(photo, 0);
        list->selectItem(photo);

        // Should a key open a question after all, this accepts it instead of letting the test
        // hang. Its title and the changed folder then show up in the checks below.
        ACCEPT_EVERY_MODAL hurried;
        FX::FXEvent event{};
        event.type = FX::SEL_KEYPRESS;
        event.code = c.key;
        event.state = c.state;
        // The key goes straight to the dialog's handler, so the test does not depend on which
        // window the X server gives the keyboard to. The release follows, as with a real key.
        dialog.handle(&dialog, FXSEL(FX::SEL_KEYPRESS, 0), &event);
        event.type = FX::SEL_KEYRELEASE;
        dialog.handle(&dialog, FXSEL(FX::SEL_KEYRELEASE, 0), &event);

        EXPECT_EQ(hurried.titles, std::vector<std::string>{});
        EXPECT_EQ(folder_contents(folder.path()), before);
        const std::filesystem::path home = FX::FXSystem::getHomeDirectory().text();
        // Delete and Ctrl+N must leave the dialog in "Kunden", Backspace leads to the folder above
        // and Ctrl+H to the home folder. The last two prove that the events are handled at all.
        const std::filesystem::path expected =
            c.shown_after == SHOWN::same ? inner : c.shown_after == SHOWN::parent ? folder.path() : home;
        EXPECT_EQ(std::filesystem::path(dialog.getDirectory().text()), expected);
    }
}

TEST_F(GermanDialogs, FileDialogKeysOfTheSelectorOnlyChangeTheFolderShown) {
    GERMAN_FILE_DIALOG dialog(owner, "Datei");
    // Every key with any modifiers the key table matches: those that message
    // the selector. Keys of the toolkit that copy, move, link, delete or make
    // files would show here.
    std::set<std::string> selector_keys;
    FX::FXAccelTable* keys = dialog.getAccelTable();
    ASSERT_NE(keys, nullptr);
    // The four low bits of state stand for one modifier each, so 0 to 15 covers every combination:
    // 2 is Ctrl alone, 3 is Shift with Ctrl.
    for (FX::FXuint state = 0; state < 16; ++state) {
        const FX::FXuint modifiers = (state & 1 ? FX::SHIFTMASK : 0) | (state & 2 ? FX::CONTROLMASK : 0) |
                                     (state & 4 ? FX::ALTMASK : 0) | (state & 8 ? FX::METAMASK : 0);
        // A table entry packs the key code into its low 16 bits and the modifiers above them, so
        // 0xffff is the last code. With 16 modifier sets that makes 1,048,576 lookups.
        for (FX::FXuint code = 0; code <= 0xffff; ++code)
            if (keys->targetOfAccel(MKUINT(code, modifiers)) == dialog.selector())
                selector_keys.insert(FX::unparseAccel(MKUINT(code, modifiers)).text());
    }
    // Compared as a whole set, so a further key bound to the selector fails here by name. The
    // three expected ones lead to the parent, home and work folders.
    EXPECT_EQ(selector_keys, (std::set<std::string>{"Back", "Ctrl+h", "Ctrl+w"}));
}
