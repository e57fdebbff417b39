// The try-on page's comparison photo: the customer photographed again
// wearing own glasses (TWAIN camera, newest file of the camera folder, or a
// file chosen in the dialog) becomes a comparison-photo try-on in front of
// the pre-selection, to be chosen like any frame.
//
// Decisions beyond the plain flow:
// - When the camera already has a session open, the main window goes
//   behind the others but is enabled again, so the page stays usable once
//   the camera's own window is closed.
// - A photo that came (from a file or the camera folder) plays the how-to
//   hint; "no new photo" answers only a missing photo, not a missing camera
//   nor the user's own "Abbrechen" in the camera's dialog.
// - The instruction to put on one's own glasses plays to its end before the
//   camera's dialog comes up or, with the dialog hidden, the picture is
//   taken.
// - When no new picture has arrived in the camera folder, its newest file
//   is the customer's own portrait (without glasses): it is recognised as
//   the portrait page does, is not taken as the photo with glasses and
//   stays where it is; "no new photo" says so.
#include <fx.h>

#include <filesystem>
#include <optional>

#include "catalogue/glasses_factory.h"
#include "imaging/dist_sensor.h"
#include "imaging/image_in_fox.h"
#include "pages/page3.h"
#include "pages/tryon_control_rules.h"
#include "settings/contract.h"
#include "settings/gui_const_repos.h"
#include "shell/main_window.h"
#include "shell/page_data.h"
#include "tryon/analysis/proc_portrait.h"
#include "tryon/camera/photographer.h"
#include "tryon/camera/twain_camera.h"
#include "tryon/fittings/fitting_real.h"
#include "tryon/fittings/fittings_list.h"
#include "tryon/records/ext_portrait.h"

namespace {

constexpr std::string_view wave_howto_photo_with_glasses = "03_howto_photo_with_glasses.wav";
constexpr std::string_view wave_no_new_photo = "01_msg_no_new_photo.wav";
constexpr std::string_view wave_no_portrait_file = "01_msg_no_portrait_file.wav";
constexpr std::string_view wave_no_photo_dir = "01_msg_no_photo_dir.wav";

void enable_and_raise(MAIN_WINDOW* window) {
    if (!window) return;
    window->enable();
    window->raise();
}

}  // namespace

void PAGE3::make_photo_button(FX::FXComposite* parent) {
    require(parent != nullptr, "PAGE3.make_photo_button: parent_exists");
    photo_button_ = new_button(parent, btn_new_photo_with_glasses(),
                               FX::FXuint{FX::LAYOUT_FILL_X} | FX::LAYOUT_BOTTOM | FX::FRAME_RIDGE, id_photo);
    photo_button_->setTipText(tip_new_comparison_photo().c_str());
    handlers().add(FX::SEL_COMMAND, id_photo, [this](FX::FXObject* sender, FX::FXSelector, void*) {
        on_photo(sender);
        return 1L;
    });
    const std::string text = TRYON_CONTROL_RULES::photo_button_text(
        btn_new_photo_with_glasses(), left_frame()->getWidth(), const_().widget_fontsize());
    photo_button_->setText(text.c_str());
}

void PAGE3::on_photo(FX::FXObject* sender) {
    require(sender != nullptr, "PAGE3.on_photo: event_exists");
    prune_marked();
    GUI_CONST_REPOS& settings = const_();
    auto camera = std::make_shared<TWAIN_CAMERA>();
    camera->connect();
    PHOTOGRAPHER photographer =
        PHOTOGRAPHER::make<IMAGE_IN_FOX>(camera, std::make_shared<DIST_SENSOR_DIMENSIONAL>());
    photographer.set_max_scale(PAGE_DATA::max_scale);
    photographer.set_portrait_height(settings.height_portrait());
    MAIN_WINDOW* window = main_window();
    const std::string& option = settings.photo_option();
    const bool twain = option == GUI_INI::photo_option_twain || option == GUI_INI::photo_option_twain_hidden;
    std::shared_ptr<EXT_PORTRAIT> photo;
    bool answered = false;
    if (twain && camera->is_connected()) {
        const std::uint64_t sounds_before = AUDIO_HELPER::sounds_started();
        audio().play_wave(fn_audio(wave_howto_photo_with_glasses));
        if (window) window->disable();
        if (camera->is_activated()) {
            if (window) {
                window->lower();
                window->enable();
            }
            answered = true;
        } else {
            let_instruction_end(sounds_before);
            photographer.set_hide_ui(option == GUI_INI::photo_option_twain_hidden);
            photographer.take();
            enable_and_raise(window);
            photo = photographer.photo();
            if (photo) photo->set_portrait_string(camera->image_str());
            // The user's own "Abbrechen" is no missing photo.
            answered = !photo && photographer.was_cancelled_by_user();
        }
    } else if (option == GUI_INI::photo_option_newest_file) {
        if (window) window->disable();
        photographer.set_newest_file(true);
        const std::string& folder = settings.dir_portrait();
        std::error_code error;
        if (!folder.empty() && std::filesystem::is_directory(folder, error)) {
            photographer.set_camera_directory(folder);
            if (const std::shared_ptr<EXT_PORTRAIT>& portrait = data().portrait())
                photographer.set_old_portrait_fn(portrait->file_source_name());
            enable_and_raise(window);
            photo = photographer.newest_portrait_in_dir();
            if (photo && photographer.no_new_portrait()) {
                photo.reset();
            } else if (photo) {
                photo->delete_source_file();
            } else {
                play_forced(wave_no_portrait_file, true);
            }
        } else {
            play_forced(wave_no_photo_dir, true);
            if (window) window->enable();
        }
    } else {
        photo = portrait_from_dialog(photographer, title_select_comparison_photo());
    }
    if (!answered) {
        if (!photo)
            play_forced(wave_no_new_photo);
        else
            audio_howto_use_with_glasses_->play_if_first_time();
    }
    if (photo) {
        PAGE_DATA::reduce_if_necessary(canvas(0), photo->proc_portrait().get());
        if (GLASSES_FACTORY* factory = data().factory()) photo->set_bildchen_prototype(factory->bildchen_prototype());
        photo->set_target_height(settings.height_portrait());
        if (FITTINGS_LIST* list = try_on_list()) list->prepend(FITTING_REAL::make(photo));
    }
    end_on();
}
