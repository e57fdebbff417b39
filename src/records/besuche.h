#pragma once
// Table besuche: the visit statistics, one row a consultation, written when
// it ends: how long it lasted in whole minutes begun, how many different
// frames were tried on, and which installation held it. Nothing reads the
// table. Every visit row makes its own head.
#include "database/rdb_row_fields.h"
#include "database/rdb_table_head.h"
#include "database/rdb_table_row.h"

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

class H_BESUCHE final : public RDB_TABLE_HEAD {
public:
    static constexpr int id_dauer_min = 1, id_brillen_aufgesetzt = 2, id_zeitstempel = 3, id_instid = 4, id_id = 5;
    static constexpr int id_parent_id = 0;

    // Without a parent (the way every visit row makes its head), or below
    // the given head.
    explicit H_BESUCHE(const RDB_TABLE_HEAD* parent = nullptr);
};

class B_BESUCHE final : public RDB_TABLE_ROW {
public:
    // An empty visit with its own head: no duration, no frames, no installation.
    B_BESUCHE();

    const RDB_TABLE_HEAD& head() const override { return head_; }
    bool is_valid() const override { return true; }
    void set_defaults() override;
    // The creation time as the database gave it; nothing for a row never read.
    std::optional<std::string> out() const override { return columns_.zeitstempel; }

    void set_dauer_min(int minutes) { columns_.dauer_min = minutes; }
    void set_brillen_aufgesetzt(int frames) { columns_.brillen_aufgesetzt = frames; }
    // The identifier of the installation or shop (besucher_id).
    void set_instid(std::string instid) { columns_.instid = std::move(instid); }

    // The duration of a consultation in minutes begun: 0 s gives 0, 1 to 60 s
    // give 1, 61 s give 2; a negative time (the clock was set back) gives 0.
    static int minutes_begun(std::chrono::seconds elapsed);
    // The installation's identifier: the configured one when it is set and
    // not empty, otherwise the program version, "-" and the business name.
    static std::string installation_id(std::optional<std::string_view> configured_id, std::string_view version,
                                       std::string_view licensee);

protected:
    void put_column(std::string_view value, int column_id) override;
    RDB_VALUE column_item(int column_id) const override;

private:
    struct COLUMNS {
        int dauer_min = 0;
        int brillen_aufgesetzt = 0;
        std::optional<std::string> zeitstempel;
        std::optional<std::string> instid;
    };
    static const RDB_ROW_FIELDS<COLUMNS>& fields();

    H_BESUCHE head_;
    COLUMNS columns_;
};
