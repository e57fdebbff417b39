/*
 * Turns the comma-separated codes of a settings line into plain text and back. Reading goes from
 * the inherited ini_value through to_ascii_string to decode; writing goes from encode to
 * to_code_list. Both directions take their key bytes from key_byte, with the offset stored as the
 * first scrambled byte, so they have to change together.
 */
#include "settings/ini_pwd.h"

namespace {

unsigned char byte_of(char c) { return static_cast<unsigned char>(c); }

// The key byte for a scrambled byte: k = (position + offset) mod the key's
// length chooses the key's k-th byte (counting from 1), or its last byte when
// k is 0. `position` counts the scrambled bytes after the offset byte from 1.
unsigned char key_byte(std::string_view key, std::size_t position, unsigned offset) {
    // With the key "abc" and offset 1, position 2 gives k = 0 and so 'c', while position 3 gives k
    // = 1 and so 'a'.
    const std::size_t k = (position + offset) % key.size();
    return byte_of(k >= 1 ? key[k - 1] : key.back());
}

}  // namespace

INI_PWD::INI_PWD(INI_SETTER setter, std::string_view key, key_source scrambling_key)
    : INI_STRING(std::move(setter), key), scrambling_key_(std::move(scrambling_key)) {}

// Accepting an empty value lets a line set an empty password; the base check would refuse it.
bool INI_PWD::check_val(maybe_text value) const { return value.has_value(); }

std::optional<std::string> INI_PWD::ini_value(std::string_view line) const {
    std::optional<std::string> code_list = INI_STRING::ini_value(line);
    if (!code_list) return std::nullopt;
    return decode(to_ascii_string(*code_list), scrambling_key());
}

std::string INI_PWD::scrambling_key() const {
    // A key source that answers an empty text does not fall back to the default key; it breaks the
    // contract below.
    std::string key = scrambling_key_ ? scrambling_key_() : std::string(default_scrambling_key);
    require(!key.empty(), "INI_PWD.scrambling_key: key_non_empty");
    return key;
}

std::string INI_PWD::to_ascii_string(std::string_view code_list) {
    std::string out;
    while (!code_list.empty()) {
        const std::size_t separator = code_list.find(code_separator);
        const std::string_view part = code_list.substr(0, separator);
        if (is_integer_text(part)) {
            const std::int32_t code = conv_to_int(part);
            // "65,300,66" gives "AB", because 300 is no byte and is dropped.
            if (code >= 0 && code <= 255) out += static_cast<char>(code);
        }
        // The last part has no separator; without this stop, npos + 1 would wrap to 0 and the loop
        // would never end.
        if (separator == std::string_view::npos) break;
        code_list.remove_prefix(separator + 1);
    }
    return out;
}

std::string INI_PWD::to_code_list(std::string_view text) {
    std::string out;
    for (char c : text) {
        if (!out.empty()) out += code_separator;
        out += std::to_string(byte_of(c));
    }
    return out;
}

std::string INI_PWD::decode(std::string_view scrambled, std::string_view key) {
    require(!key.empty(), "INI_PWD.decode: key_non_empty");
    if (scrambled.empty()) return {};
    const unsigned offset = byte_of(scrambled.front());
    std::string plain;
    plain.reserve(scrambled.size() - 1);
    // Adding 256 first keeps the difference from going negative: 5 under key byte 97 gives 164.
    for (std::size_t i = 1; i < scrambled.size(); ++i)
        plain += static_cast<char>((byte_of(scrambled[i]) + 256 - key_byte(key, i, offset)) % 256);
    return plain;
}

std::string INI_PWD::encode(std::string_view plain, int offset, std::string_view key) {
    require(!key.empty(), "INI_PWD.encode: key_non_empty");
    // Being shorter than the key, the text meets each key position at most once.
    require(plain.size() < key.size(), "INI_PWD.encode: is_one_time");
    require(offset >= 0 && offset <= 255, "INI_PWD.encode: offset_is_byte");
    if (plain.empty()) return {};
    std::string scrambled(1, static_cast<char>(offset));
    for (std::size_t j = 1; j <= plain.size(); ++j)
        scrambled += static_cast<char>((byte_of(plain[j - 1]) + key_byte(key, j, static_cast<unsigned>(offset))) % 256);
    require(decode(scrambled, key) == plain, "INI_PWD.encode: inverse_of_decode");
    return scrambled;
}

std::string INI_PWD::scrambled_entry(std::string_view plain, int offset, std::string_view key) {
    return to_code_list(encode(plain, offset, key));
}
