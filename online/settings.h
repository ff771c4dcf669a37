// The settings an operator or player may give the game in the environment, read
// once at start-up. Each default is the build option of the same name.
//
//   FROSTO_SERVICE_HOST  the competition service's web host: "host" or "host:port"
//   FROSTO_SPONSOR_HOST  the sponsor's web host, in the same form
//   FROSTO_SCRAMBLE_KEY  the 8-byte field scramble key as 16 hexadecimal digits;
//                        spaces between the digits are ignored ("4672 6f73 746f 3938")
//   FROSTO_SCALE         the whole-pixel scale of the picture, 1 to 8, or "auto": the
//                        largest at which the window takes two thirds of the screen's height
//
// A host is one or more dot-separated labels of letters, digits and '-' (a label
// neither starts nor ends with '-', at most 63 characters; at most 253 in all),
// optionally followed by ':' and a port from 1 to 65535. Nothing else is accepted,
// so a setting cannot add anything to the web addresses built from it. A variable
// that is set but empty is malformed, like any other value outside these forms.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/platform.h"
#include "protocol/field_scrambler.h"

constexpr std::size_t HostCapacity = 254;  // 253 characters and the terminator

struct Settings {
    char serviceHost[HostCapacity] = {};
    std::uint16_t servicePort = 80;
    char sponsorHost[HostCapacity] = {};
    std::uint16_t sponsorPort = 80;
    ScrambleKey scrambleKey{};
    int scale = 0;  // 1 to platform::MaxScale; 0 for the backend's choice
};

// Reads the variables. On a malformed value it leaves the settings as they
// were and returns false with one line in `error` that names the variable and
// what it expects (the value itself is not repeated: it may be the key).
bool loadSettings(std::string& error);

// The settings in force: the build defaults until loadSettings has succeeded.
const Settings& settings();

// Back to the build defaults, as at the start of the program.
void restoreDefaultSettings();
