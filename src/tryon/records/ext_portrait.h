#pragma once
// The portrait record: one photograph of the customer (the portrait without
// glasses that every try-on is laid on, or a comparison photo with real
// glasses), joined with where it came from (a data source, an image file or
// the image-file bytes themselves), its analysis (PROC_PORTRAIT, with the
// eyes), the customer model whose picture it is, a small preview and an
// identifier.
//
// The identifier is negative, so portrait identifiers never meet the
// positive frame ones, and distinct: every record made anew takes the next
// value of a counter that only goes down (−1, −2, …), so two portraits made
// in the same second (a portrait and its comparison photo) never count as
// the same picture. A copy keeps the identifier of its original.
//
// Ownership: the record owns its analysis, its preview and its customer
// model. The picture is one image object shared three ways: the analysis's
// image, the record's server_image and the customer's picture. Whatever
// paints into the analysis changes that one picture. The prototypes and the
// image source are referred to, not owned.
//
// Creation goes through the factories below, which construct the record and
// then build its picture and analysis (so that every hook is this class's).
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "imaging/ext_image.h"
#include "tryon/analysis/proc_portrait.h"

class KUNDE;

class EXT_PORTRAIT : public EXT_IMAGE {
public:
    ~EXT_PORTRAIT() override = default;

    // ---- creation

    // From image-file bytes ("format_supported"), with the source they came
    // from (kept as image_source; may be none) and the prototype of the
    // picture and the preview ("proto_exists"). Bytes that carry a supported
    // signature but cannot be decoded give an empty picture whose analysis
    // reports has_error_occurred.
    static std::shared_ptr<EXT_PORTRAIT> make_from_string(const std::string& image_file_bytes, DATA_SOURCE* source,
                                                          std::shared_ptr<IMAGE_PROCESSABLE> prototype);
    // From an existing file ("file_exists"): the source is then known by the
    // file's name, and no image source is kept.
    static std::shared_ptr<EXT_PORTRAIT> make_from_file(const std::filesystem::path& file,
                                                        std::shared_ptr<IMAGE_PROCESSABLE> prototype);
    // The same for a path ("path_not_empty").
    static std::shared_ptr<EXT_PORTRAIT> make_from_filename(const std::string& path,
                                                            std::shared_ptr<IMAGE_PROCESSABLE> prototype);
    // An independent record rebuilt from another one's source ("source_exists":
    // it knows its source): its cached bytes, or when none its file read anew.
    // None when neither gives a loadable picture (the file vanished or no
    // longer holds an image).
    static std::shared_ptr<EXT_PORTRAIT> make_from_source(const EXT_PORTRAIT& other);

    // A copy sharing the customer model, the prototypes, the source and the
    // identifier, with its own copy of the analysis (and so of the picture)
    // and of the preview.
    std::shared_ptr<EXT_PORTRAIT> copy() const;

    // ---- the picture and its analysis
    // Contract "pairing_ok": its image is server_image.
    std::shared_ptr<PROC_PORTRAIT> proc_portrait();
    std::shared_ptr<PROC_PORTRAIT> cached_portrait() const;
    // Made on first use: the picture fitted into 200 × 160 pixels (never
    // enlarged) and cut to at most 80 rows around its middle.
    std::shared_ptr<IMAGE_PROCESSABLE> preview() override;
    const std::shared_ptr<KUNDE>& kunde() const { return kunde_; }
    void set_customer(std::shared_ptr<KUNDE> customer);

    // ---- the source
    const std::optional<std::string>& file_source_name() const { return file_source_name_; }
    const std::optional<std::string>& cached_portrait_string() const { return cached_portrait_string_; }
    bool is_source_known() const { return cached_portrait_string_.has_value() || file_source_name_.has_value(); }
    void set_source_file(std::optional<std::string> path);
    void set_portrait_string(std::optional<std::string> image_file_bytes);
    // Forgets bytes, file name and image source (disconnecting the source);
    // no file is deleted.
    void delete_source();
    // Deletes the source file when it is an existing, writable regular file,
    // and then forgets its name; otherwise nothing changes. Cached bytes stay.
    void delete_source_file();

    // ---- prototypes, size wanted for comparison photos, identifier
    const std::shared_ptr<IMAGE_PROCESSABLE>& bild_proto() const { return bild_proto_; }
    const std::shared_ptr<IMAGE_PROCESSABLE>& bildchen_proto() const { return bildchen_proto_; }
    void set_bild_prototype(std::shared_ptr<IMAGE_PROCESSABLE> prototype);
    // A preview already made stays as it is.
    void set_bildchen_prototype(std::shared_ptr<IMAGE_PROCESSABLE> prototype);
    int target_height() const { return target_height_; }
    void set_target_height(int height) { target_height_ = height; }
    int id() const override { return id_; }
    // Contract "is_neg".
    void set_id(int value);
    // The identifier for the next record made: below every one given before.
    static int next_id();

    // The analysis takes its header from the picture, and the customer's
    // pupil distance once the customer's age is known.
    void make_data_fields() override;

    // ---- release
    // Releases the picture and forgets the analysis.
    void delete_image();
    // delete_image, then releases and forgets the preview. The record is not
    // used afterwards.
    void delete_images() override;

    // Saves the picture through the customer model into an existing
    // directory ("dir_exists"); false when it could not be written.
    bool save_image(const std::filesystem::path& directory) const;

protected:
    EXT_PORTRAIT() = default;
    EXT_PORTRAIT(const EXT_PORTRAIT&) = default;

    std::shared_ptr<IMAGE_PROCESSABLE> held_server_image() override;
    std::shared_ptr<PROC_IMAGE> new_proc_image() const override;

private:
    // Steps shared by every creation: the analysis on the bytes, the
    // customer's picture and the identifier.
    void build(const std::string& image_file_bytes);

    std::optional<std::string> file_source_name_;
    std::shared_ptr<KUNDE> kunde_;
    std::optional<std::string> cached_portrait_string_;
    std::shared_ptr<IMAGE_PROCESSABLE> cached_preview_;
    std::shared_ptr<IMAGE_PROCESSABLE> bild_proto_;
    std::shared_ptr<IMAGE_PROCESSABLE> bildchen_proto_;
    int target_height_ = 0;
    int id_ = 0;
};
