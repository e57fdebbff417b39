// The similarity distance in memory: the same terms as the order text.
#include "catalogue/glasses_query.h"
#include "database/mysql_db.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <optional>
#include <vector>

namespace {

using Q = GLASSES_QUERY;

// One row of the table below: targets switches terms on in a fresh query, the next four values
// describe the frame handed to distance, and expected is the result, where infinity stands for a
// frame that comes last.
struct CASE {
    const char* name;
    std::function<void(Q&)> targets;
    float scheibenbreite;
    std::optional<float> fg_hue;  // none: NULL in the row
    float thickness;
    bool has_extra_values;
    float expected;
};

TEST(SimilarityDistance, TermsOfWidthHueAndThickness) {
    // The most the hue term can add. A quarter circle is 0.25 of a turn, yet its row expects 1/12,
    // about 0.0833.
    const float twelfth = 1.0f / 12.0f;
    const float inf = INFINITY;
    const std::vector<CASE> cases = {
        {"no term on", [](Q&) {}, 50, 1, 2, true, 0.0f},
        {"hue 0.1 against 6.2: round the circle", [](Q& q) { q.set_farbe_abs(0.1f); }, 50, 6.2f, 2, true,
         0.0292f},
        {"quarter circle capped at a twelfth", [](Q& q) { q.set_farbe_abs(0.0f); }, 50, 1.5707964f, 2, true,
         twelfth},
        {"coloured target, grey frame: the cap", [](Q& q) { q.set_farbe_abs(6.0f); }, 50, -1.0f, 2, true, twelfth},
        {"grey target, coloured frame: the cap", [](Q& q) { q.set_farbe_abs(-1.0f); }, 50, 6.0f, 2, true, twelfth},
        {"grey target, grey frame: alike", [](Q& q) { q.set_farbe_abs(-1.0f); }, 50, -1.0f, 2, true, 0.0f},
        // 2π as set_fg_hue stores it, six significant digits: the hue 0.
        {"hue at the end of the circle, target 0: alike", [](Q& q) { q.set_farbe_abs(0.0f); }, 50, 6.28319f, 2, true,
         0.0f},
        {"hue at the end of the circle, target 0.2: round the circle", [](Q& q) { q.set_farbe_abs(0.2f); }, 50,
         6.28319f, 2, true, 0.2f / 6.2831853f},
        {"hue at the end of the circle, grey target: the cap", [](Q& q) { q.set_farbe_abs(-1.0f); }, 50, 6.28319f,
         2, true, twelfth},
        {"hue not recorded (NULL), coloured target: the cap, as a grey frame", [](Q& q) { q.set_farbe_abs(0.1f); },
         50, std::nullopt, 2, true, twelfth},
        {"hue not recorded (NULL), grey target: alike", [](Q& q) { q.set_farbe_abs(-1.0f); }, 50, std::nullopt, 2,
         true, 0.0f},
        {"width 52 against 48", [](Q& q) {
             // The difference is taken relative to the target: 4 / 52, weighted by a quarter,
             // gives about 0.0192. A target of 0 switches the term off, as the next row shows.
             q.set_scheibenbreite_abs(52.0f);
             q.set_wichtig_scheibenbreite_approx(true);
         }, 48, 1, 2, true, 0.25f * 4.0f / 52.0f},
        {"width 0: no term", [](Q& q) { q.set_scheibenbreite_abs(0.0f); }, 48, 1, 2, true, 0.0f},
        {"thickness 2 against 3", [](Q& q) { q.set_dicke_abs(2.0f); }, 48, 1, 3, true, 0.25f},
        {"all three", [](Q& q) {
             // Width and thickness equal their targets and add 0, so what remains is the hue term,
             // 0.1 of 2π or about 0.0159.
             q.set_scheibenbreite_abs(52.0f);
             q.set_wichtig_scheibenbreite_approx(true);
             q.set_farbe_abs(0.5f);
             q.set_dicke_abs(2.0f);
         }, 52, 0.6f, 2, true, 0.1f / 6.2831853f},
        {"no extra values, hue and thickness on: last", [](Q& q) {
             // The missing thickness decides: the unknown hue alone would give just the cap, as a
             // row further down shows.
             q.set_farbe_abs(0.5f);
             q.set_dicke_abs(2.0f);
         }, 50, std::nullopt, 0, false, inf},
        {"no extra values, thickness on: last", [](Q& q) { q.set_dicke_abs(2.0f); }, 50, std::nullopt, 0, false, inf},
        // Without a row the order text reads a NULL hue as well.
        {"no extra values, hue on: no hue, the cap", [](Q& q) { q.set_farbe_abs(0.5f); }, 50, std::nullopt, 0, false,
         twelfth},
        {"no extra values, width only: measured", [](Q& q) {
             // Width does not belong to the extra values, so the distance stays finite without
             // them.
             q.set_scheibenbreite_abs(50.0f);
             q.set_wichtig_scheibenbreite_approx(true);
         }, 50, 0, 0, false, 0.0f},
    };
    MYSQL_DB db;
    for (const CASE& c : cases) {
        // A new query for each row, because targets set by one row would otherwise stay on for the
        // next.
        Q query(db);
        c.targets(query);
        const float d = query.distance(c.scheibenbreite, c.fg_hue, c.thickness, c.has_extra_values);
        // Infinity minus infinity is NaN, so a tolerance cannot judge these rows.
        if (std::isinf(c.expected)) {
            EXPECT_TRUE(std::isinf(d)) << c.name;
        } else {
            // The tolerance has to absorb rounded expectations: 0.1 against 6.2 gives 0.029155,
            // which is 0.000045 away from the 0.0292 in the table.
            EXPECT_NEAR(d, c.expected, 5e-5f) << c.name;
        }
    }
}

}  // namespace
