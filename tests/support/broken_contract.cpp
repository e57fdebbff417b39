/*
 * Runs a call and returns the CONTRACT_VIOLATION's what(), copied before the exception is
 * destroyed.
 */
#include "support/broken_contract.h"

#include "settings/contract.h"

std::string broken_contract(const std::function<void()>& call) {
    try {
        call();
    } catch (const CONTRACT_VIOLATION& violation) {
        return violation.what();
    }
    return "nothing broken";
}
