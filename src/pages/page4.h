#pragma once
// PAGE4: the closing page, page 4 of the tab book ("Abschluß"). The left
// column shows the shop (the owner profile), its sales text, the exit button
// and "Bestätigen", in the unattended mode a version line, and the logo; the
// right column the customer form ("Kundendaten"), the picture of the frame
// being ordered and the order form ("Brillendaten").
//
// The page may be entered when a try-on was chosen, in the single view or
// in a place of the four-frame view. Entered with a try-on in the single
// view, it takes that frame into the order form; entered without one, it
// says so and sends the user back to the try-on page, or to the portrait
// page when the try-on page cannot be entered now.
//
// The customer is looked up in table kunde by surname with customer number
// or first name ("suchen", paging with "nächster" and "voriger"); a
// customer not yet looked up is looked up once on "Bestätigen", so that a
// stored namesake is not stored twice. "Bestätigen" then books, in one
// transaction on the session's connection, the frame's sale, the customer
// row (not in the unattended mode) and one row of table buchung. A booking
// that fails is rolled back as a whole and told in an error box naming the
// step; the forms stay as they were, and a retry books once. When the
// answer of the final COMMIT was lost, the page first finds out whether the
// booking row is there before it says anything or books again.
//
// Numbers typed into the forms (lens powers, prices) are read by
// STRING_HELPER::is_real_text, a decimal comma counting as a point. An
// empty power field leaves the value of a stored customer row as it is. A
// field that is not empty is booked as typed or not at all: a text that is
// no number, or a price below 0, stops the booking and the sum with an
// error box that names the field by its captions on the screen.
//
// The code is split by concern: page4.cpp (protocol, bindings, prompts),
// page4_layout.cpp (widgets), page4_order.cpp (order data and sum),
// page4_customer.cpp (search and transfer), page4_deal.cpp (finish buttons
// and the booking).
//
// Driving the page by messages (tests, and the toolkit alike): set texts
// into the fields (`last_name()->setText(...)`), then send a key release
// with id_text (`handle(field, FXSEL(SEL_KEYRELEASE, id_text), &event)`),
// which re-checks the finish buttons; "Calc" is SEL_COMMAND with id_sum,
// "suchen"/"nächster"/"voriger" SEL_COMMAND with id_search/id_next/id_prev,
// "Bestätigen" SEL_COMMAND with id_close_deal. The question that follows a
// booking and every error box go through DIALOGS (answer MBOX_CLICKED_YES to
// continue shopping, MBOX_CLICKED_NO for the next customer).
#include <array>
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "records/kunde_table.h"
#include "shell/page.h"

class B_BUCHUNG;
class EXT_GLASSES;
class FITTING;
class KUNDEN_RDBO;
class RDBMS;

class PAGE4 final : public PAGE {
public:
    enum : FX::FXuint {
        id_close_deal = PAGE::id_last + 1,
        id_cont = PAGE::id_last + 2,
        id_text = PAGE::id_last + 3,
        id_sum = PAGE::id_last + 4,
        id_next = PAGE::id_last + 5,
        id_prev = PAGE::id_last + 6,
        id_search = PAGE::id_last + 7,
        id_canvas_logo = PAGE::id_last + 9,
        id_canvas = PAGE::id_last + 10,
        id_last = PAGE::id_last + 11,
    };

