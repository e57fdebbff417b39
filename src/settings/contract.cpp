/*
 * Throws the exception for a contract clause that require found broken.
 */
#include "settings/contract.h"

void contract_broken(const char* where_and_tag) {
    throw CONTRACT_VIOLATION(where_and_tag);
}
