/*
 * Ties an image record to one processed image, made on demand and kept until the cache is replaced
 * or emptied, and decides when two records are equal. The full image comes from the heir's hook
 * through server_image, which refuses a record without one; proc_image and delete_images both go
 * through it.
 */
#include "imaging/ext_image.h"

#include <typeinfo>

#include "imaging/proc_image.h"
#include "settings/contract.h"

EXT_IMAGE::~EXT_IMAGE() {
    // A processed image still held elsewhere must not point at a gone record.
    if (cached_image_ && cached_image_->ext_image() == this) cached_image_->set_ext_image(nullptr);
}

void EXT_IMAGE::prepare_for_data(DATA_SOURCE* source, std::shared_ptr<IMAGE_PROCESSABLE> prototype) {
    image_source_ = source;
    make_data_fields();
    set_prototype(std::move(prototype));
}

void EXT_IMAGE::set_prototype(std::shared_ptr<IMAGE_PROCESSABLE> /*prototype*/) {}

std::shared_ptr<IMAGE_PROCESSABLE> EXT_IMAGE::server_image() {
    std::shared_ptr<IMAGE_PROCESSABLE> image = held_server_image();
    require(image != nullptr, "EXT_IMAGE.server_image: new_created");
    return image;
}

std::shared_ptr<IMAGE_PROCESSABLE> EXT_IMAGE::preview() { return nullptr; }

std::shared_ptr<PROC_IMAGE> EXT_IMAGE::new_proc_image() const { return std::make_shared<PROC_IMAGE>(); }

std::shared_ptr<PROC_IMAGE> EXT_IMAGE::proc_image() {
    if (!cached_image_) {
        std::shared_ptr<PROC_IMAGE> made = new_proc_image();
        made->make_with_ext_info(*this);
        // Cached only once it is fully built, so an exception on the way leaves the cache empty.
        cached_image_ = std::move(made);
    }
    // An heir that replaces its full image must also empty the cache, or the old processed image
    // fails this check.
    require(cached_image_ && cached_image_->image() == server_image(), "EXT_IMAGE.proc_image: pairing_ok");
    return cached_image_;
}

void EXT_IMAGE::set_cached_image(std::shared_ptr<PROC_IMAGE> image) { cached_image_ = std::move(image); }

void EXT_IMAGE::empty_cache() { cached_image_.reset(); }

void EXT_IMAGE::delete_images() {
    server_image()->delete_content();
    if (std::shared_ptr<IMAGE_PROCESSABLE> small = preview()) small->delete_content();
}

// ---------------------------------------------------------------- equality

bool EXT_IMAGE::has_equal_fields(const EXT_IMAGE& other) const {
    // Pointers are compared, not pixels: two records with separate processed images differ even if
    // the pictures look alike.
    return image_source_ == other.image_source_ && cached_image_ == other.cached_image_;
}

bool EXT_IMAGE::has_standard_equality(const EXT_IMAGE& other) const {
    return typeid(*this) == typeid(other) && has_equal_fields(other);
}

bool EXT_IMAGE::equals(const EXT_IMAGE& other) const {
    if (id() != 0) return id() == other.id();
    return has_standard_equality(other);
}

bool EXT_IMAGE::is_equal(const EXT_IMAGE& other) const {
    const bool result = equals(other);
    require(!result || other.equals(*this), "EXT_IMAGE.is_equal: symmetric");
    // Records with equal fields but ids 3 and 4 would break this contract, so an heir's
    // has_equal_fields must tell them apart.
    require(!has_standard_equality(other) || result, "EXT_IMAGE.is_equal: consistent");
    return result;
}
