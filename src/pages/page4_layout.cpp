// The closing page's widgets: the shop block, the info box and the finish
// buttons in the left column (the page base makes its foot); the customer
// form, the frame picture and the order form in the right one.
#include <algorithm>

#include "imaging/image_in_fox.h"
#include "pages/page4.h"
#include "settings/contract.h"
#include "settings/gui_const_repos.h"
#include "shell/db_owner.h"
#include "shell/page_data.h"

namespace {

// In a FOX matrix a column or row takes spare room only if each visible child in it carries
// LAYOUT_FILL_COLUMN or LAYOUT_FILL_ROW, so one cell without the flag stops the stretching for its
// whole column or row. LAYOUT_FILL_X and LAYOUT_FILL_Y then make the widget fill the cell it got.
constexpr FX::FXuint fill_cell = FX::LAYOUT_FILL_ROW | FX::LAYOUT_FILL_COLUMN | FX::LAYOUT_FILL_X | FX::LAYOUT_FILL_Y;
// LAYOUT_FIX_WIDTH stands in for LAYOUT_FILL_X: the caption keeps the width set on it, while the
// row and column flags still let its matrix stretch.
constexpr FX::FXuint caption_options =
    FX::LAYOUT_FILL_ROW | FX::LAYOUT_FILL_COLUMN | FX::LAYOUT_FIX_WIDTH | FX::LAYOUT_FILL_Y;
// Price fields: fixed width, right-aligned, no frame.
constexpr FX::FXuint price_options =
    FX::LAYOUT_FILL_ROW | FX::LAYOUT_FILL_COLUMN | FX::LAYOUT_FIX_WIDTH | FX::LAYOUT_FILL_Y | FX::JUSTIFY_RIGHT;
// The currency and "Summe" labels under the price column.
constexpr FX::FXuint price_label_options =
    FX::LAYOUT_FILL_ROW | FX::LAYOUT_FILL_COLUMN | FX::LAYOUT_FIX_WIDTH | FX::LAYOUT_FILL_Y | FX::JUSTIFY_CENTER_X;
// Width, in text columns, of the blank cells in the two bill rows of the order form.
constexpr FX::FXuint bill_cell_columns = 7;

// A copy with a to z turned into A to Z.
std::string upper_case(std::string_view text) {
    std::string out(text);
    // Works byte by byte on the ASCII letters alone: 'e' (101) becomes 101 - 97 + 65 = 69, 'E'.
    // The bytes of an umlaut or any other character pass through unchanged.
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return out;
}

// With MATRIX_BY_COLUMNS the number given is the column count and children fill the matrix row by
// row, so the order in which widgets are created decides where they stand. The parent owns the
// matrix and deletes it, so callers keep plain pointers.
FX::FXMatrix* new_matrix(FX::FXComposite* parent, int columns, FX::FXuint options) {
    auto* matrix = new FX::FXMatrix(parent, columns, FX::MATRIX_BY_COLUMNS | options);
    matrix->setBackColor(GUI_CONST::const_().bg_color());
    return matrix;
}

}  // namespace

// ---- left column

void PAGE4::make_owner_data(FX::FXComposite* parent, int line_length) {
    GUI_CONST_REPOS& look = const_();
    owner_box_ = new_group_box(parent, "", box_options);
    owner_box_->setVSpacing(spacing / 4);
    auto headline = [&](const std::string& text) {
        auto* label = new FX::FXLabel(owner_box_, text.c_str(), nullptr, FX::LAYOUT_FILL_X);
        label->setFont(&look.text_font_bold());
        label->setTextColor(look.text_color());
        label->setBackColor(look.highlight_color());
    };
    const DB_OWNER* owner = data().db_owner();
    // Three cases end in an empty name: no owner record, a record without a name, and a name whose
    // text is empty. They share the fallback below, which shows the licensee alone.
    const std::string name = owner && owner->name() ? formatted(*owner->name(), "\n", -line_length) : std::string();
    if (name.empty()) {
        headline(look.licensee());
        return;
    }
    headline(name);
    // From here on owner cannot be null, because a null owner gave an empty name and returned
    // above. Each optional entry is tested before it is read, and one that is missing adds no line
    // to the box.
    if (owner->strasse()) new_label(owner_box_, *owner->strasse());
    // Zip and town share a line and appear only when both are present; one without the other is
    // left out.
    if (owner->plz() && owner->ort()) new_label(owner_box_, *owner->plz() + " " + *owner->ort());
    if (owner->telefon()) new_label(owner_box_, lbl_phone() + ": " + *owner->telefon());
    if (owner->fax()) new_label(owner_box_, lbl_fax() + ": " + *owner->fax());
    if (owner->url()) new_label(owner_box_, lbl_url() + ": " + *owner->url());
}

