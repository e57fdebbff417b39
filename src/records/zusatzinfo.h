#pragma once
// Table zusatzinfo: for one frame model, the values derived from its
// photograph (background grey levels, lens box, symmetry axis, upper edge,
// lens colour, frame colour, thickness, a base point) and how often the
// frame was chosen in a consultation. At most one row per model.
#include "database/rdb_table_head.h"
#include "database/rdb_table_row.h"
#include "imaging/pixel.h"

#include <optional>
#include <string>

class H_ZUSATZINFO final : public RDB_TABLE_HEAD {
public:
    static constexpr int id_id = 1, id_hits = 2, id_thickness = 3, id_fg_gray90 = 4, id_fg_hue = 5,
                         id_fg_saturation = 6, id_color = 7, id_bg_maxgray = 8, id_bg_mingray = 9, id_bg_medgray = 10,
                         id_bg_dark = 11, id_lens_rgb = 12, id_symmetry_axis = 13, id_upper_edge = 14,
                         id_scheibenhoehe_in_pixel = 15, id_scheibenbreite_in_pixel = 16, id_base_row = 17,
                         id_base_column = 18, id_zeitstempel = 19, id_modell_id = 20;
    static constexpr int id_parent_id = id_modell_id;

    // The parent is the model head.
    explicit H_ZUSATZINFO(const RDB_TABLE_HEAD* parent);

    // The try-on count: raised by store_hits alone, so that saving the
    // analysis values never writes back a stale count.
    bool is_counter_id(int column_id) const override { return column_id == id_hits; }
};

class B_ZUSATZINFO final : public RDB_TABLE_ROW {
public:
    // The largest packed colour, white.
    static constexpr int max_rgb = 0xFFFFFF;

    int hits = 0;
    float thickness = 0.0f;
    int fg_gray90 = 0;
    // Hue (radians) and saturation of the frame colour named by `color`.
    // A grey frame has hue -1; a NULL hue (no colour recorded) is none.
    // Either counts as no hue in the similarity of frames.
    std::optional<float> fg_hue;
    float fg_saturation = 0.0f;
    std::optional<std::string> color, zeitstempel;
    // Grey levels 0 … 255 of the photograph's background.
    int bg_maxgray = 0, bg_mingray = 0, bg_medgray = 0;
    bool bg_dark = false;
    int symmetry_axis = 0, upper_edge = 0;
    int scheibenhoehe_in_pixel = 0, scheibenbreite_in_pixel = 0;
    int base_row = 0, base_column = 0;
    int modell_id = 0;

    const RDB_TABLE_HEAD& head() const override;
    // Stored and belonging to a model.
    bool is_valid() const override;
    // The id.
    std::optional<std::string> out() const override;

    // --- lens colour: held as three channels, stored packed in lens_rgb.
    // Black means none was recorded, white means no lens.
    int lens_r() const { return lens_r_; }
    int lens_g() const { return lens_g_; }
    int lens_b() const { return lens_b_; }
    // The lens colour; white when none was recorded.
    PIXEL lens_pixel() const;
    bool is_there_lens_pixel() const;
    bool is_trivial_lens() const;
    // Takes the colour when every channel lies in 0 … 255; otherwise nothing changes.
    void set_lens_rgb(int red, int green, int blue);
    int combine_rgb() const { return lens_r_ * 65536 + lens_g_ * 256 + lens_b_; }
    // Requires 0 ≤ c ≤ max_rgb ("rgb_is_24bit").
    void extract_rgb(int c);

    // Forgets the scale values: lens box and background grey levels.
    void reset_scale();
    void set_bg_dark(bool dark) { bg_dark = dark; }

    // --- try-on count: `hits` is the count as read plus the try-ons counted
    // here and not yet stored.
    void inc_hits() {
        ++hits;
        ++pending_hits_;
    }
    // The try-ons counted since the last store_hits that reached the database.
    int pending_hits() const { return pending_hits_; }
    // Raises column hits by the pending try-ons in the database itself
    // (hits = hits + n, one UPDATE), so that another row object or another
    // workstation counting the same frame is never overwritten; then reads
    // the count back. Requires a connected database. A row the database does
    // not hold (a model without extra information) has no count to raise:
    // nothing is sent and false is answered. Nothing pending: nothing sent,
    // true. Otherwise the answer is whether the statement worked; the
    // pending try-ons stay for a later call only when it surely did not (a
    // lost answer may have counted them).
    bool store_hits(RDBMS& db);

protected:
    void put_column(std::string_view value, int column_id) override;
    RDB_VALUE column_item(int column_id) const override;

private:
    int lens_r_ = 0, lens_g_ = 0, lens_b_ = 0;
    int pending_hits_ = 0;

    template <class ROW>
    static auto integer_column(ROW& row, int column_id);
};
