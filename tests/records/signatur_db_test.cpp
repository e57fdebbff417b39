// Owner-profile rows read from the throwaway server the way the owner
// profile reads them: one owner object a result row, through a factory.
#include "records/signatur.h"

#include "database/rdb_object_factory.h"
#include "visit_db_fixture.h"

namespace {

// The queries of the owner profile: every keyword entry, or the member of a
// group by name.
class OWNER_QUERIES final : public RDB_OBJECT_FACTORY<SIGNATUR_RDBO> {
public:
    // Queries and the objects made from their results use this one connection, so the reply of one
    // query has to be turned into objects before the next query is run.
    explicit OWNER_QUERIES(RDBMS& db) : RDB_OBJECT_FACTORY(db) {}

    // Gives a blank owner object on the factory's connection, to be filled from one result row.
    std::shared_ptr<SIGNATUR_RDBO> new_object() override { return std::make_shared<SIGNATUR_RDBO>(database()); }
    // The order matters: reset, name the table, form the query, fetch the reply, and only then
    // build the objects from that reply. The first argument is not used.
    OBJECTS new_list(int, int size) override {
        database().reset_query();
        database().set_table_name(SIGNATUR_RDBO::h_signatur().name());
        database().form_simple_query();
        database().get_result();
        return new_list_from_reply(size);
    }
    OBJECTS member(const std::string& name) {
        const H_SIGNATUR_GRUPPE& head = SIGNATUR_RDBO::h_signatur_gruppe();
        database().reset_query();
        database().set_table_name(head.name());
        // The column is qualified with its table, and the name is encoded before it goes between
        // the quotation marks. O'Hara becomes O\'Hara; left as it is, its apostrophe would end the
        // SQL text early.
        database().set_equality_condition(qual_fn(head, H_SIGNATUR_GRUPPE::id_name) + "=" + RDBMS::qmarks +
                                          database().encode_string(name) + RDBMS::qmarks);
        database().form_simple_query();
        database().get_result();
        return new_list_from_reply(1);
    }
};

class SIGNATUR_DB : public VISIT_DB {
protected:
    SIGNATUR_DB() : VISIT_DB({"signatur", "signatur_gruppe"}) {}
};

TEST_F(SIGNATUR_DB, KeywordEntriesBecomeOneObjectEachInResultOrder) {
    // No time stamp is given, yet each entry is expected to have one, so the table has to supply
    // it. The ids run from 1 to 3, which lets the loop below check the order by i + 1.
    run("INSERT INTO signatur (id, keyword, keyval, language) VALUES (1, 'Name', 'Optik Hell', ''),"
        " (2, 'gruppe', 'ja', 'DE'), (3, 'gruppe', 'yes', 'EN')");
    OWNER_QUERIES queries(db);
    // A size of 0 does not cut the list: all three entries arrive.
    OWNER_QUERIES::OBJECTS entries = queries.new_list(0, 0);
    EXPECT_EQ(db.query(), "SELECT * FROM signatur");
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(queries.count(), 3);
    const char* expected[] = {"Name=Optik Hell", "gruppe=ja", "gruppe=yes"};
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const B_SIGNATUR& entry = entries[i]->signatur();
        EXPECT_EQ(entry.id(), static_cast<int>(i) + 1);
        EXPECT_EQ(entry.out(), expected[i]);
        EXPECT_TRUE(entry.zeitstempel.has_value());
        // The query read only signatur, so the group row of the same owner object must have stayed
        // empty.
        EXPECT_FALSE(entries[i]->signatur_gruppe().name.has_value());
    }
    // An empty string in the table comes back as an empty string.
    EXPECT_EQ(entries[0]->signatur().language, "");
    EXPECT_EQ(entries[1]->signatur().language, "DE");
}

TEST_F(SIGNATUR_DB, GroupMemberFillsAllFourteenColumns) {
    // The second member is there to show that the condition selects; without it a query for the
    // whole table would pass as well. The doubled apostrophe is SQL's own way of writing O'Hara,
    // while the query under test uses a backslash.
    run("INSERT INTO signatur_gruppe (id, ansprechpartner, name, telefon, fax, email, url, ort, plz, strasse, pwd,"
        " neues, verkauf) VALUES (7, 'Frau Hell', 'O''Hara Optik', '0221 1', '0221 2', 'info@ohara.de',"
        " 'www.ohara.de', 'Köln', '50667', 'Hohe Straße 1', 'geheim', 'Neu!', 'Rabatt'),"
        " (8, 'Herr Dunkel', 'Optik Dunkel', '', '', '', '', '', '', '', '', '', '')");
    OWNER_QUERIES queries(db);
    OWNER_QUERIES::OBJECTS found = queries.member("O'Hara Optik");
    EXPECT_EQ(db.query(), "SELECT * FROM signatur_gruppe WHERE signatur_gruppe.name='O\\'Hara Optik'");
    ASSERT_EQ(found.size(), 1u);
    const B_SIGNATUR_GRUPPE& member = found[0]->signatur_gruppe();
    EXPECT_EQ(member.id(), 7);
    // These twelve columns, with the id above and the time stamp below, make up the fourteen. A
    // column that was not filled would be void and unequal to any of the texts.
    const std::pair<std::optional<std::string>, const char*> columns[] = {
        {member.ansprechpartner, "Frau Hell"}, {member.name, "O'Hara Optik"}, {member.telefon, "0221 1"},
        {member.fax, "0221 2"},                {member.email, "info@ohara.de"}, {member.url, "www.ohara.de"},
        {member.ort, "Köln"},                  {member.plz, "50667"},        {member.strasse, "Hohe Straße 1"},
        {member.pwd, "geheim"},                {member.neues, "Neu!"},       {member.verkauf, "Rabatt"},
    };
    for (const auto& [value, expected] : columns) EXPECT_EQ(value, expected);
    EXPECT_TRUE(member.zeitstempel.has_value());
    // The keyword row was not part of this query and keeps its starting state, void text and id 0.
    EXPECT_FALSE(found[0]->signatur().keyword.has_value());
    EXPECT_EQ(found[0]->signatur().id(), 0);

    // No match is not an error: the list is empty and count() goes back to 0 instead of keeping
    // the number from the query before.
    EXPECT_TRUE(queries.member("Optik Nirgends").empty());
    EXPECT_EQ(queries.count(), 0);
}

}  // namespace