void PAGE4::make_info_box(FX::FXComposite* parent, int line_length, FX::FXuint options) {
    const DB_OWNER* owner = data().db_owner();
    // Without an owner record the box is still made, with its caption and no text, so info_box_ is
    // set in either case.
    info_box_ = new_frame_box(lbl_info(), owner ? owner->verkauf() : std::nullopt, options, line_length, 0, parent);
}

void PAGE4::make_finish_btns(FX::FXComposite* parent) {
    GUI_CONST_REPOS& look = const_();
    // One row of three cells: the exit button, an empty gap and the confirm button, in the order
    // they are created.
    FX::FXMatrix* matrix = new_matrix(parent, 3, FX::LAYOUT_FILL_X);
    const FX::FXuint options = fill_cell | FX::FRAME_RIDGE;
    // The exit button quits through the application's quit message; the
    // main window shuts the program down once the event loop has ended.
    exit_btn_ = new FX::FXButton(matrix, upper_case(btn_exit()).c_str(), nullptr, getApp(), FX::FXApp::ID_QUIT,
                                 options);
    exit_btn_->setBackColor(look.highlight_color());
    exit_btn_->setFont(&look.widget_font());
    exit_btn_->setTextColor(look.text_color_alert());
    exit_btn_->setTipText(tip_quit_program().c_str());
    exit_btn_->disable();
    // The gap needs both fill flags, or its column and the whole row would stop stretching along
    // with the two buttons.
    auto* gap = new FX::FXLabel(matrix, "", nullptr, FX::LAYOUT_FILL_COLUMN | FX::LAYOUT_FILL_ROW);
    gap->setBackColor(look.bg_color());
    close_deal_btn_ = new_button(matrix, btn_confirm(), options, id_close_deal);
    close_deal_btn_->setTextColor(look.text_color_alert());
    close_deal_btn_->setTipText(tip_book_sale().c_str());
    // The id must be the one the button was made with, since the binding is looked up by message
    // type and id.
    relay_command(close_deal_btn_, id_close_deal, &PAGE4::on_close_deal);
}

// ---- bindings

void PAGE4::relay_text_changes(FX::FXWindow* widget) {
    widget->setTarget(this);
    // The watched fields (last name, product number, consultant) share this one id. The handler
    // ignores the sender, so on_text_change is not told which field changed.
    widget->setSelector(id_text);
    // Registered by every maker of a watched field; the table keeps one
    // binding, so a key release runs the check once. The field goes on
    // with its own handling of the key.
    handlers().add(FX::SEL_KEYRELEASE, id_text, [this](FX::FXObject*, FX::FXSelector, void* ptr) {
        require(ptr != nullptr, "PAGE4.on_text_change: event_exists");
        on_text_change();
        return 0L;
    });
}

// Sends the widget's command to a member function that takes no arguments. The lambda holds the
// member pointer by value, so it stays valid after this call returns; this is held as a plain
// pointer. An id stands for one handler, so each button needs its own.
void PAGE4::relay_command(FX::FXWindow* widget, FX::FXuint id, void (PAGE4::*handler)()) {
    widget->setTarget(this);
    widget->setSelector(id);
    // A command's data may be null for a real message (a button passes
    // none); the handler never tests it.
    handlers().add(FX::SEL_COMMAND, id, [this, handler](FX::FXObject*, FX::FXSelector, void*) {
        (this->*handler)();
        // A result of 1 tells FOX the message has been handled, unlike the 0 of the key release
        // binding.
        return 1L;
    });
}

// ---- customer form

