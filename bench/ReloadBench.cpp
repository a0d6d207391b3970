/*
 * Measures the read-all pass against the wire time of the lines it exchanged and against a bare
 * client replaying them. The camera records a transcript during each pass. WireMs prices that
 * transcript in bit times, and PlainClientReplayMs replays its requests on the same
 * pseudo-terminal. PrintReadAllFigures alternates pass and replay kReadAllPasses times and prints
 * medians.
 */
#include "ReloadBench.h"

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "BenchFigures.h"
#include "binding/BindingSession.h"
#include "binding/Core.h"
#include "platform/EventPump.h"
#include "platform/RecordingMessageSink.h"
#include "sim/SimulatedPort.h"

namespace zz::bench {

namespace {

namespace fs = std::filesystem;

}  // namespace

double WireMs(const std::vector<sim::TranscriptLine>& transcript, int baud) {
    double bytes = 0;
    // The +2 is CR LF. For example, "GA=100" is 8 bytes, so at 115200 bit/s that is
    // 8*10*1000/115200 ≈ 0.694 ms.
    for (const sim::TranscriptLine& line : transcript) bytes += line.text.size() + 2.0;
    return bytes * 10.0 * 1000.0 / baud;
}

double PlainClientReplayMs(const std::string& device,
                           const std::vector<sim::TranscriptLine>& transcript) {
    const int fd = ::open(device.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return -1;
    termios t{};
    ::tcgetattr(fd, &t);
    ::cfmakeraw(&t);
    ::tcsetattr(fd, TCSANOW, &t);
    bool ok = true;
    const auto start = Clock::now();
    for (size_t i = 0; i < transcript.size() && ok; ++i) {
        // Lines that are not received are the camera's replies; they are counted, not sent.
        if (!transcript[i].received) continue;
        size_t replies = 0;
        // For the sequence request, reply, reply, request, the first request waits for 2 reply
        // lines.
        while (i + 1 + replies < transcript.size() && !transcript[i + 1 + replies].received)
            ++replies;
        const std::string request = transcript[i].text + "\r\n";
        ok = ::write(fd, request.data(), request.size()) == static_cast<ssize_t>(request.size());
        char buffer[256];
        // A request followed by no reply lines is written and not waited on.
        while (ok && replies > 0) {
            pollfd p{fd, POLLIN, 0};
            // A 2500 ms poll timeout, a read error or end of input ends the replay as a failure.
            const ssize_t n = ::poll(&p, 1, 2500) == 1 ? ::read(fd, buffer, sizeof buffer) : -1;
            if (n <= 0) ok = false;
            for (ssize_t k = 0; k < n; ++k)
                if (buffer[k] == '\n' && replies > 0) --replies;
        }
    }
    const double ms = MsSince(start);
    ::close(fd);
    // A failed replay returns -1, and callers leave it out of their medians.
    return ok ? ms : -1;
}

bool PrintReadAllFigures(int baud) {
    std::string pattern = (fs::temp_directory_path() / "zadizavu-bench-XXXXXX").string();
    // mkdtemp fills in the XXXXXX of pattern in place.
    if (!::mkdtemp(pattern.data())) return false;
    const fs::path dir = pattern;
    bool ok = false;
    {
        sim::SimulatedPort port(0);
        RecordingMessageSink sink;
        NullEventPump pump;
        Core core(dir / "settings.conf", sink, pump);
        port.Camera().SetBaudPace(baud);
        if (port.IsReady() && core.channel.OpenPath(port.DevicePath(), 115200) &&
            core.identity.IdentifyModel()) {
            BindingSession session(core);
            session.progress.SetHoldFunction(nullptr);  // the pass alone, no closing hold
            // The pass and the plain client take turns, so both meet the same machine load.
            std::vector<double> passMs, plainMs;
            std::vector<sim::TranscriptLine> transcript;
            ok = true;
            for (int i = 0; i < kReadAllPasses && ok; ++i) {
                // The port was closed for the previous replay, so each pass after the first
                // reopens it.
                if (!core.channel.IsOpen() && !core.channel.OpenPath(port.DevicePath(), 115200)) {
                    ok = false;
                    break;
                }
                port.Camera().ClearTranscript();
                const auto start = Clock::now();
                session.reloader.ReadAllSettings();
                passMs.push_back(MsSince(start));
                transcript = port.Camera().Transcript();
                // The replay needs the device to itself, so the engine's port is closed first.
                core.channel.Close();  // the port is exclusive
                const double plain = PlainClientReplayMs(port.DevicePath(), transcript);
                if (plain >= 0) plainMs.push_back(plain);
            }
            if (ok) {
                // The wire time and line count come from the last pass's transcript.
                const double wireMs = WireMs(transcript, baud);
                const double pass = Percentile(passMs, 50);
                Figure("readall", baud, "_lines", static_cast<double>(transcript.size()), "");
                Figure("readall_wire", baud, "", wireMs, "ms");
                Figure("readall", baud, "", pass, "ms");
                Figure("readall", baud, "_ratio", pass / wireMs, "x");
                // The plain-client figures are printed only when every replay succeeded.
                if (plainMs.size() == passMs.size()) {
                    const double plain = Percentile(plainMs, 50);
                    Figure("plain_client_readall", baud, "", plain, "ms");
                    Figure("plain_client_readall", baud, "_ratio", plain / wireMs, "x");
                }
            }
        }
    }
    std::error_code ec;
    fs::remove_all(dir, ec);
    return ok;
}

}  // namespace zz::bench
