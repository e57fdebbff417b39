/*
 * Builds portrait records from image bytes, then serves, copies and releases their pictures. Bytes
 * from a caller, a file or another record all end in build(), which attaches an analysis to the
 * record and shares that analysis's image with a new customer model. Build dereferences the
 * picture prototype, so each factory sets it first. Later access runs through the cached analysis,
 * while the preview is derived from the picture on first request and then kept. Once delete_image
 * has run there is no analysis left, and proc_portrait fails its contract.
 */
#include "tryon/records/ext_portrait.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <limits>

#include "imaging/file_system.h"
#include "imaging/image_help.h"
#include "records/kunde.h"
#include "settings/contract.h"
#include "settings/string_helper.h"

namespace {

// The whole content of a readable file, or nothing.
std::optional<std::string> file_bytes(FILE_SYSTEM& source) {
    std::optional<std::string> bytes = source.data();
    if (source.is_connected()) source.disconnect();
    return bytes;
}

}  // namespace

// ---------------------------------------------------------------- creation

void EXT_PORTRAIT::build(const std::string& image_file_bytes) {
    // The order matters: make_data_fields below reads both the customer and the cached analysis,
    // so both must be in place before it runs.
    kunde_ = std::make_shared<KUNDE>();
    auto analysis = std::make_shared<PROC_PORTRAIT>();
    // A picture that cannot be decoded is a failure the caller reads from
    // the analysis, not the end of the program.
    if (!analysis->make_special(image_file_bytes, *bild_proto_)) analysis->set_error(true);
    // The analysis gets a plain pointer to this record, which is why copy() has to point its
    // cloned analysis at the twin.
    analysis->set_ext_portrait(this);
    set_cached_image(analysis);
    make_data_fields();
    kunde_->set_bild(analysis->image());
    set_id(next_id());
}

std::shared_ptr<EXT_PORTRAIT> EXT_PORTRAIT::make_from_string(const std::string& image_file_bytes, DATA_SOURCE* source,
                                                             std::shared_ptr<IMAGE_PROCESSABLE> prototype) {
    require(IMAGE_HELP::is_image_type_supported(image_file_bytes), "EXT_PORTRAIT.make_from_string: format_supported");
    require(prototype != nullptr, "EXT_PORTRAIT.make_from_string: proto_exists");
    // The constructor is protected, so std::make_shared could not reach it; the object is created
    // with new inside the class instead.
    std::shared_ptr<EXT_PORTRAIT> record(new EXT_PORTRAIT());
    record->set_image_source(source);
    // Both prototypes start as the same object. The first assignment copies the pointer and the
    // second moves it, so swapping the two kinds would leave one of them null.
    record->bild_proto_ = prototype;
    record->bildchen_proto_ = std::move(prototype);
    record->build(image_file_bytes);
    require(record->image_source() == source, "EXT_PORTRAIT.make_from_string: image_source_exists");
    return record;
}

std::shared_ptr<EXT_PORTRAIT> EXT_PORTRAIT::make_from_file(const std::filesystem::path& file,
                                                           std::shared_ptr<IMAGE_PROCESSABLE> prototype) {
    require(prototype != nullptr, "EXT_PORTRAIT.make_from_file: proto_exists");
    std::error_code error;
    // With an error code the check does not throw; a path that cannot be examined counts as
    // missing and breaks the contract.
    require(std::filesystem::exists(file, error), "EXT_PORTRAIT.make_from_file: file_exists");
    FILE_SYSTEM source = FILE_SYSTEM::make_direct(file);
    // An unreadable file becomes an empty string, so it is left to the format check in
    // make_from_string instead of having a failure path of its own.
    const std::string bytes = file_bytes(source).value_or(std::string());
    std::shared_ptr<EXT_PORTRAIT> record = make_from_string(bytes, nullptr, std::move(prototype));
    record->set_source_file(file.string());
    require(record->image_source() == nullptr && record->is_source_known(),
            "EXT_PORTRAIT.make_from_file: image_source_referred");
    return record;
}

std::shared_ptr<EXT_PORTRAIT> EXT_PORTRAIT::make_from_filename(const std::string& path,
                                                               std::shared_ptr<IMAGE_PROCESSABLE> prototype) {
    require(prototype != nullptr, "EXT_PORTRAIT.make_from_filename: proto_exists");
    require(!path.empty(), "EXT_PORTRAIT.make_from_filename: path_not_empty");
    return make_from_file(std::filesystem::path(path), std::move(prototype));
}

