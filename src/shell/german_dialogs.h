#pragma once
// The toolkit's message box and file dialog, speaking German. FOX 1.6 builds
// both with English captions ("Yes", "No", "Cancel", "Directory:", "File
// Name:", the file list's columns and its right-click menu) and offers no
// way to translate them that reaches the message box; so each is built as
// the toolkit builds it and then relabelled, before it is shown:
// - the message box's buttons get German captions, and the box an icon of
//   our own drawing for its kind (the toolkit's icons are not offered); its
//   long lines are wrapped, so that no box is wider than a small screen;
// - the file dialog's labels, buttons, tool tips, column heads and bookmark
//   menu are relabelled from a table of the toolkit's English texts, and
//   the file list's lines show a folder's type and the time in German. The
//   file list's right-click menu is replaced by a German one with the
//   folder, sort and view entries; the entries that copy, move, link,
//   delete files or make folders (and the new-folder button) are left out,
//   and so are the selector's keys that delete files and make folders
//   (Delete, Ctrl+N), since each opens an English dialog of its own and
//   none belongs to choosing a picture.
// Texts the user's data put into the dialog (folder and file names, the
// message text) are never relabelled.
#include <memory>
#include <string>

#include <fx.h>

#include "shell/dialogs.h"

class GERMAN_MESSAGE_BOX {
public:
    // The box of the kind with the buttons (the toolkit's MBOX_* flags),
    // made but not shown. `owner` may be null (the box then belongs to the
    // application). The text is shown as it is (no format), its long lines
    // wrapped.
    GERMAN_MESSAGE_BOX(FX::FXWindow* owner, DIALOGS::KIND kind, FX::FXuint buttons, const std::string& caption,
                       const std::string& text);
    ~GERMAN_MESSAGE_BOX();
    GERMAN_MESSAGE_BOX(const GERMAN_MESSAGE_BOX&) = delete;
    GERMAN_MESSAGE_BOX& operator=(const GERMAN_MESSAGE_BOX&) = delete;

    FX::FXMessageBox& box() { return *box_; }
    // Runs the box modally, centred on its owner; the button chosen
    // (MBOX_CLICKED_*).
    FX::FXuint execute() { return box_->execute(FX::PLACEMENT_OWNER); }

private:
    // The widest line of a message, in pixels of the box's font: with the
    // icon and the box's margins a box stays well within a screen 1024
    // pixels wide, whatever the font's size.
    static constexpr int widest_line = 800;
    // The text with every line wider than that broken (text::wrap_to_width
    // with the box's font): at blanks, a path without blanks between two
    // characters. A server's message may be long (a socket's path).
    static std::string wrapped(const std::string& text);

    // Made before the box and deleted after it, which shows it.
    std::unique_ptr<FX::FXIcon> icon_;
    std::unique_ptr<FX::FXMessageBox> box_;
};

class GERMAN_FILE_DIALOG final : public FX::FXFileDialog {
public:
    GERMAN_FILE_DIALOG(FX::FXWindow* owner, const std::string& title);
    GERMAN_FILE_DIALOG(FX::FXApp* app, const std::string& title);
    ~GERMAN_FILE_DIALOG() override;

    FX::FXFileSelector* selector() const { return filebox; }
    FX::FXFileList* file_list() const { return file_list_; }

    // The German menu of the file list, as a right-click shows it: built,
    // not shown. The panes are deleted with the object.
    struct LIST_MENU {
        std::unique_ptr<FX::FXMenuPane> main, sort, view;
    };
    LIST_MENU list_menu();

    // A line of the file list in its details view with a folder's type and
    // the time in German; the other columns stay as they are.
    static std::string german_item_text(const std::string& text, bool folder, FX::FXTime date);

private:
    class LIST_RELAY;

    void germanise();
    // The file list lists a folder anew whenever it changes; its lines are
    // made German again each time the list asks for an update.
    void germanise_items();
    void show_list_menu(const FX::FXEvent& event);

    FX::FXFileList* file_list_ = nullptr;
    std::unique_ptr<LIST_RELAY> relay_;
};
