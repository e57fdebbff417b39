#pragma once
// The minimal standard linear congruential sequence of Park and Miller:
// x(k) = 16807 * x(k-1) mod (2^31 - 1), computed exactly in 64 bits. A new
// sequence starts from the fixed seed and already stands at its first
// number, so every new sequence gives the same numbers on every machine.
#include <cstdint>

class MINIMAL_STANDARD_RANDOM {
public:
    static constexpr std::int64_t default_seed = 123457;
    static constexpr std::int64_t multiplier = 16807;
    static constexpr std::int64_t modulus = 2147483647;

    MINIMAL_STANDARD_RANDOM() { forth(); }

    // The number the sequence stands at, 1 .. modulus - 1.
    std::int64_t item() const { return item_; }
    // Moves on to the next number.
    void forth() { item_ = multiplier * item_ % modulus; }

private:
    std::int64_t item_ = default_seed;
};
