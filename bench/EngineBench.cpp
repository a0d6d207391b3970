// zadizavu-bench: the LUT editor's table-from-curve computation, round trips of the command
// engine against the simulated camera on a pseudo-terminal, the read-all pass of a reload (bare
// and through the main window), terminal-list appends, and the processor time of a wait on a
// silent camera. One figure per line, "name: value unit".
#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "BenchFigures.h"
#include "FleetBench.h"
#include "LutBench.h"
#ifdef ZADIZAVU_BENCH_GUI
#include "GuiBench.h"
#endif
#include "ReloadBench.h"
#include "command/Command.h"
#include "command/CommandTable.h"
#include "command/OnlineStatusNotifier.h"
#include "platform/RecordingMessageSink.h"
#include "settings/SettingsStore.h"
#include "sim/Fault.h"
#include "sim/SimulatedPort.h"
#include "support/Ser2net.h"
#include "transport/SerialChannel.h"

namespace {

using zz::bench::Clock;
using zz::bench::Figure;
using zz::bench::Percentile;

namespace fs = std::filesystem;

class TempDir {
public:
    TempDir() {
        std::string pattern = (fs::temp_directory_path() / "zadizavu-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data())) path_ = pattern;
    }
    ~TempDir() {
        std::error_code ec;
        if (!path_.empty()) fs::remove_all(path_, ec);
    }
    const fs::path& Path() const { return path_; }

private:
    fs::path path_;
};

// The engine as the programs build it, on the simulated camera's pseudo-terminal.
struct Bench {
    TempDir dir;
    zz::sim::SimulatedPort port{0};
    zz::RecordingMessageSink sink;
    zz::SettingsStore settings{dir.Path() / "settings.conf"};
    zz::SerialChannel channel{settings, sink};
    zz::OnlineStatusNotifier notifier;
    zz::Command command{channel, notifier, sink};
};

// Round trips of QueryValue (GA) in milliseconds; false when a query failed.
bool RoundTrips(Bench& b, int count, std::vector<double>& ms) {
    ms.clear();
    for (int i = 0; i < count; ++i) {
        int32_t value = 0;
        const auto start = Clock::now();
        if (!b.command.QueryValue(zz::CommandTable::kGA, 2500, value)) return false;
        ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    return true;
}

// The same exchange through a plain termios client, without the engine: the floor that the
// simulated camera's own pacing sets. Milliseconds per round trip; false on failure.
bool RawRoundTrips(const std::string& device, int count, std::vector<double>& ms) {
    ms.clear();
    const int fd = ::open(device.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return false;
    termios t{};
    ::tcgetattr(fd, &t);
    ::cfmakeraw(&t);
    ::tcsetattr(fd, TCSANOW, &t);
    bool ok = true;
    for (int i = 0; i < count && ok; ++i) {
        const auto start = Clock::now();
        ok = ::write(fd, "GA?\r\n", 5) == 5;
        char c = 0;
        while (ok) {
            pollfd p{fd, POLLIN, 0};
            if (::poll(&p, 1, 2500) != 1 || ::read(fd, &c, 1) != 1) {
                ok = false;
            } else if (c == '\n') {
                break;
            }
        }
        ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    ::close(fd);
    return ok;
}

double CpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

}  // namespace

int main(int argc, char** argv) {
    // "zadizavu-bench fleet": the figures of several cameras at once alone; "window": the pass
    // through the main window beside the plain client alone; "--x11": the window on the X
    // display of DISPLAY instead of the offscreen platform.
    std::string part;
    bool onX = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--x11") {
            onX = true;
        } else if (part.empty() && (arg == "fleet" || arg == "window")) {
            part = arg;
        } else {
            std::fprintf(stderr, "usage: zadizavu-bench [fleet | window] [--x11]\n");
            return 2;
        }
    }
    if (part == "fleet") return zz::bench::PrintFleetFigures(115200) ? 0 : 1;
    if (part == "window") {
#ifdef ZADIZAVU_BENCH_GUI
        return zz::bench::PrintGuiFigures(115200, onX) ? 0 : 1;
#else
        (void)onX;
        std::fprintf(stderr, "zadizavu-bench: built without the desktop tool\n");
        return 1;
#endif
    }
    // Pure computation first, before the camera traffic warms anything up.
    zz::bench::PrintLutFigures();

    Bench b;
    if (!b.port.IsReady() || !b.channel.OpenPath(b.port.DevicePath(), 115200)) {
        std::fprintf(stderr, "zadizavu-bench: cannot reach the simulated camera: %s\n",
                     b.port.LastError().c_str());
        return 1;
    }
    b.port.Camera().Evaluate("GA=100");
    // Request "GA?\r\n" and reply "GA=100\r\n" on the wire.
    const int wireBytes = 5 + 8;

    std::vector<double> ms;
    if (!RoundTrips(b, 100, ms)) {  // warm-up
        std::fprintf(stderr, "zadizavu-bench: the simulated camera did not answer\n");
        return 1;
    }
    if (!RoundTrips(b, 3000, ms)) return 1;
    Figure("roundtrip_immediate_median", Percentile(ms, 50), "ms");
    Figure("roundtrip_immediate_p99", Percentile(ms, 99), "ms");

    struct Paced {
        int baud;
        int count;
    };
    for (const Paced p : {Paced{115200, 500}, Paced{9600, 120}}) {
        b.port.Camera().SetBaudPace(p.baud);
        // The simulator's own floor first, with the engine's port closed (the port is exclusive).
        b.channel.Close();
        std::vector<double> raw;
        const bool rawOk = RawRoundTrips(b.port.DevicePath(), p.count, raw);
        if (!b.channel.OpenPath(b.port.DevicePath(), 115200)) return 1;
        if (!RoundTrips(b, p.count, ms)) {
            std::fprintf(stderr, "zadizavu-bench: a paced query at %d bit/s failed\n", p.baud);
            return 1;
        }
        // 10 bit times per byte (start, 8 data, stop), both directions.
        const double limitMs = wireBytes * 10.0 * 1000.0 / p.baud;
        const double median = Percentile(ms, 50);
        Figure("roundtrip", p.baud, "_median", median, "ms");
        Figure("roundtrip", p.baud, "_p99", Percentile(ms, 99), "ms");
        Figure("wire_limit", p.baud, "", limitMs, "ms");
        Figure("roundtrip", p.baud, "_median_ratio", median / limitMs, "x");
        Figure("roundtrip", p.baud, "_p99_ratio", Percentile(ms, 99) / limitMs, "x");
        if (rawOk) {
            const double rawMedian = Percentile(raw, 50);
            Figure("plain_client", p.baud, "_median", rawMedian, "ms");
            Figure("plain_client", p.baud, "_median_ratio", rawMedian / limitMs, "x");
            Figure("plain_client", p.baud, "_p99", Percentile(raw, 99), "ms");
            Figure("plain_client", p.baud, "_p99_ratio", Percentile(raw, 99) / limitMs, "x");
            Figure("engine_over_plain_client", p.baud, "_median", median - rawMedian, "ms");
        }
        if (p.baud == 115200) {
            // The same queries through ser2net on the loopback with RFC 2217, beside the direct
            // pseudo-terminal figure above.
            b.channel.Close();
            const zz::test::Ser2net server(b.dir.Path(), b.port.DevicePath(),
                                           zz::test::Ser2net::Kind::Rfc2217, 115200);
            if (server.Ready() && b.channel.OpenNetwork(server.Url(), 115200) &&
                RoundTrips(b, 20, ms) && RoundTrips(b, p.count, ms)) {
                Figure("roundtrip_rfc2217_115200_median", Percentile(ms, 50), "ms");
                Figure("roundtrip_rfc2217_115200_ratio", Percentile(ms, 50) / limitMs, "x");
                Figure("roundtrip_rfc2217_115200_p99_ratio", Percentile(ms, 99) / limitMs, "x");
            } else {
                std::fprintf(stderr, "zadizavu-bench: no RFC 2217 figure (ser2net: %s)\n",
                             zz::test::Ser2net::Installed() ? "did not serve" : "not installed");
            }
            b.channel.Close();
            if (!b.channel.OpenPath(b.port.DevicePath(), 115200)) return 1;
        }
    }
    b.port.Camera().SetBaudPace(0);

    if (!zz::bench::PrintFleetFigures(115200)) {
        std::fprintf(stderr, "zadizavu-bench: zadizavu-cli could not configure the cameras\n");
        return 1;
    }
    if (!zz::bench::PrintReadAllFigures(115200)) {
        std::fprintf(stderr, "zadizavu-bench: the read-all pass could not run\n");
        return 1;
    }
#ifdef ZADIZAVU_BENCH_GUI
    if (!zz::bench::PrintGuiFigures(115200, onX)) {
        std::fprintf(stderr, "zadizavu-bench: the main window could not reach the camera\n");
        return 1;
    }
#endif

    // A query to a camera that stays silent: the engine waits out the whole time-out.
    zz::sim::Fault silence;
    silence.kind = zz::sim::FaultKind::kSilence;  // for every request (mnemonic "*")
    b.port.Camera().SetFault(silence);
    const double cpuStart = CpuSeconds();
    const auto wallStart = Clock::now();
    int32_t value = 0;
    const bool answered = b.command.QueryValue(zz::CommandTable::kGA, 2000, value);
    const double wall = std::chrono::duration<double>(Clock::now() - wallStart).count();
    const double cpu = CpuSeconds() - cpuStart;
    if (answered) {
        std::fprintf(stderr, "zadizavu-bench: the silent camera answered\n");
        return 1;
    }
    Figure("silent_wait_wall", wall * 1000.0, "ms");
    Figure("silent_wait_cpu", cpu * 1000.0, "ms");
    Figure("silent_wait_cpu_share", 100.0 * cpu / wall, "% of one core");
    return 0;
}
