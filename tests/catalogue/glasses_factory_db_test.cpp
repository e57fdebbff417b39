// The frame search as the pages use it: pages of frame records, the colour
// variants and the similar frames of one frame with their distances.
#include "catalogue/glasses_factory.h"
#include "records/records_test_support.h"
#include "seeded_catalogue.h"
#include "support/broken_contract.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

namespace {

const auto* const fox = ::testing::AddGlobalTestEnvironment(new records_test::FOX_ENVIRONMENT);

class GlassesFactory : public SEEDED_CATALOGUE {
protected:
    static std::vector<int> ids(const GLASSES_FACTORY::OBJECTS& list) {
        std::vector<int> all;
        for (const auto& frame : list) all.push_back(frame->id());
        return all;
    }

    // The record of one product of the model, found by a search of its own.
    std::shared_ptr<EXT_GLASSES> frame_of_model(int model) {
        GLASSES_FACTORY factory(db);
        factory.set_unwichtig_kgruppe();
        for (const auto& frame : factory.new_catalogue(0, 0)) {
            if (frame->modell().id() == model) return frame;
        }
        ADD_FAILURE() << "no frame of model " << model;
        return nullptr;
    }

    // Model 18 made like model 1 (lens width 49) but for its hue, given as
    // the text of an SQL value.
    void model_18_like_model_1_with_hue(const std::string& hue) {
        run("UPDATE modell SET material='Titan', gestalt='Oval', brillengruppe='Halb' WHERE id=18");
        run("UPDATE zusatzinfo SET fg_hue=" + hue + ", thickness=1.5 WHERE modell_id=18");
    }

