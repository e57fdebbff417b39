#include "shell/german_dialogs.h"

#include <cmath>
#include <functional>
#include <string_view>
#include <vector>

#include <fxkeys.h>

#include "settings/gui_dictionary.h"
#include "settings/single_fox_application.h"
#include "settings/text_encoding.h"

namespace {

// A toolkit text as the widget answers it (without the "&" of its hot key)
// and the German caption that replaces it.
struct TEXT_PAIR {
    std::string_view english;
    const std::string& (*german)();
};

using D = GUI_DICTIONARY;

// The captions of the toolkit's message box buttons.
constexpr TEXT_PAIR box_buttons[] = {
    {"Yes", &D::btn_yes},       {"No", &D::btn_no},           {"OK", &D::btn_ok},
    {"Cancel", &D::btn_cancel}, {"Quit", &D::btn_quit},       {"Save", &D::btn_save},
    {"Don't Save", &D::btn_dont_save}, {"Skip", &D::btn_skip}, {"Skip All", &D::btn_skip_all},
};

// The texts the toolkit's file dialog shows: labels, buttons, tool tips,
// the bookmark menu and the file list's column heads. Help texts are left
// alone: the dialog has no status line that would show them.
constexpr TEXT_PAIR file_dialog_texts[] = {
    {"Directory:", &D::lbl_directory},
    {"File Name:", &D::lbl_file_name},
    {"File Filter:", &D::lbl_file_type},
    {"Read Only", &D::lbl_read_only},
    {"OK", &D::btn_open},
    {"Cancel", &D::btn_cancel},
    {"Go up one directory", &D::tip_folder_up},
    {"Go to home directory", &D::tip_home_folder},
    {"Go to work directory", &D::tip_work_folder},
    {"Bookmarks", &D::tip_bookmarks},
    {"Show list", &D::tip_show_list},
    {"Show icons", &D::tip_show_icons},
    {"Show details", &D::tip_show_details},
    {"Show hidden files", &D::tip_show_hidden},
    {"Hide Hidden Files", &D::tip_hide_hidden},
    {"Set bookmark", &D::mnu_set_bookmark},
    {"Clear bookmarks", &D::mnu_clear_bookmarks},
    {"Name", &D::col_file_name},
    {"Type", &D::col_file_type},
    {"Size", &D::col_file_size},
    {"Modified Date", &D::col_file_time},
    {"User", &D::col_file_user},
    {"Group", &D::col_file_group},
    {"Attributes", &D::col_file_rights},
    {"Link", &D::col_file_link},
};

// The file list's type of a folder, the end of a file's type ("JPG File")
// and the time as Germans write it (the toolkit writes month/day/year).
constexpr std::string_view folder_type = "File Folder";
constexpr std::string_view file_type_suffix = " File";
constexpr const char* german_time_format = "%d.%m.%Y %H:%M:%S";

template <std::size_t N>
const std::string* german_of(const TEXT_PAIR (&table)[N], const FX::FXString& english) {
    for (const TEXT_PAIR& pair : table)
        if (pair.english == english.text()) return &pair.german();
    return nullptr;
}

// Calls `visit` for every window below the root, depth first. Combo boxes
// and the folder box are not entered: what they show is the user's (folder
// names, file patterns), and a folder may be called "Cancel".
void for_each_window(FX::FXWindow* root, const std::function<void(FX::FXWindow*)>& visit) {
    for (FX::FXWindow* child = root->getFirst(); child; child = child->getNext()) {
        if (dynamic_cast<FX::FXComboBox*>(child) || dynamic_cast<FX::FXTreeListBox*>(child)) continue;
        visit(child);
        for_each_window(child, visit);
    }
}

// ---- message box icons

// The icon's look for a kind: a disc (or, for a warning, a triangle) in
// the fill colour with a glyph in the ink colour.
struct ICON_LOOK {
    FX::FXColor fill;
    FX::FXColor ink;
    const char* glyph;
    bool triangle;
};

constexpr int icon_side = 32;
constexpr FX::FXColor icon_clear = FXRGB(255, 0, 255);
constexpr int glyph_points = 16;

bool inside_shape(bool triangle, int x, int y) {
    const double cx = x + 0.5 - icon_side / 2.0;
    const double cy = y + 0.5;
    if (!triangle) {
        const double dy = cy - icon_side / 2.0;
        const double radius = icon_side / 2.0 - 0.5;
        return cx * cx + dy * dy <= radius * radius;
    }
    // Apex at the top centre, base on the last row.
    const double height = icon_side - 1.0;
    return cy >= 1.0 && cy <= height && std::abs(cx) <= (cy - 1.0) * (icon_side / 2.0 - 0.5) / (height - 1.0);
}

std::unique_ptr<FX::FXIcon> kind_icon(FX::FXApp& app, DIALOGS::KIND kind) {
    const FX::FXColor white = FXRGB(255, 255, 255);
    ICON_LOOK look{};
    switch (kind) {
        case DIALOGS::KIND::information: look = {FXRGB(40, 110, 200), white, "i", false}; break;
        case DIALOGS::KIND::question: look = {FXRGB(40, 110, 200), white, "?", false}; break;
        case DIALOGS::KIND::warning: look = {FXRGB(240, 185, 0), FXRGB(0, 0, 0), "!", true}; break;
        case DIALOGS::KIND::error: look = {FXRGB(200, 30, 30), white, "X", false}; break;
        case DIALOGS::KIND::plain: return nullptr;
    }
    auto icon = std::make_unique<FX::FXIcon>(&app, nullptr, icon_clear,
                                             FX::IMAGE_KEEP | FX::IMAGE_OWNED | FX::IMAGE_ALPHACOLOR, icon_side,
                                             icon_side);
    for (int y = 0; y < icon_side; ++y)
        for (int x = 0; x < icon_side; ++x) icon->setPixel(x, y, inside_shape(look.triangle, x, y) ? look.fill : icon_clear);
    icon->create();
    // The glyph is drawn on the icon's picture on the display; the shape
    // (from the pixels above) keeps it inside the disc or triangle.
    FX::FXFont font(&app, "helvetica", glyph_points, FX::FXFont::Bold);
    font.create();
    FX::FXDCWindow dc(icon.get());
    dc.setFont(&font);
    dc.setForeground(look.ink);
    const int length = static_cast<int>(std::string_view(look.glyph).size());
    const int x = (icon_side - font.getTextWidth(look.glyph, length)) / 2;
    // A triangle's middle lies lower than a disc's.
    const int y = (icon_side + font.getFontAscent() - font.getFontDescent()) / 2 + (look.triangle ? 3 : 0);
    dc.drawText(x, y, look.glyph, length);
    return icon;
}

}  // namespace