void PAGE4::make_customer_data(FX::FXComposite* parent) {
    require(parent != nullptr, "PAGE4.make_customer_data: parent_exists");
    FX::FXMatrix* matrix = new_matrix(parent, 2, FX::LAYOUT_FILL_X);
    const FX::FXuint caption = caption_options | FX::JUSTIFY_LEFT;
    // Each call adds two children, the caption and a frame, which keeps the two-column matrix in
    // step. The frame lets several fields share the second column.
    auto new_row = [&](const std::string& text) {
        make_label(matrix, text, caption);
        auto* row = new FX::FXHorizontalFrame(matrix, fill_cell);
        row->setBackColor(const_().bg_color());
        return row;
    };
    FX::FXHorizontalFrame* row = new_row(lbl_name() + ", " + lbl_first_name_prefix());
    last_name_ = new_text_field(row, form_width / 2, fill_cell);
    first_name_ = new_text_field(row, form_width / 4, fill_cell);
    relay_text_changes(last_name_);
    new_label(row, lbl_customer_number(), fill_cell);
    // The name row splits form_width into a half, a quarter and a quarter less 2 text columns;
    // with 60 that makes 30, 15 and 13.
    knr_ = new_text_field(row, form_width / 4 - 2, fill_cell);

    row = new_row(lbl_street() + ", " + lbl_number_abbrev());
    // Multiplying before dividing matters in whole numbers, as 5 / 6 alone would be 0. With a
    // form_width of 40 the street gets 200 / 6 = 33 columns.
    street_ = new_text_field(row, form_width * 5 / 6, fill_cell);
    // Taking the remainder instead of a sixth keeps the sum exact whatever the rounding: 40 - 33 =
    // 7. The zip and town row does the same with 6 and 34.
    street_number_ = new_text_field(row, form_width - form_width * 5 / 6, fill_cell);

    row = new_row(lbl_zip() + ", " + lbl_town());
    zip_ = new_text_field(row, form_width / 6, fill_cell);
    town_ = new_text_field(row, form_width - form_width / 6, fill_cell);

    row = new_row(lbl_phone());
    tel_ = new_text_field(row, form_width / 3, fill_cell);
    // Captures row by reference, so the buttons land in the row that is current at the time of the
    // call. The three calls must stay before any further new_row, or they would move to another
    // line.
    auto search_button = [&](const std::string& text, const std::string& tip, FX::FXuint id, void (PAGE4::*handler)()) {
        // The braces turn the frame flag into an unsigned number first, so that enumerators of two
        // different enums are not combined directly.
        FX::FXButton* button = new_button(row, text, FX::FXuint{FX::FRAME_RAISED} | FX::LAYOUT_FIX_WIDTH, id);
        button->setWidth(button_width);
        button->setTipText(tip.c_str());
        relay_command(button, id, handler);
        // The search buttons start disabled; making the form does not enable them.
        button->disable();
        return button;
    };
    search_btn_ = search_button(btn_search(), tip_search_customers(), id_search, &PAGE4::on_search);
    next_btn_ = search_button(btn_next(), tip_next_customer_record(), id_next, &PAGE4::on_next);
    prev_btn_ = search_button(btn_previous(), tip_previous_customer(), id_prev, &PAGE4::on_prev);
}

// ---- frame picture

void PAGE4::make_selected_glasses_paint(FX::FXComposite* parent) {
    // The fixed width and height leave the size to fit_picture, which sets the canvas to the
    // scaled picture, or to 0 by 0 when there is none. The page is the canvas's target, so paint
    // messages arrive under id_canvas.
    canvas_ = new FX::FXCanvas(parent, this, id_canvas,
                               FX::LAYOUT_FIX_WIDTH | FX::LAYOUT_FIX_HEIGHT | FX::LAYOUT_CENTER_X);
    canvas_->setBackColor(const_().bg_color());
    handlers().add(FX::SEL_PAINT, id_canvas, [this](FX::FXObject*, FX::FXSelector, void* ptr) {
        require(ptr != nullptr, "PAGE4.on_paint: event_exists");
        on_paint();
        return 1L;
    });
}

