// Starting, stopping and restarting the PTY server, and clients that come and go.
#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "SimFixture.h"

namespace zz::sim::test {
namespace {

// Counts every entry of the directory by iterating it once. Any descriptor the iterator holds open
// is there both when the baseline is taken and when it is compared.
size_t CountEntries(const char* dir) {
    size_t n = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir)) ++n;
    return n;
}

// Each entry of /proc/self/fd is one descriptor open in this process.
size_t OpenDescriptors() { return CountEntries("/proc/self/fd"); }
// Each entry of /proc/self/task is one thread of this process.
size_t Threads() { return CountEntries("/proc/self/task"); }

// Counts descriptors and threads before and after ten rounds so that any descriptor or thread left
// behind by a stop, start or restart shows up as a difference at the end.
TEST(SimPtyLifecycle, StartStopRestartLeaveNoDescriptorOrThread) {
    const size_t fds = OpenDescriptors();
    const size_t threads = Threads();
    for (int round = 0; round < 10; ++round) {
        // round % 4 cycles through models 0, 1, 2 and 3, so each model is started and stopped more
        // than once.
        SimulatedPort port(round % 4);
        ASSERT_TRUE(port.IsReady());
        zz::test::PtyClient client;
        ASSERT_TRUE(client.Open(port.DevicePath()));
        EXPECT_EQ(client.Request("GA=1"), "COMPLETE");
        // Stopping must both clear readiness and hang up the client that is still open.
        port.Server().Stop();
        EXPECT_FALSE(port.IsReady());
        EXPECT_TRUE(client.WaitHangUp(2000));
        client.Close();
        // Start after Stop brings the same port object back. Restart must then also succeed on a
        // server that is already running.
        ASSERT_TRUE(port.Server().Start());
        ASSERT_TRUE(port.Server().Start());  // already serving: nothing new
        ASSERT_TRUE(port.Restart());
        ASSERT_TRUE(client.Open(port.DevicePath()));
        // GA=1 was written before the stop, so the camera state outlives the server's stop, start
        // and restart.
        EXPECT_EQ(client.Request("GA?"), "GA=1");
        client.Close();
    }
    // Compared only after every SimulatedPort and client of the loop has been destroyed.
    EXPECT_EQ(OpenDescriptors(), fds);
    EXPECT_EQ(Threads(), threads);
}

// A disconnect fault hangs up the line by itself, and the port must still release its descriptors
// and threads once it is destroyed.
TEST(SimPtyLifecycle, HungUpServerReleasesEverything) {
    const size_t fds = OpenDescriptors();
    const size_t threads = Threads();
    {
        SimulatedPort port;
        Fault f;
        f.kind = FaultKind::kDisconnect;
        // With afterLines = 1 the first request is still answered, which is why MD? gets its reply
        // before the hang-up.
        f.afterLines = 1;
        port.Camera().SetFault(f);
        zz::test::PtyClient client;
        ASSERT_TRUE(client.Open(port.DevicePath()));
        EXPECT_EQ(client.Request("MD?"), "MD=QR-880X-SLK");
        EXPECT_TRUE(client.WaitHangUp(2000));
        // After the fault has hung up the line, Restart must bring the port back.
        ASSERT_TRUE(port.Restart());
        client.Close();
    }
    EXPECT_EQ(OpenDescriptors(), fds);
    EXPECT_EQ(Threads(), threads);
}

// Fifty open and close cycles on the fixture's port, with each cycle writing its own GA value.
TEST_F(SimPortTest, ClientMayOpenAndCloseRepeatedly) {
    client_.Close();
    for (int i = 0; i < 50; ++i) {
        // Odd i opens at 9600 and even i at 115200, so the speed changes on every reopen.
        ASSERT_TRUE(client_.Open(port_->DevicePath(), i % 2 ? 9600 : 115200))
            << i << " " << client_.LastError();
        ASSERT_EQ(Ask("GA=" + std::to_string(i)), "COMPLETE") << i;
        client_.Close();
    }
    ASSERT_TRUE(client_.Open(port_->DevicePath()));
    // 49 is the value from the last cycle, so every write made before a close was kept.
    EXPECT_EQ(Ask("GA?"), "GA=49");
}

// Replies that one client never reads must be dropped and must not wait for the next client.
TEST_F(SimPortTest, UnreadRepliesDoNotReachTheNextClient) {
    ASSERT_TRUE(client_.WriteLine("MD?"));
    ASSERT_TRUE(client_.WriteLine("GA=4"));
    client_.Close();  // without reading the replies
    // Gives the server time to answer both lines and to notice the close before the reopen.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    ASSERT_TRUE(client_.Open(port_->DevicePath()));
    // Nothing is pending on the fresh connection, yet the GA=4 that was sent before the close was
    // still applied.
    EXPECT_EQ(client_.Drain(100), "");
    EXPECT_EQ(Ask("GA?"), "GA=4");
}