    // The distance of the model's frame among the similar frames of a frame,
    // searched over the whole catalogue; the order of the query and the
    // distances agree.
    static float distance_among_similar(GLASSES_FACTORY& factory, const EXT_GLASSES& frame, int model) {
        factory.set_similar_to(&frame);
        const GLASSES_FACTORY::OBJECTS similar = factory.new_catalogue(0, 0);
        factory.calculate_distances(similar);
        EXPECT_TRUE(std::is_sorted(similar.begin(), similar.end(), [](const auto& a, const auto& b) {
            return a->sim_dist() < b->sim_dist() - 1e-6f;
        })) << "the order and the distances agree";
        const auto found = std::find_if(similar.begin(), similar.end(),
                                        [&](const auto& other) { return other->modell().id() == model; });
        if (found == similar.end()) {
            ADD_FAILURE() << "model " << model << " not among the similar frames";
            return NAN;
        }
        return (*found)->sim_dist();
    }
};

TEST_F(GlassesFactory, PagesBecomeFilledRecordsInTheOrderOfTheStatement) {
    GLASSES_FACTORY factory(db);
    factory.set_order_by_lager(true);
    const std::vector<int> expected = produkt_ids(factory.statement_as_specified(3, 5));
    const GLASSES_FACTORY::OBJECTS page = factory.new_catalogue(3, 5);
    EXPECT_EQ(ids(page), expected);
    EXPECT_EQ(factory.count(), 5);
    for (const auto& frame : page) {
        EXPECT_TRUE(frame->modell().damen);
        EXPECT_EQ(frame->produkt().modell_id, frame->modell().id());
        EXPECT_EQ(frame->modell().kollektion_id, frame->kollektion().id());
        EXPECT_GT(frame->hersteller().id(), 0);
        // The photograph is never read by the list; the thumbnail is.
        EXPECT_EQ(frame->modell().bild_string(), nullptr);
        EXPECT_EQ(frame->thumbnail_bytes(), "thumb");
    }
    EXPECT_FALSE(db.is_order_desc());
}

TEST_F(GlassesFactory, AllPagesOfAStockOrderGiveEveryFrameOnce) {
    GLASSES_FACTORY factory(db);
    factory.set_unwichtig_kgruppe();
    factory.set_order_by_lager(true);
    std::vector<int> all;
    for (int offset = 0;; offset += 4) {
        const std::vector<int> page = ids(factory.new_catalogue(offset, 4));
        all.insert(all.end(), page.begin(), page.end());
        if (page.size() < 4) break;
    }
    EXPECT_EQ(std::set<int>(all.begin(), all.end()).size(), all.size());
    EXPECT_EQ(std::set<int>(all.begin(), all.end()), ids_where("1"));
}

TEST_F(GlassesFactory, ModelWithoutExtraValuesGetsAnEmptyExtraRowOfItsModel) {
    GLASSES_FACTORY factory(db);
    const auto frame = frame_of_model(5);
    ASSERT_NE(frame, nullptr);
    EXPECT_FALSE(frame->zusatzinfo().is_known());
    EXPECT_EQ(frame->zusatzinfo().modell_id, 5);
}

TEST_F(GlassesFactory, FirstSimilarFrameIsTheFrameItselfAndDistancesFollowTheOrder) {
    GLASSES_FACTORY factory(db);
    factory.set_unwichtig_kgruppe();
    for (int model : {1, 2, 9, 10}) {
        const auto frame = frame_of_model(model);
        ASSERT_NE(frame, nullptr);
        ASSERT_TRUE(frame->zusatzinfo().is_known());
        factory.set_order_off();
        factory.set_similar_to(frame.get());
        EXPECT_TRUE(factory.wichtig_scheibenbreite_approx());
        EXPECT_FALSE(factory.wichtig_scheibenbreite());
        const GLASSES_FACTORY::OBJECTS similar = factory.new_catalogue(0, 12);
        ASSERT_FALSE(similar.empty());
        EXPECT_EQ(similar.front()->id(), frame->id()) << "model " << model;
        factory.calculate_distances(similar);
        EXPECT_NEAR(similar.front()->sim_dist(), 0.0f, 1e-6f);
        EXPECT_TRUE(std::is_sorted(similar.begin(), similar.end(),
                                   [](const auto& a, const auto& b) { return a->sim_dist() < b->sim_dist() - 1e-6f; }))
            << "model " << model;
        for (const auto& other : similar) EXPECT_EQ(other->modell().material, frame->modell().material);
    }
}

TEST_F(GlassesFactory, FramesLikeAGreyFrameAreGreyFirst) {
    GLASSES_FACTORY factory(db);
    const auto grey = frame_of_model(14);  // hue -1
    ASSERT_NE(grey, nullptr);
    ASSERT_LT(grey->zusatzinfo().fg_hue, 0.0f);
    factory.set_similar_to(grey.get());
    EXPECT_TRUE(factory.wichtig_farbe());
    EXPECT_LT(factory.soll_farbe(), 0.0f);
    const GLASSES_FACTORY::OBJECTS similar = factory.new_catalogue(0, 0);
    ASSERT_FALSE(similar.empty());
    factory.calculate_distances(similar);
    // Distances never negative and ascending in the order of the query; a
    // coloured frame carries the hue cap that a grey one does not.
    for (std::size_t i = 0; i < similar.size(); ++i) {
        EXPECT_GE(similar[i]->sim_dist(), 0.0f);
        if (i > 0) {
            EXPECT_LE(similar[i - 1]->sim_dist(), similar[i]->sim_dist() + 1e-6f);
        }
    }
    EXPECT_EQ(similar.front()->sim_dist(), 0.0f);
}

// A frame whose hue was never recorded (NULL) has no hue, in the order of
// the similar frames and in their distances alike. Read as hue 0 it would
// be near a frame of hue 0.37 and join that frame's similar frames.
TEST_F(GlassesFactory, AFrameWithoutRecordedHueHasNoHueInOrderAndDistance) {
    // Model 1 has the hue 0.37.
    model_18_like_model_1_with_hue("NULL");
    const auto unrecorded = frame_of_model(18);
    const auto coloured = frame_of_model(1);
    ASSERT_NE(unrecorded, nullptr);
    ASSERT_NE(coloured, nullptr);
    EXPECT_EQ(unrecorded->zusatzinfo().fg_hue, std::nullopt);

    GLASSES_FACTORY factory(db);
    factory.set_unwichtig_kgruppe();
    factory.set_wichtig_lager(false);
    const float distance = distance_among_similar(factory, *coloured, 18);
    EXPECT_NEAR(distance, 0.25f / 49.0f + 1.0f / 12.0f, 1e-5f) << "the hue cap, as for a grey frame";
    EXPECT_GE(distance, 0.08f) << "not among the similar frames shown";

    // As the frame looked for, it looks for frames without hue.
    factory.set_similar_to(unrecorded.get());
    EXPECT_TRUE(factory.wichtig_farbe());
    EXPECT_LT(factory.soll_farbe(), 0.0f);
}

// A hue stored at the end of the circle (2π, which set_fg_hue writes as
// 6.28319) is the hue 0, red: in the order of the similar frames and in
// their distances alike, and as the frame looked for.
TEST_F(GlassesFactory, AHueStoredAtTheEndOfTheCircleIsRedInOrderAndDistance) {
    // Model 18 2π as stored, model 1 red at the start of the circle.
    model_18_like_model_1_with_hue("6.28319");
    run("UPDATE zusatzinfo SET fg_hue=0 WHERE modell_id=1");
    const auto at_the_end = frame_of_model(18);
    const auto red = frame_of_model(1);
    ASSERT_NE(at_the_end, nullptr);
    ASSERT_NE(red, nullptr);

    GLASSES_FACTORY factory(db);
    factory.set_unwichtig_kgruppe();
    factory.set_wichtig_lager(false);
    EXPECT_NEAR(distance_among_similar(factory, *red, 18), 0.25f / 49.0f, 1e-5f) << "no hue term: the same hue as 0";

    // As the frame looked for, it looks for red frames.
    const float width = static_cast<float>(at_the_end->produkt().scheibenbreite);
    EXPECT_NEAR(distance_among_similar(factory, *at_the_end, 1), 0.25f * std::fabs(width - 49.0f) / width, 1e-5f)
        << "no hue term";
    EXPECT_TRUE(factory.wichtig_farbe());
    EXPECT_TRUE(GLASSES_QUERY::has_hue(factory.soll_farbe()));
}

TEST_F(GlassesFactory, VariantsShareCollectionAndNumberAndAllGetDistanceZero) {
    GLASSES_FACTORY factory(db);
    const auto frame = frame_of_model(12);
    ASSERT_NE(frame, nullptr);
    factory.set_wichtig_lager(false);
    factory.set_variants(frame.get());
    EXPECT_TRUE(factory.order().find("RAND") == std::string::npos);
    const GLASSES_FACTORY::OBJECTS variants = factory.new_catalogue(0, 12);
    ASSERT_FALSE(variants.empty());
    factory.calculate_distances(variants);
    std::set<int> models;
    for (const auto& variant : variants) {
        EXPECT_EQ(variant->kollektion().id(), frame->kollektion().id());
        EXPECT_EQ(variant->modell().produktnr_extern, frame->modell().produktnr_extern);
        EXPECT_EQ(variant->sim_dist(), 0.0f);
        models.insert(variant->modell().id());
    }
    EXPECT_TRUE(models.contains(12));
}

TEST_F(GlassesFactory, DistancesSkipEmptyPlacesAndNeedAFrame) {
    GLASSES_FACTORY factory(db);
    const auto frame = frame_of_model(1);
    ASSERT_NE(frame, nullptr);
    factory.set_dicke_abs(1.0f);
    GLASSES_FACTORY::OBJECTS list = {nullptr, frame};
    factory.calculate_distances(list);
    EXPECT_FLOAT_EQ(frame->sim_dist(), factory.distance(frame.get()));
    EXPECT_EQ(broken_contract([&] { factory.set_similar_to(nullptr); }), "GLASSES_FACTORY.set_similar_to: non_void");
    EXPECT_EQ(broken_contract([&] { (void)factory.new_catalogue(-1, 2); }),
              "GLASSES_FACTORY.new_catalogue: offset_nneg");
}

}  // namespace
