#pragma once
// The settings entry whose value is stored scrambled: the settings file holds
// the character codes of the scrambled text, separated by commas (for
// example "pwd = 17,201,88,..."); the entry decodes them and hands the plain
// text to its setter.
//
// The scrambling is obfuscation, not protection: it only keeps the password
// from being read over a shoulder. The scrambling key comes from a setting
// of its own ("pwd_key", default `default_scrambling_key`); the entry reads
// it through its key source whenever it decodes a line.
//
// The plain value is never traced, shown or logged.
#include <functional>
#include <string>
#include <string_view>

#include "settings/ini_string.h"

class INI_PWD : public INI_STRING {
    friend class INI_STRING;

public:
    using key_source = std::function<std::string()>;

    // The scrambling key used unless the settings name another one.
    static constexpr std::string_view default_scrambling_key = "PtY|gj*mU<h%Bel31iEl-2h/pC^^<h:<YgCf.rL1s+p:N.xn";
    static constexpr char code_separator = ',';

    // Any present value, also an empty one.
    bool check_val(maybe_text value) const override;
    // The inherited value of the line, read as a code list and unscrambled.
    std::optional<std::string> ini_value(std::string_view line) const override;

    // The key this entry decodes with now. Contract: it is not empty.
    std::string scrambling_key() const;

    // A code list ("65,66") as the bytes it names; parts that are not a
    // decimal number from 0 to 255 add nothing.
    static std::string to_ascii_string(std::string_view code_list);
    // Bytes as a code list: decimal codes separated by commas.
    static std::string to_code_list(std::string_view text);
    // The plain text of a scrambled one: its first byte is the offset into the
    // key, each further byte one scrambled byte. Contract: the key is not empty.
    static std::string decode(std::string_view scrambled, std::string_view key);
    // The scrambled text of a plain one (fewer bytes than the key) at an
    // offset 0..255; decode is its exact inverse.
    static std::string encode(std::string_view plain, int offset, std::string_view key);
    // The value to write after "pwd =" for a plain password.
    static std::string scrambled_entry(std::string_view plain, int offset, std::string_view key);

protected:
    // Without a key source the entry decodes with default_scrambling_key.
    INI_PWD(INI_SETTER setter, std::string_view key, key_source scrambling_key = {});

private:
    key_source scrambling_key_;
};
