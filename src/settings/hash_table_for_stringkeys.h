#pragma once
// A hash table whose keys are texts in lower-case form (the key convention
// of STRING_HELPER), with an operation that builds the inverse table. The
// table heads keep their column names and ids in it; the settings table
// keeps its entries in it.
//
// Every operation that takes a key requires it in lower-case form: a key with
// a capital A to Z is a contract violation, so callers bring names into
// lower case (STRING_HELPER::case_convention) first.
//
// The table's own order, in which it is iterated and inverted, is the order
// in which the keys were first inserted.
#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "settings/contract.h"
#include "settings/string_helper.h"

template <typename ITEM>
class HASH_TABLE_FOR_STRINGKEYS {
public:
    using entry = std::pair<std::string, ITEM>;

    HASH_TABLE_FOR_STRINGKEYS() = default;
    explicit HASH_TABLE_FOR_STRINGKEYS(std::size_t capacity) {
        entries_.reserve(capacity);
        index_.reserve(capacity);
    }

    // True for a key in lower-case form; any other key breaks the contract
    // instead of answering false.
    static bool valid_key(std::string_view key) {
        require(STRING_HELPER::satisfies_case_convention(key), "HASH_TABLE_FOR_STRINGKEYS.valid_key: lower_case");
        return true;
    }

    std::size_t count() const { return entries_.size(); }
    bool is_empty() const { return entries_.empty(); }

    bool has(std::string_view key) const {
        valid_key(key);
        return index_.find(std::string(key)) != index_.end();
    }

    // The item under the key, or null when there is none.
    const ITEM* item(std::string_view key) const {
        valid_key(key);
        auto found = index_.find(std::string(key));
        return found == index_.end() ? nullptr : &entries_[found->second].second;
    }
    ITEM* item(std::string_view key) {
        return const_cast<ITEM*>(static_cast<const HASH_TABLE_FOR_STRINGKEYS&>(*this).item(key));
    }

    // Inserts without replacing; answers whether the item was inserted.
    bool put(std::string_view key, ITEM value) {
        valid_key(key);
        if (index_.count(std::string(key))) return false;
        index_.emplace(std::string(key), entries_.size());
        entries_.emplace_back(std::string(key), std::move(value));
        return true;
    }

    // Inserts, or replaces the item already under the key.
    void force(std::string_view key, ITEM value) {
        if (ITEM* existing = item(key)) *existing = std::move(value);
        else put(key, std::move(value));
    }

    // Removes the key and its item; answers whether there was one.
    bool remove(std::string_view key) {
        valid_key(key);
        auto found = index_.find(std::string(key));
        if (found == index_.end()) return false;
        const std::size_t at = found->second;
        index_.erase(found);
        entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(at));
        for (auto& [k, i] : index_)
            if (i > at) --i;
        return true;
    }

    // Iteration in the table's own order, as (key, item) pairs.
    auto begin() const { return entries_.cbegin(); }
    auto end() const { return entries_.cend(); }

    // A new ordinary table in which every item is a key mapping to the key it
    // was stored under. When several keys carry the same item, the first of
    // them in the table's order is kept.
    std::unordered_map<ITEM, std::string> inverse() const {
        std::unordered_map<ITEM, std::string> result(entries_.size());
        for (const auto& [key, value] : entries_) result.emplace(value, key);
        return result;
    }

private:
    std::vector<entry> entries_;
    std::unordered_map<std::string, std::size_t> index_;
};
