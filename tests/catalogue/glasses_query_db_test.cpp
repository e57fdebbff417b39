// The frame query: its conditions, its order texts, the composed statement,
// and on a small catalogue the rows and pages both statement forms give.
#include "catalogue/glasses_query.h"
#include "search_setups.h"
#include "seeded_catalogue.h"
#include "support/broken_contract.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace {

using Q = GLASSES_QUERY;

// Drives frame searches through Q on the seeded catalogue and checks them at two levels: the exact
// SQL text, and the rows the server gives for it. A test sets wishes and an order on a Q, takes a
// statement from it, and lets produkt_ids run it and return the product ids in list order;
// ids_where gives the expected ids as a set. Wishes stay in a Q from one call to the next, so a
// new Q is made where they must not carry over. A change of wording breaks the text tests even
// when the rows stay the same.
class GlassesQuery : public SEEDED_CATALOGUE {
protected:
    // Every page of `size` rows of the current wishes and order, by the
    // paged statement, one after the other until a short page.
    std::vector<int> all_pages(Q& query, int size) {
        std::vector<int> all;
        // Only a short page ends the loop. When the row count is a multiple of size, one more
        // empty page is read: 8 rows with size 4 give pages of 4, 4 and 0. size must be above 0,
        // since no page is shorter than 0 and the loop would not end.
        for (int offset = 0;; offset += size) {
            const std::vector<int> page = produkt_ids(query.statement_by_pages(offset, size));
            all.insert(all.end(), page.begin(), page.end());
            if (static_cast<int>(page.size()) < size) return all;
        }
    }
};

// The LEFT JOIN keeps models that have no extra values, while the comma joins drop a model without
// product. modell's columns are named one by one, so that modell.bild is tested in the WHERE but
// not fetched. modell.damen=1 is there without a setter call: it is the wish a new Q starts with.
// The text is compared character by character, including the two spaces after NOT NULL.
const std::string example_statement =
    "SELECT zusatzinfo.*,produkt.*,hersteller.*,kollektion.*,modell.beschreibung,modell.bild_format,"
    "modell.bildchen,modell.bildchen_format,modell.brillengruppe,modell.maxdiop,modell.mindiop,modell.extras,"
    "modell.farbkode,modell.id,modell.ist_neu_im_katalog,modell.mark,modell.kollektion_id,modell.herren,"
    "modell.damen,modell.kinder,modell.material,modell.gestalt,modell.preis_euro,modell.produktnr_extern,"
    "modell.verfuegbarkeit,modell.angelegt_am"
    " FROM modell LEFT JOIN zusatzinfo ON zusatzinfo.modell_id=modell.id, produkt,hersteller,kollektion"
    " WHERE produkt.modell_id=modell.id and modell.kollektion_id=kollektion.id and "
    "kollektion.hersteller_id=hersteller.id and modell.bild IS NOT NULL  and modell.damen=1"
    " ORDER BY produkt.anzahl_lager DESC,produkt.id LIMIT 0, 12";

TEST_F(GlassesQuery, FirstStockPageOfDamenIsTheExampleStatementWithTheIdAsLastKey) {
    Q query(db);
    query.set_order_by_lager(true);
    EXPECT_EQ(query.statement_as_specified(0, 12), example_statement);
    // Without thumbnails the projection loses modell.bildchen only.
    query.set_retrieve_without_blobs(true);
    std::string without = example_statement;
    // The comma belongs to the search text: it makes find stop at the thumbnail column itself and
    // not at modell.bildchen_format.
    without.erase(without.find("modell.bildchen,"), std::string("modell.bildchen,").size());
    EXPECT_EQ(query.statement_as_specified(0, 12), without);
}

