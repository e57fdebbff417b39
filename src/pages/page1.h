#pragma once
// PAGE1: the portrait page, page 1 of the tab book. On the left a narrow
// column with the instruction box, the owner's news, the customer's
// particulars (sex, age group, dioptres, optionally the measured eye
// distance) and the photo button; on the right a canvas with the portrait.
//
// The user takes a portrait without glasses (camera, newest file of the
// camera folder, or a file dialog), marks both pupils on the canvas with
// white exclusive-or crosshairs that can be dragged, and enters the
// particulars. These go at once into the portrait's customer, the frame
// wishes of the frame search and the portrait's millimetre scale.
//
// The portrait itself belongs to the session data; the eye marks are the
// eye arrays of its analysis (indexes 1 and 2).
//
// Decisions of this page beyond the plain flow:
// - A second press within 50 pixels (|Δcolumn| + |Δrow|) of the first mark
//   places the first mark anew and keeps waiting for the second pupil.
// - A picture the user cancelled in the camera's dialog is no fault of the
//   camera: no warning plays, and the portrait stays as it was.
// - When the camera already has a session open (another window of it is
//   still up), no picture is taken and the main window stays usable.
// - An installation without a test portrait shows a white placeholder
//   portrait with the test customer and says so once on the error stream.
// - The sex radios are one exclusive choice.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "shell/audio.h"
#include "shell/page.h"

class EXT_PORTRAIT;
class HOTSPOT_ARRAY;
class PHOTOGRAPHER;

class PAGE1 final : public PAGE {
public:
    enum : FX::FXuint {
        id_canvas = PAGE::id_last + 1,
        id_snapshot = PAGE::id_last + 2,
        id_male = PAGE::id_last + 5,
        id_female = PAGE::id_last + 6,
        id_age = PAGE::id_last + 7,
        id_diop = PAGE::id_last + 8,
        id_eye_dist = PAGE::id_last + 10,
        id_canvas_logo = PAGE::id_last + 12,
        id_last = PAGE::id_last + 15,
    };
    // Instruction texts are wrapped to lines of this length.
    static constexpr int line_length = 18;
    // Dioptres offered: −range … range.
    static constexpr int diop_range = 10;
    // Entries of the age and dioptre combos.
    static constexpr int age_entries = 19;
    static constexpr int diop_entries = 22;
    // A second press farther than this (|Δcolumn| + |Δrow|) from the first
    // mark places the second mark.
    static constexpr int second_eye_distance = 50;
    // Measured eye distances are whole millimetres within these bounds: the
    // pupil distances of people from children of school age to the widest
    // faces of adults.
    static constexpr int min_eye_dist_mm = 50;
    static constexpr int max_eye_dist_mm = 80;
    // Crosshair: arm length from the centre and line width.
    static constexpr int haircross_arm = 35;
    static constexpr int haircross_width = 3;
    // The test customer that belongs to the test portrait.
    static constexpr int test_customer_age = 40;
    // Age of a customer before an age group is chosen.
    static constexpr int age_unknown = 20;
    // Wait before the newest-file photo prompt, in milliseconds.
    static constexpr int photo_prompt_delay_ms = 2000;

    // ---- prompt files
    static constexpr std::string_view wave_waiting = "01_msg_waiting.wav";
    static constexpr std::string_view wave_howto_start = "01_howto_start.wav";
    static constexpr std::string_view wave_howto_diop = "01_howto_diop.wav";
    static constexpr std::string_view wave_howto_newphoto = "01_howto_newphoto.wav";
    static constexpr std::string_view wave_no_photo = "01_msg_no_photo.wav";
    static constexpr std::string_view wave_no_new_photo = "01_msg_no_new_photo.wav";
    static constexpr std::string_view wave_no_space = "01_msg_no_space_for_glassses.wav";
    static constexpr std::string_view wave_press_trigger = "01_msg_press_trigger_first.wav";
    static constexpr std::string_view wave_no_portrait_file = "01_msg_no_portrait_file.wav";
    static constexpr std::string_view wave_no_photo_dir = "01_msg_no_photo_dir.wav";
    static constexpr std::string_view wave_mark_pupils = "01_howto_mark_pupils.wav";
    static constexpr std::string_view wave_customer_group = "01_howto_customer_group.wav";
    static constexpr std::string_view wave_proceed = "01_howto_proceed.wav";

