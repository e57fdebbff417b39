// The portrait page: layout, page protocol and prompts; taking the portrait;
// marking the pupils; the customer's particulars.
#include "pages/page1.h"

#include <cmath>
#include <filesystem>
#include <iostream>

#include "catalogue/glasses_factory.h"
#include "imaging/dist_sensor.h"
#include "imaging/image_help.h"
#include "imaging/image_in_fox.h"
#include "records/kunde.h"
#include "records/kunde_const.h"
#include "settings/contract.h"
#include "settings/gui_const_repos.h"
#include "shell/db_owner.h"
#include "shell/main_window.h"
#include "shell/page_data.h"
#include "tryon/analysis/proc_portrait.h"
#include "tryon/camera/photographer.h"
#include "tryon/camera/twain_camera.h"
#include "tryon/records/ext_portrait.h"

namespace {

constexpr std::string_view wave_waiting = "01_msg_waiting.wav";
constexpr std::string_view wave_howto_start = "01_howto_start.wav";
constexpr std::string_view wave_howto_diop = "01_howto_diop.wav";
constexpr std::string_view wave_howto_newphoto = "01_howto_newphoto.wav";
constexpr std::string_view wave_no_photo = "01_msg_no_photo.wav";
constexpr std::string_view wave_no_new_photo = "01_msg_no_new_photo.wav";
constexpr std::string_view wave_no_space = "01_msg_no_space_for_glassses.wav";
constexpr std::string_view wave_press_trigger = "01_msg_press_trigger_first.wav";
constexpr std::string_view wave_no_portrait_file = "01_msg_no_portrait_file.wav";
constexpr std::string_view wave_no_photo_dir = "01_msg_no_photo_dir.wav";
constexpr std::string_view wave_mark_pupils = "01_howto_mark_pupils.wav";
constexpr std::string_view wave_customer_group = "01_howto_customer_group.wav";
constexpr std::string_view wave_proceed = "01_howto_proceed.wav";

constexpr FX::FXuint ridge_fill_x = FX::FXuint{FX::FRAME_RIDGE} | FX::LAYOUT_FILL_X;
constexpr int age_entries = 19;
constexpr int diop_entries = 22;
constexpr int combo_columns = 8;
constexpr int combo_visible = 3;

const FX::FXEvent& event_of(void* ptr) {
    require(ptr != nullptr, "PAGE1.handler: event_exists");
    return *static_cast<const FX::FXEvent*>(ptr);
}

}  // namespace

// ---- building the page

PAGE1::PAGE1(FX::FXComposite* tabbook)
    : PAGE(tabbook, FX::FXuint{FX::LAYOUT_FILL_Y} | FX::LAYOUT_FIX_WIDTH, left_frame_width) {
    FX::FXVerticalFrame* left = left_frame();
    left->setWidth(left_frame_width);
    left->setPadTop(spacing);
    left->setVSpacing(spacing);
    const FX::FXuint box_options = ridge_fill_x;
    help_label_ = new_label_in_box(lbl_operating_hint(), hint_next_step_red(), box_options, line_length,
                                   spacing / 2, left);
    set_help_label_hint(hint_next_step_red());
    DB_OWNER* owner = data().db_owner();
    news_box_ = new_frame_box(lbl_news(), owner ? owner->neues() : std::nullopt, box_options, line_length,
                              spacing / 2, left);
    make_particulars_box1();
    make_particulars_box2();
    make_scaling_data_box();
    make_snapshot();
    const FX::FXuint foot_options = FX::LAYOUT_FILL_X | FX::LAYOUT_CENTER_X | FX::LAYOUT_SIDE_BOTTOM;
    if (const_().is_unsupervised()) {
        make_label(left, "KVO" + std::string(GUI_CONST_REPOS::version) + " - " + std::string(GUI_INI::morvek_www),
                   foot_options);
    }
    auto* logo_frame = new FX::FXVerticalFrame(left, foot_options);
    logo_frame->setBackColor(const_().bg_color());
    canvas_logo_ = new_logo_paint(logo_frame, id_canvas_logo);
    make_canvas();
}

