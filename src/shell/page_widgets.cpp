// The page base's widget factory, drawing and small utilities: every page
// makes its controls here so that they take fonts and colours from the
// settings object.
#include <charconv>
#include <cmath>
#include <filesystem>

#include "imaging/icon_in_fox.h"
#include "imaging/image_in_fox.h"
#include "imaging/proc_image.h"
#include "settings/contract.h"
#include "shell/dialogs.h"
#include "shell/main_window.h"
#include "shell/page.h"
#include "tryon/camera/photographer.h"

namespace {

// Text colour, font and background of a widget made here; a font of none
// keeps the toolkit's.
template <class WIDGET>
WIDGET* styled(WIDGET* widget, FX::FXFont* font, FX::FXColor text, FX::FXColor back) {
    if (font) widget->setFont(font);
    widget->setTextColor(text);
    widget->setBackColor(back);
    return widget;
}

}  // namespace

// ---- widget factory

FX::FXLabel* PAGE::new_label(FX::FXComposite* parent, std::optional<std::string_view> text, FX::FXuint options) {
    // No text makes no widget and returns null, so callers must check the result; an empty string
    // still makes a label. Options of 0 stand for default_label_options.
    if (!text) return nullptr;
    GUI_CONST_REPOS& look = const_();
    auto* label = new FX::FXLabel(parent, std::string(*text).c_str(), nullptr, options ? options : default_label_options);
    return styled(label, &look.text_font(), look.text_color(), look.bg_color());
}

// Differs from new_label in keeping the toolkit's font, taking the options as they are (0 is not
// replaced) and asking for the common label_width().
FX::FXLabel* PAGE::make_label(FX::FXComposite* parent, std::string_view text, FX::FXuint options) {
    require(parent != nullptr, "PAGE.make_label: parent_exists");
    GUI_CONST_REPOS& look = const_();
    auto* label = new FX::FXLabel(parent, std::string(text).c_str(), nullptr, options);
    label->setWidth(label_width());
    return styled(label, nullptr, look.text_color(), look.bg_color());
}

// The page itself is the button's target, so a click arrives at this page under `id`, which must
// therefore be distinct among the page's controls.
FX::FXButton* PAGE::new_button(FX::FXComposite* parent, std::string_view text, FX::FXuint options, FX::FXuint id) {
    GUI_CONST_REPOS& look = const_();
    auto* button = new FX::FXButton(parent, std::string(text).c_str(), nullptr, this, id, options);
    styled(button, &look.widget_font(), look.text_color(), look.highlight_color());
    require(button != nullptr, "PAGE.new_button: exists");
    return button;
}

// Made without target and with id 0, so the page hears nothing of a click until the caller sets a
// target or reads the state itself.
FX::FXRadioButton* PAGE::new_radio(FX::FXComposite* parent, std::string_view text, FX::FXuint options) {
    GUI_CONST_REPOS& look = const_();
    auto* radio = new FX::FXRadioButton(parent, std::string(text).c_str(), nullptr, 0, options);
    return styled(radio, &look.text_font(), look.text_color(), look.bg_color());
}

FX::FXComboBox* PAGE::new_combo(FX::FXComposite* parent, int columns, int visible_items, FX::FXuint options) {
    GUI_CONST_REPOS& look = const_();
    auto* combo = new FX::FXComboBox(parent, columns, nullptr, 0, options);
    // Rows shown when the list drops down; longer lists scroll.
    combo->setNumVisible(visible_items);
    styled(combo, &look.widget_font(), look.text_color(), look.textf_bg_color());
    require(combo != nullptr, "PAGE.new_combo: exists");
    return combo;
}

FX::FXTextField* PAGE::new_text_field(FX::FXComposite* parent, int columns, FX::FXuint options) {
    GUI_CONST_REPOS& look = const_();
    auto* field = new FX::FXTextField(parent, columns, nullptr, 0, options);
    return styled(field, nullptr, look.text_color(), look.textf_bg_color());
}

// A read-only field for showing values: it takes the page's background instead of the text-field
// colour, which sets it apart from the editable fields of new_text_field.
FX::FXTextField* PAGE::make_unedit_tf(FX::FXComposite* parent, int columns, FX::FXuint options,
                                      std::string_view text) {
    require(parent != nullptr, "PAGE.make_unedit_tf: parent_exists");
    GUI_CONST_REPOS& look = const_();
    auto* field = new FX::FXTextField(parent, columns, nullptr, 0, options);
    field->setText(std::string(text).c_str());
    field->setEditable(FALSE);
    return styled(field, nullptr, look.text_color(), look.bg_color());
}

