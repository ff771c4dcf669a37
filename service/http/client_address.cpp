/*
 * Finds the client's address either from forwarded header values or from a binary proxy header.
 * Both ways spell addresses through the same helpers, so an IPv4 address mapped into IPv6 comes
 * out as plain IPv4 in either.
 */
#include "service/http/client_address.h"

#include <arpa/inet.h>

#include <algorithm>
#include <array>

namespace service {

namespace {

// The length is given because the signature holds a NUL, at which a view made from the bare
// literal would end.
constexpr std::string_view ProxySignature{"\r\n\r\n\0\r\nQUIT\n", 12};

std::string_view trimmed(std::string_view text) {
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

std::string spelled(int family, const void* bytes) {
    std::array<char, INET6_ADDRSTRLEN> text{};
    inet_ntop(family, bytes, text.data(), text.size());
    return text.data();
}

// An IPv6 address, or the IPv4 address it maps.
std::string v6Text(const in6_addr& address) {
    if (IN6_IS_ADDR_V4MAPPED(&address)) return spelled(AF_INET, address.s6_addr + 12);
    return spelled(AF_INET6, &address);
}

// Going through unsigned char keeps bytes from 0x80 up from turning negative before the shifts.
unsigned byteAt(std::string_view bytes, std::size_t at) {
    return static_cast<unsigned char>(bytes[at]);
}

}  // namespace

std::optional<std::string> normalAddress(std::string_view text) {
    // 45 characters is the longest text INET6_ADDRSTRLEN allows for, without its NUL.
    if (text.empty() || text.size() > 45) return std::nullopt;
    const std::string address(text);
    in_addr v4{};
    if (inet_pton(AF_INET, address.c_str(), &v4) == 1) return spelled(AF_INET, &v4);
    in6_addr v6{};
    if (inet_pton(AF_INET6, address.c_str(), &v6) != 1) return std::nullopt;
    return v6Text(v6);
}

std::string forwardedClient(const std::string& peer, const std::vector<std::string>& forwardedLines,
                            const std::vector<std::string>& proxies) {
    std::vector<std::string_view> hops;
    for (const std::string& line : forwardedLines) {
        std::string_view rest = line;
        for (;;) {
            const std::size_t comma = rest.find(',');
            // Empty values are kept as hops; they are no address and so end the walk below.
            hops.push_back(trimmed(rest.substr(0, comma)));
            if (comma == std::string_view::npos) break;
            rest = rest.substr(comma + 1);
        }
    }
    std::string client = peer;
    for (auto hop = hops.rbegin(); hop != hops.rend(); ++hop) {
        // With proxies P and Q, peer Q and the values "A, B, P", the walk goes from Q to P to B
        // and stops: B is no proxy, so its claim about A is not believed. The comparison is by
        // text, so the proxies must be in the spelling normalAddress gives.
        if (std::find(proxies.begin(), proxies.end(), client) == proxies.end()) break;
        const auto address = normalAddress(*hop);
        if (!address) break;
        client = *address;
    }
    return client;
}

ProxyHeader readProxyHeader(std::string_view bytes) {
    ProxyHeader header;
    // Compares only the bytes that have arrived, so a wrong start is refused early while a short
    // matching one stays Incomplete.
    const std::size_t known = std::min(bytes.size(), ProxySignature.size());
    if (bytes.substr(0, known) != ProxySignature.substr(0, known)) {
        header.outcome = ProxyHeader::Outcome::Malformed;
        return header;
    }
    if (bytes.size() < 16) return header;
    const unsigned version = byteAt(bytes, 12) >> 4, command = byteAt(bytes, 12) & 0xf;
    const unsigned family = byteAt(bytes, 13);
    // The length is big-endian and counts what follows the 16 fixed bytes: 0x00 0x0C gives 28 in
    // all.
    const std::size_t size = 16 + (byteAt(bytes, 14) << 8 | byteAt(bytes, 15));
    if (version != 2 || command > 1 || size > MaxProxyHeaderBytes) {
        header.outcome = ProxyHeader::Outcome::Malformed;
        return header;
    }
    if (bytes.size() < size) return header;
    const char* addresses = bytes.data() + 16;
    // A proxy speaking for itself (LOCAL), or for a peer of no family we know, names no client.
    const bool forItself = command == 0 || family == 0x00;
    // TCP over IPv4 needs 12 bytes, two addresses of 4 and two ports of 2; over IPv6 it is 36. The
    // source address comes first, and anything beyond is skipped through size.
    if (!forItself && family == 0x11 && size >= 16 + 12) {
        in_addr v4{};
        std::copy_n(addresses, sizeof v4, reinterpret_cast<char*>(&v4));
        header.client = spelled(AF_INET, &v4);
    } else if (!forItself && family == 0x21 && size >= 16 + 36) {
        in6_addr v6{};
        std::copy_n(addresses, sizeof v6, reinterpret_cast<char*>(&v6));
        header.client = v6Text(v6);
    } else if (!forItself) {
        header.outcome = ProxyHeader::Outcome::Malformed;
        return header;
    }
    header.outcome = ProxyHeader::Outcome::Read;
    header.size = size;
    return header;
}

}  // namespace service