// The new record gets its own customer model and the next identifier, but neither bytes nor file
// name are stored in it. It therefore does not know its source and cannot itself be passed to this
// factory.
std::shared_ptr<EXT_PORTRAIT> EXT_PORTRAIT::make_from_source(const EXT_PORTRAIT& other) {
    require(other.is_source_known(), "EXT_PORTRAIT.make_from_source: source_exists");
    std::optional<std::string> bytes = other.cached_portrait_string_;
    // The file is read anew only when no bytes are cached.
    if (!bytes && STRING_HELPER::exists_as_file(other.file_source_name_)) {
        FILE_SYSTEM source = FILE_SYSTEM::make(*other.file_source_name_);
        bytes = file_bytes(source);
    }
    if (!bytes || !IMAGE_HELP::is_image_type_supported(*bytes)) return nullptr;
    std::shared_ptr<EXT_PORTRAIT> record(new EXT_PORTRAIT());
    record->bild_proto_ = other.bild_proto_;
    record->bildchen_proto_ = other.bildchen_proto_;
    record->build(*bytes);
    require(record->image_source() == nullptr && !record->is_source_known(),
            "EXT_PORTRAIT.make_from_source: image_source_not_needed");
    return record;
}

std::shared_ptr<EXT_PORTRAIT> EXT_PORTRAIT::copy() const {
    // The memberwise copy still shares the preview with the original; the steps below replace
    // shared pictures by clones, so that painting in one record does not show in the other.
    std::shared_ptr<EXT_PORTRAIT> twin(new EXT_PORTRAIT(*this));
    if (const std::shared_ptr<PROC_PORTRAIT> analysis = cached_portrait()) {
        auto own = std::dynamic_pointer_cast<PROC_PORTRAIT>(analysis->clone_image());
        own->set_ext_portrait(twin.get());
        twin->set_cached_image(std::move(own));
    }
    if (cached_preview_) twin->cached_preview_ = cached_preview_->clone_image();
    // Equal by identifier; a record whose identifier was set to 0 is compared
    // field by field, and its copy has an analysis of its own.
    require(id_ == 0 || twin->is_equal(*this), "EXT_PORTRAIT.copy: is_equal");
    return twin;
}

// ---------------------------------------------------------------- picture and analysis

std::shared_ptr<PROC_PORTRAIT> EXT_PORTRAIT::cached_portrait() const {
    return std::static_pointer_cast<PROC_PORTRAIT>(cached_image());
}

std::shared_ptr<PROC_PORTRAIT> EXT_PORTRAIT::proc_portrait() {
    std::shared_ptr<PROC_PORTRAIT> analysis = cached_portrait();
    // The null test comes first, so a record without an analysis fails the contract instead of
    // dereferencing null.
    require(analysis != nullptr && analysis->image() == server_image(), "EXT_PORTRAIT.proc_portrait: pairing_ok");
    return analysis;
}

std::shared_ptr<IMAGE_PROCESSABLE> EXT_PORTRAIT::held_server_image() {
    // Handing out the analysis's own image, not a second one, is what lets the pairing check in
    // proc_portrait hold.
    return cached_image() ? cached_image()->image() : nullptr;
}

// The cast in cached_portrait is unchecked, so an analysis created through this hook has to be a
// PROC_PORTRAIT.
std::shared_ptr<PROC_IMAGE> EXT_PORTRAIT::new_proc_image() const { return std::make_shared<PROC_PORTRAIT>(); }

std::shared_ptr<IMAGE_PROCESSABLE> EXT_PORTRAIT::preview() {
    if (!cached_preview_) {
        const std::shared_ptr<IMAGE_PROCESSABLE> picture = server_image();
        std::shared_ptr<IMAGE_PROCESSABLE> small = bildchen_proto_->clone_image();
        // A failed conversion is marked on the preview, which is cached all the same, so later
        // calls return it without trying again.
        if (!small->set_to_external(picture->to_string(IMAGE_HELP::bmp))) small->set_error(true);
        // Guards the divisions below against an empty picture.
        if (small->width() > 0 && small->height() > 0) {
            // Fitted into preview_width × 2 preview_height, never enlarged,
            // then the middle rows kept.
            const double f = std::min(2.0 * preview_height / small->height(), static_cast<double>(preview_width) / small->width());
            small->scale(f < 1.0 ? f : 1.0);
            small->resize_canvas(small->width(), std::min(small->height(), preview_height));
        }
        cached_preview_ = std::move(small);
    }
    require(cached_preview_ != nullptr, "EXT_PORTRAIT.preview: not_void");
    return cached_preview_;
}