void PAGE4::on_paint() {
    // The cast gives null both when no picture is set and when the picture is of another kind;
    // either way nothing is drawn.
    const auto* picture = dynamic_cast<const IMAGE_IN_FOX*>(ordered_image_.get());
    if (picture == nullptr) return;
    // The shared pointer keeps the image alive until drawing is done.
    const std::shared_ptr<FX::FXImage> image = picture->content();
    // An id of 0 means the image has not been created on the display yet, and FOX treats drawing
    // such an image as an error.
    if (!image || image->id() == 0) return;
    FX::FXDCWindow dc(canvas_);
    // Drawn from the corner without an offset or scaling, because fit_picture has already scaled
    // the picture and given the canvas the same size.
    dc.drawImage(image.get(), 0, 0);
}

// ---- order form

FX::FXMatrix* PAGE4::new_cell(FX::FXComposite* parent) { return new_matrix(parent, 1, fill_cell); }

// The field sits in a one-column matrix of its own, which takes up a single cell of the order
// form.
FX::FXTextField* PAGE4::new_order_text(FX::FXComposite* parent) {
    return new_text_field(new_cell(parent), text_columns, fill_cell);
}

FX::FXTextField* PAGE4::new_price_field(FX::FXComposite* parent, FX::FXuint options) {
    FX::FXTextField* field = new_text_field(new_cell(parent), text_columns, options);
    // The width counts only because the options passed in contain LAYOUT_FIX_WIDTH. It equals that
    // of the labels and the sum button in the same column, so they line up.
    field->setWidth(button_width);
    require(field != nullptr, "PAGE4.new_price_field: result_exists");
    return field;
}

// The blank cells are placeholders: a matrix has no way to skip a cell, so an empty column must be
// filled for the next widget to land in its place.
void PAGE4::make_blank_cells(FX::FXComposite* parent, int count, int columns, FX::FXuint options) {
    for (int i = 0; i < count; ++i) make_unedit_tf(parent, columns, options, "");
}

void PAGE4::make_model(FX::FXComposite* parent) {
    auto* row = new FX::FXHorizontalFrame(parent, fill_cell);
    row->setBackColor(const_().bg_color());
    // These column counts are also the lower limits that fit_frame_row uses when it later widens
    // the fields to their text.
    eg_hersteller_ = new_text_field(row, frame_row_columns[0], fill_cell);
    eg_produktnr_ = new_text_field(row, frame_row_columns[1], fill_cell);
    eg_farbkode_ = new_text_field(row, frame_row_columns[2], fill_cell);
    eg_measures_ = new_text_field(row, frame_row_columns[3], fill_cell);
    relay_text_changes(eg_produktnr_);
}

void PAGE4::make_optic_quantities(FX::FXComposite* parent) {
    require(parent != nullptr, "PAGE4.make_optic_quantities: parent_exists");
    FX::FXMatrix* heads = new_matrix(parent, 6, fill_cell);
    // The order gives each lens value its meaning: refused_number names a bad value by the head at
    // the same index, so heads and values must stay in step.
    constexpr std::array<const char*, 6> texts{"Y", "Sph", "Cyl", "a", "PD", "ADD"};
    for (std::size_t i = 0; i < texts.size(); ++i)
        optic_heads_[i] = make_unedit_tf(heads, optic_columns,
                                         FX::LAYOUT_FILL_ROW | FX::LAYOUT_FILL_COLUMN | FX::LAYOUT_FILL_Y, texts[i]);
}

PAGE4::EYE_FIELDS PAGE4::make_optic_values(FX::FXComposite* parent, const char* where_and_tag) {
    FX::FXMatrix* values = new_matrix(parent, 6, fill_cell);
    EYE_FIELDS fields{};
    // The loop variable is a reference to the pointer, so each new field is stored in the array.
    // The fields are created left to right in index order, matching the heads.
    for (FX::FXTextField*& field : fields)
        field = new_text_field(values, optic_columns,
                               FX::LAYOUT_FILL_ROW | FX::LAYOUT_FILL_COLUMN | FX::LAYOUT_FILL_Y | FX::JUSTIFY_LEFT);
    // The caller's text names the eye, so a failed check tells which of the two rows was not made.
    require(std::ranges::none_of(fields, [](const FX::FXTextField* f) { return f == nullptr; }), where_and_tag);
    return fields;
}