TEST_F(GlassesQuery, ConditionsOfTheWishes) {
    // wish prepares the query and piece reads one condition from it. The piece methods are called
    // directly, so a case tests its text apart from the rule that decides whether wish_conditions
    // includes it.
    struct CASE {
        std::function<void(Q&)> wish;
        std::function<std::string(const Q&)> piece;
        std::string expected;
    };
    // Text values are escaped for SQL: O'Ne\il must arrive as O\'Ne\\il. Whole numbers lose their
    // decimals (52.0 gives 52) while 52.5 stays. The sign of a dioptre picks the column and the
    // direction: 1.25 asks for maxdiop>=1.25, -2.5 for mindiop<=-2.5. A refused customer group
    // becomes =0, a refused material becomes <>. An empty outlet text still gives a comparison
    // here.
    const std::vector<CASE> cases = {
        {[](Q&) {}, &Q::lager_cond, "produkt.anzahl_lager>0"},
        {[](Q& q) { q.set_produktnr("4711"); }, &Q::produktnr_extern_cond, "modell.produktnr_extern='4711'"},
        {[](Q& q) { q.set_produktnr("O'Ne\\il"); }, &Q::produktnr_extern_cond,
         "modell.produktnr_extern='O\\'Ne\\\\il'"},
        {[](Q& q) { q.set_kollektion_id(7); }, &Q::kollektion_id_cond, "kollektion.id=7"},
        {[](Q& q) { q.set_kollektion("SO"); }, &Q::kollektion_cond, "kollektion.kurzname='SO'"},
        {[](Q&) {}, &Q::kundengr_cond, "modell.damen=1"},
        {[](Q& q) { q.set_kgruppe("Kinder", false); }, &Q::kundengr_cond, "modell.kinder=0"},
        {[](Q& q) { q.set_kgruppe("herren", true); }, &Q::kundengr_cond, "modell.herren=1"},
        {[](Q& q) { q.set_kgruppe("unbestimmt", true); }, &Q::kundengr_cond, "modell.kinder=1"},
        {[](Q& q) { q.set_brillengruppe("Halb"); }, &Q::brillengr_cond, "modell.brillengruppe='Halb'"},
        {[](Q& q) { q.set_material("Kunststoff", false); }, &Q::material_cond, "modell.material<>'Kunststoff'"},
        {[](Q& q) { q.set_material("Titan", true); }, &Q::material_cond, "modell.material='Titan'"},
        {[](Q& q) { q.set_gestalt("Pilot"); }, &Q::gestalt_cond, "modell.gestalt='Pilot'"},
        {[](Q& q) { q.set_hersteller("ACME"); }, &Q::hersteller_cond, "hersteller.kurzname='ACME'"},
        {[](Q& q) { q.set_scheibenbreite_abs(52.0f); }, &Q::scheibenbreite_cond, "produkt.scheibenbreite=52"},
        {[](Q& q) { q.set_scheibenbreite_abs(52.5f); }, &Q::scheibenbreite_cond, "produkt.scheibenbreite=52.5"},
        {[](Q& q) { q.set_farbname("rot"); }, &Q::farbname_cond, "zusatzinfo.color='rot'"},
        {[](Q& q) { q.set_diop(1.25f); }, &Q::posdiop_cond, "modell.maxdiop>=1.25"},
        {[](Q& q) { q.set_diop(-2.5f); }, &Q::negdiop_cond, "modell.mindiop<=-2.5"},
        {[](Q& q) { q.set_filiale(""); }, &Q::filiale_cond, "produkt.filiale=''"},
    };
    for (const CASE& c : cases) {
        Q query(db);
        c.wish(query);
        EXPECT_EQ(c.piece(query), c.expected);
    }
    Q query(db);
    // Asking for a piece whose value was not set breaks a contract instead of giving a condition
    // with an empty value. The message is compared whole, and its prefix is GLASSES_FACTORY
    // although a Q is called.
    EXPECT_EQ(broken_contract([&] { (void)query.produktnr_extern_cond(); }),
              "GLASSES_FACTORY.produktnr_extern_cond: soll_produktnr_exists");
}

