// zadizavu-sim: a simulated camera served on a pseudo-terminal until SIGINT or SIGTERM.
#include <poll.h>
#include <signal.h>
#include <sys/eventfd.h>
#include <sys/signalfd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/UniqueFd.h"
#include "settings/CheckedOutput.h"
#include "sim/Camera.h"
#include "sim/Fault.h"
#include "sim/PtyServer.h"

namespace {

using zz::UniqueFd;
using zz::sim::Camera;
using zz::sim::Fault;
using zz::sim::PtyServer;

// The wait after a hang-up before a new pseudo-terminal is served; a signal during the wait ends
// the run.
constexpr int kRestartPauseMs = 1000;

// model is kept as text and decided in main, as a number 0..3 or as a name. unlockSet tells an
// explicit --unlock-number apart from the default value.
struct Options {
    std::string model = "0";
    std::string link;
    int baudPace = 0;
    std::string transcript;
    std::string state;
    std::vector<Fault> faults;
    bool unlockSet = false;
    int32_t unlockNumber = Camera::kDefaultUnlockNumber;
};

// The fault syntax comes from FaultSyntaxHelp, so the help lists what ParseFault accepts.
void PrintHelp() {
    std::printf(
        "Usage: zadizavu-sim [OPTION]...\n"
        "Serve a simulated camera on a pseudo-terminal. The device path is printed on standard\n"
        "output; open it like a serial port (raw, 8N1, any baud rate). Stop with Ctrl+C or "
        "SIGTERM.\n"
        "\n"
        "Options:\n"
        "  --model NAME|0..3     camera model: 0 QR-880X-SLK (default), 1 QR-240X-HSLK,\n"
        "                        2 QR-460X-HSLK, 3 an unsupported model (QR-999X-TEST), or any\n"
        "                        model name (QRIR-240X-HSLK-1 is the model-1 variant)\n"
        "  --link PATH           make PATH a symbolic link to the device (kept up to date after a\n"
        "                        simulated disconnect, removed at exit); an existing file that is\n"
        "                        not a symbolic link is never replaced\n"
        "  --baud-pace RATE      send and receive every byte at RATE bit/s (10 bits per byte)\n"
        "  --transcript FILE     append every received (Rx) and sent (Tx) line, time-stamped\n"
        "  --state FILE          keep the flash areas (user sets 0..3) and the camera, user and\n"
        "                        device IDs in FILE across runs\n"
        "  --fault SPEC          inject a fault (repeatable), SPEC being one of:\n"
        "%s"
        "  --unlock-number N     the ULCK value that allows one ID write (default %d)\n"
        "  --help                show this help and exit\n"
        "  --version             show the version and exit\n"
        "\n"
        "Examples:\n"
        "  zadizavu-sim --model 1 --link /tmp/camera\n"
        "  picocom --omap crlf --echo /tmp/camera      (then type MD? and Enter)\n"
        "  zadizavu-sim --fault delay:PE:500 --fault silence:GA\n",
        zz::sim::FaultSyntaxHelp().c_str(), Camera::kDefaultUnlockNumber);
}

// The whole text must be a decimal int32: "12x", " 5" and "+5" fail, and so does an out-of-range
// value, through the error from from_chars.
bool ReadInt(const std::string& text, int32_t& value) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    return !text.empty() && ec == std::errc() && ptr == end;
}

