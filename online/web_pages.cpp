/*
 * Builds web addresses from the hosts and ports in force and hands them to the platform, and
 * encodes text for use in them. The settings are looked up at each call, so a page opened after a
 * reload uses the new host. The path goes in as given: a caller has to pass typed text through
 * percentEncode before putting it there.
 */
#include "online/web_pages.h"

#include <cstdio>

#include "online/settings.h"
#include "platform/platform.h"

namespace {

constexpr std::size_t AddressCapacity = 1024;

void openPage(const char* host, unsigned port, const char* path) {
    char address[AddressCapacity];
    // The longest text, ":65535", takes six characters and the terminator.
    char portText[8] = "";
    if (port != 80) std::snprintf(portText, sizeof portText, ":%u", port);
    const int length = std::snprintf(address, sizeof address, "http://%s%s%s", host, portText, path);
    // A cut address would lead somewhere else: better to open nothing.
    if (length < 0 || static_cast<std::size_t>(length) >= sizeof address) return;
    platform::openWebPage(address);
}

bool isUnreserved(unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_' || c == '~';
}

}  // namespace

void openServicePage(const char* path) {
    openPage(settings().serviceHost, settings().servicePort, path);
}

void openSponsorPage(const char* path) {
    openPage(settings().sponsorHost, settings().sponsorPort, path);
}

bool percentEncode(const char* text, char* out, std::size_t capacity) {
    static constexpr char Hex[] = "0123456789ABCDEF";
    if (capacity == 0) return false;
    std::size_t length = 0;
    for (const char* p = text; *p; ++p) {
        // Unsigned, so that a byte above 127 cannot give a negative index into Hex; 0xE9 becomes
        // "%E9".
        const auto c = static_cast<unsigned char>(*p);
        const std::size_t needed = isUnreserved(c) ? 1 : 3;
        // Equality is refused too, to keep a byte for the terminator: one escaped byte needs a
        // capacity of 4.
        if (length + needed >= capacity) {
            out[0] = '\0';
            return false;
        }
        if (needed == 1) {
            out[length++] = static_cast<char>(c);
        } else {
            out[length++] = '%';
            out[length++] = Hex[c >> 4];
            out[length++] = Hex[c & 15];
        }
    }
    out[length] = '\0';
    return true;
}
