#pragma once
// The contract a call breaks, for tests that compare it with the expected
// "CLASS.routine: tag" text in one line.
#include <functional>
#include <string>

// The text of the CONTRACT_VIOLATION the call throws; "nothing broken" when
// it returns. Any other exception passes through.
std::string broken_contract(const std::function<void()>& call);
