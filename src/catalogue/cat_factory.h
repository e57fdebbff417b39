#pragma once
// The questions about manufacturers and collections of the frame catalogue,
// on the program's one connection. The frame-search page needs one: the list
// of collections that hold at least one model with a frame photo, one entry
// per collection short name in ascending order, which fills its collection
// criterion. Beside it the factory finds manufacturer and collection rows by
// the names or short names set as wanted.
//
// Each result row becomes one CAT_GLASSES (a manufacturer row above one
// collection row); columns of other sources, such as the model count, are
// dropped.
//
// Where the database keeps the photo flag modell.hat_bild (SEARCH_TABLE), the
// collection list reads neither photos nor thumbnails but that flag; on a
// catalogue without it, it tests the photo column itself. Its
// statement is valid under ONLY_FULL_GROUP_BY: one collection per short name
// is chosen in a grouped derived table (the smallest id, with its model
// count), and that collection's own rows are then joined to it, so the ids of
// an entry always belong to one collection and its manufacturer.
//
// The queries use the connection's descending flag as they find it.
#include "catalogue/search_table.h"
#include "database/rdb_object_factory.h"
#include "records/cat_glasses.h"
#include "records/catalogue_heads.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

class CAT_FACTORY final : public RDB_OBJECT_FACTORY<CAT_GLASSES>, public GLASSES_HEADS_ACCESSOR {
public:
    // The name of the grouped table of the collection list.
    static constexpr std::string_view chosen_table = "wahl";

    // The factory on that connection, nothing wanted.
    explicit CAT_FACTORY(RDBMS& db);

    RDBMS& brillen() const { return database(); }

    // ---- wanted manufacturer and collection
    void reset_settings() { reset_wanted(); }
    // The four names empty, no wanted rows, count 0.
    void reset_wanted();
    void set_hersteller_name(std::string name) { wanted_hersteller_name_ = std::move(name); }
    void set_hersteller_kname(std::string kname) { wanted_hersteller_kname_ = std::move(kname); }
    void set_kollektion_name(std::string name) { wanted_kollektion_name_ = std::move(name); }
    void set_kollektion_kname(std::string kname) { wanted_kollektion_kname_ = std::move(kname); }
    void set_hersteller(std::shared_ptr<B_HERSTELLER> row) { wanted_hersteller_ = std::move(row); }
    // Contract "valid_kollektion": a valid row.
    void set_kollektion(std::shared_ptr<B_KOLLEKTION> row);
    const std::shared_ptr<B_HERSTELLER>& wanted_hersteller() const { return wanted_hersteller_; }
    const std::shared_ptr<B_KOLLEKTION>& wanted_kollektion() const { return wanted_kollektion_; }

    bool is_hersteller_name_set() const { return !wanted_hersteller_name_.empty(); }
    bool is_hersteller_kname_set() const { return !wanted_hersteller_kname_.empty(); }
    bool is_kollektion_name_set() const { return !wanted_kollektion_name_.empty(); }
    bool is_kollektion_kname_set() const { return !wanted_kollektion_kname_.empty(); }
    bool is_hersteller_set() const { return is_hersteller_name_set() || is_hersteller_kname_set(); }
    bool is_kollektion_set() const { return is_kollektion_name_set() || is_kollektion_kname_set(); }

    // ---- queries
    // The collection list (see above), ascending by short name; none when
    // the statement failed (an empty list means no collection has a photo).
    std::optional<OBJECTS> new_nonempty_catalogues();
    // Manufacturers with their collections, filtered by the wanted names (a
    // name wins over a short name), by collection short name; at most
    // `size` of them (0: all). The offset (>= 0, "offset_nneg") restricts
    // nothing; size >= 0 ("size_pos").
    OBJECTS new_catalogues(int offset, int size);
    OBJECTS new_list(int offset, int size) override { return new_catalogues(offset, size); }
    // The first of new_catalogues(0, 1); none without a hit. Contract
    // "names_are_set": a manufacturer and a collection name or short name.
    std::shared_ptr<CAT_GLASSES> wanted_catalogue();
    // A new empty folder on the connection.
    std::shared_ptr<CAT_GLASSES> new_folder();
    std::shared_ptr<CAT_GLASSES> new_object() override { return new_folder(); }

    // ---- pieces of the statements
    // hersteller.name='…' (else the short name). Contract "name_is_set".
    std::string hersteller_cond() const;
    // kollektion.name='…' (else the short name). Contract "name_is_set".
    std::string kollektion_cond() const;
    // kollektion.hersteller_id=hersteller.id
    std::string join_producer_and_catalogue_cond() const;
    // (modell.kollektion_id=kollektion.id and modell.bild IS NOT NULL ), or
    // with the photo flag (… and modell.hat_bild=1)
    std::string join_catalogue_and_models_cond(bool by_photo_flag = false) const;
    // hersteller INNER JOIN kollektion ON … INNER JOIN modell ON …
    std::string innerjoin_hersteller_kollektion_modell(bool by_photo_flag = false) const;
    // The collection list's fields: the manufacturer's short name and id,
    // the collection's short name, id and manufacturer id, the model count.
    std::vector<std::string> projection_collections() const;
    std::vector<std::string> projection_all_fields() const { return {RDBMS::qstar}; }
    std::vector<std::string> equijoin_catalogue() const;
    // kollektion.kurzname
    std::string order_by_collections() const;
    // The statement of the collection list.
    std::string statement_nonempty_catalogues();

private:
    std::string wanted_hersteller_name_, wanted_hersteller_kname_;
    std::string wanted_kollektion_name_, wanted_kollektion_kname_;
    std::shared_ptr<B_HERSTELLER> wanted_hersteller_;
    std::shared_ptr<B_KOLLEKTION> wanted_kollektion_;
    SEARCH_TABLE search_table_kept_;

    // column='…' of the name when it is set, else of the short name.
    std::string name_cond(const RDB_TABLE_HEAD& head, int name_column, const std::string& name, int kname_column,
                          const std::string& kname) const;
};