    // ---- constants
    static constexpr int caption_width = 95;
    // Text columns the fields of one customer-form row share.
    static constexpr int form_width = 34;
    // Pixels of the search buttons, the price fields and the "Calc" button.
    static constexpr int button_width = 80;
    // Text columns of the longer order fields and of every price field.
    static constexpr int text_columns = 20;
    // Text columns of each lens-value field and column head at the least;
    // create() widens them to the widest lens value in the field's font.
    static constexpr int optic_columns = 4;
    // Text columns of the frame row's fields: maker, product number, colour
    // number, size. A field takes more when the text it is given needs them.
    static constexpr std::array<int, 4> frame_row_columns{6, 3, 3, 6};
    // Share of the right column's height that the frame picture may take,
    // and the pixels kept free beside it.
    static constexpr double glasses_height_ratio = 0.18;
    static constexpr int picture_margin = 8;
    // Colour code that books the model's own colour code.
    static constexpr std::string_view farbkode_wildcard = "***";
    // Line length of the shop block and of the info box.
    static constexpr int owner_line_length = 20;
    // Delay of the goodbye prompt after an entry with a frame.
    static constexpr int bye_delay_ms = 2000;

    // ---- prompt files
    static constexpr std::string_view wave_select_glasses = "04_msg_select_glasses.wav";
    static constexpr std::string_view wave_get_assistant = "04_do_get_assistant.wav";
    static constexpr std::string_view wave_bye = "04_msg_bye.wav";
    static constexpr std::string_view wave_howto_restart = "00_howto_restart.wav";
    static constexpr std::string_view wave_nothing_found = "02_msg_nothing_found.wav";
    static constexpr std::string_view wave_doppelgaenger = "04_msg_doppelgaenger.wav";

    // The page in the main window's tab book (the whole page is built here).
    explicit PAGE4(FX::FXComposite* tabbook);
    ~PAGE4() override;
    // Creates the page on the display; then, with the fonts known, sizes the
    // lens-value fields.
    void create() override;

    // ---- the protocol (page4.cpp)
    int page_no() const override { return 4; }
    // The single view holds a try-on, or a place of the four-frame view does.
    bool start_condition() const override;
    void start(int previous) override;
    void finish(int next) override;
    void remake() override;
    void make_audios() override;
    void on_send(FX::FXObject* sender) override { on_send_audio(sender); }
    // The goodbye prompt after the running one, while it is due (not on
    // demand; an entry from the audio-help tab asks for none, but leaves
    // one that is due). Contract "not_void" (the sender; the timer's data
    // is null).
    void on_send_audio(FX::FXObject* sender);
    int label_width() const override { return caption_width; }

    // ---- order data (page4_order.cpp)
    // Takes the single view's try-on into the order form when it is another
    // frame than the one shown, sizes the picture, plays the consultant
    // prompt on the first entry and asks for the goodbye timer (not on an
    // entry from the audio-help tab: a goodbye still due keeps the timer
    // it has).
    void order_selection();
    // Empties the order form; editability and colours stay.
    void reset_order_fields();
    // "Calc": empty prices become "0", commas points, and the sum of the
    // four prices goes into the sum field, or "Fehler".
    void on_sum();
    // The sum text of the four price texts, or none when one is not a
    // number: single-precision addition in the given order, "%g", price form.
    static std::optional<std::string> sum_of_prices(const std::vector<std::string>& prices);
    // The size text of a frame: width " x " height ", " temple, each
    // whole millimetres or "kA".
    static std::string measures_text(int width, int height, int temple);
    // The factor that fits a w × h picture (sides below 2 count as 1) into
    // the room beside the right column's margin and below its height share;
    // on equality the height's.
    static double picture_factor(int w, int h, int room_width, int room_height);
    // "5.3.2026": the date caption of the order form.
    static std::string date_caption(std::chrono::year_month_day day);
    // The pixels the widest lens value takes in the font: a lens power as
    // prescriptions write it, a sign, two whole dioptres and two decimals
    // after a comma (typed) or a point (read back from the customer row),
    // "+12,25" or "-12.25". Axes ("180") and pupil distances ("64,5") are
    // shorter. Each character is counted at the widest it may be.
    static int widest_lens_value_width(const FX::FXFont& font);

