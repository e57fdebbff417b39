#pragma once
// What the catalogue rows with frame photographs (modell, bildarchiv) share:
// making an image from image-file bytes as a copy of a prototype, reading
// one image column of one row, reading an image file, and naming the file an
// image is saved into.
//
// Bytes from the database or a file are outside input: bytes that carry no
// supported signature, or that cannot be decoded, make no image (the caller
// gets none), never a broken contract.
#include "imaging/image_processable.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

class RDBMS;
class RDB_TABLE_HEAD;
class RDB_TABLE_ROW;

namespace frame_images {

// require() for helpers shared by several routines: the text is the
// calling routine's "CLASS.routine" and the clause's tag.
void require_at(bool holds, const char* where, const char* tag);

using IMAGE = std::shared_ptr<IMAGE_PROCESSABLE>;
// Bytes kept by a row; shared by its copies, never changed in place.
using BYTES = std::shared_ptr<const std::string>;

// A fresh image of the prototype's kind holding the picture of the bytes;
// none when they are no supported image or cannot be decoded.
IMAGE make_image(const IMAGE_PROCESSABLE& prototype, const std::string& bytes);

// An image with a picture ("image_non_void").
bool has_picture(const IMAGE& image);

// select <column> from <table> where id=<id>: the cell's bytes (empty for
// NULL), nothing when no row has the id. Requires a connected database.
std::optional<std::string> read_by_id(RDBMS& db, const RDB_TABLE_HEAD& head, int column_id, int id);

// Whether the bytes are an image the program can show: a supported
// signature and a picture the codec decodes.
bool is_usable_image(std::string_view bytes);

// Writes the content of a readable file into a column of a stored row;
// whether the statement worked. A file that is empty, cannot be read or
// holds no usable image is refused and nothing is sent, so the stored
// photo stays. `where` names the calling routine for its contract clauses
// "db_is_connected", "is_known_in_db", "file_accessible".
bool store_file(RDB_TABLE_ROW& row, RDBMS& db, const std::filesystem::path& file, int column_id, const char* where);

// Writes the row's image column (its value is the image encoded in the
// storage format), then sets the format column to the format's extension
// ("JPG", "PNG", "BMP") and writes it: two statements. Whether both worked.
bool store_image_and_format(RDB_TABLE_ROW& row, RDBMS& db, int image_column, int format_column,
                            std::optional<std::string>& format_text, int format_id);

// The whole content of an existing file ("file_exists"); nothing when it
// cannot be read.
std::optional<std::string> read_file(const std::filesystem::path& file);

// dir / (stem + suffix + "." + extension of the format), e.g. A12-05s.JPG.
// The stem comes from catalogue data, so stem and suffix each go through
// STRING_HELPER::safe_file_name and the file stays in the directory.
std::filesystem::path file_name(const std::filesystem::path& dir, std::string_view stem, std::string_view suffix,
                                int format_id);

}  // namespace frame_images
