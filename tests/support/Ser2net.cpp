/*
 * Runs a real ser2net for the life of a Ser2net object. The constructor picks a free loopback
 * port, writes a YAML configuration into the given folder, forks and execs the program with its
 * output sent to a log file, and then polls the kernel's TCP table until the port is listening,
 * the child exits or five seconds pass. ready_ reports success, and pid_ is -1 whenever no child
 * is left to stop. The destructor sends SIGTERM and falls back to Kill when the child does not
 * exit in time.
 */
#include "support/Ser2net.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <thread>

namespace zz::test {

namespace {

constexpr int kStartTimeoutMs = 5000;

}  // namespace

// Binding to port 0 lets the kernel choose an unused port, which getsockname reads back before the
// socket is closed; returns 0 when the socket cannot be made, bound or queried.
int FreeLoopbackPort() {
    const int s = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (s < 0) return 0;
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    int port = 0;
    if (::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
        ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &len) == 0) {
        port = ntohs(a.sin_port);
    }
    ::close(s);
    return port;
}

bool LoopbackListening(int port) {
    // Columns: sl local_address rem_address st ...; 0100007F:PORT in LISTEN state (0A).
    char wanted[32];
    // /proc/net/tcp shows the address and port as hex with a four-digit uppercase port, so port
    // 5000 is looked for as 0100007F:1388.
    std::snprintf(wanted, sizeof wanted, "0100007F:%04X", port);
    std::ifstream in("/proc/net/tcp");
    std::string line;
    std::getline(in, line);
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string slot, local, remote, state;
        fields >> slot >> local >> remote >> state;
        if (local == wanted && state == "0A") return true;
    }
    return false;
}

bool Ser2net::Installed() { return ::access(kProgram, X_OK) == 0; }

Ser2net::Ser2net(const std::filesystem::path& folder, const std::string& device, Kind kind,
                 int initialBaud)
    : log_(folder / "ser2net.log"), kind_(kind) {
    port_ = FreeLoopbackPort();
    // Without a port or the program nothing is started: ready_ stays false and pid_ stays -1, so
    // the destructor has nothing to stop.
    if (port_ == 0 || !Installed()) return;
    const std::filesystem::path config = folder / "ser2net.yaml";
    {
        std::ofstream out(config);
        // Kind chooses the accepter, with Rfc2217 putting telnet(rfc2217) in front of tcp and Raw
        // using plain tcp; the connector opens the device at initialBaud with n81 framing.
        out << "%YAML 1.1\n---\n"
            << "connection: &camera\n"
            << "  accepter: " << (kind == Kind::Rfc2217 ? "telnet(rfc2217),tcp," : "tcp,")
            << "127.0.0.1," << port_ << "\n"
            << "  connector: serialdev," << device << "," << initialBaud << "n81,local\n"
            << "  options:\n"
            << "    kickolduser: true\n"
            << "    mdns: false\n";
    }
    // The paths are built as strings before fork, so the child only has to call open, dup2, execl
    // and _exit.
    const std::string pidFile = (folder / "ser2net.pid").string();
    const std::string configPath = config.string();
    const std::string logPath = log_.string();
    pid_ = ::fork();
    if (pid_ == 0) {
        // In the child, stdout and stderr go to the log that Log reads; if execl fails, _exit(127)
        // ends the child without running the parent's cleanup.
        const int fd = ::open(logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd >= 0) {
            ::dup2(fd, 1);
            ::dup2(fd, 2);
        }
        // -n: stay in the foreground, -u: no lock files outside the test's folder.
        ::execl(kProgram, kProgram, "-n", "-u", "-c", configPath.c_str(), "-P", pidFile.c_str(),
                static_cast<char*>(nullptr));
        ::_exit(127);
    }
    if (pid_ < 0) return;
    const auto start = std::chrono::steady_clock::now();
    // Checks every 20 ms. When waitpid reaps an early exit, pid_ becomes -1 so nobody signals a
    // reused pid. After the time-out ready_ stays false but pid_ is kept, so the destructor still
    // stops the child.
    while (std::chrono::steady_clock::now() - start < std::chrono::milliseconds(kStartTimeoutMs)) {
        if (LoopbackListening(port_)) {
            ready_ = true;
            return;
        }
        int status = 0;
        if (::waitpid(pid_, &status, WNOHANG) == pid_) {
            pid_ = -1;
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

Ser2net::~Ser2net() {
    if (pid_ > 0) {
        ::kill(pid_, SIGTERM);
        // ser2net ends at once on SIGTERM; make sure of it before the folder goes.
        for (int i = 0; i < 100; ++i) {
            // Up to 100 checks 20 ms apart, about two seconds, before Kill forces the end.
            if (::waitpid(pid_, nullptr, WNOHANG) == pid_) return;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        Kill();
    }
}

void Ser2net::Kill() {
    // Does nothing when no child was started or it was already reaped. The blocking waitpid reaps
    // the killed child, and setting pid_ to -1 makes a later Kill or the destructor do nothing.
    if (pid_ <= 0) return;
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
    pid_ = -1;
}

std::string Ser2net::Url() const {
    return std::string(kind_ == Kind::Rfc2217 ? "rfc2217://" : "tcp://") + "127.0.0.1:" +
           std::to_string(port_);
}

std::string Ser2net::Log() const {
    // Reads the whole log, or gives an empty string when the file cannot be opened.
    std::ifstream in(log_);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace zz::test
