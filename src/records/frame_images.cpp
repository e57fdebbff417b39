/*
 * Carries frame pictures between files, database columns and image objects. Incoming bytes are
 * tested for a known signature before they are decoded, and file content must also decode before
 * store_file sends it. Bad picture data comes back as a null image, false or no value, while a
 * broken precondition goes to the contract check.
 */
#include "records/frame_images.h"

#include "database/column_queries.h"
#include "database/rdb_table_head.h"
#include "database/rdb_table_row.h"
#include "database/rdbms.h"
#include "imaging/bitmap_intern.h"
#include "imaging/image_help.h"
#include "imaging/imagestring.h"
#include "settings/contract.h"
#include "settings/string_helper.h"

#include <fstream>
#include <iterator>

namespace frame_images {

void require_at(bool holds, const char* where, const char* tag) {
    // The message is put together only on failure, and the temporary text lives until the call has
    // returned.
    if (!holds) contract_broken((std::string(where) + ": " + tag).c_str());
}

IMAGE make_image(const IMAGE_PROCESSABLE& prototype, const std::string& bytes) {
    // Tested before cloning, so unsupported bytes cost no copy of the prototype.
    if (!IMAGE_HELP::is_image_type_supported(bytes)) return nullptr;
    IMAGE image = prototype.clone_image();
    if (!image->set_to_external(bytes)) return nullptr;
    return image;
}

bool is_usable_image(std::string_view bytes) {
    const int format_id = IMAGE_HELP::auto_format_id(bytes);
    if (format_id == 0) return false;  // the empty file included
    try {
        const BITMAPINTERN picture = codec::decoded(format_id, bytes);
        return picture.width() > 0 && picture.height() > 0;
    } catch (const IMAGE_DATA_ERROR&) {
        // Only damaged picture data is turned into false; other exceptions, such as running out of
        // memory, pass to the caller.
        return false;
    }
}

bool has_picture(const IMAGE& image) {
    return image != nullptr && image->width() > 0 && image->height() > 0;
}

std::optional<std::string> read_by_id(RDBMS& db, const RDB_TABLE_HEAD& head, int column_id, int id) {
    require(db.is_connected(), "frame_images.read_by_id: db_is_connected");
    db.reset_query();
    db.set_table_name(head.name());
    // Table and field must be on the connection before get_data_string runs, as it receives only
    // the key column and the id.
    db.set_field_name(*head.fn(column_id));
    return column_queries::get_data_string(db, *head.fn(head.id_id()), id);
}

std::optional<std::string> read_file(const std::filesystem::path& file) {
    // A missing file breaks the contract, but one that exists and cannot be opened gives no value.
    // An empty file gives an empty text, not nothing.
    require(std::filesystem::exists(file), "frame_images.read_file: file_exists");
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (in.bad()) return std::nullopt;
    return bytes;
}

bool store_file(RDB_TABLE_ROW& row, RDBMS& db, const std::filesystem::path& file, int column_id, const char* where) {
    require_at(db.is_connected(), where, "db_is_connected");
    require_at(row.is_known(), where, "is_known_in_db");
    std::ifstream in(file, std::ios::binary);
    require_at(in.is_open(), where, "file_accessible");
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (in.bad() || !is_usable_image(bytes)) return false;
    row.store_binary_string(db, bytes, column_id);
    return !row.has_error_occurred();
}

bool store_image_and_format(RDB_TABLE_ROW& row, RDBMS& db, int image_column, int format_column,
                            std::optional<std::string>& format_text, int format_id) {
    row.store_field(db, image_column);
    // Kept now because the second store_field reports through the same error state. The format is
    // written even when the image failed, and the result is true only if both worked.
    const bool image_written = !row.has_error_occurred();
    format_text = IMAGE_HELP::file_extension(format_id);
    row.store_field(db, format_column);
    return image_written && !row.has_error_occurred();
}

std::filesystem::path file_name(const std::filesystem::path& dir, std::string_view stem, std::string_view suffix,
                                int format_id) {
    return dir / (STRING_HELPER::safe_file_name(stem) + STRING_HELPER::safe_file_name(suffix) + "." +
                  IMAGE_HELP::file_extension(format_id));
}

}  // namespace frame_images