    // ---- customer search and transfer (page4_customer.cpp)
    void on_search();
    void on_next();
    void on_prev();
    // A key release in the surname, product number or consultant field.
    void on_text_change();
    void search_customer();
    void prune_customerform();
    // Form to the customer row.
    void set_customerdata_to_customerform();
    // Customer row to form.
    void set_customerform_to_customerdata();
    void reset_customer_fields();
    static std::string particulars_str() { return lbl_customer_data(); }
    bool do_all_text_fields_exist() const;
    void disable_critical_buttons();

    // ---- the deal (page4_deal.cpp)
    void update_finish_buttons();
    bool is_online_order_possible() const;
    void on_close_deal();
    // The consultant text is accepted: not empty and, with a configured
    // consultant list, one of its names (trimmed and enclosed in "$").
    static bool is_assistant_accepted(std::string_view assistant, std::string_view assistant_names);
    // A booking row from the forms and the frame (null: no catalogue frame).
    // Contract "text_fields_exist".
    std::unique_ptr<B_BUCHUNG> new_booking(const EXT_GLASSES* frame) const;
    // The five prices of the booking row. Contract "exist".
    void commit_prices(B_BUCHUNG* booking, const EXT_GLASSES* frame) const;

    // ---- state for the program and its tests
    int previous_page() const { return previous_page_; }
    std::chrono::year_month_day today() const { return today_; }
    const std::shared_ptr<FITTING>& ordered_glasses() const { return ordered_glasses_; }
    const std::shared_ptr<IMAGE_PROCESSABLE>& ordered_image() const { return ordered_image_; }
    using RECHERCHE = std::vector<std::shared_ptr<KUNDEN_RDBO>>;
    const std::optional<RECHERCHE>& recherche() const { return recherche_; }
    // Position of the element shown, counted from 0.
    std::size_t recherche_cursor() const { return cursor_; }
    // A booking whose COMMIT lost its answer and whose outcome could not yet
    // be found out.
    bool has_unverified_booking() const { return unverified_ != nullptr; }

    // ---- widgets
    FX::FXVerticalFrame* right_frame() const { return right_frame_; }
    FX::FXCanvas* canvas() const { return canvas_; }
    FX::FXCanvas* canvas_logo() const { return canvas_logo_; }
    FX::FXButton* exit_btn() const { return exit_btn_; }
    FX::FXButton* close_deal_btn() const { return close_deal_btn_; }
    FX::FXButton* search_btn() const { return search_btn_; }
    FX::FXButton* next_btn() const { return next_btn_; }
    FX::FXButton* prev_btn() const { return prev_btn_; }
    FX::FXButton* sum_btn() const { return sum_btn_; }
    FX::FXGroupBox* owner_box() const { return owner_box_; }
    FX::FXGroupBox* info_box() const { return info_box_; }
    FX::FXLabel* version_label() const { return version_label_; }
    FX::FXLabel* currency_label() const { return currency_label_; }
    FX::FXLabel* date_label() const { return date_label_; }
    FX::FXGroupBox* order_box() const { return order_box_; }
    FX::FXTextField *last_name() const { return last_name_; }
    FX::FXTextField* first_name() const { return first_name_; }
    FX::FXTextField* knr() const { return knr_; }
    FX::FXTextField* street() const { return street_; }
    FX::FXTextField* street_number() const { return street_number_; }
    FX::FXTextField* zip() const { return zip_; }
    FX::FXTextField* town() const { return town_; }
    FX::FXTextField* tel() const { return tel_; }
    FX::FXTextField* eg_hersteller() const { return eg_hersteller_; }
    FX::FXTextField* eg_produktnr() const { return eg_produktnr_; }
    FX::FXTextField* eg_farbkode() const { return eg_farbkode_; }
    FX::FXTextField* eg_measures() const { return eg_measures_; }
    FX::FXTextField* eg_price() const { return eg_price_; }
    FX::FXTextField* glass() const { return glass_; }
    FX::FXTextField* surface() const { return surface_; }
    FX::FXTextField* misc() const { return misc_; }
    FX::FXTextField* misc_price() const { return misc_price_; }
    FX::FXTextField* assistant() const { return assistant_; }
    FX::FXTextField* glassl_price() const { return glassl_price_; }
    FX::FXTextField* glassr_price() const { return glassr_price_; }
    FX::FXTextField* f_sum() const { return f_sum_; }
    // The six fields of one eye: Y, sphere, cylinder, axis, pupil distance,
    // addition.
    using EYE_FIELDS = std::array<FX::FXTextField*, 6>;
    const EYE_FIELDS& right_eye() const { return right_eye_; }
    const EYE_FIELDS& left_eye() const { return left_eye_; }
    // The column heads "Y", "Sph", "Cyl", "a", "PD", "ADD" above them.
    const EYE_FIELDS& optic_heads() const { return optic_heads_; }

private:
    // A booking whose COMMIT lost its answer: the booking row's id, looked
    // up to find out whether it landed, and the rows as they were before,
    // put back when it did not.
    struct UNVERIFIED_BOOKING;
    enum class LANDED { yes, no, unknown };

