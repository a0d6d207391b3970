#pragma once
// A network port of a serial device server or ser2net, as the user writes it:
//   rfc2217://HOST:PORT  Telnet COM Port Control: the line settings are set on the far port
//   tcp://HOST:PORT      raw bytes; the line settings are the server's
//   HOST:PORT            the same as rfc2217://HOST:PORT (the communication dialog's entry)
// HOST is a name, an IPv4 address or an IPv6 address in brackets ([::1]).
#include <optional>
#include <string>

namespace zz {

struct NetworkAddress {
    enum class Protocol { Rfc2217, Tcp };

    Protocol protocol = Protocol::Rfc2217;
    std::string host;  // without brackets
    int port = 0;
    bool ipv6 = false;  // written in brackets

    // The address or, in error, why it is none. Only characters of names and addresses pass,
    // so the text can never reach the I/O library as anything but a host and a port.
    static std::optional<NetworkAddress> Parse(const std::string& text, std::string* error);
    // Starts with "rfc2217://" or "tcp://": a network port rather than a device or COM name.
    static bool HasScheme(const std::string& text);

    // "rfc2217://host:port" or "tcp://host:port", brackets kept for IPv6.
    std::string Url() const;
    // "host:port", brackets kept for IPv6.
    std::string HostPort() const;
    // The I/O library's description of the connection.
    std::string GensioSpec() const;
};

}  // namespace zz