TEST_F(GlassesQuery, ConditionsAreAppendedInTheirOrder) {
    // The setters run in a different order from the expected text, which shows that
    // wish_conditions fixes the order: the outlet is set second and comes out last. Each piece
    // brings its own leading " and ", so the result can be appended straight after the join
    // conditions.
    Q query(db);
    query.set_wichtig_lager(true);
    query.set_filiale("Nord");
    query.set_diop(-2.0f);
    query.set_produktnr("P1");
    query.set_kollektion("SO");
    query.set_kollektion_id(2);  // the id wins over the short name
    query.set_material("Metall", true);
    query.set_farbname("rot");
    EXPECT_EQ(query.wish_conditions(),
              " and produkt.anzahl_lager>0 and modell.produktnr_extern='P1' and kollektion.id=2 and modell.damen=1"
              " and modell.material='Metall' and zusatzinfo.color='rot' and modell.mindiop<=-2"
              " and produkt.filiale='Nord'");
    // The outlet switched on without an outlet text leaves its piece out.
    Q outlet_only(db);
    // Here the switch is on but no text was given. The statement is also run, because a piece left
    // out must still leave valid SQL behind.
    outlet_only.set_wichtig_filiale(true);
    EXPECT_EQ(outlet_only.wish_conditions(), " and modell.damen=1");
    EXPECT_FALSE(produkt_ids(outlet_only.statement_by_pages(0, 5)).empty());
}

TEST_F(GlassesQuery, OrderTexts) {
    // The order modes exclude each other: switching one on replaces the one before. Each expected
    // text ends in produkt.id, because frames with equal stock or equal number could otherwise
    // change places between two page requests, and one would show twice while another is missed.
    Q query(db);
    EXPECT_EQ(query.order(), "produkt.id");  // no similarity term: the ids alone keep the pages apart
    query.set_order_by_produktnr(true);
    EXPECT_EQ(query.order(), "modell.produktnr_extern,produkt.id");
    query.set_order_random(false);  // turning another mode off keeps this one
    EXPECT_EQ(query.order(), "modell.produktnr_extern,produkt.id");
    query.set_order_random(true);
    EXPECT_EQ(query.order(), "RAND(),produkt.id");
    query.set_order_by_lager(true);
    EXPECT_EQ(query.order(), "produkt.anzahl_lager DESC,produkt.id");
    EXPECT_FALSE(query.order_is_random());
    query.set_order_off();

    // With the order modes off, the order comes from the similarity to the targets set here.
    query.set_scheibenbreite_abs(52.0f);
    query.set_wichtig_scheibenbreite_approx(true);
    query.set_farbe_abs(0.5f);
    query.set_dicke_abs(2.0f);
    // Each term is a weight times a relative difference. A frame of width 50, hue 1.5 and
    // thickness 2.5 gets 0.25*2/52 = 0.0096, plus 0.523599/6.28319 = 0.0833 because its hue
    // difference of 1 is above the cap, plus 0.5*0.5/2 = 0.125, together about 0.218.
    const std::string similarity =
        "0.25*ABS(52-produkt.scheibenbreite)/52+1*CASE WHEN zusatzinfo.fg_hue IS NULL OR "
        "zusatzinfo.fg_hue<0 OR zusatzinfo.fg_hue>6.28319 THEN 0.523599 ELSE LEAST(6.28319-ABS(0.5-zusatzinfo.fg_hue),"
        "ABS(0.5-zusatzinfo.fg_hue),0.523599) END/6.28319+0.5*ABS(2-zusatzinfo.thickness)/2";
    EXPECT_EQ(query.similarity(), similarity);
    // MySQL sorts NULL first in ascending order. The leading IS NULL key is 0 for a frame with a
    // distance and 1 for one without, which moves the latter to the end.
    EXPECT_EQ(query.order(), "(" + similarity + ") IS NULL," + similarity + ",produkt.id");

    // A target without hue (grey, -1): 0 for frames without hue, the cap for the others.
    query.set_farbe_abs(-1.0f);
    // The value -1 must stay out of the circle formula: against a hue of 6 it would give
    // 6.28319-7, a negative distance that sorts before a perfect match.
    EXPECT_EQ(query.similarity(),
              "0.25*ABS(52-produkt.scheibenbreite)/52+1*CASE WHEN zusatzinfo.fg_hue IS NULL OR "
              "zusatzinfo.fg_hue<0 OR zusatzinfo.fg_hue>6.28319 THEN 0 ELSE 0.523599 END/6.28319+"
              "0.5*ABS(2-zusatzinfo.thickness)/2");
}

