// A number about the player's progress (score, level, lives, extra lives, best
// score) kept with a guard, so that a change made to the process memory from
// outside is noticed.
#pragma once

#include <cstdint>

class GuardedCounter {
public:
    GuardedCounter();
    virtual ~GuardedCounter() = default;

    GuardedCounter(const GuardedCounter&) = delete;
    GuardedCounter& operator=(const GuardedCounter&) = delete;

    void set(std::int32_t v);
    // Checks the guard, then returns the value as it stands, changed or not.
    std::int32_t value() const;
    // Checks the guard, then sets value + d.
    void add(std::int32_t d);

private:
    std::uint32_t sealOf(std::int32_t v) const;
    void verify() const;

    std::int32_t stored = 0;
    // The value scrambled with a key and with the counter's own address, so neither a
    // lone value nor a value and guard copied from another counter pass the check.
    std::uint32_t guard = 0;
};

inline namespace game {
// Raised by a failed check; cleared only when a World is built.
extern bool tamperDetected;
// Raised with tamperDetected and never cleared: a later game cannot undo it, so
// every score sent in the run goes out as tampered.
extern bool tamperSeenInRun;
}  // namespace game
