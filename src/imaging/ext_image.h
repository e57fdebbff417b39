#pragma once
// The image record: joins an image with the source it was read from and with
// a processed image derived from it. The frame record and the portrait record
// derive from it; the frame search, the try-on, the overlay and the
// processed images use either kind through this protocol:
//   - the full image (server_image) and a small preview;
//   - the processed image (proc_image), made on first use and cached, built
//     on the very image object that server_image gives;
//   - an identity (id) on which equality rests;
//   - the unit of the record's catalogue lengths;
//   - an optional excluded colour (the frame record's lens colour).
//
// Creation has two steps, so that the heirs' hooks take part: an heir's
// factory constructs the record and then calls prepare_for_data, which runs
// make_data_fields and set_prototype in the heir's versions.
//
// Ownership: the record owns its cached processed image, which refers back
// to the record without owning it; the full image is shared between the
// record and the processed image (one object: work done on the processed
// image changes the record's full image). The data source is not owned: it
// outlives the records made from it (the database connection, the camera).
#include <memory>
#include <string>

#include "imaging/data_source.h"
#include "imaging/image_processable.h"
#include "imaging/pixel.h"

class PROC_IMAGE;

class EXT_IMAGE {
public:
    // A portrait preview is fitted into this width and into 2 × this height,
    // and then cut to at most this height.
    static constexpr int preview_width = 200;
    static constexpr int preview_height = 80;

    virtual ~EXT_IMAGE();
    EXT_IMAGE& operator=(const EXT_IMAGE&) = delete;

    // The second step of creation: remembers the source, then lets the heir
    // prepare its data fields and keep the prototype of its images.
    void prepare_for_data(DATA_SOURCE* source, std::shared_ptr<IMAGE_PROCESSABLE> prototype);
    // Hooks of prepare_for_data; the record base does nothing.
    virtual void make_data_fields() {}
    virtual void set_prototype(std::shared_ptr<IMAGE_PROCESSABLE> prototype);

    DATA_SOURCE* image_source() const { return image_source_; }

    // The record's full image, the same object on every call until the heir
    // drops it. Contract "new_created": the record has one.
    std::shared_ptr<IMAGE_PROCESSABLE> server_image();
    // The small picture for lists; none in the record base.
    virtual std::shared_ptr<IMAGE_PROCESSABLE> preview();

    // The processed image, made on the first call (of the heir's class, on
    // the full image) and then the same object until the cache is emptied.
    // Contract "pairing_ok": it wraps the object that server_image gives.
    std::shared_ptr<PROC_IMAGE> proc_image();
    const std::shared_ptr<PROC_IMAGE>& cached_image() const { return cached_image_; }
    void set_cached_image(std::shared_ptr<PROC_IMAGE> image);
    // Forgets the processed image; nothing is released.
    virtual void empty_cache();
    // Drops the decoded images so that the next use decodes them again; the
    // record base has none.
    virtual void reset_bild() {}
    // Releases the toolkit images of the full image and of the preview.
    virtual void delete_images();

    // 0: no identity.
    virtual int id() const { return 0; }
    // A record with an identity equals every record of the same identity;
    // one without equals only a record of the same kind with the same fields.
    bool is_equal(const EXT_IMAGE& other) const;

    // The unit of the record's lengths and its size in millimetres.
    virtual std::string length_unit() const { return "mm"; }
    virtual float length_unit_in_mm() const { return 1.0F; }

    // The colour the background operations spare; none in the record base.
    virtual PIXEL excluded_pix() const { return PIXEL(); }
    virtual bool is_excluded_pix_set() const { return false; }

protected:
    EXT_IMAGE() = default;
    // Field by field: the heirs' copies give themselves their own images.
    EXT_IMAGE(const EXT_IMAGE&) = default;

    // For heirs that take or forget their source outside prepare_for_data.
    void set_image_source(DATA_SOURCE* source) { image_source_ = source; }

    // The heir's full image; none in the record base.
    virtual std::shared_ptr<IMAGE_PROCESSABLE> held_server_image() { return nullptr; }
    // A new processed image of the record's class, without an image yet.
    virtual std::shared_ptr<PROC_IMAGE> new_proc_image() const;
    // Same kind and equal fields; heirs with fields of their own extend it.
    virtual bool has_equal_fields(const EXT_IMAGE& other) const;

private:
    bool equals(const EXT_IMAGE& other) const;
    bool has_standard_equality(const EXT_IMAGE& other) const;

    DATA_SOURCE* image_source_ = nullptr;
    std::shared_ptr<PROC_IMAGE> cached_image_;
};