    // The page in the main window's tab book.
    explicit PAGE1(FX::FXComposite* tabbook);
    ~PAGE1() override;

    // ---- the protocol (page1.cpp)
    int page_no() const override { return 1; }
    void start(int previous) override;
    void finish(int next) override;
    void remake() override;
    void make_audios() override;
    void on_send(FX::FXObject* sender) override { on_send_audio(sender); }
    // Plays the photo how-to prompt after a running prompt (15 s at most),
    // or tries again the prompt that waits. Contract "event_exists".
    void on_send_audio(FX::FXObject* sender);

    // ---- instruction box (page1.cpp)
    // The text in the alert colour; contract "help_label_exists".
    void set_help_label_text(std::string_view text);
    // The text in the help colour; contract "help_label_exists".
    void set_help_label_hint(std::string_view text);
    // The prompt that fits the state: mark the pupils, once the dioptres,
    // else how to proceed.
    void audio_help_programm();
    // The photo how-to prompt names, camera-specific or generic; fixed on
    // first use.
    const std::string& wave_howto_photo();
    const std::string& wave_howto_photo2();

    // ---- taking the portrait (page1_portrait.cpp)
    void take_snapshot();
    // The acquisition; a portrait exists afterwards.
    void take_photo_without_glasses();
    // The test portrait becomes the session's portrait.
    void show_test_photo();
    // The particulars of the test portrait's customer: female, 40.
    void use_test_customer();
    // The working layout after the first photo.
    void show_after_snapshot();
    // The portrait of the test portrait file, or, with none given, a white
    // placeholder portrait (one line on the error stream).
    std::shared_ptr<EXT_PORTRAIT> test_portrait(PHOTOGRAPHER& photographer,
                                                const std::optional<std::string>& file) const;

    // ---- marking the pupils (page1_pupils.cpp)
    // A white exclusive-or crosshair centred at the window position.
    void focus_eye(FX::FXDC& dc, int x, int y) const;
    // Moves the selected mark to the window position when it lies on the
    // portrait; contracts "has_clicked", "eye_selected", "portrait_exists".
    void focus_selected_eye(int x, int y);
    // Room check and tab locks; contract "portrait_exists".
    void update_portrait();
    int the_other_eye() const { return selected_eye_ == 2 ? 1 : 2; }
    HOTSPOT_ARRAY& eye_x() const;
    HOTSPOT_ARRAY& eye_y() const;

    // ---- particulars (page1_particulars.cpp)
    // Copies the particulars into the customer, the frame wishes and the
    // portrait's scale; contract "customer_exists" and "factory_exists".
    void reset_customer();
    bool customer_exists() const;
    // Age of an age combo entry (counted from 1) and its text.
    static int age_of_entry(int entry) { return age_unknown - entry; }
    static std::string age_entry_text(int entry);
    // Dioptres of a dioptre combo entry (counted from 1) and its text.
    static int diop_of_entry(int entry) { return entry >= 2 ? entry - (diop_range + 2) : 0; }
    static std::string diop_entry_text(int entry);
    // The whole millimetres of a typed eye distance: a comma read as a
    // point, rounded half away from zero; none for a text that is no number.
    static std::optional<int> eye_dist_of_text(std::string_view text);

    // ---- state for the program's other pages and for tests
    int click_count() const { return click_count_; }
    int selected_eye() const { return selected_eye_; }
    bool is_left_button_pressed() const { return is_left_button_pressed_; }
    bool is_twain_window_open() const { return is_twain_window_open_; }
    int sex() const { return sex_; }
    int age() const { return age_; }
    int diop() const { return diop_; }
    int eye_dist_mm() const { return eye_dist_mm_; }
    FX::FXCanvas* canvas() const { return canvas_; }
    FX::FXCanvas* canvas_logo() const { return canvas_logo_; }
    // The version line at the foot of the column; none when not unattended.
    FX::FXLabel* version_label() const { return version_label_; }
    FX::FXLabel* help_label() const { return help_label_; }
    FX::FXGroupBox* news_box() const { return news_box_; }
    FX::FXGroupBox* part1_group() const { return part1_group_; }
    FX::FXGroupBox* part2_group() const { return part2_group_; }
    FX::FXGroupBox* measure_group() const { return measure_group_; }
    FX::FXRadioButton* male_radio() const { return male_radio_; }
    FX::FXRadioButton* female_radio() const { return female_radio_; }
    FX::FXComboBox* age_combo() const { return age_combo_; }
    FX::FXComboBox* diop_combo() const { return diop_combo_; }
    FX::FXComboBox* eye_dist_combo() const { return eye_dist_combo_; }
    FX::FXButton* snapshot() const { return snapshot_; }
    AUDIO& audio_no_space() { return *audio_no_space_; }
    AUDIO& audio_no_photo() { return *audio_no_photo_; }
    AUDIO& audio_howto_photo() { return *audio_howto_photo_; }

private:
    // ---- layout (page1_layout.cpp)
    // The widget's commands reach the handler through the page under the id.
    void relay(FX::FXWindow* widget, FX::FXuint id, std::function<void()> handler);
    void make_particulars_box1();
    void make_particulars_box2();
    void make_scaling_data_box();
    void make_snapshot();
    void make_canvas();

