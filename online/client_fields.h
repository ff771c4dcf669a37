// The score form's fields that describe the client rather than the player: the
// processor, a speed probe, a fingerprint of the game's own executable, and the
// scrambler that every form value but the game id passes through.
#pragma once

#include <cstddef>
#include <cstdint>

inline namespace game {
// The executable's length in bytes as counted by the last fingerprintExecutable
// (0 when the file could not be read).
extern std::uint32_t executableByteCount;
}  // namespace game

// Writes the processor description ("CPU INTEL PENTIUM", "CPU UNKNOWN", ...).
void describeProcessor(char* buffer, std::size_t capacity);

// Counts calendar-clock readings over the two seconds after the next change of
// second but one; blocks for three to four seconds.
std::int32_t measureSpeed();

// 32-bit FNV-1a over every byte of the running executable, so that a score server
// can compute it from the same file; 0 when the file cannot be read.
std::uint32_t fingerprintExecutable();

// Writes two upper-case hexadecimal digits per source byte, each byte combined with
// the scramble key by exclusive-or, and a terminator. Source and destination may be
// the same buffer. Only whole bytes that fit in `capacity` are written.
void scrambleField(const char* source, char* destination, std::size_t capacity);