TEST_F(GlassesQuery, DescendingFlagOfTheConnectionIsNeitherUsedNorLeft) {
    Q query(db);
    query.set_order_by_lager(true);
    (void)produkt_ids(query.statement_by_pages(0, 5));
    // The descending stock order is written into the statement's own text, so the flag on the
    // shared connection is still off after the run.
    EXPECT_FALSE(db.is_order_desc());
    // Another user's flag stays as it was, and does not turn this order round.
    db.set_order_desc(true);
    // The product number order has no DESC of its own, so a DESC found in this statement could
    // only come from the connection's flag.
    query.set_order_by_produktnr(true);
    const std::string statement = query.statement_as_specified(0, 5);
    EXPECT_EQ(statement.find(" DESC"), std::string::npos) << statement;
    EXPECT_TRUE(db.is_order_desc());
}

TEST_F(GlassesQuery, BothFormsGiveTheSameRowsInTheSameOrderOnEveryPage) {
    expect_equal_forms(*this, 5);
}

TEST_F(GlassesQuery, PagesOfAStockOrderGiveEveryFrameOnce) {
    Q query(db);
    // A new Q wants modell.damen=1; without this call the pages would lack the other customer
    // groups that ids_where("1") includes.
    query.set_unwichtig_kgruppe();
    query.set_order_by_lager(true);
    // Page size 1 puts a page border between any two neighbouring frames, so frames tied on stock
    // are split too.
    for (int size : {1, 4, 7}) {
        std::vector<int> pages = all_pages(query, size);
        const std::set<int> once(pages.begin(), pages.end());
        // The equal sizes show that no frame repeats, the equal sets below that none is missing;
        // neither check is enough alone.
        EXPECT_EQ(once.size(), pages.size()) << "a frame repeats, page size " << size;
        EXPECT_EQ(once, ids_where("1")) << "page size " << size;
    }
}

TEST_F(GlassesQuery, ModelWithoutPhotoIsNeverListedAndModelWithTwoProductsTwice) {
    Q query(db);
    query.set_unwichtig_kgruppe();
    // Offset 0 with size 0 asks for the whole list without a page limit.
    const std::vector<int> all = produkt_ids(query.statement_by_pages(0, 0));
    EXPECT_EQ(std::set<int>(all.begin(), all.end()), ids_where("1"));
    EXPECT_EQ(ids_where("modell.id=" + std::to_string(model_without_photo)).size(), 0u);
    EXPECT_EQ(ids_where("modell.id=4").size(), 2u);
}

TEST_F(GlassesQuery, IdsOfAPageReadTheSearchTableAlone) {
    // Every wish at once, in each order mode: the ids step must find all it
    // needs in the narrow search table, never in a joined or wide table.
    const std::vector<std::function<void(Q&)>> orders = {
        [](Q& q) { q.set_order_by_lager(true); }, [](Q& q) { q.set_order_by_produktnr(true); },
        [](Q& q) { q.set_order_random(true); }, [](Q& q) { q.set_farbe_abs(2.0f); }};
    // The wishes need not match any frame together: what counts is which tables the plan reads for
    // the columns they use. The order is set last, on a new Q for each mode.
    for (std::size_t i = 0; i < orders.size(); ++i) {
        Q query(db);
        query.set_kgruppe("Herren", true);
        query.set_brillengruppe("Halb");
        query.set_material("Titan", true);
        query.set_gestalt("Pilot");
        query.set_diops(2.0f, -3.0f);
        query.set_wichtig_lager(true);
        query.set_filiale("Nord");
        query.set_wichtig_filiale(true);
        query.set_farbname("rot");
        query.set_hersteller("ACME");
        query.set_kollektion("SO");
        query.set_produktnr("P1");
        query.set_scheibenbreite_abs(50.0f);
        orders[i](query);
        // In the rows of EXPLAIN, item 2 is the select type and item 3 the table; items count from
        // 1.
        db.set_query("EXPLAIN " + query.statement_by_pages(0, 12));
        auto answer = db.get_result();
        ASSERT_FALSE(db.has_error_occurred()) << db.error_msg();
        int search_table_rows = 0;
        for (; answer && !answer->is_off(); answer->next_row()) {
            // The ids step is the derived table (with one of its own for a
            // computed order); the page's rows then come from the joined tables.
            if (answer->item(2) != "DERIVED") continue;
            const std::string table = answer->item(3);
            // rfind from position 0 is a test for the prefix. A name such as <derived3> stands for
            // the result of an inner step, not for a stored table.
            if (table.rfind("<derived", 0) == 0) continue;
            ++search_table_rows;
            EXPECT_EQ(table, std::string(Q::search_table)) << "order " << i;
        }
        // Without this count the test would pass when the plan has no DERIVED row at all and the
        // loop compared nothing. It also fails when the ids step reads a second table.
        EXPECT_EQ(search_table_rows, 1) << "order " << i;
    }
}

