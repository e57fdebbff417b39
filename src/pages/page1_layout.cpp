// The portrait page's widgets: the particulars boxes (sex, age group,
// dioptres, the measured eye distance), the photo button and the portrait
// canvas, each relaying its messages to the page's handlers.
#include "pages/page1.h"
#include "settings/contract.h"
#include "settings/gui_const_repos.h"

namespace {

constexpr int combo_columns = 8;
constexpr int combo_visible = 3;

const FX::FXEvent& event_of(void* ptr) {
    require(ptr != nullptr, "PAGE1.handler: event_exists");
    return *static_cast<const FX::FXEvent*>(ptr);
}

}  // namespace

// ---- building the widgets

void PAGE1::relay(FX::FXWindow* widget, FX::FXuint id, std::function<void()> handler) {
    widget->setTarget(this);
    widget->setSelector(id);
    handlers().add(FX::SEL_COMMAND, id, [handler = std::move(handler)](FX::FXObject*, FX::FXSelector, void*) {
        handler();
        return 1L;
    });
}

void PAGE1::make_particulars_box1() {
    const std::vector<int> sex_ids{id_male, id_female};
    require(are_successors(&sex_ids), "PAGE1.make_particulars_box1: sex_ids_successive");
    part1_group_ = new_group_box(left_frame(), "", box_options);
    male_radio_ = new_radio(part1_group_, opt_male(), check_options);
    female_radio_ = new_radio(part1_group_, opt_female(), check_options);
    relay(male_radio_, id_male, [this] { on_sex_select(id_male); });
    relay(female_radio_, id_female, [this] { on_sex_select(id_female); });
    age_combo_ = new_combo(part1_group_, combo_columns, combo_visible,
                           FX::FXuint{FX::COMBOBOX_STATIC} | FX::FRAME_SUNKEN | FX::FRAME_THICK | FX::LAYOUT_FILL_X);
    for (int entry = 1; entry <= age_entries; ++entry) age_combo_->appendItem(age_entry_text(entry).c_str());
    age_combo_->setCurrentItem(0);
    relay(age_combo_, id_age, [this] { on_age_select(); });
    part1_group_->hide();
}

void PAGE1::make_particulars_box2() {
    part2_group_ = new_group_box(left_frame(), lbl_dioptres(), box_options);
    diop_combo_ = new_combo(part2_group_, combo_columns, combo_visible,
                            FX::FXuint{FX::COMBOBOX_STATIC} | FX::FRAME_SUNKEN | FX::FRAME_THICK | FX::LAYOUT_FILL_X |
                                FX::PACK_UNIFORM_WIDTH);
    for (int entry = 1; entry <= diop_entries; ++entry) diop_combo_->appendItem(diop_entry_text(entry).c_str());
    diop_combo_->setCurrentItem(0);
    relay(diop_combo_, id_diop, [this] { on_diop_select(); });
    part2_group_->hide();
}

void PAGE1::make_scaling_data_box() {
    if (!const_().enter_eye_dist()) return;
    GUI_CONST_REPOS& look = const_();
    measure_group_ = new FX::FXGroupBox(left_frame(), "", box_options);
    measure_group_->setBackColor(look.bg_color());
    measure_group_->setFont(&look.text_font());
    // A typed value does not replace an entry: the list always offers its
    // caption (no measurement), 63 and 67.
    eye_dist_combo_ = new FX::FXComboBox(measure_group_, combo_columns, this, id_eye_dist,
                                         FX::FXuint{FX::COMBOBOX_NO_REPLACE} | FX::FRAME_SUNKEN | FX::FRAME_THICK |
                                             FX::LAYOUT_FILL_X | FX::PACK_UNIFORM_WIDTH);
    eye_dist_combo_->setNumVisible(combo_visible);
    eye_dist_combo_->setTipText(tip_eye_distance().c_str());
    eye_dist_combo_->setFont(&look.small_widget_font());
    eye_dist_combo_->appendItem(tip_eye_distance().c_str());
    eye_dist_combo_->appendItem("63");
    eye_dist_combo_->appendItem("67");
    eye_dist_combo_->setCurrentItem(0);
    relay(eye_dist_combo_, id_eye_dist, [this] { on_eye_dist(); });
}

void PAGE1::make_snapshot() {
    snapshot_ = new_button(left_frame(), btn_new_photo(), box_options, id_snapshot);
    snapshot_->setTipText(tip_photo_without_glasses().c_str());
    relay(snapshot_, id_snapshot, [this] { on_snapshot(); });
}

void PAGE1::make_canvas() {
    canvas_ = new FX::FXCanvas(this, this, id_canvas, right_options);
    handlers().add(FX::SEL_PAINT, id_canvas, [this](FX::FXObject*, FX::FXSelector, void*) {
        on_paint_canvas();
        return 1L;
    });
    handlers().add(FX::SEL_LEFTBUTTONPRESS, id_canvas, [this](FX::FXObject*, FX::FXSelector, void* ptr) {
        on_canvas_press(event_of(ptr));
        return 1L;
    });
    handlers().add(FX::SEL_LEFTBUTTONRELEASE, id_canvas, [this](FX::FXObject*, FX::FXSelector, void*) {
        on_canvas_release();
        return 1L;
    });
    handlers().add(FX::SEL_MOTION, id_canvas, [this](FX::FXObject*, FX::FXSelector, void* ptr) {
        on_canvas_motion(event_of(ptr));
        return 1L;
    });
}
