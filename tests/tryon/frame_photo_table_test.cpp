// Every frame photograph of the shop's table (frame_photo_table.h) laid on
// a face as the try-on page does it, its catalogue row stating its true
// lens width, lens height and bridge, the program measuring the photograph
// itself (no stored analysis values), once with the frame's own lens and
// once with a chosen tint, a half-transparent red. Each is laid on within
// 5 % of its true width and 2 pixels of the pupils' middle, with nothing of
// its backdrop on the face and no specks in its lenses, its own tint (a
// gradient as a gradient) at both pupils where the photograph shows one
// and the red at both pupils; or it is refused, where its rim comes within 12
// levels of the backdrop around it. Nothing else passes.
//
// Rows the program does not yet lay on as it should are listed with what
// still shows wrong (still_wrong); they too are laid on at their true size
// or refused.
//
// FRAME_TABLE_REPORT=1 prints one line a row of what was measured; a row
// runs alone by its name, e.g.
//   --gtest_filter='*/shop_round_gold2_grey90_clear'.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "frame_photo_table.h"
#include "shop_tryon_support.h"

namespace frame_photo_table {

void PrintTo(const ROW& row, std::ostream* out) { *out << row.name; }

}  // namespace frame_photo_table

using namespace shop_tryon;
using frame_photo_table::ROW;