void EXT_PORTRAIT::set_customer(std::shared_ptr<KUNDE> customer) {
    require(customer != nullptr, "EXT_PORTRAIT.set_customer: kunde_exists");
    // Only the pointer changes: values the analysis took from the former customer stay until
    // make_data_fields runs again.
    kunde_ = std::move(customer);
}

void EXT_PORTRAIT::make_data_fields() {
    // Needs a cached analysis; the pointer is used without a test.
    const std::shared_ptr<PROC_PORTRAIT> analysis = cached_portrait();
    analysis->set_header_info();
    if (kunde_->alter() > 0) analysis->set_apparent_eye_distance_in_mm(kunde_->pupillen_abstand_in_mm());
}

// ---------------------------------------------------------------- source

void EXT_PORTRAIT::set_source_file(std::optional<std::string> path) {
    file_source_name_ = std::move(path);
}

void EXT_PORTRAIT::set_portrait_string(std::optional<std::string> image_file_bytes) {
    cached_portrait_string_ = std::move(image_file_bytes);
}

void EXT_PORTRAIT::delete_source() {
    cached_portrait_string_.reset();
    file_source_name_.reset();
    // Disconnecting comes before the pointer is dropped, since afterwards the record can no longer
    // reach the source.
    if (image_source() != nullptr && image_source()->is_connected()) image_source()->disconnect();
    set_image_source(nullptr);
}

void EXT_PORTRAIT::delete_source_file() {
    if (!file_source_name_) return;
    const std::filesystem::path file(*file_source_name_);
    std::error_code error;
    // Never a directory; a link to a file is removed, not what it points at.
    if (!std::filesystem::is_regular_file(file, error)) return;
    // On POSIX, removing a file depends on the rights of its directory, so without this test a
    // write-protected file could still be deleted.
    if (::access(file.c_str(), W_OK) != 0) return;
    // The name is forgotten only after a successful removal, so a failed one leaves the source
    // known.
    if (std::filesystem::remove(file, error) && !error) file_source_name_.reset();
}

// ---------------------------------------------------------------- prototypes and identifier

void EXT_PORTRAIT::set_bild_prototype(std::shared_ptr<IMAGE_PROCESSABLE> prototype) {
    require(prototype != nullptr, "EXT_PORTRAIT.set_bild_prototype: bild_proto_exists");
    bild_proto_ = std::move(prototype);
}

void EXT_PORTRAIT::set_bildchen_prototype(std::shared_ptr<IMAGE_PROCESSABLE> prototype) {
    bildchen_proto_ = std::move(prototype);
}

void EXT_PORTRAIT::set_id(int value) {
    // Zero is accepted too; copy() then skips its equality check.
    require(value <= 0, "EXT_PORTRAIT.set_id: is_neg");
    id_ = value;
}

int EXT_PORTRAIT::next_id() {
    static std::atomic<int> last{0};
    // fetch_sub returns the value before the subtraction, so the first call gets 0 and yields −1,
    // the next −2. Being one atomic step, it gives concurrent callers different values.
    const int id = last.fetch_sub(1) - 1;
    // Two thousand million portraits in one run do not happen; should they,
    // a repeated identifier must not go unnoticed.
    require(id < 0 && id > std::numeric_limits<int>::min(), "EXT_PORTRAIT.next_id: is_neg");
    return id;
}

// ---------------------------------------------------------------- release

void EXT_PORTRAIT::delete_image() {
    if (const std::shared_ptr<PROC_PORTRAIT> analysis = cached_portrait()) {
        // The content is released explicitly because the customer model may still hold the same
        // image, and dropping this pointer alone would not free it.
        analysis->delete_content();
        set_cached_image(nullptr);
    }
}

void EXT_PORTRAIT::delete_images() {
    delete_image();
    if (cached_preview_) {
        cached_preview_->delete_content();
        cached_preview_.reset();
    }
}

bool EXT_PORTRAIT::save_image(const std::filesystem::path& directory) const {
    std::error_code error;
    require(std::filesystem::is_directory(directory, error), "EXT_PORTRAIT.save_image: dir_exists");
    // What is written is the picture held by the customer model, which build() set to the
    // analysis's image.
    return kunde_->save_bild(directory);
}
