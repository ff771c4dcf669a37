/*
 * Pairs a number with a seal computed from it and checks the pair before each read or addition.
 * set writes both; value and add go through verify, which raises two flags on a mismatch but
 * neither stops the caller nor restores the number.
 */
#include "world/guarded_counter.h"

#include <bit>
#include <cstdint>

inline namespace game {
bool tamperDetected = false;
bool tamperSeenInRun = false;
}  // namespace game

namespace {
constexpr std::uint32_t GuardKey = 0xA5C3961Eu;
constexpr std::uint32_t AddressMix = 2654435761u;
}  // namespace

GuardedCounter::GuardedCounter() {
    set(0);
}

std::uint32_t GuardedCounter::sealOf(std::int32_t v) const {
    const auto address = static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(this));
    return std::rotl(static_cast<std::uint32_t>(v) ^ GuardKey, 9) ^ (address * AddressMix);
}

void GuardedCounter::verify() const {
    if (guard == sealOf(stored)) return;
    tamperDetected = true;
    tamperSeenInRun = true;
}

void GuardedCounter::set(std::int32_t v) {
    stored = v;
    guard = sealOf(v);
}

std::int32_t GuardedCounter::value() const {
    verify();
    return stored;
}

void GuardedCounter::add(std::int32_t d) {
    // The check has to come first: set writes a fresh matching seal, which would hide an earlier
    // change.
    verify();
    // Wraps instead of overflowing, should a tampered value sit at the edge of the range.
    set(static_cast<std::int32_t>(static_cast<std::uint32_t>(stored) + static_cast<std::uint32_t>(d)));
}