// ---- message box

std::string GERMAN_MESSAGE_BOX::wrapped(const std::string& text) {
    FX::FXFont* font = SINGLE_FOX_APPLICATION::app().getNormalFont();
    font->create();
    return text::wrap_to_width(text, widest_line, [font](std::string_view line) {
        return font->getTextWidth(line.data(), static_cast<FX::FXuint>(line.size()));
    });
}

GERMAN_MESSAGE_BOX::GERMAN_MESSAGE_BOX(FX::FXWindow* owner, DIALOGS::KIND kind, FX::FXuint buttons,
                                       const std::string& caption, const std::string& text) {
    FX::FXApp& app = SINGLE_FOX_APPLICATION::app();
    icon_ = kind_icon(app, kind);
    const FX::FXuint options = buttons | FX::DECOR_TITLE | FX::DECOR_BORDER;
    const std::string shown = wrapped(text);
    box_ = owner ? std::make_unique<FX::FXMessageBox>(owner, caption.c_str(), shown.c_str(), icon_.get(), options)
                 : std::make_unique<FX::FXMessageBox>(&app, caption.c_str(), shown.c_str(), icon_.get(), options);
    for_each_window(box_.get(), [](FX::FXWindow* window) {
        auto* button = dynamic_cast<FX::FXButton*>(window);
        if (!button) return;
        if (const std::string* german = german_of(box_buttons, button->getText())) button->setText(german->c_str());
    });
}

GERMAN_MESSAGE_BOX::~GERMAN_MESSAGE_BOX() = default;

// ---- file dialog

// Stands between the file list and its selector: a right-click shows the
// German menu, every other message goes on to the selector unchanged.
class GERMAN_FILE_DIALOG::LIST_RELAY final : public FX::FXObject {
public:
    explicit LIST_RELAY(GERMAN_FILE_DIALOG& dialog) : dialog_(dialog) {}