    // ---- layout (page4_layout.cpp)
    void make_owner_data(FX::FXComposite* parent, int line_length);
    void make_info_box(FX::FXComposite* parent, int line_length, FX::FXuint options);
    void make_finish_btns(FX::FXComposite* parent);
    void make_customer_data(FX::FXComposite* parent);
    void make_selected_glasses_paint(FX::FXComposite* parent);
    void make_order_data(FX::FXComposite* parent);
    void make_model(FX::FXComposite* parent);
    void make_optic_quantities(FX::FXComposite* parent);
    EYE_FIELDS make_optic_values(FX::FXComposite* parent, const char* where_and_tag);
    void make_bill_values(FX::FXComposite* parent);
    void make_bill_parts(FX::FXComposite* parent);
    FX::FXTextField* new_price_field(FX::FXComposite* parent, FX::FXuint options);
    // A one-column matrix with the order matrix's options, for one cell.
    FX::FXMatrix* new_cell(FX::FXComposite* parent);
    // A text field of the order form's longer kind in its own cell.
    FX::FXTextField* new_order_text(FX::FXComposite* parent);
    // Blank read-only cells that hold the grid's widths.
    void make_blank_cells(FX::FXComposite* parent, int count, int columns, FX::FXuint options);
    // The widget relays its messages to the page under the id; the key
    // releases of id_text run on_text_change (one binding however often
    // registered).
    void relay_text_changes(FX::FXWindow* widget);
    void relay_command(FX::FXWindow* widget, FX::FXuint id, void (PAGE4::*handler)());
    void on_paint();

    // ---- order data (page4_order.cpp)
    void show_catalogue_frame(const EXT_GLASSES& frame);
    void show_other_try_on();
    void fit_picture();
    // Each field of the frame row as wide as its text, at least its own
    // number of columns.
    void fit_frame_row();
    // The lens-value fields and their column heads as wide as the widest
    // lens value, at least optic_columns, so that heads and fields line up.
    void fit_lens_value_columns();
    void set_frame_row_editable(bool editable);

    // ---- customer (page4_customer.cpp)
    // Runs the customer search with the customer's row object as search
    // values; none when the query failed, told in an error box after `lead`
    // (what did not happen because of it, with its line break).
    std::optional<RECHERCHE> recherche_for_customer(const std::string& lead = {});
    // The hits with the typed row object appended; the first hit shown.
    void show_hits(RECHERCHE hits);
    void show_recherche_element(std::size_t position);

    // ---- typed numbers (page4_order.cpp)
    // A number field of the order form whose text cannot be taken as typed,
    // and the German sentence that names it by the captions on the screen
    // and says why.
    struct REFUSED_NUMBER {
        FX::FXTextField* field = nullptr;
        std::string reason;
    };
    // The first number field, in the order of the screen, that is not empty
    // and holds no number, or holds a price below 0; with `prices_only` the
    // four price fields alone.
    std::optional<REFUSED_NUMBER> refused_number(bool prices_only) const;
    // An error box: what did not happen, a line break, why; the field to
    // mend gets the focus.
    void refuse(const std::string& what_failed, FX::FXTextField* field, const std::string& why);

