#pragma once
// The customer being advised in one consultation: the portrait taken
// without glasses, the particulars entered on the photo page (sex, age, lens
// power, measured pupil distance), the customer group and pupil distance
// that follow from them, and the master record in table kunde.
//
// KUNDEN_RDBO is the master record as a row object: one customer row on the
// connection it is stored on. The customer search makes one for every hit.
#include "database/rdb_object.h"
#include "imaging/image_help.h"
#include "records/kunde_const.h"
#include "records/kunde_table.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

class IMAGE_PROCESSABLE;
class RDBMS;

class KUNDEN_RDBO final : public RDB_OBJECT {
public:
    // An empty customer row on that connection.
    explicit KUNDEN_RDBO(RDBMS& db);

    // A new empty row as the tree's only node; the connection stays.
    void make_data_fields() override;
    // Takes the connection, then a new empty row.
    void prepare_for_data(RDBMS& db) override;
    RDBMS& brillen() const override { return *brillen_; }

    B_KUNDE& kunde() { return *kunde_; }
    const B_KUNDE& kunde() const { return *kunde_; }
    // Takes over every value of the row, its id included; the object's own
    // row (and its head) stays the tree's root.
    void set_kunde(const B_KUNDE& row) { *kunde_ = row; }

private:
    RDBMS* brillen_;
    std::shared_ptr<B_KUNDE> kunde_;
};

class KUNDE : public KUNDE_CONST {
public:
    // The format a portrait is saved in unless told otherwise: JPEG.
    static constexpr int default_image_type_for_storage = IMAGE_HELP::jpg;

    // A new customer: no master record, no portrait, sex not chosen, age 0.
    KUNDE() = default;

    // --- portrait ---
    const std::shared_ptr<IMAGE_PROCESSABLE>& bild() const { return bild_; }
    // The portrait object itself, shared with its record (none allowed).
    void set_bild(std::shared_ptr<IMAGE_PROCESSABLE> image) { bild_ = std::move(image); }
    int storeformat() const { return storeformat_; }
    // Requires a supported format id (1 JPEG, 2 PNG, 3 BMP).
    void set_storeformat(int format_id);
    // Writes the portrait into the directory in the storage format, named
    // after the surname ("anonym" without one) with the format's extension.
    // Characters of the surname that could lead out of the directory or
    // confuse a file name are replaced. Requires an existing directory and a
    // portrait; false when the file could not be written.
    bool save_bild(const std::filesystem::path& directory) const;

    // --- particulars ---
    bool sex_defined() const { return sex_defined_; }
    // Male when true. A customer whose sex was never chosen counts as
    // female; one whose sex was set undefined again keeps the last choice.
    bool maennlich() const { return maennlich_; }
    void set_maennlich(bool male);
    void set_sex_undefined() { sex_defined_ = false; }
    int alter() const { return alter_; }
    // Requires an age of at least 0.
    void set_alter(int years);
    int diop() const { return diop_; }
    void set_diop(int dioptres) { diop_ = dioptres; }
    double pupillen_abstand_in_mm_gemessen() const { return pupillen_abstand_in_mm_gemessen_; }
    // The measured distance; 0 clears the measurement.
    void set_pupillen_abstand_in_mm_gemessen(int millimetres);

    // The measured pupil distance, or else the standard one for the sex and
    // age. Requires an age of at least 1.
    double pupillen_abstand_in_mm() const;
    // Children below 12, otherwise men or women by `maennlich`. Requires an
    // age of at least 1.
    std::string_view kundengruppe() const;

    // --- master record ---
    const std::shared_ptr<KUNDEN_RDBO>& stammdaten() const { return stammdaten_; }
    // The surname of the master record; none without one.
    std::optional<std::string> name() const;
    // Makes an empty master record on that connection unless one exists
    // (an existing one keeps its row, id and connection).
    void make_stammdaten(RDBMS& db);
    // The record itself (a search hit) replaces the master record.
    void set_stammdaten(std::shared_ptr<KUNDEN_RDBO> record);
    // A new empty row in the master record, so that the next store inserts
    // a new customer; nothing without a master record.
    void remake();
    // Writes the master record (insert or update); requires one. Whether it
    // worked is the record's has_error_occurred.
    void store();

    bool is_valid() const { return true; }

private:
    std::shared_ptr<KUNDEN_RDBO> stammdaten_;
    std::shared_ptr<IMAGE_PROCESSABLE> bild_;
    bool sex_defined_ = false;
    bool maennlich_ = false;
    int alter_ = 0;
    int diop_ = 0;
    int storeformat_ = default_image_type_for_storage;
    double pupillen_abstand_in_mm_gemessen_ = 0.0;
};
