#include "transport/NetworkAddress.h"

#include <cctype>

namespace zz {

namespace {

constexpr const char* kRfc2217Scheme = "rfc2217://";
constexpr const char* kTcpScheme = "tcp://";

bool StartsWith(const std::string& s, const std::string& prefix) {
    return s.size() >= prefix.size() && s.compare(0, prefix.size(), prefix) == 0;
}

bool IsNameChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == '_';
}

bool IsIpv6Char(char c) {
    return std::isxdigit(static_cast<unsigned char>(c)) || c == ':' || c == '.';
}

// error may be null; the caller then learns of the failure only from the empty result.
std::optional<NetworkAddress> Fail(std::string* error, std::string why) {
    if (error) *error = std::move(why);
    return std::nullopt;
}

}  // namespace

bool NetworkAddress::HasScheme(const std::string& text) {
    return StartsWith(text, kRfc2217Scheme) || StartsWith(text, kTcpScheme);
}

std::optional<NetworkAddress> NetworkAddress::Parse(const std::string& text, std::string* error) {
    NetworkAddress address;
    std::string rest = text;
    if (StartsWith(rest, kRfc2217Scheme)) {
        rest = rest.substr(std::string(kRfc2217Scheme).size());
    } else if (StartsWith(rest, kTcpScheme)) {
        address.protocol = Protocol::Tcp;
        rest = rest.substr(std::string(kTcpScheme).size());
    } else if (rest.find("://") != std::string::npos) {
        return Fail(error, "'" + text + "' is no network port (rfc2217://HOST:PORT or tcp://HOST:PORT)");
    }
    std::string portText;
    if (!rest.empty() && rest.front() == '[') {
        const size_t close = rest.find(']');
        // "[::1]:8000" gives close = 4, host "::1", port text "8000"; a missing ']' or nothing but
        // ':' after it fails.
        if (close == std::string::npos || close + 1 >= rest.size() || rest[close + 1] != ':') {
            return Fail(error, "'" + text + "': an IPv6 address is written [ADDRESS]:PORT");
        }
        address.host = rest.substr(1, close - 1);
        address.ipv6 = true;
        portText = rest.substr(close + 2);
        if (address.host.empty() || address.host.find(':') == std::string::npos) {
            return Fail(error, "'" + text + "': '" + address.host + "' is no IPv6 address");
        }
        for (char c : address.host) {
            if (!IsIpv6Char(c)) {
                return Fail(error, "'" + text + "': '" + address.host + "' is no IPv6 address");
            }
        }
    } else {
        // The last colon splits host from port; when the host still holds a colon, it was an IPv6
        // address without brackets, as in "::1:80" with host "::1".
        const size_t colon = rest.rfind(':');
        if (colon == std::string::npos) {
            return Fail(error, "'" + text + "' names no port (HOST:PORT)");
        }
        address.host = rest.substr(0, colon);
        portText = rest.substr(colon + 1);
        if (address.host.find(':') != std::string::npos) {
            return Fail(error, "'" + text + "': write an IPv6 address in brackets, [ADDRESS]:PORT");
        }
        if (address.host.empty()) return Fail(error, "'" + text + "' names no host");
        for (char c : address.host) {
            if (!IsNameChar(c)) {
                return Fail(error, "'" + text + "': '" + address.host + "' is no host name");
            }
        }
    }
    // Five digits at most, so the sum cannot overflow int; "0" and "65536" fail the range check
    // below, while "00080" gives 80.
    if (portText.empty() || portText.size() > 5) {
        return Fail(error, "'" + text + "': the port is a number from 1 to 65535");
    }
    int port = 0;
    for (char c : portText) {
        if (!std::isdigit(static_cast<unsigned char>(c))) {
            return Fail(error, "'" + text + "': the port is a number from 1 to 65535");
        }
        port = port * 10 + (c - '0');
    }
    if (port < 1 || port > 65535) {
        return Fail(error, "'" + text + "': the port is a number from 1 to 65535");
    }
    address.port = port;
    return address;
}

std::string NetworkAddress::HostPort() const {
    // Brackets are put back so that HostPort and Url parse again to the same address.
    const std::string host = ipv6 ? "[" + this->host + "]" : this->host;
    return host + ":" + std::to_string(port);
}

std::string NetworkAddress::Url() const {
    return (protocol == Protocol::Tcp ? kTcpScheme : kRfc2217Scheme) + HostPort();
}

// Host "box", port 4000 over RFC 2217 gives "telnet(rfc2217),tcp,box,4000"; an IPv6 host adds
// "ipv6," after "tcp,".
std::string NetworkAddress::GensioSpec() const {
    const std::string tcp =
        std::string("tcp,") + (ipv6 ? "ipv6," : "") + host + "," + std::to_string(port);
    return protocol == Protocol::Rfc2217 ? "telnet(rfc2217)," + tcp : tcp;
}

}  // namespace zz