// 0: run; 1: exit successfully (help, version); 2: usage error.
int ParseArguments(int argc, char** argv, Options& options) {
    // Parsing stops at the first error or at --help or --version; later arguments are not checked.
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Takes the next argument as the value whatever it looks like, so "--link --help" makes
        // "--help" the link path.
        auto value = [&](std::string& out) {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "zadizavu-sim: %s needs a value\n", arg.c_str());
                return false;
            }
            out = argv[++i];
            return true;
        };
        std::string text;
        if (arg == "--help" || arg == "-h") {
            PrintHelp();
            return 1;
        } else if (arg == "--version") {
            std::printf("zadizavu-sim %s\n", ZADIZAVU_VERSION);
            return 1;
        } else if (arg == "--model") {
            if (!value(options.model)) return 2;
        } else if (arg == "--link") {
            if (!value(options.link)) return 2;
        } else if (arg == "--transcript") {
            if (!value(options.transcript)) return 2;
        } else if (arg == "--state") {
            if (!value(options.state)) return 2;
        } else if (arg == "--baud-pace") {
            int32_t rate = 0;
            if (!value(text)) return 2;
            // Zero is accepted; only negative or non-numeric rates are refused.
            if (!ReadInt(text, rate) || rate < 0) {
                std::fprintf(stderr, "zadizavu-sim: --baud-pace needs a rate in bit/s, not '%s'\n",
                             text.c_str());
                return 2;
            }
            options.baudPace = rate;
        } else if (arg == "--unlock-number") {
            if (!value(text)) return 2;
            // Any int32, negative values included, is accepted.
            if (!ReadInt(text, options.unlockNumber)) {
                std::fprintf(stderr,
                             "zadizavu-sim: --unlock-number needs a 32-bit number, not '%s'\n",
                             text.c_str());
                return 2;
            }
            options.unlockSet = true;
        } else if (arg == "--fault") {
            if (!value(text)) return 2;
            Fault fault;
            std::string error;
            // ParseFault's own message is printed as it is.
            if (!zz::sim::ParseFault(text, fault, error)) {
                std::fprintf(stderr, "zadizavu-sim: %s\n", error.c_str());
                return 2;
            }
            options.faults.push_back(fault);
        } else {
            std::fprintf(stderr, "zadizavu-sim: unknown option '%s' (see --help)\n", arg.c_str());
            return 2;
        }
    }
    return 0;
}

// Unlike Escaped in the library, CR and LF also become hex here, so "MD?\r" shows as MD?\x0D.
std::string Printable(const std::string& text) {
    std::string out;
    for (unsigned char c : text) {
        if (c >= 0x20 && c < 0x7f) {
            out.push_back(static_cast<char>(c));
        } else {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", c);
            out += hex;
        }
    }
    return out;
}

// The --link symbolic link: only ever replaces a symbolic link, and removes only its own.
class DeviceLink {
public:
    // An empty path means no link at all; PointTo then succeeds without touching anything.
    explicit DeviceLink(std::string path) : path_(std::move(path)) {}
    ~DeviceLink() { Remove(); }

    bool PointTo(const std::string& target) {
        if (path_.empty()) return true;
        struct stat st {};
        // lstat does not follow a link, so a link to a regular file may be replaced. A missing
        // path makes lstat fail, which lets creation go ahead.
        if (::lstat(path_.c_str(), &st) == 0 && !S_ISLNK(st.st_mode)) {
            std::fprintf(
                stderr,
                "zadizavu-sim: refusing to replace %s: it exists and is not a symbolic link\n",
                path_.c_str());
            return false;
        }
        // Replace in one step so a client never finds the name missing.
        const std::string temp = path_ + ".zadizavu-sim-" + std::to_string(::getpid());
        ::unlink(temp.c_str());
        // rename replaces an existing link in one step, which the symlink call alone cannot do on
        // an existing name.
        if (::symlink(target.c_str(), temp.c_str()) != 0 ||
            ::rename(temp.c_str(), path_.c_str()) != 0) {
            std::fprintf(stderr, "zadizavu-sim: cannot create the link %s: %s\n", path_.c_str(),
                         std::strerror(errno));
            ::unlink(temp.c_str());
            return false;
        }
        // Recorded only on success, so Remove deletes nothing that this object did not create.
        target_ = target;
        return true;
    }

