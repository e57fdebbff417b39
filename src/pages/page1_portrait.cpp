// The portrait page's portrait: taken with the camera, as the newest file
// of the camera folder or from a file chosen in the dialog; the test
// portrait with its customer when none comes; and the working layout after
// the first photo.
#include <filesystem>
#include <iostream>

#include "imaging/dist_sensor.h"
#include "imaging/image_help.h"
#include "imaging/image_in_fox.h"
#include "pages/page1.h"
#include "settings/contract.h"
#include "settings/gui_const_repos.h"
#include "shell/main_window.h"
#include "shell/page_data.h"
#include "tryon/analysis/proc_portrait.h"
#include "tryon/camera/photographer.h"
#include "tryon/camera/twain_camera.h"
#include "tryon/records/ext_portrait.h"

// ---- taking the portrait

void PAGE1::on_snapshot() {
    if (data().is_waiting_for_customer()) data().start_session();
    take_snapshot();
}

// A photo hint still waiting comes too late once the photo is being taken.
// After "your new photo is there" the marking prompt follows it whole; it
// is given up when the user has made the page say something else first.
void PAGE1::take_snapshot() {
    stop_waiting_prompts();
    const int new_photo_prompts = audio_howto_newphoto_->playback_count();
    take_photo_without_glasses();
    show_after_snapshot();
    if (!is_twain_window_open_ && (!is_newest_file_mode() || !data().is_test_portrait())) {
        const std::string marking = fn_audio(wave_mark_pupils);
        if (audio_howto_newphoto_->playback_count() != new_photo_prompts)
            play_after_running(marking, true);
        else
            audio().play_wave(marking);
    }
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
    const std::uint64_t sounds_before = AUDIO_HELPER::sounds_started();
    if (audio_howto_photo_->playback_count() > 0)
        audio().play_wave(fn_audio(wave_howto_photo2()));
    else
        audio_howto_photo_->play_if_first_time();
    MAIN_WINDOW* window = main_window();
    is_twain_window_open_ = photographer.camera()->is_activated();
    std::shared_ptr<EXT_PORTRAIT> fresh;
    // A session of the camera is already open (its own window is up): no
    // second acquisition; the main window is not disabled, so the user can
    // go on once the camera's window is closed. Otherwise the customer hears
    // the whole instruction (glasses off, look into the camera) before the
    // camera's dialog comes up or, with the dialog hidden, the picture is
    // taken.
    if (!is_twain_window_open_) {
        if (window) window->disable();
        let_instruction_end(sounds_before);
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
    } else if (photographer.was_cancelled_by_user()) {
        // The user's own "Abbrechen": nothing failed, so no warning; the
        // portrait stays as it was.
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