    long handle(FX::FXObject* sender, FX::FXSelector selector, void* ptr) override {
        if (FXSELTYPE(selector) == FX::SEL_UPDATE) dialog_.germanise_items();
        if (FXSELTYPE(selector) == FX::SEL_RIGHTBUTTONRELEASE) {
            // As the selector does: a drag with the right button shows nothing.
            const auto* event = static_cast<const FX::FXEvent*>(ptr);
            if (event && !event->moved) dialog_.show_list_menu(*event);
            return 1;
        }
        return dialog_.selector()->handle(sender, selector, ptr);
    }

private:
    GERMAN_FILE_DIALOG& dialog_;
};

// Wider than the toolkit's 500 × 300, so that the file type of pictures
// ("Bilddateien (*.jpg,*.jpeg,*.png,*.bmp)") shows whole.
constexpr int file_dialog_width = 640;
constexpr int file_dialog_height = 400;

GERMAN_FILE_DIALOG::GERMAN_FILE_DIALOG(FX::FXWindow* owner, const std::string& title)
    : FX::FXFileDialog(owner, title.c_str(), 0, 0, 0, file_dialog_width, file_dialog_height) {
    germanise();
}

GERMAN_FILE_DIALOG::GERMAN_FILE_DIALOG(FX::FXApp* app, const std::string& title)
    : FX::FXFileDialog(app, title.c_str(), 0, 0, 0, file_dialog_width, file_dialog_height) {
    germanise();
}

GERMAN_FILE_DIALOG::~GERMAN_FILE_DIALOG() {
    // The list must not message a relay that is gone.
    if (file_list_) file_list_->setTarget(filebox);
}

void GERMAN_FILE_DIALOG::germanise() {
    for_each_window(this, [this](FX::FXWindow* window) {
        if (auto* label = dynamic_cast<FX::FXLabel*>(window)) {
            if (const std::string* german = german_of(file_dialog_texts, label->getText()))
                label->setText(german->c_str());
            if (const std::string* german = german_of(file_dialog_texts, label->getTipText()))
                label->setTipText(german->c_str());
        }
        if (auto* toggle = dynamic_cast<FX::FXToggleButton*>(window)) {
            if (const std::string* german = german_of(file_dialog_texts, toggle->getAltTipText()))
                toggle->setAltTipText(german->c_str());
        }
        if (auto* menu_button = dynamic_cast<FX::FXMenuButton*>(window); menu_button && menu_button->getMenu()) {
            for (FX::FXWindow* entry = menu_button->getMenu()->getFirst(); entry; entry = entry->getNext()) {
                auto* caption = dynamic_cast<FX::FXMenuCaption*>(entry);
                if (!caption) continue;
                if (const std::string* german = german_of(file_dialog_texts, caption->getText()))
                    caption->setText(german->c_str());
            }
        }
        if (auto* list = dynamic_cast<FX::FXFileList*>(window)) {
            file_list_ = list;
            for (int i = 0; i < list->getNumHeaders(); ++i)
                if (const std::string* german = german_of(file_dialog_texts, list->getHeaderText(i)))
                    list->setHeaderText(i, german->c_str());
        }
        // Making folders opens an English dialog and is no part of choosing
        // a picture.
        if (window->getTarget() == filebox && window->getSelector() == FX::FXFileSelector::ID_NEW) window->hide();
    });
    if (file_list_) {
        relay_ = std::make_unique<LIST_RELAY>(*this);
        file_list_->setTarget(relay_.get());
    }
    // The selector's own keys that change files: Delete deletes the selected
    // files (a customer's photo) and Ctrl+N makes a folder, each after an
    // English dialog. The keys that go up, home and to the work folder stay.
    if (FX::FXAccelTable* keys = getAccelTable()) {
        for (const FX::FXHotKey key : {MKUINT(FX::KEY_Delete, 0), MKUINT(FX::KEY_n, FX::CONTROLMASK)})
            if (keys->targetOfAccel(key) == filebox) keys->removeAccel(key);
    }
}

void GERMAN_FILE_DIALOG::germanise_items() {
    // Only the details view shows these columns.
    if (file_list_->getListStyle() & (FX::ICONLIST_MINI_ICONS | FX::ICONLIST_BIG_ICONS)) return;
    for (int i = 0; i < file_list_->getNumItems(); ++i) {
        const std::string text = file_list_->getItemText(i).text();
        const std::string german = german_item_text(text, file_list_->isItemDirectory(i),
                                                    static_cast<const FX::FXFileItem*>(file_list_->getItem(i))->getDate());
        if (german != text) file_list_->setItemText(i, german.c_str());
    }
}