void PAGE4::make_bill_values(FX::FXComposite* parent) {
    require(parent != nullptr, "PAGE4.make_bill_values: parent_exists");
    make_blank_cells(new_matrix(parent, 3, fill_cell), 2, bill_cell_columns,
                     FX::LAYOUT_FILL_ROW | FX::LAYOUT_FILL_COLUMN | FX::LAYOUT_FILL_Y | FX::JUSTIFY_RIGHT);
}

void PAGE4::make_bill_parts(FX::FXComposite* parent) {
    require(parent != nullptr, "PAGE4.make_bill_parts: parent_exists");
    make_blank_cells(new_matrix(parent, 3, fill_cell), 3, bill_cell_columns,
                     FX::LAYOUT_FILL_ROW | FX::LAYOUT_FILL_COLUMN | FX::LAYOUT_FILL_Y);
}

void PAGE4::make_order_data(FX::FXComposite* parent) {
    require(parent != nullptr, "PAGE4.make_order_data: parent_exists");
    // The form relies on each numbered step below adding three children: caption, content and
    // price cell. One child too many or too few would shift everything after it; the fourth child,
    // for instance, opens the second row.
    FX::FXMatrix* form = new_matrix(parent, 3, fill_cell);
    const FX::FXuint caption = caption_options | FX::JUSTIFY_LEFT;
    const FX::FXuint blank = caption_options | FX::JUSTIFY_LEFT;
    auto price_label = [&](const std::string& text) {
        FX::FXLabel* label = new_label(form, text, price_label_options);
        label->setWidth(button_width);
        return label;
    };
    // 1: the frame and its price
    make_label(form, lbl_model(), caption);
    make_model(form);
    eg_price_ = new_price_field(form, price_options);
    // 2: the heads of the lens values and the currency
    make_label(form, lbl_optics(), caption);
    make_optic_quantities(form);
    // Both a missing owner record and a record without a currency lead to the default currency.
    const DB_OWNER* owner = data().db_owner();
    currency_label_ = price_label(owner && owner->waehrung() ? *owner->waehrung()
                                                             : std::string(DB_OWNER::default_currency));
    // 3, 4: right and left eye with their lens prices
    make_label(form, lbl_right(), caption_options | FX::JUSTIFY_RIGHT);
    right_eye_ = make_optic_values(form, "PAGE4.make_optic_values_right: optical_values_right_created");
    glassr_price_ = new_price_field(form, price_options);
    make_label(form, lbl_left(), caption_options | FX::JUSTIFY_RIGHT);
    left_eye_ = make_optic_values(form, "PAGE4.make_optic_values_left: optical_values_left_created");
    glassl_price_ = new_price_field(form, price_options);
    // 5 to 7: lens type, coating, other items with their price
    make_label(form, lbl_lens_type(), caption);
    glass_ = new_order_text(form);
    // Lens type and coating have no price of their own, so a blank cell fills the price column;
    // the lens prices stand in the rows of the eyes.
    make_blank_cells(form, 1, text_columns, blank);
    make_label(form, lbl_coating(), caption);
    surface_ = new_order_text(form);
    make_blank_cells(form, 1, text_columns, blank);
    make_label(form, lbl_other(), caption);
    misc_ = new_order_text(form);
    misc_price_ = new_price_field(form, price_options);
    // 8: the consultant and "Calc"
    make_label(form, lbl_adviser(), caption);
    assistant_ = new_order_text(form);
    relay_text_changes(assistant_);
    // The button gets a cell of its own like the price fields, so it keeps its fixed width within
    // the price column.
    sum_btn_ = new_button(new_cell(form), btn_calc(), FX::LAYOUT_FIX_WIDTH, id_sum);
    sum_btn_->setWidth(button_width);
    sum_btn_->setTipText(tip_sum().c_str());
    relay_command(sum_btn_, id_sum, &PAGE4::on_sum);
    // 9: the sum
    make_blank_cells(form, 1, text_columns, blank);
    make_bill_values(form);
    // Made like the other price fields, but on_sum only writes to it: the sum is taken from the
    // frame, the two lenses and the other items.
    f_sum_ = new_price_field(form, price_options | FX::FRAME_RAISED);
    f_sum_->setBorderColor(const_().highlight_color());
    // 10: the order date and "Summe"
    date_label_ = make_label(form, date_caption(today_), caption);
    make_bill_parts(form);
    price_label(lbl_sum());
}