// Sends its messages to this page under `id`. The touch enlargement is applied once, here, because
// enlarge_for_touch scales the current sizes and a second call would scale them again.
FX::FXSlider* PAGE::new_slider(FX::FXComposite* parent, FX::FXuint options, FX::FXuint id) {
    require(parent != nullptr, "PAGE.new_slider: parent_not_void");
    auto* slider = new FX::FXSlider(parent, this, id, options);
    slider->setBackColor(const_().bg_color());
    if (const_().is_touchscreen()) enlarge_for_touch(*slider);
    return slider;
}

void PAGE::enlarge_for_touch(FX::FXSlider& slider) {
    // Multiplying before dividing keeps the factor at 2.5 in integers: a head of 9 becomes 45 / 2
    // = 22, whereas 5 / 2 taken first would give 18.
    slider.setHeadSize(slider.getHeadSize() * 5 / 2);
    slider.setSlotSize(slider.getSlotSize() * 2);
}

FX::FXGroupBox* PAGE::new_group_box(FX::FXComposite* parent, std::string_view caption, FX::FXuint options) {
    GUI_CONST_REPOS& look = const_();
    auto* box = new FX::FXGroupBox(parent, std::string(caption).c_str(), options);
    return styled(box, &look.text_font(), look.text_color(), look.bg_color());
}

namespace {

// The box of new_label_in_box and new_frame_box with its title label.
FX::FXGroupBox* titled_box(FX::FXComposite* parent, std::string_view title, FX::FXuint options, int vspacing) {
    // A free function has no page to ask, so the settings come from GUI_CONST directly. The group
    // box's own caption stays empty; the title is a label and the first child, so whatever the
    // caller adds next follows it.
    GUI_CONST_REPOS& look = GUI_CONST::const_();
    auto* box = new FX::FXGroupBox(parent, "", options);
    box->setBackColor(look.bg_color());
    // A spacing of 0 or less selects half the page spacing.
    box->setVSpacing(vspacing > 0 ? vspacing : PAGE::spacing / 2);
    auto* title_label = new FX::FXLabel(box, std::string(title).c_str(), nullptr, PAGE::default_label_options);
    styled(title_label, &look.text_font_bold(), look.text_color(), look.highlight_color());
    return box;
}

}  // namespace

FX::FXLabel* PAGE::new_label_in_box(std::string_view title, std::optional<std::string_view> text, FX::FXuint options,
                                    int line_length, int vspacing, FX::FXComposite* parent) {
    // Tested before the box is made, so that missing or empty text leaves no box with only a title
    // in the parent.
    if (!text || text->empty()) return nullptr;
    FX::FXGroupBox* box = titled_box(parent, title, options, vspacing);
    GUI_CONST_REPOS& look = const_();
    auto* label = new FX::FXLabel(box, formatted(*text, "\n", line_length).c_str(), nullptr, default_label_options);
    styled(label, &look.text_font(), look.text_color(), look.bg_color());
    require(label != nullptr, "PAGE.new_label_in_box: exists_if_msg_pos_length");
    // The result is the text label, not the box; the box is its parent. new_frame_box builds the
    // same pair and returns the box.
    return label;
}

// For callers that want to add to the box or hide it as a whole: same content and same null result
// for missing or empty text as new_label_in_box, but the box is returned.
FX::FXGroupBox* PAGE::new_frame_box(std::string_view title, std::optional<std::string_view> text, FX::FXuint options,
                                    int line_length, int vspacing, FX::FXComposite* parent) {
    if (!text || text->empty()) return nullptr;
    FX::FXGroupBox* box = titled_box(parent, title, options, vspacing);
    new_label(box, formatted(*text, "\n", line_length), default_label_options);
    require(box != nullptr, "PAGE.new_frame_box: exists_if_msg_pos_length");
    return box;
}

