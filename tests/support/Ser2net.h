#pragma once
// A real ser2net in front of a serial device (usually the simulated camera's pseudo-terminal),
// listening on 127.0.0.1 on a free port with a configuration file of its own, for as long as the
// object lives. Nothing but the loopback is ever used.
//   test::Ser2net server(dir, port.DevicePath(), test::Ser2net::Kind::Rfc2217);
//   ASSERT_TRUE(server.Ready()) << server.Log();
//   ... "rfc2217://127.0.0.1:" + std::to_string(server.Port())
#include <sys/types.h>

#include <filesystem>
#include <string>

namespace zz::test {

class Ser2net {
public:
    enum class Kind { Rfc2217, Raw };

    static constexpr const char* kProgram = "/usr/sbin/ser2net";
    // Whether ser2net is installed (scripts/deps installs it).
    static bool Installed();

    // Writes the configuration into folder and starts ser2net; Ready() says whether it listens.
    Ser2net(const std::filesystem::path& folder, const std::string& device, Kind kind,
            int initialBaud = 9600);
    ~Ser2net();
    Ser2net(const Ser2net&) = delete;
    Ser2net& operator=(const Ser2net&) = delete;

    bool Ready() const { return ready_; }
    int Port() const { return port_; }
    // "rfc2217://127.0.0.1:PORT" or "tcp://127.0.0.1:PORT".
    std::string Url() const;
    // What ser2net printed (for failure messages).
    std::string Log() const;
    // Ends it at once (SIGKILL), as a server that dies or a machine that goes away would.
    void Kill();

private:
    std::filesystem::path log_;
    pid_t pid_ = -1;
    int port_ = 0;
    Kind kind_;
    bool ready_ = false;
};

// A port on 127.0.0.1 that nothing listens on now (bound, read, released).
int FreeLoopbackPort();
// Whether something listens on 127.0.0.1:port (read from /proc/net/tcp, without connecting).
bool LoopbackListening(int port);

}  // namespace zz::test