std::string GERMAN_FILE_DIALOG::german_item_text(const std::string& text, bool folder, FX::FXTime date) {
    // The columns: name, type, size, time, user, group, rights, link.
    std::vector<std::string> columns;
    for (std::size_t start = 0;;) {
        const std::size_t tab = text.find('\t', start);
        columns.push_back(text.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
        if (tab == std::string::npos) break;
        start = tab + 1;
    }
    if (columns.size() > 1) {
        std::string& type = columns[1];
        if (folder && type == folder_type) type = D::word_folder();
        if (!folder && type.ends_with(file_type_suffix))
            type = type.substr(0, type.size() - file_type_suffix.size()) + D::word_file_suffix();
    }
    if (columns.size() > 3 && date != 0) columns[3] = FX::FXSystem::time(german_time_format, date).text();
    std::string german = columns[0];
    for (std::size_t k = 1; k < columns.size(); ++k) german += '\t' + columns[k];
    return german;
}

GERMAN_FILE_DIALOG::LIST_MENU GERMAN_FILE_DIALOG::list_menu() {
    LIST_MENU menu;
    menu.main = std::make_unique<FX::FXMenuPane>(this);
    menu.sort = std::make_unique<FX::FXMenuPane>(this);
    menu.view = std::make_unique<FX::FXMenuPane>(this);
    FX::FXMenuPane* main = menu.main.get();
    new FX::FXMenuCommand(main, D::tip_folder_up().c_str(), nullptr, filebox, FX::FXFileSelector::ID_DIRECTORY_UP);
    new FX::FXMenuCommand(main, D::tip_home_folder().c_str(), nullptr, filebox, FX::FXFileSelector::ID_HOME);
    new FX::FXMenuCommand(main, D::tip_work_folder().c_str(), nullptr, filebox, FX::FXFileSelector::ID_WORK);
    new FX::FXMenuSeparator(main);
    new FX::FXMenuCascade(main, D::mnu_sort_by().c_str(), nullptr, menu.sort.get());
    new FX::FXMenuCascade(main, D::mnu_view().c_str(), nullptr, menu.view.get());

    struct ENTRY {
        const std::string& (*text)();
        FX::FXSelector id;
        bool check;
    };
    const ENTRY sort_entries[] = {
        {&D::col_file_name, FX::FXFileList::ID_SORT_BY_NAME, false},
        {&D::col_file_type, FX::FXFileList::ID_SORT_BY_TYPE, false},
        {&D::col_file_size, FX::FXFileList::ID_SORT_BY_SIZE, false},
        {&D::col_file_time, FX::FXFileList::ID_SORT_BY_TIME, false},
        {&D::col_file_user, FX::FXFileList::ID_SORT_BY_USER, false},
        {&D::col_file_group, FX::FXFileList::ID_SORT_BY_GROUP, false},
        {&D::mnu_reverse, FX::FXFileList::ID_SORT_REVERSE, true},
        {&D::mnu_ignore_case, FX::FXFileList::ID_SORT_CASE, true},
    };
    const ENTRY view_entries[] = {
        {&D::mnu_small_icons, FX::FXIconList::ID_SHOW_MINI_ICONS, false},
        {&D::mnu_big_icons, FX::FXIconList::ID_SHOW_BIG_ICONS, false},
        {&D::mnu_details, FX::FXIconList::ID_SHOW_DETAILS, false},
        {&D::mnu_rows, FX::FXIconList::ID_ARRANGE_BY_ROWS, false},
        {&D::mnu_columns, FX::FXIconList::ID_ARRANGE_BY_COLUMNS, false},
        {&D::mnu_hidden_files, FX::FXFileList::ID_TOGGLE_HIDDEN, true},
    };
    // Radio entries show the list's current choice, check entries its
    // switches; the list answers both through its own update messages.
    const auto fill = [this](FX::FXMenuPane* pane, const auto& entries) {
        for (const ENTRY& entry : entries) {
            if (entry.check)
                new FX::FXMenuCheck(pane, entry.text().c_str(), file_list_, entry.id);
            else
                new FX::FXMenuRadio(pane, entry.text().c_str(), file_list_, entry.id);
        }
    };
    fill(menu.sort.get(), sort_entries);
    fill(menu.view.get(), view_entries);
    return menu;
}

void GERMAN_FILE_DIALOG::show_list_menu(const FX::FXEvent& event) {
    LIST_MENU menu = list_menu();
    menu.main->create();
    menu.main->popup(nullptr, event.root_x, event.root_y);
    getApp()->runModalWhileShown(menu.main.get());
}
