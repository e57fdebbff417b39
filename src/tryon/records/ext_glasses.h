#pragma once
// The frame record: one catalogue frame, that is one product of one model,
// as the frame query delivers it. It joins the frame's six catalogue rows
// (manufacturer, collection, model, extra information, product and image
// archive), loads the frame's pictures from the database when they are first
// asked for, keeps the analysis image the try-on works on (PROC_GLASSES),
// answers prices and the length unit, carries the distance set by the
// similar-frames search and counts how often the frame was chosen.
//
// It is also the store of the frame photograph's analysis values
// (FRAME_ANALYSIS_STORE): guarded writers that fill unset values (0) and
// replace set ones only while overwriting is switched on, processing marks,
// tests of the lens box, and writers of the pictures into the database and
// into files. The writers change the row objects only; the values reach the
// database when the extra-info row is stored (store_zusatzinfo).
//
// Rows and sharing. The rows hang in a tree along their foreign keys:
// hersteller at the root, kollektion below it, modell below that, with
// zusatzinfo and produkt its two children; bildarchiv is outside the tree.
// A copy (the try-on's working copy) has row objects of its own for modell
// and bildarchiv and shares the other four with the record it was copied
// from: analysis values written through the copy are the original's too.
//
// Pictures. The model's photograph, its thumbnail and the archive pictures
// are decoded on first use and held by their rows; the photograph's bytes
// are read from the database at most once per record and kept when the
// decoded picture is released. Damaged bytes are catalogue data, not a
// fault: the photograph is then a white placeholder and is_image_ok is false.
//
// Creation: construct with the connection and the photograph prototype (a
// frame query may then give a thumbnail prototype of its own), hand every
// cell of one result row to put_item (RDB_OBJECT::put), then
// establish_invariant.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "database/rdb_object.h"
#include "imaging/ext_image.h"
#include "records/bildarchiv.h"
#include "records/hersteller.h"
#include "records/kollektion.h"
#include "records/modell.h"
#include "records/produkt.h"
#include "records/zusatzinfo.h"
#include "tryon/records/frame_analysis_store.h"

class COLOR;
class PROC_GLASSES;
class RDBMS;

class EXT_GLASSES final : public EXT_IMAGE, public RDB_OBJECT, public FRAME_ANALYSIS_STORE {
public:
    using IMAGE = std::shared_ptr<IMAGE_PROCESSABLE>;

    // ---- creation and filling
    // prepare_for_data(db, prototype): empty rows, the connection and the
    // prototype of every picture the record decodes.
    EXT_GLASSES(RDBMS& db, IMAGE prototype);
    static std::shared_ptr<EXT_GLASSES> make(RDBMS& db, IMAGE prototype);
    ~EXT_GLASSES() override;

    using EXT_IMAGE::prepare_for_data;
    void prepare_for_data(RDBMS& db, IMAGE prototype);
    // Takes the connection and makes the rows afresh; the prototypes stay.
    void prepare_for_data(RDBMS& db) override;
    // The six rows created empty, and the row tree.
    void make_data_fields() override;
    // set_bild_prototype, then set_bildchen_prototype.
    void set_prototype(IMAGE prototype) override;
    // For the photograph of the model and the archive pictures.
    void set_bild_prototype(IMAGE prototype);
    const IMAGE& bild_prototype() const { return bild_prototype_; }
    // For the thumbnail.
    void set_bildchen_prototype(IMAGE prototype);

    // One result cell into the row of its source table (by the catalogue
    // database head's table number); cells of other tables, bildarchiv
    // included, and computed columns are dropped.
    void put_item(std::string_view value, std::string_view table_name, std::string_view column_name) override;
    // New rows take their parent row's id as foreign key (a model without
    // extra information gets its zusatzinfo.modell_id). Contracts
    // "root_is_not_new" and the invariant.
    void establish_invariant() override;
    // The database connection. Contract "data_source_connected": set.
    RDBMS& brillen() const override;
    // The catalogue database head.
    const RDB_HEAD* head() const override;

    // Invariant clauses.
    bool same_modell() const;
    bool same_kollektion() const;
    bool same_hersteller() const;