TEST_F(GlassesQuery, PhotoFlagFollowsThePhotoThroughEveryWrite) {
    // None of these writes names hat_bild, so the flag has to follow bild by itself, on update and
    // on insert.
    run("UPDATE modell SET bild=NULL WHERE id=3");
    // An empty photo is not NULL and counts as a photo. This model therefore gets the flag 1 and
    // drops out of the list below, which leaves model 3 and the new model 99.
    run("UPDATE modell SET bild='' WHERE id=" + std::to_string(model_without_photo));
    run("INSERT INTO modell (id, kollektion_id, damen, bild) VALUES (99, 1, 1, NULL)");
    EXPECT_EQ(cell("SELECT COUNT(*) FROM modell WHERE hat_bild <> (bild IS NOT NULL)"), "0");
    EXPECT_EQ(cell("SELECT GROUP_CONCAT(id ORDER BY id) FROM modell WHERE hat_bild=0"), "3,99");
}

TEST_F(GlassesQuery, OffsetAtTheEndGivesNothingAndAShortLastPage) {
    Q query(db);
    const int rows = static_cast<int>(produkt_ids(query.statement_by_pages(0, 0)).size());
    // Offsets count from 0, so the offset rows is already one past the last frame.
    EXPECT_TRUE(produkt_ids(query.statement_by_pages(rows, 5)).empty());
    EXPECT_EQ(produkt_ids(query.statement_by_pages(rows - 2, 5)).size(), 2u);
}

TEST_F(GlassesQuery, FramesWithoutExtraValuesComeLastInTheSimilarityOrder) {
    Q query(db);
    query.set_unwichtig_kgruppe();
    // Thickness is the only target, so a frame without an extra-values row has NULL as its whole
    // distance.
    query.set_dicke_abs(2.0f);
    const std::vector<int> order = produkt_ids(query.statement_by_pages(0, 0));
    const std::set<int> without = ids_where("zusatzinfo.id IS NULL");
    ASSERT_FALSE(without.empty());
    // The frames without values must fill exactly the tail: of 20 frames with 3 such, the places
    // from 17 on. A seeded frame with an extra row but a NULL thickness would sort into this tail
    // too and break the comparison.
    const std::size_t first_without = order.size() - without.size();
    EXPECT_EQ(std::set<int>(order.begin() + static_cast<long>(first_without), order.end()), without);
}

TEST_F(GlassesQuery, ProductNumberWithQuoteAndBackslashMatches) {
    Q query(db);
    query.set_unwichtig_kgruppe();
    query.set_produktnr(quoted_number);
    const std::vector<int> found = produkt_ids(query.statement_by_pages(0, 0));
    // The expected frame is named by its model id, so the check itself does not depend on the
    // escaping it tests.
    EXPECT_EQ(std::set<int>(found.begin(), found.end()), ids_where("modell.id=" + std::to_string(model_with_quote)));
    EXPECT_EQ(found.size(), 1u);
}

