// NetworkAddress: what a user may write for a network port, and what never reaches the I/O
// library as anything but a host and a port.
#include <gtest/gtest.h>

#include "transport/NetworkAddress.h"

namespace zz {
namespace {

using Protocol = NetworkAddress::Protocol;

// Each text is checked for its parsed fields and for both renderings. Url gives a form that always
// carries the scheme. GensioSpec gives the library's comma-separated description. "devsrv:65535"
// shows that a text without a scheme means Rfc2217. IPv6 hosts are stored without brackets,
// bracketed again in Url, and marked by an extra ipv6 field in the spec.
TEST(NetworkAddressTest, AcceptsBothSchemesBareHostPortAndBracketedIpv6) {
    struct Case {
        const char* text;
        Protocol protocol;
        const char* host;
        int port;
        const char* url;
        const char* spec;
    };
    for (const Case& c : {
             Case{"rfc2217://127.0.0.1:2000", Protocol::Rfc2217, "127.0.0.1", 2000,
                  "rfc2217://127.0.0.1:2000", "telnet(rfc2217),tcp,127.0.0.1,2000"},
             Case{"tcp://line3-pc.plant:4001", Protocol::Tcp, "line3-pc.plant", 4001,
                  "tcp://line3-pc.plant:4001", "tcp,line3-pc.plant,4001"},
             Case{"devsrv:65535", Protocol::Rfc2217, "devsrv", 65535, "rfc2217://devsrv:65535",
                  "telnet(rfc2217),tcp,devsrv,65535"},
             Case{"rfc2217://[::1]:2001", Protocol::Rfc2217, "::1", 2001, "rfc2217://[::1]:2001",
                  "telnet(rfc2217),tcp,ipv6,::1,2001"},
             Case{"tcp://[fe80::1:2]:1", Protocol::Tcp, "fe80::1:2", 1, "tcp://[fe80::1:2]:1",
                  "tcp,ipv6,fe80::1:2,1"},
         }) {
        // error is only printed, as the reason, when Parse refuses a text expected to pass.
        std::string error;
        const auto address = NetworkAddress::Parse(c.text, &error);
        ASSERT_TRUE(address) << c.text << ": " << error;
        EXPECT_EQ(address->protocol, c.protocol) << c.text;
        EXPECT_EQ(address->host, c.host) << c.text;
        EXPECT_EQ(address->port, c.port) << c.text;
        EXPECT_EQ(address->Url(), c.url) << c.text;
        EXPECT_EQ(address->GensioSpec(), c.spec) << c.text;
    }
}

// Only a fragment of each error text is checked, so the rest of the wording can change. The
// fragment must still say why the text was refused: no port, no host, a port out of range or not a
// number, an unknown scheme, or IPv6 written without brackets.
TEST(NetworkAddressTest, RefusesWhatIsNoHostAndPortSayingWhy) {
    struct Case {
        const char* text;
        const char* why;
    };
    for (const Case& c : {
             Case{"rfc2217://host", "names no port"},
             Case{"tcp://:2000", "names no host"},
             Case{"tcp://host:0", "1 to 65535"},
             Case{"tcp://host:65536", "1 to 65535"},
             Case{"tcp://host:20x0", "1 to 65535"},
             Case{"ssh://host:22", "no network port"},
             Case{"tcp://::1:2000", "brackets"},
             Case{"tcp://[::1]2000", "[ADDRESS]:PORT"},
             Case{"tcp://[host]:2000", "no IPv6 address"},
             // Separators of the library's own description must never pass as a host.
             Case{"tcp://a,b:1", "no host name"},
             Case{"rfc2217://x),tcp,evil:1", "no host name"},
             Case{"tcp://host name:1", "no host name"},
         }) {
        std::string error;
        // Parse's result is only tested as true or false; a refused text has no address to look
        // at.
        EXPECT_FALSE(NetworkAddress::Parse(c.text, &error)) << c.text;
        EXPECT_NE(error.find(c.why), std::string::npos) << c.text << ": " << error;
    }
}

TEST(NetworkAddressTest, OnlyTheTwoSchemesMarkANetworkPort) {
    EXPECT_TRUE(NetworkAddress::HasScheme("rfc2217://h:1"));
    EXPECT_TRUE(NetworkAddress::HasScheme("tcp://h:1"));
    EXPECT_FALSE(NetworkAddress::HasScheme("/dev/ttyUSB0"));
    EXPECT_FALSE(NetworkAddress::HasScheme("COM3"));
    EXPECT_FALSE(NetworkAddress::HasScheme("h:1"));
}

}  // namespace
}  // namespace zz
