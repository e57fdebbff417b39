// The owner profile read from keyword entries and member rows on the
// throwaway server: keyword and language matching, the derived flags, the
// group member's contact data and the defaults of an empty profile.
#include "shell/db_owner.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "records/visit_db_fixture.h"
#include "support/broken_contract.h"
#include "support/settings_installation.h"

namespace {

// The installation's business, looked for by a profile made without a name.
testing::Environment* const installation = testing::AddGlobalTestEnvironment(new SETTINGS_INSTALLATION(
    SETTINGS_INSTALLATION::FILES{{"bin/vexa.ini", "licensee = O'Hara Optik\n"}}));

// The two table names handed to VISIT_DB are the ones the tests fill. Each test writes its rows
// first and constructs a DB_OWNER afterwards, because the profile reads the entries once.
class DB_OWNER_DB : public VISIT_DB {
protected:
    DB_OWNER_DB() : VISIT_DB({"signatur", "signatur_gruppe"}) {}

    struct ENTRY {
        std::string keyword, keyval, language;
    };

    // Inserts the entries in this order, so that they come back in it.
    void entries(const std::vector<ENTRY>& list) {
        // Numbering starts at 1 again on each call, so a test that calls entries() more than once
        // deletes the old rows in between.
        int id = 0;
        for (const ENTRY& e : list) {
            run("INSERT INTO signatur (id, keyword, keyval, language) VALUES (" + std::to_string(++id) + ", '" +
                e.keyword + "', '" + e.keyval + "', '" + e.language + "')");
        }
    }
};

using TEXT = DB_OWNER::TEXT;

TEST_F(DB_OWNER_DB, EmptyProfileKeepsEuroAndNoFlags) {
    DB_OWNER owner(db, "Optik Hell");
    // The last statement after construction is the read of the entries. Without a group entry no
    // query on signatur_gruppe follows it.
    EXPECT_EQ(db.query(), "SELECT * FROM signatur");
    EXPECT_EQ(owner.waehrung(), "EUR");
    // A text without an entry is expected as nullopt, not as an empty string. Only the currency
    // has a default.
    for (const TEXT* field : {&owner.branche(), &owner.name(), &owner.neues(), &owner.verkauf(), &owner.email(),
                              &owner.telefon(), &owner.url(), &owner.gruppe(), &owner.online_order()})
        EXPECT_EQ(*field, std::nullopt);
    EXPECT_FALSE(owner.is_group_of_opticians());
    EXPECT_FALSE(owner.is_online_order_possible());
    EXPECT_FALSE(owner.is_optician());
    EXPECT_EQ(owner.count(), 0);
}

TEST_F(DB_OWNER_DB, FirstAcceptedEntryWinsAndKeywordsAreLowerCasedInPlace) {
    // Languages "" and "DE" are both accepted, "EN" is not. "Branche" therefore wins over the
    // English "trade" row, and "Optik Hell" wins over the later "Zweiter Name".
    entries({{"Branche", "Optiker", ""},
             {"trade", "optician", "EN"},
             {"Name", "Optik Hell", "DE"},
             {"name", "Zweiter Name", ""},
             {"Email", "info@hell.de", ""},
             {"CURRENCY", "CHF", ""}});
    DB_OWNER owner(db, "Optik Hell");
    EXPECT_EQ(owner.branche(), "Optiker");
    EXPECT_TRUE(owner.is_optician());
    EXPECT_EQ(owner.name(), "Optik Hell");
    EXPECT_EQ(owner.email(), "info@hell.de") << "not a group: contact data from the entries";
    EXPECT_EQ(owner.waehrung(), "CHF");
    // The list holds all six rows, including the two that supplied no value. Row 0 was stored as
    // "Branche" and reads "branche", so the lower-casing shows in the objects handed out.
    const DB_OWNER::OBJECTS list = owner.new_recherche_all();
    ASSERT_EQ(list.size(), 6u);
    EXPECT_EQ(list[0]->signatur().keyword, "branche");
    EXPECT_EQ(list[5]->signatur().keyword, "currency");
}

TEST_F(DB_OWNER_DB, KeywordMatching) {
    struct CASE {
        ENTRY entry;
        bool supplies_value;
    };
    // CHF differs from the default EUR, so an entry that was passed over shows up as EUR. The
    // language " de " counts in spite of its blanks and lower case.
    const CASE cases[] = {
        {{"Currency", "CHF", ""}, true},
        {{"Währung", "CHF", ""}, true},
        {{"WÄHRUNG", "CHF", ""}, false},  // only A to Z are lower-cased
        {{"Waehrung", "CHF", ""}, false},
        {{"currency", "CHF", " de "}, true},
        {{"currency", "CHF", "EN"}, false},
        {{"currency", "", ""}, false},  // an empty currency is EUR again
    };
    for (const CASE& c : cases) {
        // Each case needs the table to itself, since a row left by an earlier case would come
        // first and win.
        run("DELETE FROM signatur");
        entries({c.entry});
        DB_OWNER owner(db, "x");
        EXPECT_EQ(owner.waehrung(), c.supplies_value ? "CHF" : "EUR") << c.entry.keyword << "/" << c.entry.language;
    }
}

TEST_F(DB_OWNER_DB, OtherLanguagePassedOverForALaterEntry) {
    // The English row is passed over, "news" without a language is the first accepted one, and the
    // German "Späteres" comes too late. The second row also shows that "news" and "Neues" fill the
    // same field.
    entries({{"Neues", "News in English", "EN"}, {"news", "Neuigkeiten", ""}, {"Neues", "Späteres", "DE"}});
    DB_OWNER owner(db, "x");
    EXPECT_EQ(owner.neues(), "Neuigkeiten");
}

TEST_F(DB_OWNER_DB, BlanksInKeywordsCount) {
    // Letter case is evened out but a blank inside the keyword is not: "onlineorder" sets nothing,
    // while "ONLINE ORDER" sets the flag.
    entries({{"onlineorder", "ja", ""}});
    EXPECT_FALSE(DB_OWNER(db, "x").is_online_order_possible());
    run("DELETE FROM signatur");
    entries({{"ONLINE ORDER", "ja", ""}});
    EXPECT_TRUE(DB_OWNER(db, "x").is_online_order_possible());
}

TEST_F(DB_OWNER_DB, OpticianTrades) {
    // The whole trade must match, whatever its letter case. "Augenoptiker" only contains the word,
    // and "Optiker " fails by its trailing blank, unlike the yes words, where " Yes " is accepted.
    const std::pair<const char*, bool> cases[] = {
        {"OPTIKER", true}, {"Optician", true}, {"Augenoptiker", false}, {"Optiker ", false}};
    for (const auto& [trade, optician] : cases) {
        run("DELETE FROM signatur");
        entries({{"Branche", trade, ""}});
        EXPECT_EQ(DB_OWNER(db, "x").is_optician(), optician) << trade;
    }
}

TEST_F(DB_OWNER_DB, YesWordsOfGroupAndOnlineOrder) {
    const std::pair<const char*, bool> cases[] = {
        {"ja", true}, {"JA", true}, {" Yes ", true}, {"nein", false}, {"1", false}};
    for (const auto& [word, yes] : cases) {
        run("DELETE FROM signatur");
        // Both entries carry the same word, so one pass shows that the two flags share their idea
        // of yes.
        entries({{"Gruppe", word, ""}, {"Online-Bestellung", word, ""}});
        DB_OWNER owner(db, "x");
        EXPECT_EQ(owner.is_group_of_opticians(), yes) << word;
        EXPECT_EQ(owner.is_online_order_possible(), yes) << word;
    }
}

TEST_F(DB_OWNER_DB, TheGroupItselfReadsItsContactDataFromTheEntries) {
    entries({{"Gruppe", "Ja", ""}, {"Name", "Optik Gruppe", ""}, {"Telefon", "0221 0", ""}, {"PLZ", "50667", ""}});
    // "optikgruppe" is taken as the group "Optik Gruppe" although case and blank differ. Telephone
    // and postcode then come from the entries, and no member row is needed.
    DB_OWNER owner(db, "optikgruppe");
    EXPECT_TRUE(owner.is_group_of_opticians());
    EXPECT_EQ(owner.name(), "Optik Gruppe");
    EXPECT_EQ(owner.telefon(), "0221 0");
    EXPECT_EQ(owner.plz(), "50667");
}

TEST_F(DB_OWNER_DB, MemberTakesItsRowAndKeepsTheGroupsTextsWhereItHasNone) {
    entries({{"Gruppe", "Ja", ""},
             {"Name", "Optik Gruppe", ""},
             {"Neues", "Gruppen-News", ""},
             {"Verkauf", "Gruppenrabatt", ""},
             {"Telefon", "0221 0", ""},
             {"Währung", "CHF", ""}});
    // The quote is doubled here as in standard SQL, while the profile's own query, checked below,
    // writes it as \'. The row sets no fax, and its neues is empty on purpose.
    run("INSERT INTO signatur_gruppe (id, ansprechpartner, name, telefon, email, ort, neues, verkauf) VALUES"
        " (1, 'Frau Hell', 'O''Hara Optik', '0221 1', 'info@ohara.de', 'Köln', '', 'Eigener Rabatt')");
    DB_OWNER owner(db, "O'Hara Optik");
    // For a member a second query follows the read of the entries, so the last statement is now
    // the one that looks for the row by name.
    EXPECT_EQ(db.query(), "SELECT * FROM signatur_gruppe WHERE signatur_gruppe.name='O\\'Hara Optik'");
    EXPECT_EQ(owner.name(), "O'Hara Optik");
    EXPECT_EQ(owner.ansprechpartner(), "Frau Hell");
    EXPECT_EQ(owner.telefon(), "0221 1");
    EXPECT_EQ(owner.ort(), "Köln");
    EXPECT_EQ(owner.neues(), "Gruppen-News") << "empty neues column";
    // Both the row and the entries have this text, and the row's wins. With neues the row's column
    // is empty, so the entry's text stays.
    EXPECT_EQ(owner.verkauf(), "Eigener Rabatt");
    EXPECT_EQ(owner.waehrung(), "CHF") << "always from the entries";
    EXPECT_EQ(owner.fax().value_or(""), "") << "the row's fax, not the group's";
}

TEST_F(DB_OWNER_DB, TheSettingsLicenseeIsTheBusinessLookedFor) {
    entries({{"Gruppe", "Ja", ""}, {"Name", "Optik Gruppe", ""}});
    run("INSERT INTO signatur_gruppe (id, name, telefon) VALUES (1, 'O''Hara Optik', '0221 1')");
    // No name is given, so it comes from the licensee line of the installation's settings. The
    // telephone number stands only in the member row and thus proves that the row was found by
    // that name.
    DB_OWNER owner(db);
    EXPECT_EQ(owner.wanted_name(), "O'Hara Optik");
    EXPECT_EQ(owner.name(), "O'Hara Optik");
    EXPECT_EQ(owner.telefon(), "0221 1");
}

TEST_F(DB_OWNER_DB, MemberWithoutRowKeepsTheGroupsNameAndNoContactData) {
    entries({{"Gruppe", "Ja", ""}, {"Name", "Optik Gruppe", ""}, {"Telefon", "0221 0", ""}});
    // A name without a row and an empty name end alike: the group's name stays, but its telephone
    // number 0221 0 is not passed off as the member's.
    for (const char* wanted : {"Optik Fremd", ""}) {
        DB_OWNER owner(db, wanted);
        EXPECT_EQ(owner.name(), "Optik Gruppe") << wanted;
        EXPECT_EQ(owner.telefon(), std::nullopt) << wanted;
    }
}

TEST_F(DB_OWNER_DB, EntriesAreReadOncePerProfile) {
    entries({{"Branche", "Optiker", ""}});
    DB_OWNER owner(db, "x");
    // The row goes after the profile was constructed, so the one object expected below can only
    // come from the answer kept in it.
    run("DELETE FROM signatur");
    EXPECT_EQ(owner.new_recherche(0, 1).size(), 1u) << "the first answer stays, whatever the arguments";
    EXPECT_EQ(DB_OWNER(db, "x").branche(), std::nullopt) << "a new profile reads afresh";
}

TEST_F(DB_OWNER_DB, Contracts) {
    // The empty name is what breaks name_is_set in the next line. Once set_wanted_name has
    // supplied one, the same call is valid and yields the condition.
    DB_OWNER owner(db, "");
    EXPECT_EQ(broken_contract([&] { owner.name_cond(); }), "DB_OWNER.name_cond: name_is_set");
    EXPECT_EQ(broken_contract([&] { DB_OWNER::keyval({}, "", "x"); }), "DB_OWNER.keyval: keyword_exists");
    EXPECT_EQ(broken_contract([&] { owner.new_recherche(-1, 0); }), "DB_OWNER.new_recherche: offset_nneg");
    EXPECT_EQ(broken_contract([&] { owner.new_recherche(0, -1); }), "DB_OWNER.new_recherche: size_pos");
    owner.set_wanted_name("Optik Hell");
    EXPECT_EQ(owner.name_cond(), "signatur_gruppe.name='Optik Hell'");
    owner.reset_wanted();
    EXPECT_FALSE(owner.is_name_set());
    EXPECT_EQ(DB_OWNER::projection_all_fields(), std::vector<std::string>{"*"});
}

}  // namespace