// The hue term with and without hue on either side, computed by the server
// from the order text and in memory: the same value, never negative. A hue
// never recorded (NULL) counts as no hue in both; a hue stored as 2π as a
// colour in both.
TEST_F(GlassesQuery, HueTermsInSqlAndInMemoryAlike) {
    // The cap on the hue difference, 0.523599, is a twelfth of the full circle of 6.28319.
    const float cap = 1.0f / 12.0f;
    struct HUES {
        const char* name;
        float target;
        std::optional<float> frame;  // none: NULL
        float expected;
    };
    // Round the circle means the shorter way: target 6.2 and hue 0.05 differ by 6.15 directly but
    // by 0.1331853 across the zero point, which is below the cap and so counts. A quarter circle,
    // 1.5708, is above it and gives the cap.
    const std::vector<HUES> cases = {
        {"coloured target, grey frame: the cap", 1.0f, -1.0f, cap},
        {"grey target, grey frame: alike", -1.0f, -1.0f, 0.0f},
        {"grey target, coloured frame: the cap", -1.0f, 3.0f, cap},
        {"target near the full circle, grey frame: the cap, not negative", 6.2f, -1.0f, cap},
        {"target near the full circle, frame near 0: round the circle", 6.2f, 0.05f, 0.1331853f / 6.2831853f},
        {"two coloured frames a quarter circle apart: the cap", 0.0f, 1.5707964f, cap},
        {"stored hue off the circle counts as none", 1.0f, 7.0f, cap},
        // 2π as set_fg_hue stores it, six significant digits: the hue 0.
        {"hue at the end of the circle, target 0: alike", 0.0f, 6.28319f, 0.0f},
        {"hue at the end of the circle, target 0.2: round the circle", 0.2f, 6.28319f, 0.2f / 6.2831853f},
        {"hue at the end of the circle, grey target: the cap", -1.0f, 6.28319f, cap},
        {"just beyond the stored end of the circle counts as none", 0.0f, 6.2832f, cap},
        {"coloured target, hue not recorded: the cap", 1.0f, std::nullopt, cap},
        {"target near 0, hue not recorded: the cap, not the distance to hue 0", 0.1f, std::nullopt, cap},
        {"grey target, hue not recorded: alike", -1.0f, std::nullopt, 0.0f},
    };
    for (const HUES& c : cases) {
        Q query(db);
        query.set_farbe_abs(c.target);
        // The order text over one row whose fg_hue is the frame's hue.
        const std::string frame = c.frame ? std::to_string(*c.frame) : "NULL";
        // The one-row table is named zusatzinfo so that the column name in the order text resolves
        // without the real catalogue.
        const std::string in_sql =
            cell("SELECT " + query.similarity() + " FROM (SELECT CAST(" + frame + " AS FLOAT) AS fg_hue) AS zusatzinfo");
        // Width 50 and thickness 2 add nothing, since this query has no target for them; the
        // result is the hue term alone.
        const float in_memory = query.distance(50.0f, c.frame, 2.0f, true);
        EXPECT_NEAR(std::stof(in_sql), c.expected, 2e-5f) << c.name << ": " << in_sql;
        EXPECT_NEAR(in_memory, c.expected, 2e-5f) << c.name;
        // The tolerance above would let a tiny negative value pass where 0 is expected; this check
        // does not.
        EXPECT_GE(std::stof(in_sql), 0.0f) << c.name;
    }
}

TEST_F(GlassesQuery, GreyFramesNoLongerMatchAColouredTarget) {
    Q query(db);
    query.set_unwichtig_kgruppe();
    query.set_farbe_abs(6.0f);
    query.set_order_off();
    // Every grey frame (hue -1) has the largest hue term: after every
    // coloured frame closer than the cap, never first.
    const std::vector<int> order = produkt_ids(query.statement_by_pages(0, 0));
    const std::set<int> grey = ids_where("zusatzinfo.fg_hue<0");
    // The loops at the end compare nothing if either set is empty, so both sets are required to
    // hold frames.
    ASSERT_FALSE(grey.empty());
    // These hues lie at most 0.4 from the target 6.0, below the cap of 0.5236, so their distance
    // is smaller than that of a grey frame.
    const std::set<int> close = ids_where("zusatzinfo.fg_hue BETWEEN 5.6 AND 6.28");
    ASSERT_FALSE(close.empty());
    // An id that is not in the list gets the position order.size(), behind all listed frames.
    const auto position = [&order](int id) { return std::find(order.begin(), order.end(), id) - order.begin(); };
    for (int g : grey)
        for (int c : close) EXPECT_LT(position(c), position(g)) << c << " before grey " << g;
}

}  // namespace
