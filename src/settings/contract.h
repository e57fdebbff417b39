#pragma once
// Contracts: a broken precondition, postcondition or invariant throws one
// exception type whose text names the place and the rule, "CLASS.routine: tag".
// Expected failures (damaged input, a lost connection) are status values of
// the classes concerned, never contract violations.
#include <stdexcept>
#include <string>

class CONTRACT_VIOLATION : public std::logic_error {
public:
    explicit CONTRACT_VIOLATION(const std::string& where_and_tag) : std::logic_error(where_and_tag) {}
};

// Throws CONTRACT_VIOLATION with the given text, e.g. "STRING_HELPER.short: valid_length".
[[noreturn]] void contract_broken(const char* where_and_tag);

// Checks one contract clause; the text is only turned into a string when the clause fails.
inline void require(bool holds, const char* where_and_tag) {
    if (!holds) contract_broken(where_and_tag);
}
