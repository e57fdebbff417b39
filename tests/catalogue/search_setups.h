#pragma once
// Wish and order set-ups of the frame query under which the tests compare
// the two statement forms (the single join that tests the photo column, and
// the ids of a page first): the same rows in the same order, page by page.
#include "catalogue/glasses_query.h"
#include "seeded_catalogue.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace search_setups {

struct SETUP {
    const char* name;
    std::function<void(GLASSES_QUERY&)> wishes;
    // The wishes name values that only the small seeded catalogue is sure to hold.
    bool may_find_nothing = false;
};

inline const std::vector<SETUP>& all() {
    static const std::vector<SETUP> setups = {
        {"stock, Damen", [](GLASSES_QUERY& q) { q.set_order_by_lager(true); }},
        {"product number, everybody", [](GLASSES_QUERY& q) {
             q.set_unwichtig_kgruppe();
             q.set_order_by_produktnr(true);
         }},
        {"unordered, in stock, Herren", [](GLASSES_QUERY& q) {
             q.set_kgruppe("Herren", true);
             q.set_wichtig_lager(true);
         }},
        {"collection and product number", [](GLASSES_QUERY& q) {
             q.set_unwichtig_kgruppe();
             q.set_kollektion_id(2);
             q.set_produktnr("P1");
         }, true},
        {"similarity with every term", [](GLASSES_QUERY& q) {
             q.set_unwichtig_kgruppe();
             q.set_scheibenbreite_abs(50.0f);
             q.set_wichtig_scheibenbreite(false);
             q.set_wichtig_scheibenbreite_approx(true);
             q.set_farbe_abs(2.0f);
             q.set_dicke_abs(1.5f);
         }},
        {"similarity, not Kunststoff, minus lenses", [](GLASSES_QUERY& q) {
             q.set_material("Kunststoff", false);
             q.set_diop(-3.0f);
             q.set_farbe_abs(5.5f);
         }},
    };
    return setups;
}

}  // namespace search_setups

// For every set-up: the whole answer and every page of `size` rows alike in
// both forms.
inline void expect_equal_forms(CATALOGUE_DB_TEST& fixture, int size) {
    for (const auto& [name, wishes, may_find_nothing] : search_setups::all()) {
        GLASSES_QUERY query(fixture.connection());
        wishes(query);
        const std::vector<int> whole = fixture.produkt_ids(query.statement_as_specified(0, 0));
        EXPECT_TRUE(may_find_nothing || !whole.empty()) << name;
        EXPECT_EQ(fixture.produkt_ids(query.statement_by_pages(0, 0)), whole) << name;
        for (int offset = 0; offset <= static_cast<int>(whole.size()) + size; offset += size) {
            EXPECT_EQ(fixture.produkt_ids(query.statement_by_pages(offset, size)),
                      fixture.produkt_ids(query.statement_as_specified(offset, size)))
                << name << " from " << offset;
        }
    }
}