PAGE1::~PAGE1() = default;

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
    part1_group_ = new_group_box(left_frame(), "", ridge_fill_x);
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
    part2_group_ = new_group_box(left_frame(), lbl_dioptres(), ridge_fill_x);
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
    measure_group_ = new FX::FXGroupBox(left_frame(), "", ridge_fill_x);
    measure_group_->setBackColor(look.bg_color());
    measure_group_->setFont(&look.text_font());
    eye_dist_combo_ = new FX::FXComboBox(measure_group_, combo_columns, this, id_eye_dist,
                                         FX::FXuint{FX::COMBOBOX_REPLACE} | FX::FRAME_SUNKEN | FX::FRAME_THICK |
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
    snapshot_ = new_button(left_frame(), btn_new_photo(), ridge_fill_x, id_snapshot);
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

std::string PAGE1::age_entry_text(int entry) {
    require(entry >= 1 && entry <= age_entries, "PAGE1.age_entry_text: valid_entry");
    if (entry == 1) return lbl_older_than() + " " + std::to_string(age_of_entry(2));
    return std::to_string(age_of_entry(entry)) + " " + word_years();
}

std::string PAGE1::diop_entry_text(int entry) {
    require(entry >= 1 && entry <= diop_entries, "PAGE1.diop_entry_text: valid_entry");
    if (entry == 1) return lbl_lens_power();
    if (entry == 2) return word_distance() + " < " + std::to_string(-diop_range + 1);
    if (entry == diop_entries) return word_distance() + " > " + std::to_string(diop_range - 1);
    return word_distance() + " ca. " + std::to_string(diop_of_entry(entry));
}

// ---- the protocol

void PAGE1::start(int previous) {
    PAGE::start(previous);
    audio().stop();
    if (visit_count() <= 1) {
        show_test_photo();
        if (MAIN_WINDOW* window = main_window()) {
            window->enable();
            window->raise();
        }
        canvas_->disable();
        if (news_box_) {
            left_frame()->setWidth(std::max(left_frame_width, news_box_->getWidth()));
            news_box_->show();
        }
        if (measure_group_) measure_group_->hide();
        part1_group_->hide();
        part2_group_->hide();
        snapshot_->show();
        snapshot_->enable();
        snapshot_->setTextColor(const_().text_color_alert());
        const bool newest_file = is_newest_file_mode();
        if (data().is_waiting_for_customer()) {
            audio().set_play_next_audio_anyway();
            audio().set_forget_next(true);
            audio().play_wave(fn_audio(wave_waiting));
            if (audio_history() && !newest_file) audio_history()->extend(fn_audio(wave_howto_start));
        } else if (!newest_file) {
            audio().play_wave(fn_audio(wave_howto_start));
        }
        if (!is_audio_on_demand() && newest_file) send_in_x_msec(photo_prompt_delay_ms);
        left_frame()->recalc();
    }
    if (click_count_ < 2) canvas_->update();
    require(data().portrait() != nullptr, "PAGE1.start: portrait_exists");
}

void PAGE1::finish(int next) {
    PAGE::finish(next);
    if (next < 1 || data().is_waiting_for_customer() || !data().portrait()) return;
    const std::shared_ptr<PROC_PORTRAIT> pp = data().portrait()->proc_portrait();
    int half = pp->width() / 2;
    if (half <= 1) half = 1;
    const int cx = pp->eyes_center_x();
    const bool plausible = !data().is_test_portrait() && pp->are_eye_positions_plausible();
    const double off_centre = std::abs(static_cast<double>(cx - half)) / half;
    if (cx > 0 && plausible && off_centre > 0.1) pp->crop_to_center(pp->width(), pp->height());
}

void PAGE1::remake() {
    PAGE::remake();
    click_count_ = 0;
    age_ = age_unknown;
    sex_ = 0;
    diop_ = 0;
    eye_dist_mm_ = 0;
    set_sex_radios(0);
    age_combo_->setCurrentItem(0);
    diop_combo_->setCurrentItem(0);
    if (eye_dist_combo_) eye_dist_combo_->setCurrentItem(0);
    set_changed(false);
    if (customer_exists()) {
        const std::shared_ptr<EXT_PORTRAIT>& portrait = data().portrait();
        if (portrait && !data().is_test_portrait() && is_newest_file_mode()) portrait->delete_source_file();
        data().customer()->remake();
        reset_customer();
    }
    if (is_newest_file_mode())
        show_wrapped_text(hint_take_photo());
    else
        show_wrapped_hint(hint_next_step_red());
}

void PAGE1::make_audios() {
    PAGE::make_audios();
    const std::shared_ptr<AUDIO_HISTORY>& history = audio_history();
    audio_howto_diop_.emplace(AUDIO::make_with_history(fn_audio(wave_howto_diop), false, history));
    audio_howto_photo_.emplace(AUDIO::make_with_history(fn_audio(wave_howto_photo()), true, history));
    audio_howto_newphoto_.emplace(AUDIO::make_with_history(fn_audio(wave_howto_newphoto), false, history));
    audio_no_photo_.emplace(AUDIO::make_with_history(fn_audio(wave_no_photo), false, history));
    audio_no_photo_->set_is_important_msg(true);
    audio_no_space_.emplace(AUDIO::make_with_history(fn_audio(wave_no_space), false, history));
    audio_no_space_->set_is_important_msg(true);
    require(audio().history() != nullptr, "PAGE1.make_audios: audio_history_exists");
}

void PAGE1::on_send_audio(FX::FXObject* sender) {
    require(sender != nullptr, "PAGE1.on_send_audio: event_exists");
    const std::string prompt = fn_audio(wave_howto_photo());
    if (audio().wave_exists(prompt)) audio().play_but_wait(prompt, audio_wait_secs);
}

const std::string& PAGE1::wave_howto_photo() {
    if (!wave_howto_photo_) {
        const std::string& configured = const_().wave_howto_photo();
        wave_howto_photo_ = audio().help_exists(fn_audio(configured)) ? configured
                                                                       : std::string(GUI_INI::default_wave_howto_photo);
    }
    return *wave_howto_photo_;
}

const std::string& PAGE1::wave_howto_photo2() {
    if (!wave_howto_photo2_) {
        const std::string& configured = const_().wave_howto_photo2();
        wave_howto_photo2_ = audio().help_exists(fn_audio(configured))
                                 ? configured
                                 : std::string(GUI_INI::default_wave_howto_photo2);
    }
    return *wave_howto_photo2_;
}

void PAGE1::audio_help_programm() {
    const std::shared_ptr<EXT_PORTRAIT>& portrait = data().portrait();
    if (portrait && portrait->proc_portrait()->eye_distance_in_pixel() == 0)
        audio().play_wave(fn_audio(wave_mark_pupils));
    else if (diop_combo_->getCurrentItem() == 0 && audio_howto_diop_->playback_count() == 0)
        audio_howto_diop_->play();
    else
        audio().play_wave(fn_audio(wave_proceed));
}

void PAGE1::set_help_label_text(std::string_view text) {
    require(help_label_ != nullptr, "PAGE1.set_help_label_text: help_label_exists");
    help_label_->setText(std::string(text).c_str());
    help_label_->setTextColor(const_().text_color_alert());
}

void PAGE1::set_help_label_hint(std::string_view text) {
    require(help_label_ != nullptr, "PAGE1.set_help_label_hint: help_label_exists");
    help_label_->setText(std::string(text).c_str());
    help_label_->setTextColor(const_().text_color_help());
}

void PAGE1::play_forced(std::string_view file, bool sync) {
    audio().set_play_next_audio_anyway();
    if (sync)
        audio().play_wave_sync(fn_audio(file));
    else
        audio().play_wave(fn_audio(file));
}

bool PAGE1::is_newest_file_mode() const { return const_().photo_option() == GUI_INI::photo_option_newest_file; }

// ---- taking the portrait

void PAGE1::on_snapshot() {
    if (data().is_waiting_for_customer()) data().start_session();
    take_snapshot();
}

void PAGE1::take_snapshot() {
    take_photo_without_glasses();
    show_after_snapshot();
    if (!is_twain_window_open_ && (!is_newest_file_mode() || !data().is_test_portrait()))
        audio().play_wave(fn_audio(wave_mark_pupils));
}

PHOTOGRAPHER PAGE1::new_photographer() const {
    auto camera = std::make_shared<TWAIN_CAMERA>();
    camera->connect();
    PHOTOGRAPHER photographer =
        PHOTOGRAPHER::make<IMAGE_IN_FOX>(std::move(camera), std::make_shared<DIST_SENSOR_DIMENSIONAL>());
    photographer.set_max_scale(PAGE_DATA::max_scale);
    photographer.set_portrait_height(const_().height_portrait());
    return photographer;
}

void PAGE1::take_photo_without_glasses() {
    PHOTOGRAPHER photographer = new_photographer();
    if (const std::shared_ptr<EXT_PORTRAIT>& old = data().portrait()) photographer.set_old_portrait_fn(old->file_source_name());
    const std::string& option = const_().photo_option();
    const bool twain = option == GUI_INI::photo_option_twain || option == GUI_INI::photo_option_twain_hidden;
    std::shared_ptr<EXT_PORTRAIT> fresh;
    is_twain_window_open_ = false;
    if (twain && photographer.camera()->is_connected())
        fresh = take_with_camera(photographer);
    else if (option == GUI_INI::photo_option_newest_file)
        fresh = take_newest_file(photographer);
    else
        fresh = take_from_file(photographer);
    // No picture and no portrait at all: the test portrait with its
    // customer. The customer's particulars are copied once the portrait is
    // the session's, since they go into its customer.
    const bool fallback = !fresh && !data().portrait();
    if (fallback) fresh = test_portrait(photographer, default_portrait_file());
    if (fresh) {
        click_count_ = 0;
        PAGE_DATA::reduce_if_necessary(canvas_, fresh->proc_portrait().get());
        data().set_portrait(fresh);
        if (fallback)
            use_test_customer();
        else
            reset_customer();
        audio_no_space_->reset();
    }
    canvas_->update();
    end_on();
    require(data().portrait() != nullptr, "PAGE1.take_photo_without_glasses: portrait_exists");
}

std::shared_ptr<EXT_PORTRAIT> PAGE1::take_with_camera(PHOTOGRAPHER& photographer) {
    if (audio_howto_photo_->playback_count() > 0)
        audio().play_wave(fn_audio(wave_howto_photo2()));
    else
        audio_howto_photo_->play_if_first_time();
    MAIN_WINDOW* window = main_window();
    is_twain_window_open_ = photographer.camera()->is_activated();
    std::shared_ptr<EXT_PORTRAIT> fresh;
    // A session of the camera is already open (its own window is up): no
    // second acquisition; the main window is not disabled, so the user can
    // go on once the camera's window is closed.
    if (!is_twain_window_open_) {
        if (window) window->disable();
        photographer.set_hide_ui(const_().photo_option() == GUI_INI::photo_option_twain_hidden);
        photographer.take();
        if (window) {
            window->enable();
            window->raise();
        }
        fresh = photographer.photo();
    }
    if (fresh) {
        audio_howto_newphoto_->play_if_first_time();
    } else if ((visit_count() <= 1 && !is_twain_window_open_) || !data().portrait()) {
        if (audio_no_photo_->playback_count() == 0)
            audio_no_photo_->play_sync_if_first_time();
        else
            play_forced(wave_no_new_photo, true);
    } else if (!is_twain_window_open_) {
        play_forced(wave_no_new_photo, true);
    }
    show_wrapped_text(hint_click_pupil());
    return fresh;
}

std::shared_ptr<EXT_PORTRAIT> PAGE1::take_newest_file(PHOTOGRAPHER& photographer) {
    MAIN_WINDOW* window = main_window();
    if (window) window->disable();
    photographer.set_newest_file(true);
    const std::string& folder = const_().dir_portrait();
    std::error_code error;
    std::shared_ptr<EXT_PORTRAIT> fresh;
    const bool folder_exists = !folder.empty() && std::filesystem::is_directory(folder, error);
    if (folder_exists) photographer.set_camera_directory(folder);
    if (window) {
        window->enable();
        window->raise();
    }
    if (!folder_exists) {
        play_forced(wave_no_photo_dir, true);
        return nullptr;
    }
    fresh = photographer.newest_portrait_in_dir();
    if (fresh && photographer.no_new_portrait()) play_forced(wave_press_trigger, true);
    if (!fresh) play_forced(wave_no_portrait_file, true);
    if (fresh) show_wrapped_text(hint_click_pupil());
    return fresh;
}

std::shared_ptr<EXT_PORTRAIT> PAGE1::take_from_file(PHOTOGRAPHER& photographer) {
    std::shared_ptr<EXT_PORTRAIT> fresh = portrait_from_dialog(photographer, title_select_portrait());
    show_wrapped_text(hint_click_pupil());
    return fresh;
}

std::shared_ptr<EXT_PORTRAIT> PAGE1::test_portrait(PHOTOGRAPHER& photographer,
                                                   const std::optional<std::string>& file) const {
    if (file) {
        if (std::shared_ptr<EXT_PORTRAIT> portrait = photographer.portrait_in_file(std::filesystem::path(*file)))
            return portrait;
    }
    std::cerr << "No test portrait in the installation; a white placeholder portrait is shown.\n";
    return EXT_PORTRAIT::make_from_string(IMAGE_HELP::white_jpg(), nullptr, std::make_shared<IMAGE_IN_FOX>());
}

void PAGE1::show_test_photo() {
    PHOTOGRAPHER photographer = new_photographer();
    data().set_portrait(test_portrait(photographer, default_portrait_file()));
    if (!data().is_test_portrait()) use_test_customer();
    audio_no_space_->reset();
    click_count_ = 0;
    canvas_->update();
    require(data().portrait() != nullptr, "PAGE1.show_test_photo: portrait_exists");
}

void PAGE1::use_test_customer() {
    sex_ = 2;
    set_sex_radios(2);
    age_ = test_customer_age;
    reset_customer();
}

void PAGE1::show_after_snapshot() {
    if (measure_group_) {
        if (const_().enter_eye_dist())
            measure_group_->show();
        else
            measure_group_->hide();
    }
    if (news_box_) news_box_->hide();
    part1_group_->show();
    part2_group_->show();
    snapshot_->setTextColor(const_().text_color());
    male_radio_->enable();
    female_radio_->enable();
    diop_combo_->enable();
    age_combo_->enable();
    canvas_->enable();
    left_frame()->recalc();
}

// ---- marking the pupils

HOTSPOT_ARRAY& PAGE1::eye_x() const { return data().portrait()->proc_portrait()->eye_x(); }
HOTSPOT_ARRAY& PAGE1::eye_y() const { return data().portrait()->proc_portrait()->eye_y(); }

int PAGE1::column_of(int x) const { return x - x_offset(canvas_, data().portrait()->proc_portrait().get()); }
int PAGE1::row_of(int y) const { return y - y_offset(canvas_, data().portrait()->proc_portrait().get()); }

void PAGE1::focus_eye(FX::FXDC& dc, int x, int y) const {
    require(data().portrait() != nullptr, "PAGE1.focus_eye: portrait_exists");
    const FX::FXFunction previous = dc.getFunction();
    dc.setForeground(FXRGB(255, 255, 255));
    dc.setLineWidth(haircross_width);
    dc.setFunction(FX::BLT_SRC_XOR_DST);
    dc.drawLine(x, y - haircross_arm, x, y + haircross_arm);
    dc.drawLine(x - haircross_arm, y, x + haircross_arm, y);
    dc.setFunction(previous);
    dc.setLineWidth(1);
}

void PAGE1::draw_marks(FX::FXDC& dc) const {
    const std::shared_ptr<PROC_PORTRAIT> pp = data().portrait()->proc_portrait();
    const int dx = x_offset(canvas_, pp.get());
    const int dy = y_offset(canvas_, pp.get());
    if (click_count_ > 0) focus_eye(dc, dx + pp->eye_x().item(1), dy + pp->eye_y().item(1));
    if (click_count_ > 1) focus_eye(dc, dx + pp->eye_x().item(2), dy + pp->eye_y().item(2));
}

void PAGE1::on_paint_canvas() {
    if (!data().portrait()) return;
    const std::shared_ptr<PROC_PORTRAIT> pp = data().portrait()->proc_portrait();
    // The toolkit side of a new portrait's picture is made before its first
    // painting; the drawing renders only pictures the toolkit knows.
    if (const auto* picture = dynamic_cast<const IMAGE_IN_FOX*>(pp->image().get())) {
        const std::shared_ptr<FX::FXImage> content = picture->content();
        if (content && content->id() == 0) content->create();
    }
    draw_portrait(canvas_, pp.get());
    {
        FX::FXDCWindow dc(canvas_);
        draw_marks(dc);
    }
    if (click_count_ > 1) update_portrait();
}

void PAGE1::focus_selected_eye(int x, int y) {
    require(click_count_ > 0, "PAGE1.focus_selected_eye: has_clicked");
    require(selected_eye_ == 1 || selected_eye_ == 2, "PAGE1.focus_selected_eye: eye_selected");
    require(data().portrait() != nullptr, "PAGE1.focus_selected_eye: portrait_exists");
    const std::shared_ptr<PROC_PORTRAIT> pp = data().portrait()->proc_portrait();
    const int dx = x_offset(canvas_, pp.get());
    const int dy = y_offset(canvas_, pp.get());
    const int column = x - dx;
    const int row = y - dy;
    if (!pp->is_within_image(row, column)) return;
    FX::FXDCWindow dc(canvas_);
    focus_eye(dc, dx + pp->eye_x().item(selected_eye_), dy + pp->eye_y().item(selected_eye_));
    pp->eye_x().put(column, selected_eye_);
    pp->eye_y().put(row, selected_eye_);
    focus_eye(dc, x, y);
}

void PAGE1::on_canvas_press(const FX::FXEvent& event) {
    is_left_button_pressed_ = true;
    if (!data().portrait()) return;
    const std::shared_ptr<PROC_PORTRAIT> pp = data().portrait()->proc_portrait();
    const int column = column_of(event.win_x);
    const int row = row_of(event.win_y);
    if (!pp->is_within_image(row, column)) return;
    if (click_count_ == 0) {
        selected_eye_ = 1;
        pp->eye_x().put(column, 1);
        pp->eye_y().put(row, 1);
        canvas_->update();
        show_wrapped_text(hint_click_other_pupil());
    } else if (click_count_ == 1) {
        const int distance = std::abs(column - pp->eye_x().item(1)) + std::abs(row - pp->eye_y().item(1));
        if (distance <= second_eye_distance) {
            // Too near the first mark to be the other pupil: the first mark
            // moves here, and the page still waits for the second pupil.
            selected_eye_ = 1;
            haircross_x_ = event.win_x;
            haircross_y_ = event.win_y;
            focus_selected_eye(event.win_x, event.win_y);
            set_changed(true);
            return;
        }
        selected_eye_ = 2;
        set_status(hint_correct_marks());
        canvas_->update();
        update_locks();
        if (is_sex_chosen()) {
            show_wrapped_hint(hint_next_step_red());
            audio().play_wave(fn_audio(wave_proceed));
        } else {
            show_wrapped_text(hint_enter_age_sex());
            audio().play_wave(fn_audio(wave_customer_group));
        }
        pp->eye_x().put(column, 2);
        pp->eye_y().put(row, 2);
        pp->localise_pupil(1);
    } else {
        const double d1 = std::pow(pp->eye_x().item(1) - column, 2.0) + std::pow(pp->eye_y().item(1) - row, 2.0);
        const double d2 = std::pow(pp->eye_x().item(2) - column, 2.0) + std::pow(pp->eye_y().item(2) - row, 2.0);
        selected_eye_ = d1 >= d2 ? 2 : 1;
    }
    ++click_count_;
    haircross_x_ = event.win_x;
    haircross_y_ = event.win_y;
    focus_selected_eye(event.win_x, event.win_y);
    update_portrait();
    set_changed(true);
}

void PAGE1::on_canvas_motion(const FX::FXEvent& event) {
    if (selected_eye_ > 0 && is_left_button_pressed_) focus_selected_eye(event.win_x, event.win_y);
}

void PAGE1::on_canvas_release() {
    is_left_button_pressed_ = false;
    if (!data().portrait()) return;
    const bool touchscreen = const_().is_touchscreen();
    if (selected_eye_ > 0 && (click_count_ == 2 || (touchscreen && click_count_ >= 2)))
        data().portrait()->proc_portrait()->localise_pupil(selected_eye_);
    canvas_->update();
    update_portrait();
    selected_eye_ = 0;
}

void PAGE1::update_portrait() {
    require(data().portrait() != nullptr, "PAGE1.update_portrait: portrait_exists");
    if (click_count_ <= 1) return;
    if (!data().portrait()->proc_portrait()->eye_positions_ok()) audio_no_space_->play_sync_if_first_time();
    update_locks();
}

// ---- particulars

bool PAGE1::customer_exists() const { return data().customer() != nullptr; }

bool PAGE1::is_sex_chosen() const { return male_radio_->getCheck() == TRUE || female_radio_->getCheck() == TRUE; }

void PAGE1::set_sex_radios(int sex) {
    male_radio_->setCheck(sex == 1 ? TRUE : FALSE);
    female_radio_->setCheck(sex == 2 ? TRUE : FALSE);
}

void PAGE1::on_sex_select(FX::FXuint id) {
    if (id == id_male) {
        sex_ = 1;
        set_changed(true);
    } else if (id == id_female) {
        sex_ = 2;
        set_changed(true);
    }
    // One exclusive choice: the radio chosen is on, the other off.
    set_sex_radios(sex_);
    audio_help_programm();
    reset_customer();
}

void PAGE1::on_age_select() {
    age_ = age_of_entry(age_combo_->getCurrentItem() + 1);
    audio_help_programm();
    reset_customer();
}

void PAGE1::on_diop_select() {
    diop_ = diop_of_entry(diop_combo_->getCurrentItem() + 1);
    audio_help_programm();
    reset_customer();
}

std::optional<int> PAGE1::eye_dist_of_text(std::string_view text) {
    std::string value(text);
    for (char& c : value)
        if (c == ',') c = '.';
    if (!is_real_text(value)) return std::nullopt;
    // std::round takes halves away from zero, whatever the locale.
    return static_cast<int>(std::round(static_cast<double>(conv_to_real(value))));
}

void PAGE1::on_eye_dist() {
    eye_dist_mm_ = 0;
    const std::optional<int> typed = eye_dist_of_text(eye_dist_combo_->getText().text());
    // A value typed over the first entry (the caption) counts as none.
    if (eye_dist_combo_->getCurrentItem() >= 1 && typed) eye_dist_mm_ = *typed;
    if ((eye_dist_mm_ != 0 && eye_dist_mm_ < min_eye_dist_mm) || !typed) {
        eye_dist_mm_ = 0;
        eye_dist_combo_->setText("0");
    }
    audio_help_programm();
    reset_customer();
}

void PAGE1::reset_customer() {
    require(customer_exists(), "PAGE1.reset_customer: customer_exists");
    GLASSES_FACTORY* factory = data().factory();
    require(factory != nullptr, "PAGE1.reset_customer: factory_exists");
    const std::shared_ptr<PROC_PORTRAIT> pp = data().portrait()->proc_portrait();
    KUNDE& customer = *data().customer();
    const std::string group_before = factory->soll_kgruppe();
    const int importance_before = factory->wichtig_kgruppe();
    if (sex_ == 1) {
        factory->set_kgruppe(KUNDE_CONST::kundengruppe_herren, true);
        customer.set_maennlich(true);
    } else if (sex_ == 2) {
        factory->set_kgruppe(KUNDE_CONST::kundengruppe_damen, true);
        customer.set_maennlich(false);
    } else {
        customer.set_sex_undefined();
    }
    if (is_sex_chosen() && click_count_ > 1) show_wrapped_hint(hint_next_step_red());
    if (customer.alter() != age_) customer.set_alter(age_);
    if (age_ < PAGE_DATA::children_age) factory->set_kgruppe(KUNDE_CONST::kundengruppe_kinder, true);
    if (diop_ != customer.diop()) {
        data().set_kgruppe_changed(true);
        customer.set_diop(diop_);
    }
    data().set_start_order();
    if (factory->soll_kgruppe() != group_before || factory->wichtig_kgruppe() != importance_before)
        data().set_kgruppe_changed(true);
    if (eye_dist_mm_ < 1) {
        customer.set_pupillen_abstand_in_mm_gemessen(0);
        pp->set_apparent_eye_distance_in_mm(customer.pupillen_abstand_in_mm());
    } else {
        customer.set_pupillen_abstand_in_mm_gemessen(eye_dist_mm_);
        pp->set_apparent_eye_distance_in_mm(eye_dist_mm_);
    }
    set_changed(true);
    update_locks();
}