namespace {

// The chosen tint: a half-transparent red.
const PIXEL chosen_red(200, 30, 30);
constexpr int half_transparent = 128;

// What one put-on shows on the face.
struct SEEN {
    // The painted width against the frame's true width, in per cent off,
    // and the painted middle's distance from the pupils' middle.
    double width_off = 0.0, centre_off = 0.0;
    PIXEL left_pupil, right_pupil;
    // Face pixels that show the photograph's backdrop, and specks in the
    // lenses' middles.
    int backdrop = 0, specks = 0;
    // How much darker the lenses' middles are at their top than at their
    // bottom, in grey levels.
    int darker_above = 0;
};

// The photograph's pixels that show its backdrop alone: four face pixels
// from the frame, where the edges blend.
std::vector<bool> backdrop_on_face_would_show(const SHOP_PHOTO& photo, const ON_FACE& face) {
    return backdrop_alone(photo, 1.0 + 4.0 / face.e);
}

// What the put-on shows, against where the drawn frame belongs on the
// face: backdrop counted where the photograph shows its backdrop alone and,
// through a clear lens kept as it is, in the lens's middle; specks counted
// row by row in a lens whose tint fades downward.
enum class LENS_SHOWN { clear, tinted, fading };

SEEN look_at(const PICTURE& put_on, const SHOP_PHOTO& photo, const ON_FACE& face, const std::vector<bool>& backdrop,
             LENS_SHOWN lens) {
    SEEN seen;
    const DRAWN& d = photo.drawn;
    // The width is taken across the rims' lower half, which the temples
    // (above the lenses' middle) do not reach: a thin temple's stub the
    // put-on leaves out does not make the frame narrower.
    int left = face_width, right = -1;
    for (int r = 0; r < face_height; ++r)
        for (int c = 0; c < face_width; ++c) {
            const int changed = channel_difference(at(put_on, r, c), fitting_test::skin);
            if (changed > 8 && face.row_of(r) >= d.lens_row) {
                left = std::min(left, c);
                right = std::max(right, c);
            }
            if (changed <= 30) continue;
            const int row = face.row_of(r), column = face.column_of(c);
            const bool inside = row >= 0 && row < photo.height && column >= 0 && column < photo.width;
            if (!inside || backdrop[static_cast<std::size_t>(row) * photo.width + column]) ++seen.backdrop;
        }
    const double true_width = (d.rim_right - d.rim_left + 1) * face.e;
    seen.width_off = right < left ? -100.0 : 100.0 * ((right - left + 1) / true_width - 1.0);
    seen.centre_off = right < left ? face_width : (left + right + 1) / 2.0 - (eyes.x1 + eyes.x2) / 2.0;
    seen.left_pupil = at(put_on, eyes.y1, eyes.x1);
    seen.right_pupil = at(put_on, eyes.y2, eyes.x2);
    for (const LENS_MIDDLE& middle : lens_middles(face, photo)) {
        seen.specks += specks(put_on, middle, lens == LENS_SHOWN::fading).count;
        for (int r = middle.top; r <= middle.bottom && lens == LENS_SHOWN::clear; ++r)
            for (int c = middle.left; c <= middle.right; ++c)
                if (middle.counts(r, c) && channel_difference(at(put_on, r, c), fitting_test::skin) > 30)
                    ++seen.backdrop;
        // Of the two lenses, the mean.
        seen.darker_above += darker_above(put_on, middle) / 2;
    }
    return seen;
}

std::string format(const char* pattern, double a, double b = 0, double c = 0, double d = 0) {
    char text[160];
    std::snprintf(text, sizeof text, pattern, a, b, c, d);
    return text;
}

std::string pupils(const SEEN& seen) {
    return format("%.0f/%.0f", channel_difference(seen.left_pupil, fitting_test::skin),
                  channel_difference(seen.right_pupil, fitting_test::skin));
}

// Whether the photograph shows the lens's tint beyond doubt: its colour at
// the lens's middle stands out from the backdrop behind it by 25 levels or
// more, as a rim that must be found does (a grey tint on black, or a 10 %
// tint on white, barely shows, and the program may take it for clear).
bool tint_shows(const SHOP_PHOTO& photo) {
    const DRAWN& d = photo.drawn;
    if (!d.lens_colour) return false;
    const PIXEL behind =
        backdrop_at(photo.frame, (d.row_opening_left + d.row_opening_right + 1) / 2.0, d.lens_row + 0.5);
    return channel_difference(*d.lens_colour, behind) >= 25;
}

// The row's photograph, drawn once: the row under test and the two after
// it are drawn on threads of their own, so that drawing the next rows
// overlaps the put-ons of this one.
SHOP_PHOTO drawn(const ROW& row) {
    static const std::vector<ROW> table = frame_photo_table::rows();
    static std::map<std::string, std::future<SHOP_PHOTO>> ahead;
    const auto here = std::find_if(table.begin(), table.end(), [&](const ROW& r) { return r.name == row.name; });
    for (auto next = here; next != table.end() && next - here <= 2; ++next)
        if (!ahead.count(next->name))
            ahead.emplace(next->name, std::async(std::launch::async, [frame = next->frame] { return draw(frame); }));
    const auto found = ahead.find(row.name);
    if (found == ahead.end()) return draw(row.frame);
    SHOP_PHOTO photo = found->second.get();
    ahead.erase(found);
    return photo;
}

// What is wrong with a frame laid on, in words: seen with its own lens
// (tinted where the photograph shows a tint, fading downward) and with
// the chosen red.
std::vector<std::string> faults_when_laid_on(const SEEN& mine, const SEEN& red, bool tinted_lens, bool fading) {
    std::vector<std::string> faults;
    if (mine.backdrop > 0 || red.backdrop > 0) faults.push_back("backdrop on the face");
    if (mine.specks > 0 || red.specks > 0) faults.push_back("specks in the lenses");
    // Both lenses alike at the pupils, the frame's own tint there.
    if (channel_difference(mine.left_pupil, mine.right_pupil) > 12) faults.push_back("the two lenses differ");
    if (tinted_lens && (channel_difference(mine.left_pupil, fitting_test::skin) <= 4 ||
                        channel_difference(mine.right_pupil, fitting_test::skin) <= 4))
        faults.push_back("its own tint not at both pupils");
    if (tinted_lens && fading && mine.darker_above < 15) faults.push_back("its gradient tint lost");
    // The chosen red fills both lenses alike.
    for (const PIXEL& pupil : {red.left_pupil, red.right_pupil})
        if (pupil.red() - std::max(pupil.green(), pupil.blue()) < 30 ||
            channel_difference(pupil, fitting_test::skin) <= 20) {
            faults.push_back("the chosen red not at both pupils");
            break;
        }
    if (channel_difference(red.left_pupil, red.right_pupil) > 12)
        faults.push_back("the red differs between the lenses");
    return faults;
}

// What breaks the rule that never bends: a frame laid on at a size it does
// not have, or off the pupils' middle.
std::vector<std::string> wrong_size_or_place(const SEEN& mine) {
    std::vector<std::string> faults;
    if (std::abs(mine.width_off) > 5.0) faults.push_back(format("laid on %+.1f %% off its true width", mine.width_off));
    if (std::abs(mine.centre_off) > 2.0) faults.push_back(format("%+.1f px off the pupils' middle", mine.centre_off));
    return faults;
}

// Rows the program does not yet lay on as it should, with what still
// shows wrong with them. They are held to the rule that never bends (laid
// on at their true size and place, or refused, and nothing painted when
// refused); the rest is printed with the row's line, not failed.
const std::map<std::string, std::string>& still_wrong() {
    static const std::map<std::string, std::string> rows{
        {"pair11_rectangle_gold3_grey125_grey85fading_sigma6_q87_shadow",
         {"refused: a thin gold rim on mid-grey in grain σ 6 about a lens on the backdrop's other side"}},
        {"shop_teardrop_gunmetal3_white_grey81fadingband_sigma3_shadow",
         {"specks in the chosen tint, about the band across the fading tint"}},
        {"shop_cateye_gold2_sidegradient_brown65fading_sigma3_shadow",
         {"a few specks: a wedge at each lens's outer side, beside the temple seen through it, keeps the "
          "photograph's tint"}},
        {"shop_cateye_gunmetal4_black_blue60softband_cut_shadow",
         {"eight pixels of the backdrop on the face"}},
        {"shop_cateye_brown9_lightgradient_grey56band_cut_shadow",
         {"a few specks: the lens below the band grows into the plastic rim, whose colour there lies off the "
          "colour read above the lens"}},
    };
    return rows;
}

class FramePhotoTable : public ::testing::TestWithParam<ROW> {};

// One row's put-ons, the faults found in words, and one line of what was
// measured when FRAME_TABLE_REPORT is set.
TEST_P(FramePhotoTable, IsLaidOnAtItsTrueSizeOrRefused) {
    const ROW& row = GetParam();
    MYSQL_DB db;
    const SHOP_PHOTO photo = drawn(row);
    const DRAWN& d = photo.drawn;
    const bool may_be_refused = frame_photo_table::may_be_refused(photo);
    const ON_FACE face = on_face(photo);
    // The catalogue row states all three sizes, as they are.
    TRY_ON tryon(record_without_values(db, photo, 31, photo.sizes));
    const PICTURE own = tryon.put_on(true);
    const bool refused = tryon.fitting->is_photo_unusable();
    // Faults of every kind, and those that break the rule that never bends.
    std::vector<std::string> faults, never;
    std::string line = row.name + format(": rim contrast %.0f, ", d.rim_contrast);
    if (refused) {
        line += may_be_refused ? "refused, as it may be" : "REFUSED";
        if (!may_be_refused) faults.push_back("refused, although its rim stands out from the backdrop all round");
        if (changes(plain_face(), own, 0, [](int, int) { return false; }).count > 0)
            never.push_back("refused, yet painted on the face");
    } else {
        const PICTURE red = tryon.tinted(chosen_red, half_transparent);
        if (tryon.fitting->is_photo_unusable()) faults.push_back("refused with the chosen tint alone");
        const std::vector<bool> backdrop = backdrop_on_face_would_show(photo, face);
        const LENS_SHOWN lens = !d.lens_colour         ? LENS_SHOWN::clear
                                : row.frame.tint_fades ? LENS_SHOWN::fading
                                                       : LENS_SHOWN::tinted;
        const SEEN mine = look_at(own, photo, face, backdrop, lens);
        const SEEN tinted = look_at(red, photo, face, backdrop, LENS_SHOWN::tinted);
        const B_ZUSATZINFO& measured = tryon.fitting->ext_glasses().zusatzinfo();
        line += format("laid on: width %+.1f%%, centre %+.1f px, lens box %.0fx%.0f", mine.width_off, mine.centre_off,
                       measured.scheibenbreite_in_pixel, measured.scheibenhoehe_in_pixel);
        line += format(" (drawn %.0fx%.0f)", d.lens_box_width(), d.lens_box_height());
        const bool tinted_lens = tint_shows(photo);
        line += std::string(tinted_lens ? ", tinted" : ", clear") + " lens at pupils " + pupils(mine) + ", red " +
                pupils(tinted);
        line += format(", backdrop %.0f/%.0f, specks %.0f/%.0f", mine.backdrop, tinted.backdrop, mine.specks,
                       tinted.specks);
        if (row.frame.tint_fades) line += format(", darker above %.0f", mine.darker_above);
        never = wrong_size_or_place(mine);
        const std::vector<std::string> seen_wrong =
            faults_when_laid_on(mine, tinted, tinted_lens, lens == LENS_SHOWN::fading);
        faults.insert(faults.end(), seen_wrong.begin(), seen_wrong.end());
    }
    faults.insert(faults.begin(), never.begin(), never.end());
    if (!faults.empty()) {
        line += "  FAILS:";
        for (const std::string& fault : faults) line += " " + fault + ";";
    }
    const auto known = still_wrong().find(row.name);
    if (known != still_wrong().end()) {
        line += "  (still wrong: " + known->second + ")";
    }
    const char* report = std::getenv("FRAME_TABLE_REPORT");
    if (report && *report && std::string(report) != "0") std::printf("%s\n", line.c_str());
    EXPECT_TRUE(never.empty()) << line;
    if (known == still_wrong().end()) {
        EXPECT_TRUE(faults.empty()) << line;
    }
}

INSTANTIATE_TEST_SUITE_P(Shop, FramePhotoTable, ::testing::ValuesIn(frame_photo_table::rows()),
                         [](const ::testing::TestParamInfo<ROW>& info) { return info.param.name; });

// Every kind of each group meets every kind of each other group in some
// row, and every name is a row's alone.
TEST(FramePhotoTableKinds, EveryKindMeetsEveryOtherKind) {
    const std::vector<ROW> table = frame_photo_table::rows();
    const std::vector<std::string> missing = frame_photo_table::pairs_missing(table);
    EXPECT_TRUE(missing.empty()) << missing.size() << " pairs missing, e.g. " << (missing.empty() ? "" : missing[0]);
    std::vector<std::string> names;
    for (const ROW& row : table) names.push_back(row.name);
    std::sort(names.begin(), names.end());
    EXPECT_EQ(std::adjacent_find(names.begin(), names.end()), names.end()) << "names twice";
    EXPECT_GE(table.size(), 30u);
    EXPECT_LE(table.size(), 70u);
}

// What a catalogue row states of a photograph's frame, and whether the
// frame is laid on with it.
struct STATED {
    const char* what;
    CATALOGUE_SIZES sizes;
    bool laid_on;
};

// The photograph put on with each statement: refused with nothing on the
// face, or laid on within 5 % of its true width.
void expect_laid_on_as_stated(const SHOP_PHOTO& photo, const std::vector<STATED>& statements, LENS_SHOWN lens) {
    MYSQL_DB db;
    for (const STATED& stated : statements) {
        SCOPED_TRACE(stated.what);
        TRY_ON tryon(record_without_values(db, photo, 31, stated.sizes));
        const PICTURE own = tryon.put_on(true);
        EXPECT_EQ(tryon.fitting->is_photo_unusable(), !stated.laid_on);
        if (!stated.laid_on) {
            EXPECT_EQ(changes(plain_face(), own, 0, [](int, int) { return false; }).count, 0) << "nothing on the face";
            continue;
        }
        const ON_FACE face = on_face(photo);
        const SEEN seen = look_at(own, photo, face, backdrop_on_face_would_show(photo, face), lens);
        EXPECT_LE(std::abs(seen.width_off), 5.0);
    }
}

// A frame whose catalogue row states sizes that its photograph's measure
// disagrees with by a fifth (the lens width against the lens height, or
// the lens width and the bridge against the lens boxes' middles) is not
// laid on; stated as they are, it is, at its true width, and so it is
// with a lens height stated 8 % high, within what the comparison allows:
// the size measured on the photograph rests on the lens width as much as
// on the height (by the height alone it would be 7 % small).
TEST(FramePhotoTableSizes, AMeasureThatDisagreesWithTheStatedSizesIsNotLaidOn) {
    SHOP_FRAME f = plastic(SHOP_FRAME::SHAPE::rounded_rectangle, PIXEL(20, 20, 22), 10.0);
    f.pixels_per_mm = 6.0;
    f.jpeg_quality = 90;
    const SHOP_PHOTO photo = draw(f);
    const CATALOGUE_SIZES truth = photo.sizes;
    ASSERT_GT(truth.lens_height_mm, 0);
    ASSERT_GT(truth.bridge_mm, 0);
    const int apart = truth.lens_width_mm + truth.bridge_mm;
    const auto fifth_off = [](int mm, int sign) { return static_cast<int>(std::lround(mm * (1.0 + sign * 0.2))); };
    expect_laid_on_as_stated(
        photo,
        {STATED{"as they are", truth, true},
         STATED{"a height 8 % high",
                {truth.lens_width_mm, static_cast<int>(std::lround(truth.lens_height_mm * 1.08)), truth.bridge_mm},
                true},
         STATED{"a fifth higher", {truth.lens_width_mm, fifth_off(truth.lens_height_mm, 1), truth.bridge_mm}, false},
         STATED{"a fifth lower", {truth.lens_width_mm, fifth_off(truth.lens_height_mm, -1), truth.bridge_mm}, false},
         STATED{"a bridge far off",
                {truth.lens_width_mm, truth.lens_height_mm, fifth_off(apart, 1) - truth.lens_width_mm},
                false},
         STATED{"a bridge far off, no height",
                {truth.lens_width_mm, 0, fifth_off(apart, 1) - truth.lens_width_mm},
                false}},
        LENS_SHOWN::clear);
}

// A sunglass lens as dark as its thick plastic rim hides the opening: the
// frame is measured from the rim's outside and the distance between the
// lenses' middles, by the lens width and bridge the catalogue states, and
// laid on at its true width. Without a stated bridge nothing tells the lens
// from its rim, and a bridge stated a tenth off would make the rim thicker
// than the frame's plastic (or thinner than none): refused.
TEST(FramePhotoTableSizes, ALensAsDarkAsItsRimIsMeasuredByTheStatedBridge) {
    const auto& table = frame_photo_table::rows();
    const auto row = std::find_if(table.begin(), table.end(),
                                  [](const ROW& r) { return r.name == "shop_oval_black10_grey150_grey85_sigma6"; });
    ASSERT_NE(row, table.end());
    const SHOP_PHOTO photo = drawn(*row);
    const CATALOGUE_SIZES truth = photo.sizes;
    const int apart = truth.lens_width_mm + truth.bridge_mm;
    const auto bridge_for = [&](double share) {
        return static_cast<int>(std::lround(apart * share)) - truth.lens_width_mm;
    };
    expect_laid_on_as_stated(
        photo,
        {STATED{"as they are", truth, true}, STATED{"no bridge", {truth.lens_width_mm, truth.lens_height_mm, 0}, false},
         STATED{"a bridge a tenth long", {truth.lens_width_mm, truth.lens_height_mm, bridge_for(1.1)}, false},
         STATED{"a bridge a tenth short", {truth.lens_width_mm, truth.lens_height_mm, bridge_for(0.9)}, false}},
        LENS_SHOWN::tinted);
}

}  // namespace