FX::FXCanvas* PAGE::new_logo_paint(FX::FXComposite* parent, FX::FXuint id) {
    require(parent != nullptr, "PAGE.new_logo_paint: parent_exists");
    auto* canvas = new FX::FXCanvas(parent, this, id, logo_canvas_options);
    // The handler holds the bare canvas pointer and this page, so it must not run once either is
    // gone. `id` has to be unique for paint messages on the page, since the handler always draws
    // on this one canvas.
    handlers().add(FX::SEL_PAINT, id, [this, canvas](FX::FXObject*, FX::FXSelector, void* ptr) {
        return on_paint_logo(static_cast<const FX::FXEvent*>(ptr), canvas);
    });
    // The canvas takes the logo's size, as on_paint_logo draws unscaled from the corner; without a
    // logo it keeps the toolkit's size.
    if (const auto& logo = const_().logo_icon()) {
        canvas->setWidth(logo->width());
        canvas->setHeight(logo->height());
    }
    return canvas;
}

PAGE::FOOT PAGE::make_foot(FX::FXVerticalFrame* column, FX::FXuint logo_id) {
    require(column != nullptr, "PAGE.make_foot: parent_exists");
    const FX::FXuint foot_options = FX::LAYOUT_FILL_X | FX::LAYOUT_CENTER_X | FX::LAYOUT_BOTTOM;
    FOOT foot;
    // Only the unsupervised mode shows the version; otherwise version_label stays as FOOT
    // initialises it. FOX stacks bottom-aligned children upwards in the order they are made, so
    // the label made first lies below the logo.
    if (const_().is_unsupervised()) {
        foot.version_label = make_label(
            column, "KVO" + std::string(GUI_CONST_REPOS::version) + " - " + std::string(GUI_INI::morvek_www),
            foot_options);
    }
    auto* logo_frame = new FX::FXVerticalFrame(column, foot_options);
    logo_frame->setBackColor(const_().bg_color());
    foot.logo = new_logo_paint(logo_frame, logo_id);
    return foot;
}

// ---- drawing

long PAGE::on_paint_logo(const FX::FXEvent* event, FX::FXCanvas* canvas) {
    require(event != nullptr, "PAGE.on_paint_logo: event_exists");
    if (const auto& logo = const_().logo_icon()) {
        FX::FXDCWindow dc(canvas);
        if (const std::shared_ptr<FX::FXImage> icon = logo->content()) {
            // An FXIcon is drawn with its transparency, which drawImage would ignore; other images
            // have none to respect.
            if (auto* as_icon = dynamic_cast<FX::FXIcon*>(icon.get())) dc.drawIcon(as_icon, 0, 0);
            else dc.drawImage(icon.get(), 0, 0);
        }
    }
    // Non-zero tells FOX that the message has been handled, even when there was no logo to draw.
    return 1;
}

// No picture, or one whose image is not an IMAGE_IN_FOX, goes on as null, and draw_centred then
// just clears the window.
void PAGE::draw_portrait(FX::FXWindow* window, const PROC_IMAGE* picture) {
    const IMAGE_IN_FOX* image = picture ? dynamic_cast<const IMAGE_IN_FOX*>(picture->image().get()) : nullptr;
    draw_centred(window, image);
}

void PAGE::draw_centred(FX::FXWindow* window, const IMAGE_IN_FOX* picture) {
    // The window must already exist on the display (non-zero id), since a device context cannot be
    // opened on it before.
    require(window != nullptr && window->id() != 0, "PAGE.draw_portrait: window_exists");
    FX::FXDCWindow dc(window);
    dc.setForeground(getBackColor());
    // The whole window is filled first, so nothing of a larger earlier picture remains around a
    // smaller one, and a null picture leaves a blank area.
    dc.fillRectangle(0, 0, window->getWidth(), window->getHeight());
    if (picture == nullptr) return;
    const std::shared_ptr<FX::FXImage> image = picture->content();
    if (!image) return;
    // The pixels may have changed in place since the last painting.
    if (image->id() != 0) image->render();
    dc.drawImage(image.get(), centred_offset(window->getWidth(), picture->width()),
                 centred_offset(window->getHeight(), picture->height()));
}

// The same offset draw_centred uses for an image of this width; subtracting it from a window x
// gives the x within the picture. y_offset does this for rows.
int PAGE::x_offset(const FX::FXWindow* window, const IMAGE_PROCESSABLE* image) {
    require(window != nullptr, "PAGE.x_offset: window_not_void");
    require(image != nullptr, "PAGE.x_offset: image_not_void");
    return centred_offset(window->getWidth(), image->width());
}