    // ---- rows
    B_HERSTELLER& hersteller() { return *hersteller_; }
    const B_HERSTELLER& hersteller() const { return *hersteller_; }
    B_KOLLEKTION& kollektion() { return *kollektion_; }
    const B_KOLLEKTION& kollektion() const { return *kollektion_; }
    B_MODELL& modell() { return *modell_; }
    const B_MODELL& modell() const { return *modell_; }
    B_ZUSATZINFO& zusatzinfo() { return *zusatzinfo_; }
    const B_ZUSATZINFO& zusatzinfo() const override { return *zusatzinfo_; }
    B_PRODUKT& produkt() { return *produkt_; }
    const B_PRODUKT& produkt() const { return *produkt_; }
    B_BILDARCHIV& bildarchiv() { return *bildarchiv_; }
    const B_BILDARCHIV& bildarchiv() const { return *bildarchiv_; }

    // ---- identity and copy
    // The product's id; 0 for an empty record.
    int id() const override { return produkt_->id(); }
    bool is_known() const { return produkt_->is_known(); }
    // The try-on's working copy: its own model and archive rows (holding no
    // decoded picture, sharing the bytes read), the other rows shared, no
    // analysis image. Equal to this record.
    std::shared_ptr<EXT_GLASSES> copy() const;
    // Takes over the other record's hersteller, kollektion, modell,
    // zusatzinfo and bildarchiv row objects (not produkt).
    void put_share(const EXT_GLASSES& other);
    // Copy the given row's values into the record's own row object.
    void set_hersteller(const B_HERSTELLER& row);
    void set_kollektion(const B_KOLLEKTION& row);
    // A value counts as unset when it is 0.
    static bool is_trivial(double value) { return value == 0.0; }

    // ---- pictures
    // server_image (inherited): the model's photograph, decoded on first use;
    // a white placeholder when the bytes are missing or damaged.
    // False while the placeholder stands for the photograph.
    bool is_image_ok() const { return is_image_ok_; }
    // The thumbnail, decoded on first use; the white placeholder when the
    // database has none or it is damaged.
    IMAGE preview() override;
    bool is_preview_ok() const { return modell_->is_db_bildchen_ok(); }
    // The archive's "Original" picture of the model, else server_image.
    IMAGE raw_image() override;
    // The archive's partial picture (colour variants); none when there is none.
    IMAGE variants_image();
    // The thumbnail's bytes as the database holds them (empty when none).
    std::string thumbnail_bytes() override;
    // The model is marked as needing a picture ("#").
    bool is_image_required() const;
    void set_image(IMAGE image);
    void set_preimage(IMAGE image);
    // Takes over the photograph bytes the other record has read.
    void set_bild_string_like(const EXT_GLASSES& other);

    // Releasing: the analysis image and the photograph; the thumbnail; the
    // archive pictures. The photograph's bytes stay; nothing is read.
    void empty_bild();
    void empty_bildchen();
    void empty_bildarchiv();
    // empty_bild and empty_bildarchiv; the thumbnail stays.
    void reset_bild() override;
    // empty_bild, empty_bildchen, empty_bildarchiv.
    void delete_images() override;
    void empty_cache() override { delete_images(); }
    // Forgets the analysis image and the pictures without destroying them.
    void reset_without_gc();

    // ---- analysis image and lens
    // Made on first use on server_image: with a visible lens colour stored,
    // of the lens-showing kind. Contract "pairing_ok".
    std::shared_ptr<PROC_GLASSES> proc_glasses();
    std::shared_ptr<PROC_GLASSES> cached_glasses() const;
    // The stored lens colour; black (unset) reads as white.
    PIXEL lens_pixel() const { return zusatzinfo_->lens_pixel(); }
    bool is_there_lens_pixel() const { return zusatzinfo_->is_there_lens_pixel(); }
    PIXEL excluded_pix() const override { return lens_pixel(); }
    bool is_excluded_pix_set() const override { return is_there_lens_pixel(); }
    bool is_bg_darker_than_fg() const { return zusatzinfo_->bg_dark; }

    // ---- prices, units, search distance, hits
    // The product's price when above 0, else the model's.
    float preis_number() const;
    // "%g" of the price through STRING_HELPER::to_price (89 → "89.00",
    // 1234567 → "1.23457e+06"); empty when the price is not above 0.
    std::string preis_ohne_symbol() const;
    // The price with p1 % and then p2 % added, raised to the next multiple
    // of 10, as a price text; nothing when price or p2 is not above 0.
    // Contract "are_percent": p1, p2 >= 0.
    std::optional<std::string> preis_approx(double p1, double p2) const;
    // The collection's length unit, "mm" when it has none.
    std::string length_unit() const override;
    // Millimetres per length unit; 1 when the collection has none.
    float length_unit_in_mm() const override;
    double scheibenhoehe_in_mm() const override;
    double scheibenbreite_in_mm() const override;
    float sim_dist() const { return sim_dist_; }
    void set_sim(float distance) { sim_dist_ = distance; }
    // One more hit in the row object.
    void inc_history();
    // Raises the database's count by the hits counted in the row object
    // since the last store (hits = hits + n). Nothing is written for a model
    // without extra information; false then, or when the statement failed.
    bool store_history();