// Terminal modes set by one client must not carry over to the next one.
TEST_F(SimPortTest, LineSettingsOfOneClientDoNotReachTheNext) {
    // A client that switches the line to canonical mode with echo and leaves.
    termios tio{};
    ASSERT_EQ(::tcgetattr(client_.Fd(), &tio), 0);
    tio.c_lflag |= ICANON | ECHO;
    tio.c_oflag |= OPOST | ONLCR;
    ASSERT_EQ(::tcsetattr(client_.Fd(), TCSANOW, &tio), 0);
    client_.Close();
    // Lets the server see the close before the plain open below.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));

    // The next one does not configure anything: it still gets a raw line without echo.
    const int fd = ::open(port_->DevicePath().c_str(), O_RDWR | O_NOCTTY);
    ASSERT_GE(fd, 0);
    // The line is written straight to the descriptor without any terminal setup.
    ASSERT_EQ(::write(fd, "MD?\r\n", 5), 5);
    std::string got;
    pollfd p{fd, POLLIN, 0};
    // Reads until a newline arrives, or until poll reports nothing for 2000 ms.
    while (got.find('\n') == std::string::npos && ::poll(&p, 1, 2000) > 0) {
        char buf[64];
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n <= 0) break;
        got.append(buf, static_cast<size_t>(n));
    }
    ::close(fd);
    // An exact match rules out both leftovers. Echo would put "MD?\r\n" in front of the reply, and
    // ONLCR would turn the reply's "\r\n" into "\r\r\n".
    EXPECT_EQ(got, "MD=QR-880X-SLK\r\n");
}

// A client that sets TIOCEXCL and closes without clearing it must not keep later opens locked out.
TEST(SimPtyLifecycle, ExclusiveClientDoesNotLockOutTheNextOne) {
    SimulatedPort port;
    ASSERT_TRUE(port.IsReady());
    const std::string path = port.DevicePath();
    ASSERT_EQ(::chmod(path.c_str(), 0666), 0);  // so an unprivileged child can open it
    const char* p = path.c_str();
    // The checks run in a forked child because they change the process's user and group. The child
    // reports its result only through its exit code, since gtest assertions there would not reach
    // the parent.
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    // The child leaves through _exit, so it never runs the copied process's exit handlers or
    // flushes its copied stdio buffers.
    if (pid == 0) {
        // The privileged may open an exclusive line anyway: drop privileges first.
        if (::getuid() == 0 &&
            (::setgroups(0, nullptr) != 0 || ::setresgid(65534, 65534, 65534) != 0 ||
             ::setresuid(65534, 65534, 65534) != 0)) {
            ::_exit(10);
        }
        // The path pointer p was taken before the fork and is read in the child.
        const int fd = ::open(p, O_RDWR | O_NOCTTY);
        if (fd < 0) ::_exit(11);
        // Exit code 12 means the ioctl failed.
        if (::ioctl(fd, TIOCEXCL) != 0) ::_exit(12);
        // Exit code 13 means a second open succeeded while the line was marked exclusive.
        if (::open(p, O_RDWR | O_NOCTTY) >= 0) ::_exit(13);  // exclusive while open
        ::close(fd);                                         // leaves without TIOCNXCL
        // Up to 200 attempts 10 ms apart, about two seconds, before giving up with 14.
        for (int i = 0; i < 200; ++i) {
            const int again = ::open(p, O_RDWR | O_NOCTTY);
            if (again >= 0) {
                if (::write(again, "MD?\r\n", 5) != 5) ::_exit(15);
                char buf[64] = {};
                size_t got = 0;
                pollfd pf{again, POLLIN, 0};
                // 16 bytes is the exact length of "MD=QR-880X-SLK\r\n".
                while (got < 16 && ::poll(&pf, 1, 2000) > 0) {
                    // The size keeps one byte of buf unused, so buf is never filled to its end.
                    const ssize_t n = ::read(again, buf + got, sizeof buf - 1 - got);
                    if (n <= 0) break;
                    // A reply longer than expected can push got past 16. The exact comparison that
                    // follows then fails with code 16.
                    got += static_cast<size_t>(n);
                }
                ::_exit(std::string_view(buf, got) == "MD=QR-880X-SLK\r\n" ? 0 : 16);
            }
            ::usleep(10000);
        }
        ::_exit(14);
    }
    // waitpid blocks until the child exits.
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status));
    // Only exit code 0 passes, and the message maps every other code to the step that failed.
    EXPECT_EQ(WEXITSTATUS(status), 0)
        << "10 setuid, 11 open, 12 TIOCEXCL, 13 not exclusive, 14 locked out, "
           "15 write, 16 reply";
}

TEST_F(SimPortTest, StopHangsUpAnOpenClient) {
    EXPECT_EQ(Ask("MD?"), "MD=QR-880X-SLK");
    port_->Server().Stop();
    EXPECT_TRUE(client_.WaitHangUp(2000));
    // After Stop the port no longer reports a device path.
    EXPECT_TRUE(port_->DevicePath().empty());
}

// Two ports with models 0 and 1 are served at the same time, while one of them also has its faults
// changed by another thread.
TEST(SimPtyLifecycle, CameraAnswersConcurrentClientsOnTwoPorts) {
    SimulatedPort a(0), b(1);
    // ASSERT inside the lambda ends only this thread. join below still waits for it.
    std::thread other([&] {
        zz::test::PtyClient client;
        ASSERT_TRUE(client.Open(b.DevicePath()));
        // Every reply must carry model 1's name, so port b never gets answers meant for port a.
        for (int i = 0; i < 200; ++i) ASSERT_EQ(client.Request("MD?"), "MD=QR-240X-HSLK");
    });
    zz::test::PtyClient client;
    ASSERT_TRUE(client.Open(a.DevicePath()));
    for (int i = 0; i < 200; ++i) {
        ASSERT_EQ(client.Request("GA=" + std::to_string(i)), "COMPLETE");
        // Each loop sets and clears a fault between requests, while the server thread may be
        // reading the fault state.
        a.Camera().SetFault({});  // tests change faults while the server thread answers
        a.Camera().ClearFaults();
    }
    other.join();
}

}  // namespace
}  // namespace zz::sim::test