    // ---- the deal (page4_deal.cpp)
    // Whether every text of the forms fits its column; the first that does
    // not is named in an error box with its length and limit and gets the
    // focus.
    bool do_form_texts_fit();
    // The booking in one transaction; true when it landed (the user has
    // been told of any failure).
    bool book(EXT_GLASSES* frame);
    // Whether the booking of an unverified COMMIT landed; the row state is
    // put back when it did not.
    LANDED verify_unverified();
    void ask_continue_shopping();

    // The prompt plays even when prompts only play on demand, and is then
    // not recorded in the history (its logging flag is put back after).
    void play_forced(std::string_view file, bool sync);
    // The frame of the chosen try-on when it is a catalogue frame.
    static EXT_GLASSES* chosen_frame();
    static std::string text_of(const FX::FXTextField* field);
    static void set_text(FX::FXTextField* field, std::string_view text);
    // A number field's text with a decimal comma read as a point.
    static std::string number_text(const FX::FXTextField* field) { return decimal_point_text(text_of(field)); }

    FX::FXVerticalFrame* right_frame_ = nullptr;
    FX::FXCanvas* canvas_logo_ = nullptr;
    FX::FXCanvas* canvas_ = nullptr;
    FX::FXButton* exit_btn_ = nullptr;
    FX::FXButton* close_deal_btn_ = nullptr;
    FX::FXButton* search_btn_ = nullptr;
    FX::FXButton* next_btn_ = nullptr;
    FX::FXButton* prev_btn_ = nullptr;
    FX::FXButton* sum_btn_ = nullptr;
    FX::FXGroupBox* owner_box_ = nullptr;
    FX::FXGroupBox* info_box_ = nullptr;
    FX::FXLabel* version_label_ = nullptr;
    FX::FXLabel* currency_label_ = nullptr;
    FX::FXLabel* date_label_ = nullptr;
    FX::FXGroupBox* order_box_ = nullptr;
    FX::FXTextField *last_name_ = nullptr, *first_name_ = nullptr, *knr_ = nullptr, *street_ = nullptr,
                    *street_number_ = nullptr, *zip_ = nullptr, *town_ = nullptr, *tel_ = nullptr;
    // Declared by the customer form's description, never made: the form
    // has no e-mail fields.
    FX::FXTextField *email1_ = nullptr, *email2_ = nullptr;
    FX::FXTextField *eg_hersteller_ = nullptr, *eg_produktnr_ = nullptr, *eg_farbkode_ = nullptr,
                    *eg_measures_ = nullptr, *eg_price_ = nullptr;
    FX::FXTextField *glass_ = nullptr, *surface_ = nullptr, *misc_ = nullptr, *misc_price_ = nullptr,
                    *assistant_ = nullptr, *glassl_price_ = nullptr, *glassr_price_ = nullptr, *f_sum_ = nullptr;
    EYE_FIELDS right_eye_{}, left_eye_{}, optic_heads_{};

    int previous_page_ = 0;
    // An entry with a frame, not from the audio-help tab, asked for the
    // goodbye and it has not played: a visit to that tab, which replays a
    // prompt and comes straight back, leaves it due.
    bool goodbye_due_ = false;
    std::chrono::year_month_day today_{};
    std::shared_ptr<FITTING> ordered_glasses_;
    std::shared_ptr<IMAGE_PROCESSABLE> ordered_image_;
    std::optional<RECHERCHE> recherche_;
    std::size_t cursor_ = 0;
    std::shared_ptr<UNVERIFIED_BOOKING> unverified_;
};