int PAGE::y_offset(const FX::FXWindow* window, const IMAGE_PROCESSABLE* image) {
    require(window != nullptr, "PAGE.y_offset: window_not_void");
    require(image != nullptr, "PAGE.y_offset: image_not_void");
    return centred_offset(window->getHeight(), image->height());
}

// ---- other

std::string PAGE::portrait_patterns() { return lbl_image_files() + " (*.jpg,*.jpeg,*.png,*.bmp)\n"; }

// Returns nothing both when the dialog is cancelled and when the choice is no regular file. Only a
// cancelled dialog leaves the stored directory unchanged.
std::optional<std::string> PAGE::selected_file(std::string_view title) {
    require(!title.empty(), "PAGE.selected_file: msg_exists");
    GUI_CONST_REPOS& settings = const_();
    const std::optional<DIALOGS::FILE_CHOICE> choice = DIALOGS::current().open_file(
        main_window(), std::string(title), settings.dir_portrait_start(), portrait_patterns());
    if (!choice) return std::nullopt;
    // The next dialog starts where this one was accepted, whatever was chosen.
    settings.set_dir_portrait(choice->directory);
    // With the error code given, a path that cannot be examined counts as no file instead of
    // throwing.
    std::error_code error;
    if (choice->file.empty() || !std::filesystem::is_regular_file(choice->file, error)) return std::nullopt;
    return choice->file;
}

std::shared_ptr<EXT_PORTRAIT> PAGE::portrait_from_dialog(PHOTOGRAPHER& photographer, std::string_view title) {
    const std::optional<std::string> file = selected_file(title);
    // Called after the dialog has closed and before the outcome is looked at, so it happens for a
    // cancelled choice too.
    begin_on();
    if (!file) return photographer.portrait_in_file(std::nullopt);
    const std::filesystem::path path(*file);
    std::shared_ptr<EXT_PORTRAIT> portrait = photographer.portrait_in_file(path);
    // Reached only with a chosen file, so cancelling shows no error message. The result may still
    // be null after the message.
    if (!portrait) {
        show_error(msg_the_file() + " \"" + path.filename().string() + "\" " + msg_no_readable_picture());
    }
    return portrait;
}

std::string PAGE::real_out(float value, int decimals) {
    // Exactly 0 means that no value was given. A value that merely rounds to 0 is a real one and
    // is written as "0" below: 0.004 with 2 decimals gives 0.4, rounded 0.
    if (value == 0.0F) return word_not_specified();
    const double power = std::pow(10.0, decimals);
    // std::round takes halves away from zero.
    const double rounded = std::round(static_cast<double>(value) * power);
    // Also catches negative zero, so −0.004 does not come out as "-0".
    if (rounded == 0.0) return "0";
    char buffer[64];
    const auto [end, error] =
        std::to_chars(buffer, buffer + sizeof buffer, rounded / power, std::chars_format::fixed, decimals > 0 ? decimals : 0);
    // A float has at most 39 digits before the point, so the buffer overflows only with a very
    // large `decimals`.
    if (error != std::errc()) return word_not_specified();
    std::string text(buffer, end);
    // Zeros are cut only behind a point: 2.5 with 2 decimals goes from "2.50" to "2.5" and 3 from
    // "3.00" to "3", while 126 with −1 decimals must stay "130" and not become "13".
    if (text.find('.') != std::string::npos) {
        while (text.back() == '0') text.pop_back();
        if (text.back() == '.') text.pop_back();
    }
    return text;
}

// Order counts: 4, 5, 6 passes, 4, 6 and 5, 4 do not. Null, an empty list and a single id pass,
// having no pair to contradict.
bool PAGE::are_successors(const std::vector<int>* ids) {
    if (ids == nullptr) return true;
    for (std::size_t i = 1; i < ids->size(); ++i) {
        if ((*ids)[i] != (*ids)[i - 1] + 1) return false;
    }
    return true;
}

// Releases the display resource, then the object, so the caller's pointer must not be used
// afterwards. An object with id 0, which has no display resource, is left alone and not deleted.
void PAGE::dispose_fx(FX::FXId* object) {
    if (object == nullptr || object->id() == 0) return;
    object->destroy();
    delete object;
}
