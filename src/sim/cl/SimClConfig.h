#pragma once
// The ports a simulated Camera Link library offers, read from the environment:
//   ZADIZAVU_SIMCL="<manufacturer>:<port id>[:model=<0..3>][:bauds=<mask>][;fault=<spec>]...,..."
// e.g. "A:p0:model=0:bauds=31;fault=delay:GA:500,A:p1,B:x0:model=1". model picks the simulated
// camera (0 QR-880X-SLK, 1 QR-240X-HSLK, 2 QR-460X-HSLK, 3 an unsupported name; default 0);
// bauds is the mask of supported baud-rate bits (9600 = 1 ... 921600 = 128; decimal or 0x hex;
// default 31, i.e. 9600 to 115200). Each fault= key after a semicolon gives the port's camera a
// fault in the text form of zadizavu-sim --fault (its colons are its own, so faults follow the
// port's fields after ';'; a spec cannot hold ',' or ';'). Unset: the default below; set but
// empty: no ports at all.
#include <cstdint>
#include <string>
#include <vector>

#include "sim/Fault.h"

namespace zz::sim::cl {

struct PortConfig {
    std::string manufacturer;
    std::string portId;
    int model = 0;
    uint32_t bauds = 31;
    std::vector<Fault> faults;  // armed afresh each time the port is opened
};

constexpr const char* kConfigEnv = "ZADIZAVU_SIMCL";
constexpr const char* kTraceEnv = "ZADIZAVU_SIMCL_TRACE";
constexpr const char* kDefaultConfig =
    "Acme:p0:model=0,Acme:p1:model=1,Zenit:z0:model=2,Zenit:z1:model=0";

// Entries that cannot be understood (no port id, an unknown key, a bad number, a fault that
// ParseFault refuses) are skipped.
std::vector<PortConfig> ParseConfig(const std::string& text);
// The same; each skipped entry adds "'<entry>': <reason>" to skipped.
std::vector<PortConfig> ParseConfig(const std::string& text, std::vector<std::string>& skipped);

}  // namespace zz::sim::cl
