// The frame search on the demo catalogue (drawn photographs, analysed extra
// values, and the awkward rows: quotes, a grey frame, models without extra
// values, a model without photo): both statement forms alike, the pages of a
// stock order complete, each frame the first of its own similar frames.
#include "catalogue/glasses_factory.h"
#include "demo_catalogue.h"
#include "records/records_test_support.h"
#include "search_setups.h"
#include "seeded_catalogue.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace {

[[maybe_unused]] auto* const fox = ::testing::AddGlobalTestEnvironment(new records_test::FOX_ENVIRONMENT);

constexpr int frames = 24;

class DemoCatalogueSearch : public CATALOGUE_DB_TEST {
protected:
    // Filled once for the whole program; the tests only read it.
    static inline bool filled = false;

    void SetUp() override {
        CATALOGUE_DB_TEST::SetUp();
        if (IsSkipped() || HasFatalFailure() || filled) return;
        test_db::create_tables(demo_catalogue::catalogue_tables());
        const demo_catalogue::DEMO_CATALOGUE catalogue = demo_catalogue::fill_demo_catalogue(db, frames, 7);
        ASSERT_TRUE(catalogue.rows.failure.empty()) << catalogue.rows.failure;
        filled = true;
    }
};

TEST_F(DemoCatalogueSearch, BothStatementFormsGiveTheSameRowsOnEveryPage) {
    expect_equal_forms(*this, 12);
}

TEST_F(DemoCatalogueSearch, PagesOfAStockOrderGiveEveryFrameOnce) {
    GLASSES_FACTORY factory(db);
    factory.set_unwichtig_kgruppe();
    factory.set_order_by_lager(true);
    std::vector<int> all;
    for (int offset = 0;; offset += 12) {
        const GLASSES_FACTORY::OBJECTS page = factory.new_catalogue(offset, 12);
        for (const auto& frame : page) all.push_back(frame->id());
        if (page.size() < 12) break;
    }
    EXPECT_EQ(std::set<int>(all.begin(), all.end()).size(), all.size());
    EXPECT_EQ(std::set<int>(all.begin(), all.end()), ids_where("1"));
}

TEST_F(DemoCatalogueSearch, EveryFrameWithExtraValuesIsTheFirstOfItsSimilarFrames) {
    GLASSES_FACTORY all(db);
    all.set_unwichtig_kgruppe();
    all.set_order_by_produktnr(true);
    int compared = 0;
    for (const auto& frame : all.new_catalogue(0, 0)) {
        if (!frame->zusatzinfo().is_known()) continue;
        GLASSES_FACTORY factory(db);
        factory.set_unwichtig_kgruppe();
        factory.set_similar_to(frame.get());
        const GLASSES_FACTORY::OBJECTS similar = factory.new_catalogue(0, 12);
        ASSERT_FALSE(similar.empty());
        factory.calculate_distances(similar);
        // Another product of the same model may tie at distance 0.
        EXPECT_EQ(similar.front()->sim_dist(), 0.0f) << "frame " << frame->id();
        bool found = false;
        for (const auto& other : similar) found = found || (other->id() == frame->id() && other->sim_dist() == 0.0f);
        EXPECT_TRUE(found) << "frame " << frame->id();
        ++compared;
    }
    EXPECT_GT(compared, frames / 2);
}

}  // namespace