    // ---- stored analysis values: writers
    bool is_overwrite_on() const override { return is_overwrite_on_; }
    void set_overwrite(bool on) { is_overwrite_on_ = on; }
    // Each of the three guarded on its own. Contract "is_color_type": each in
    // 0..255. A lower level above the upper one raises the upper to it.
    void set_gray(int lower, int med, int upper) override;
    // Contracts "nonneg".
    void set_symmetry(int column) override;
    void set_upper_edge(int row) override;
    // The lens box; then the product's lens height derived from it unless
    // the manufacturer records frame heights.
    void set_scale_horizontal(int scheibenbreite_in_pixel) override;
    void set_scale_vertical(int scheibenhoehe_in_pixel) override;
    // The lens box alone, each guarded: the try-on's own measuring of a
    // frame without values never changes the sizes a customer buys.
    // Contract "nonneg".
    void set_lens_box_in_pixel(int scheibenbreite_in_pixel, int scheibenhoehe_in_pixel);
    // Both or neither: when overwriting or both stored values are 0.
    void set_height_base(int row, int column) override;
    void set_thickness(double thickness);
    // Hue in radians, −1 for a grey frame.
    void set_fg_hue(double hue);
    void set_fg_gray90(int grey);
    // Name, hue and saturation of the bin's colour; none resets the three.
    // Written when overwriting or no colour name is stored.
    void set_color(const COLOR* colour);
    void set_lens_rgb(int red, int green, int blue) override;
    void set_bg_is_dark(bool dark);
    // Clears the lens box and the grey levels and marks the model "P".
    void reset_zusatzinfo();

    // ---- processing marks of the model
    void set_need_preprocessing();
    void set_no_box_measures();
    void set_preprocessing_mark_off();
    bool is_preprocessing_required() const;
    bool are_box_measures_set() const;
    bool is_scale_set() const;
    bool is_scale_preprocessing_done() const;

    // ---- into the database and into files
    // Writes the extra-info row: an update of the model's row when the
    // database holds one (also when the record did not know it), else an
    // insert. False when nothing was stored. The hit count is not part of
    // it (store_history). Contract "modell_is_known".
    bool store_zusatzinfo();
    // Contracts "table_exists", "image_exists". Whether both statements worked.
    bool store_image(IMAGE image);
    bool store_preimage();
    // Contracts "dir_exists", "table_exists". Whether the file was written.
    bool save_image(const std::filesystem::path& dir);
    bool save_preimage(const std::filesystem::path& dir);

protected:
    EXT_GLASSES(const EXT_GLASSES& other);

    IMAGE held_server_image() override;
    std::shared_ptr<PROC_IMAGE> new_proc_image() const override;

private:
    void build_tree();
    // Forgets the analysis image and detaches it from the record and the photograph.
    void detach_glasses();
    // The guard of the writers: overwriting is on or the stored value is 0.
    bool may_write(double stored) const { return is_overwrite_on_ || is_trivial(stored); }
    void put_zusatzinfo(int column_id, const std::string& text);
    // The product's lens height from a lens box: height_pixels × lens width / width_pixels.
    void derive_scheibenhoehe(long long height_pixels, int width_pixels);
    // Gives the archive row its model on first use.
    void attach_bildarchiv();
    void put_mark(std::string_view mark);

    std::shared_ptr<B_HERSTELLER> hersteller_;
    std::shared_ptr<B_KOLLEKTION> kollektion_;
    std::shared_ptr<B_MODELL> modell_;
    std::shared_ptr<B_ZUSATZINFO> zusatzinfo_;
    std::shared_ptr<B_PRODUKT> produkt_;
    std::shared_ptr<B_BILDARCHIV> bildarchiv_;
    // Kept for rows made afresh; the photograph's also makes the placeholder.
    IMAGE bild_prototype_, bildchen_prototype_;
    bool is_overwrite_on_ = false;
    bool is_image_ok_ = true;
    float sim_dist_ = 0.0F;
};
