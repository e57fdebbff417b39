#pragma once
// One entry of the settings file and its kinds. An entry knows its key (in
// lower case), its current value, its default and, optionally, the values it
// allows; every value it accepts is passed at once, as text, to its setter
// (a routine of the settings model).
//
// Entries are made through INI_STRING::make<KIND>, which runs the kind's own
// check on the default: a constructor could only reach the base check.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "settings/contract.h"
#include "settings/string_helper.h"

using INI_SETTER = std::function<void(const std::string& value)>;

class INI_STRING : public STRING_HELPER {
public:
    // Makes an entry of the given kind. Contracts: a setter is given
    // ("proc_non_void"), the key is not empty ("valid_key"), and the default is
    // absent, empty or accepted by the kind ("valid_default"). The key is kept
    // in lower case; the default is kept only when the kind accepts it. The
    // setter is not called. `extra` goes to the kind's constructor.
    template <typename KIND = INI_STRING, typename... EXTRA>
    static std::unique_ptr<INI_STRING> make(INI_SETTER setter, std::string_view key, maybe_text default_value,
                                            EXTRA&&... extra) {
        require(static_cast<bool>(setter), "INI_STRING.make: proc_non_void");
        require(non_empty(key), "INI_STRING.make: valid_key");
        std::unique_ptr<INI_STRING> entry(new KIND(std::move(setter), key, std::forward<EXTRA>(extra)...));
        entry->take_default(default_value);
        return entry;
    }

    INI_STRING(const INI_STRING&) = delete;
    INI_STRING& operator=(const INI_STRING&) = delete;
    virtual ~INI_STRING() = default;

    const std::string& keyword() const { return keyword_; }
    const std::optional<std::string>& keyval() const { return keyval_; }
    const std::optional<std::string>& default_keyval() const { return default_keyval_; }
    const std::optional<text_list>& keyval_arr() const { return keyval_arr_; }
    // Whether the value of the last line given to parse_and_set was accepted.
    bool has_passed_check() const { return has_passed_check_; }

    // Whether the entry accepts the value: present, not empty and, when
    // allowed values are set, equal to one of them ignoring letter case.
    virtual bool check_val(maybe_text value) const;
    // The value a settings line gives this entry's key: the text after the
    // first "=" behind the key, without surrounding blanks and without a pair
    // of enclosing quotes. Absent when the line does not assign the key.
    virtual std::optional<std::string> ini_value(std::string_view line) const;

    // Restricts the entry to the given values (compared ignoring case).
    void set_range(text_list allowed);
    // Takes the value and passes it to the setter. Contract: accepted ("keyval_ok").
    void set_keyval(const std::string& value);
    // Sets the default when there is a non-empty one; otherwise does nothing.
    void set_to_default();
    bool is_default_keyval() const { return keyval_ == default_keyval_; }
    // Takes the line's value and sets it when the kind accepts it.
    void parse_and_set(std::string_view line);

protected:
    INI_STRING(INI_SETTER setter, std::string_view key);

private:
    void take_default(maybe_text default_value);

    std::string keyword_;
    std::optional<std::string> keyval_;
    std::optional<std::string> default_keyval_;
    std::optional<text_list> keyval_arr_;
    INI_SETTER set_keyval_ext_;
    bool has_passed_check_ = false;
};

// "True" or "False" in any letter case.
class INI_BOOL : public INI_STRING {
    friend class INI_STRING;

protected:
    INI_BOOL(INI_SETTER setter, std::string_view key);
};

// A non-empty integer text that fits 32 bits.
class INI_INT : public INI_STRING {
    friend class INI_STRING;

public:
    bool check_val(maybe_text value) const override;

protected:
    using INI_STRING::INI_STRING;
};

// A non-empty real text (decimal point, never a comma).
class INI_REAL : public INI_STRING {
    friend class INI_STRING;

public:
    bool check_val(maybe_text value) const override;

protected:
    using INI_STRING::INI_STRING;
};
