// Web pages shown in the player's browser: "http://" + host (+ ":port" when it is
// not 80) + path, on the service's or the sponsor's web host from the settings.
#pragma once

#include <cstddef>

void openServicePage(const char* path);
void openSponsorPage(const char* path);

// Writes `text` into `out` with every byte other than a letter, a digit, '-', '.',
// '_' and '~' as %XX, so typed text can only ever be one value in an address.
// False (and `out` empty) when it does not fit in `capacity` with its terminator.
bool percentEncode(const char* text, char* out, std::size_t capacity);
