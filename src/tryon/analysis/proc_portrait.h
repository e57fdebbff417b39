#pragma once
// The portrait analysis: the customer's portrait picture together with the
// two eye positions, which are the picture's reference points (so every
// crop, scale, rotation, mirror and move of the picture carries them along).
//
// From the eyes it derives what the try-ons need of the face: the eye
// distance in pixels, the centre between the eyes, the angle of the eye line,
// the real-size scale (eye distance in pixels over the customer's pupil
// distance in millimetres), the expected face height and whether the two
// positions are plausible. It crops the portrait around the eyes, and it
// moves a clicked eye to the centre of the iris around the click (the pupil
// localisation, in pupil_localisation.cpp).
//
// Eyes are numbered 1 and 2 in the order the portrait page sets them; eye 1
// need not be the left one. A position of 0 means "not set".
//
// Creation has two steps like its base: construct, then make_special (or
// make_with_ext_info); both give it two eyes at 0.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "imaging/proc_image.h"

class EXT_PORTRAIT;

class PROC_PORTRAIT : public PROC_IMAGE {
public:
    // The angle of a vertical eye line (dx = 0), whatever the sign of dy.
    static constexpr double vertical_angle = 1.570796325;

    PROC_PORTRAIT() = default;
    ~PROC_PORTRAIT() override = default;

    // ---- creation (the second step)

    // A clone of the prototype loaded with the bytes, both eyes at 0; false
    // when the bytes cannot be decoded.
    [[nodiscard]] bool make_special(const std::string& image_file_bytes, const IMAGE_PROCESSABLE& prototype);
    // The same with the whole content of an existing file ("file_exists");
    // false when it cannot be read or decoded.
    [[nodiscard]] bool make_special_from_file(const std::filesystem::path& file, const IMAGE_PROCESSABLE& prototype);
    void make_with_ext_info(EXT_IMAGE& record) override;

    // ---- the record
    EXT_PORTRAIT* ext_portrait() const;
    void set_ext_portrait(EXT_PORTRAIT* record);

    // ---- the eyes: columns (eye_x) and rows (eye_y) indexed 1..2, written
    // by the portrait page straight into these arrays.
    // Contract "two_eyes": the analysis was made (make_special,
    // make_with_ext_info) and its eyes not taken away.
    HOTSPOT_ARRAY& eye_x() const;
    HOTSPOT_ARRAY& eye_y() const;
    // Invariant "two_eyes": both arrays with exactly two items.
    void set_eyes(std::shared_ptr<HOTSPOT_ARRAY> xs, std::shared_ptr<HOTSPOT_ARRAY> ys);

    // ---- eye geometry
    int dx() const;
    int dy() const;
    int eye_distance_in_pixel() const;
    int eyes_center_x() const;
    int eyes_center_y() const;
    // atan(dy / dx) in −π/2..π/2; vertical_angle when dx = 0.
    double angle_eye_line() const;
    int face_height_in_pixel_expected() const;
    // Both eyes set and each at least half the horizontal eye distance away
    // from the left and the right border (room for a frame).
    bool eye_positions_ok() const;
    // The picture is tall enough for the face the eye distance implies, and
    // the eye line is tilted by less than 15 degrees.
    bool are_eye_positions_plausible() const;

    // ---- scale
    double eye_distance_in_mm() const { return eye_distance_in_mm_; }
    // Contract "positive".
    void set_apparent_eye_distance_in_mm(double millimetres);
    int reference_length_in_pixel() const override { return eye_distance_in_pixel(); }
    double reference_length_in_mm() const override { return eye_distance_in_mm_; }
    // Lens power read by the try-on page's view through the lens; nothing
    // sets it.
    double dioptries() const { return dioptries_; }

    // ---- crop: at most w × h pixels around the eyes, always inside the
    // picture; nothing when the rectangle would be empty. Contract "is_pos".
    void crop_to_center(int w, int h);

    // ---- pupil localisation (pupil_localisation.cpp)

    // Moves eye k (1 or 2) to the centre of the iris around it when a
    // convincing one is found: rims that pass the consistency check (also
    // after a repeated search), both with the iris's polarity (bright
    // outside, dark inside), and a centre darker than the clicked spot.
    // Otherwise the eye stays.
    void localise_pupil(int k);
    // Three points of the iris boundary crossing row i near columns b..c
    // (profile over min(a, b)..max(c, e)); into slots 1..3 when slot 1 holds
    // row 0, otherwise into slots 4..6.
    void determine_3points_on_iris_boundary(int i, int a, int b, int c, int e);
    // Moves eye k to the centre of the circle of the expected iris radius
    // that fits the six points best, searched around column jc, when that
    // centre lies less than the iris diameter (city-block) from the eye.
    void put_eye_at_best_fit_to_iris_points(int jc, int k);
    // The expected iris diameter: eye distance × 12 div 65.
    int iris_diameter_in_pixel() const;
    // Strength of a vertical edge: |prewitt_row|.
    int contrast(int i, int j) const;
    // Rows and columns of the six boundary points of the last localisation
    // (slots 1..6); none before the first.
    const std::optional<HOTSPOT_ARRAY>& iris_points_i() const { return iris_points_i_; }
    const std::optional<HOTSPOT_ARRAY>& iris_points_j() const { return iris_points_j_; }

protected:
    PROC_PORTRAIT(const PROC_PORTRAIT&) = default;
    PROC_PORTRAIT& operator=(const PROC_PORTRAIT&) = default;
    std::shared_ptr<IMAGE_PROCESSABLE> shallow_copy() const override;

private:
    void make_eyes();
    // Boundary search on row i over the window starting at column lo, 2w + 1
    // columns wide, held inside the picture.
    void search_window(int i, int lo, int w);
    void set_iris_point(int slot, int row, int column);
    // The rims in the six slots are about as long as each other and their
    // middle points about one iris diameter apart.
    bool are_rims_consistent() const;
    // The left rim's middle point has a bright left side, the right one's a
    // bright right side.
    bool do_rims_have_iris_polarity() const;
    // Mean grey of a small window around the point.
    int grey_around(int row, int column) const;
    // The centre of the circle of the expected iris radius that fits the
    // six points best, searched around column jc; none when no candidate
    // fits better than six times D squared.
    std::optional<reference_points::POINT> best_fit_to_iris_points(int jc) const;
    // Moves eye k to the centre when it lies in the picture and less than
    // the iris diameter (city-block) from the eye.
    void move_eye_when_near(reference_points::POINT centre, int k);

    std::optional<HOTSPOT_ARRAY> iris_points_i_;
    std::optional<HOTSPOT_ARRAY> iris_points_j_;
    double dioptries_ = 0.0;
    double eye_distance_in_mm_ = 0.0;
};
