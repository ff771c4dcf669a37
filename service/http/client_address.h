// Who the client of a connection is, as far as it cannot choose: the peer, or
// behind trusted proxies the address the nearest of them saw, from their
// X-Forwarded-For lines or from the PROXY protocol header they put before the
// connection's first byte.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace service {

// An IP address as text in one spelling ("::ffff:10.0.0.1" as "10.0.0.1"), or
// nothing when the text is no address.
std::optional<std::string> normalAddress(std::string_view text);

// The client behind `peer`: walking back from the last of the X-Forwarded-For
// values (every such line in order, their comma-separated values together) while
// the address reached is one of the `proxies`. A value that is no address ends the
// walk at the proxy that passed it on.
std::string forwardedClient(const std::string& peer, const std::vector<std::string>& forwardedLines,
                            const std::vector<std::string>& proxies);

// The PROXY protocol's header, version 2 (binary; haproxy's send-proxy-v2).
struct ProxyHeader {
    enum class Outcome { Incomplete, Malformed, Read };
    Outcome outcome = Outcome::Incomplete;
    std::size_t size = 0;  // its bytes, when read
    std::string client;    // the source address; empty when the proxy speaks for itself (a health check)
};

// The longest header taken, its addresses and extensions together.
constexpr std::size_t MaxProxyHeaderBytes = 16 + 1024;

// The header at the start of `bytes`.
ProxyHeader readProxyHeader(std::string_view bytes);

}  // namespace service
