/*
 * Extracts, checks and stores the value of one settings entry. parse_and_set runs ini_value, then
 * check_val, then set_keyval, which calls the setter; the first two are virtual, so a kind can
 * change how a value is read or accepted without touching this order. A refused value leaves the
 * current one in force.
 */
#include "settings/ini_string.h"

#include <algorithm>

INI_STRING::INI_STRING(INI_SETTER setter, std::string_view key)
    : keyword_(case_convention(key)), set_keyval_ext_(std::move(setter)) {}

void INI_STRING::take_default(maybe_text default_value) {
    require(!non_empty(default_value) || check_val(default_value), "INI_STRING.make: valid_default");
    if (default_value && check_val(default_value)) default_keyval_ = std::string(*default_value);
}

bool INI_STRING::check_val(maybe_text value) const {
    if (!non_empty(value)) return false;
    if (!keyval_arr_) return true;
    // Each allowed value is compared whole: "true$false" is not a boolean.
    const std::string wanted = case_convention(*value);
    return std::any_of(keyval_arr_->begin(), keyval_arr_->end(),
                       [&](const std::string& allowed) { return case_convention(allowed) == wanted; });
}

std::optional<std::string> INI_STRING::ini_value(std::string_view line) const {
    require(satisfies_case_convention(keyword_), "INI_STRING.ini_value: case_convention_ok");
    if (line.empty()) return std::nullopt;
    const std::string lower = case_convention(line);
    // This position is applied to the original line too, so case_convention must keep the length
    // of the text.
    const std::size_t key_at = lower.find(keyword_);
    const std::size_t equal_at = line.find('=', key_at == std::string::npos ? 0 : key_at);
    if (key_at == std::string::npos || equal_at == std::string_view::npos) return std::nullopt;

    // Blanks go before quotes, so blanks inside quotes stay part of the value.
    std::string_view value = line.substr(equal_at + 1);
    while (!value.empty() && value.front() == blank) value.remove_prefix(1);
    while (!value.empty() && value.back() == blank) value.remove_suffix(1);
    if (value.size() >= 2 && (value.front() == single_quote_char || value.front() == double_quote_char))
        value = value.substr(1, value.size() - 2);
    return std::string(value);
}

void INI_STRING::set_range(text_list allowed) { keyval_arr_ = std::move(allowed); }

void INI_STRING::set_keyval(const std::string& value) {
    require(check_val(value), "INI_STRING.set_keyval: keyval_ok");
    keyval_ = value;
    // The value is stored first, so a setter that asks keyval() already sees it.
    set_keyval_ext_(*keyval_);
}

void INI_STRING::set_to_default() {
    // A range set after make can exclude the kept default, which then breaks set_keyval's
    // contract.
    if (non_empty(default_keyval_)) set_keyval(*default_keyval_);
}

void INI_STRING::parse_and_set(std::string_view line) {
    const std::optional<std::string> value = ini_value(line);
    // Every check_val override has to refuse an absent value, because *value is read on its answer
    // alone.
    has_passed_check_ = check_val(value);
    if (has_passed_check_) set_keyval(*value);
}

INI_BOOL::INI_BOOL(INI_SETTER setter, std::string_view key) : INI_STRING(std::move(setter), key) {
    set_range({"True", "False"});
}

bool INI_INT::check_val(maybe_text value) const {
    // The base check comes first: it refuses an absent value before *value is read.
    return INI_STRING::check_val(value) && is_integer_text(*value);
}

bool INI_REAL::check_val(maybe_text value) const {
    return INI_STRING::check_val(value) && is_real_text(*value);
}