    void Remove() {
        if (path_.empty() || target_.empty()) return;
        char buffer[4096];
        // readlink does not add a terminating zero, so n is used as the length.
        const ssize_t n = ::readlink(path_.c_str(), buffer, sizeof buffer - 1);
        // If another process has since pointed the link elsewhere, it is left alone.
        if (n >= 0 && std::string(buffer, static_cast<size_t>(n)) == target_)
            ::unlink(path_.c_str());
        // Cleared so that the destructor does not check a second time.
        target_.clear();
    }

private:
    std::string path_;
    std::string target_;
};

// A failed save is reported but does not stop the simulator.
void SaveState(const Camera& camera, const std::string& path) {
    std::string error;
    if (!camera.SaveState(path, error))
        std::fprintf(stderr, "zadizavu-sim: cannot save the state: %s\n", error.c_str());
}

}  // namespace

int main(int argc, char** argv) {
    zz::CheckedOutput::ReserveStandardStreams();
    Options options;
    // Help and version exit with 0, usage errors with 2.
    if (const int parsed = ParseArguments(argc, argv, options); parsed != 0)
        return parsed == 1 ? 0 : 2;

    int32_t modelNumber = -1;
    std::unique_ptr<Camera> camera;
    // Only 0 to 3 count as numbers. "7" or "-1" is taken as a model name, and "qr-240x-hslk"
    // becomes "QR-240X-HSLK".
    if (ReadInt(options.model, modelNumber) && modelNumber >= 0 && modelNumber <= 3) {
        camera = std::make_unique<Camera>(modelNumber);
    } else {
        std::string name;
        for (char c : options.model)
            name.push_back(static_cast<char>(std::toupper(static_cast<unsigned char>(c))));
        if (name.empty()) {
            std::fprintf(stderr, "zadizavu-sim: --model needs a model name or 0..3\n");
            return 2;
        }
        // ModelOfName picks the behaviour, while the typed name stays the one that is reported.
        camera = std::make_unique<Camera>(Camera::ModelOfName(name));
        camera->SetModelName(name);
    }
    // The camera keeps its own unlock number unless the option was given.
    if (options.unlockSet) camera->SetUnlockNumber(options.unlockNumber);
    camera->SetBaudPace(options.baudPace);
    // Faults are armed in the order they appear on the command line.
    for (const Fault& fault : options.faults) camera->SetFault(fault);

    if (!options.state.empty()) {
        struct stat st {};
        // A missing state file is not an error: the camera starts fresh, and the file is written
        // at the first save.
        if (::stat(options.state.c_str(), &st) == 0) {
            std::string error;
            if (!camera->LoadState(options.state, error)) {
                // Never overwrite a file we could not read.
                std::fprintf(stderr, "zadizavu-sim: cannot load the state: %s\n", error.c_str());
                return 1;
            }
        }
        // The handler refers to camera by reference; the unique_ptr lives until main returns. It
        // saves the state on every flash change.
        camera->SetFlashChangedHandler(
            [&camera, path = options.state] { SaveState(*camera, path); });
    }

    // Opened by the rules of every file the tools write, and checked at the end.
    std::unique_ptr<zz::CheckedOutput> transcript;
    if (!options.transcript.empty()) {
        std::string problem;
        transcript = zz::CheckedOutput::Open(options.transcript, true, problem);
        if (!transcript) {
            std::fprintf(stderr, "zadizavu-sim: cannot open %s: %s\n", options.transcript.c_str(),
                         problem.c_str());
            return 1;
        }
        // A line looks like "[     120 ms] Rx: MD?". Each line is flushed, so the file is current
        // even if the process is killed.
        camera->SetTranscriptSink([out = transcript.get()](const zz::sim::TranscriptLine& line) {
            char stamp[32];
            std::snprintf(stamp, sizeof stamp, "[%8lld ms] ", static_cast<long long>(line.ms));
            *out << stamp << (line.received ? "Rx" : "Tx") << ": " << Printable(line.text)
                 << '\n';
            out->flush();
        });
    }

    // Signals are taken from a descriptor, so they must be blocked before any thread starts.
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    // SIGHUP is blocked too and is taken from the same descriptor, so it also ends the run.
    sigaddset(&signals, SIGHUP);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
    UniqueFd signalFd(::signalfd(-1, &signals, SFD_CLOEXEC));
    // The hang-up handler adds to this counter; several hang-ups before the loop reads it give a
    // single wake-up.
    UniqueFd hangUpFd(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK));
    if (!signalFd.Valid() || !hangUpFd.Valid()) {
        std::fprintf(stderr, "zadizavu-sim: %s\n", std::strerror(errno));
        return 1;
    }

    int status = 0;
    {
        PtyServer server(*camera);
        server.SetHangUpHandler([fd = hangUpFd.Get()] {
            const uint64_t one = 1;
            [[maybe_unused]] ssize_t n = ::write(fd, &one, sizeof one);
        });
        // The link is created only after the server has started, since its target is the server's
        // slave path.
        DeviceLink link(options.link);
        if (!server.Start()) {
            std::fprintf(stderr, "zadizavu-sim: cannot create a pseudo-terminal: %s\n",
                         server.LastError().c_str());
            status = 1;
        } else if (!link.PointTo(server.SlavePath())) {
            status = 1;
        } else {
            // Standard output carries only the device path and is flushed at once, so a script can
            // read it; messages go to standard error.
            std::printf("%s\n", server.SlavePath().c_str());
            std::fflush(stdout);
            std::fprintf(stderr, "zadizavu-sim: %s serving on %s%s%s\n",
                         camera->ModelName().c_str(), server.SlavePath().c_str(),
                         options.link.empty() ? "" : " as ", options.link.c_str());
            bool running = true;
            while (running) {
                pollfd fds[2] = {{signalFd.Get(), POLLIN, 0}, {hangUpFd.Get(), POLLIN, 0}};
                // EINTR is retried; any other poll failure ends the loop with status 0.
                if (::poll(fds, 2, -1) < 0) {
                    if (errno == EINTR) continue;
                    break;
                }
                // The signal is not read from the descriptor; seeing it ready is enough to stop.
                if (fds[0].revents & POLLIN) break;
                if (fds[1].revents & POLLIN) {
                    uint64_t count = 0;
                    // Reading resets the eventfd counter, so poll does not report the same hang-up
                    // again.
                    [[maybe_unused]] ssize_t n = ::read(hangUpFd.Get(), &count, sizeof count);
                    std::fprintf(stderr, "zadizavu-sim: line hung up; serving again in %d ms\n",
                                 kRestartPauseMs);
                    pollfd wait{signalFd.Get(), POLLIN, 0};
                    // Only a pending signal cuts the pause short; a time-out or an error goes on
                    // to serve again.
                    if (::poll(&wait, 1, kRestartPauseMs) > 0) break;
                    // The new pseudo-terminal has a new path, so the link is pointed at it and the
                    // path is printed again.
                    if (!server.Restart() || !link.PointTo(server.SlavePath())) {
                        std::fprintf(stderr, "zadizavu-sim: cannot serve again: %s\n",
                                     server.LastError().c_str());
                        status = 1;
                        running = false;
                    } else {
                        std::printf("%s\n", server.SlavePath().c_str());
                        std::fflush(stdout);
                        std::fprintf(stderr, "zadizavu-sim: serving on %s\n",
                                     server.SlavePath().c_str());
                    }
                }
            }
        }
        server.Stop();
    }
    // When status is 1 the state is not saved at exit.
    if (!options.state.empty() && status == 0) SaveState(*camera, options.state);
    // The sink holds a raw pointer into transcript, so it is removed before transcript is
    // finished.
    camera->SetTranscriptSink(nullptr);
    if (transcript) {
        std::string reason;
        // Finish reports write errors that were held back until now; such an error makes the exit
        // status 1.
        if (!transcript->Finish(reason)) {
            std::fprintf(stderr, "zadizavu-sim: cannot write the transcript %s: %s\n",
                         options.transcript.c_str(), reason.c_str());
            status = 1;
        }
    }
    std::fprintf(stderr, "zadizavu-sim: stopped\n");
    return status;
}