    // ---- handlers (the file of their concern)
    void on_snapshot();
    void on_paint_canvas();
    void on_canvas_press(const FX::FXEvent& event);
    void on_canvas_motion(const FX::FXEvent& event);
    void on_canvas_release();
    void on_sex_select(FX::FXuint id);
    void on_age_select();
    void on_diop_select();
    void on_eye_dist();
    // The eye-distance field shows what counts: the whole millimetres, or
    // its caption while no distance is measured.
    void show_eye_dist();

    // The acquisition routes; each answers the new portrait or none.
    std::shared_ptr<EXT_PORTRAIT> take_with_camera(PHOTOGRAPHER& photographer);
    std::shared_ptr<EXT_PORTRAIT> take_newest_file(PHOTOGRAPHER& photographer);
    std::shared_ptr<EXT_PORTRAIT> take_from_file(PHOTOGRAPHER& photographer);
    // A photographer on a fresh camera and the fixed distance sensor.
    PHOTOGRAPHER new_photographer() const;
    // The prompt plays even when prompts are only played on demand.
    void play_forced(std::string_view file, bool sync = false);
    // An instruction text wrapped to the instruction box's lines.
    static std::string wrapped(std::string_view text) { return formatted(text, "\n", line_length); }
    void show_wrapped_text(std::string_view text) { set_help_label_text(wrapped(text)); }
    void show_wrapped_hint(std::string_view text) { set_help_label_hint(wrapped(text)); }
    // Every text the instruction box shows for a customer, wrapped.
    std::vector<std::string> instruction_texts() const;
    // The left column takes the width of the widest of what it shows for a
    // customer, and the instruction box the height of its tallest text, so
    // that nothing beside or below the box moves as the instruction changes.
    void keep_left_column_steady();
    bool is_newest_file_mode() const;
    bool is_sex_chosen() const;
    // Image column and row of a window position on the canvas.
    int column_of(int x) const;
    int row_of(int y) const;
    // Draws the crosshairs of the marks set.
    void draw_marks(FX::FXDC& dc) const;
    void set_sex_radios(int sex);

    FX::FXRadioButton* male_radio_ = nullptr;
    FX::FXRadioButton* female_radio_ = nullptr;
    FX::FXButton* snapshot_ = nullptr;
    FX::FXComboBox* age_combo_ = nullptr;
    FX::FXComboBox* diop_combo_ = nullptr;
    FX::FXComboBox* eye_dist_combo_ = nullptr;
    FX::FXGroupBox* news_box_ = nullptr;
    FX::FXGroupBox* part1_group_ = nullptr;
    FX::FXGroupBox* part2_group_ = nullptr;
    FX::FXGroupBox* measure_group_ = nullptr;
    FX::FXLabel* help_label_ = nullptr;
    FX::FXCanvas* canvas_ = nullptr;
    FX::FXCanvas* canvas_logo_ = nullptr;
    FX::FXLabel* version_label_ = nullptr;

    std::optional<AUDIO> audio_howto_photo_, audio_howto_newphoto_, audio_howto_diop_, audio_no_photo_,
        audio_no_space_;
    std::optional<std::string> wave_howto_photo_, wave_howto_photo2_;

    bool is_twain_window_open_ = false;
    bool is_left_button_pressed_ = false;
    int haircross_x_ = 0;
    int haircross_y_ = 0;
    int click_count_ = 0;
    int selected_eye_ = 0;
    int sex_ = 0;
    int age_ = age_unknown;
    int eye_dist_mm_ = 0;
    int diop_ = 0;
};
