// Echo load on loopback: N client connections, each with a few game-header packets in flight, for
// a fixed time, against the connection framework (the test application's acceptor and receive
// loop, the packet-handling and sender threads) and, in the same run, against a plain one-thread
// epoll echo server with the same framing. Counters: packets per second and the median and
// 99th-percentile round trip in microseconds.
#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <stdlib.h>
#include <sys/epoll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <thread>
#include <unordered_map>
#include <vector>

#include "network/Network.h"
#include "support/framework/EchoApp.h"
#include "support/framework/Frames.h"
#include "support/framework/TestServer.h"

namespace {

// Full length of a frame, header included. RunLoad cuts replies by this constant, not by the
// length in the header, so it must equal what StampedFrame builds and leave eight bytes after the
// header for the time stamp.
const uint32_t kPacketSize = 128;
// RunLoad seeds each connection with this many frames and sends a new one per reply, so 1,024
// connections keep about 4,096 frames circulating.
const int kInFlight = 4;
const int kRunMs = 2000;

typedef std::chrono::steady_clock Clock;

// Raises the soft descriptor limit and never lowers it. Client and server ends live in the same
// process, so 1,024 connections need more than 2,048 descriptors.
void RaiseFileLimit(rlim_t wanted)
{
    rlimit limit{};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0)
        return;
    // An unprivileged process cannot pass its hard limit: wanted 8192 with a hard limit of 4096
    // gives 4096.
    const rlim_t target = std::min(wanted, limit.rlim_max);
    if (limit.rlim_cur < target)
    {
        limit.rlim_cur = target;
        ::setrlimit(RLIMIT_NOFILE, &limit);
    }
}

void SetNonBlocking(int fd)
{
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL, 0) | O_NONBLOCK);
}

// Writes all bytes of a non-blocking socket, waiting briefly when it is full.
bool WriteAll(int fd, const uint8_t* p, size_t n)
{
    // The bound counts send calls, partial writes included, so a peer that stops reading cannot
    // hold the caller forever. False can mean that part of the frame has already gone out.
    for (int spins = 0; n > 0 && spins < 100000; ++spins)
    {
        // Without MSG_NOSIGNAL, writing to a connection the peer has closed would raise SIGPIPE
        // and end the process; with it the call fails and returns false below.
        const ssize_t w = ::send(fd, p, n, MSG_NOSIGNAL);
        if (w > 0)
        {
            p += w;
            n -= static_cast<size_t>(w);
        }
        else if (w < 0 && errno != EAGAIN && errno != EINTR)
        {
            return false;
        }
        else
        {
            std::this_thread::yield();
        }
    }
    return n == 0;
}

// The same framing without the framework: cut frames, write each back at once.
class PlainEchoServer
{
public:
    bool Start()
    {
        // Non-blocking, so that the accept loop in Loop ends when no client is waiting instead of
        // stalling the echo thread.
        listen_ = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
        int one = 1;
        ::setsockopt(listen_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof(one));
        // The port stays zero, which lets the kernel choose a free one; getsockname reads it back
        // for port().
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (::bind(listen_, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 || ::listen(listen_, 1024) != 0)
            return false;
        socklen_t length = sizeof(address);
        ::getsockname(listen_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
        epoll_ = ::epoll_create1(0);
        epoll_event event{};
        event.events = EPOLLIN;
        event.data.fd = listen_;
        ::epoll_ctl(epoll_, EPOLL_CTL_ADD, listen_, &event);
        // Set before the thread starts, because Loop tests it first and would otherwise return at
        // once.
        running_ = true;
        thread_ = std::thread([this] { Loop(); });
        return true;
    }
    // The join comes first: Loop uses the map and the descriptors without a lock, so they may be
    // touched here only once it has ended. An idle loop notices the flag within its 5 ms wait.
    void Stop()
    {
        running_ = false;
        if (thread_.joinable())
            thread_.join();
        // The keys double as the list of open connections, since Loop adds one at accept and
        // erases it at close.
        for (auto& entry : inputs_)
            ::close(entry.first);
        inputs_.clear();
        ::close(epoll_);
        ::close(listen_);
    }
    uint16_t port() const { return port_; }

private:
    // Epoll is level-triggered here, so one recv per event is enough: bytes left beyond the 64 KiB
    // chunk make the descriptor ready again at the next wait.
    void Loop()
    {
        std::vector<epoll_event> events(256);
        std::vector<uint8_t> chunk(65536);
        while (running_)
        {
            // The timeout lets an idle thread see running_ change. An interrupted wait returns -1
            // and the loop below does nothing.
            const int n = ::epoll_wait(epoll_, events.data(), static_cast<int>(events.size()), 5);
            for (int i = 0; i < n; ++i)
            {
                const int fd = events[i].data.fd;
                if (fd == listen_)
                {
                    for (int c = ::accept(listen_, nullptr, nullptr); c >= 0; c = ::accept(listen_, nullptr, nullptr))
                    {
                        SetNonBlocking(c);
                        // With several small frames in flight, Nagle's algorithm could hold an
                        // echo back until earlier data is acknowledged, which would show up as
                        // round-trip time.
                        int one = 1;
                        ::setsockopt(c, IPPROTO_TCP, TCP_NODELAY, &one, sizeof(one));
                        epoll_event event{};
                        event.events = EPOLLIN;
                        event.data.fd = c;
                        ::epoll_ctl(epoll_, EPOLL_CTL_ADD, c, &event);
                        // Creates the empty buffer now, so Stop also closes a client that never
                        // sent anything.
                        inputs_[c];
                    }
                    continue;
                }
                const ssize_t r = ::recv(fd, chunk.data(), chunk.size(), 0);
                if (r <= 0)
                {
                    // Nothing to read yet is no reason to drop the client; an orderly close (zero)
                    // or another error is.
                    if (r < 0 && errno == EAGAIN)
                        continue;
                    ::epoll_ctl(epoll_, EPOLL_CTL_DEL, fd, nullptr);
                    ::close(fd);
                    // The kernel may reuse this number for the next client, which must not inherit
                    // the leftover bytes.
                    inputs_.erase(fd);
                    continue;
                }
                std::vector<uint8_t>& in = inputs_[fd];
                in.insert(in.end(), chunk.begin(), chunk.begin() + r);
                // Complete frames are echoed and the tail is kept: 300 buffered bytes of 128-byte
                // frames send two, leave pos at 256 and keep 44 for the next read.
                size_t pos = 0;
                while (in.size() - pos >= framework::kHeaderSize)
                {
                    const uint32_t size = framework::FrameSize(in.data() + pos);
                    // An incomplete frame waits for more bytes. The lower bound also matters for
                    // progress: a size of zero would leave pos where it is and loop forever.
                    if (size < framework::kHeaderSize || size > framework::kMaxPacketSize || in.size() - pos < size)
                        break;
                    WriteAll(fd, in.data() + pos, size);
                    pos += size;
                }
                in.erase(in.begin(), in.begin() + static_cast<long>(pos));
            }
        }
    }

    int listen_ = -1;
    int epoll_ = -1;
    uint16_t port_ = 0;
    std::atomic<bool> running_{false};
    std::thread thread_;
    std::unordered_map<int, std::vector<uint8_t>> inputs_;
};

// ok stays false when a connection could not be opened or no reply arrived, and Report then skips
// the run instead of showing zeros.
struct LoadResult
{
    double packets_per_second = 0;
    double p50_us = 0;
    double p99_us = 0;
    bool ok = false;
};

// The send time travels inside the frame and comes back with the echo, so RunLoad needs no table
// of outstanding packets. Raw clock ticks suffice because the same process reads them back.
std::vector<uint8_t> StampedFrame()
{
    std::vector<uint8_t> frame = framework::MakeSizedFrame(framework::kEchoCategory, framework::kEchoCommand,
                                                           kPacketSize, 1);
    const int64_t now = Clock::now().time_since_epoch().count();
    std::memcpy(frame.data() + framework::kHeaderSize, &now, sizeof(now));
    return frame;
}

// Drives `connections` clients from this thread for kRunMs.
LoadResult RunLoad(uint16_t port, int connections)
{
    LoadResult result;
    const int epoll = ::epoll_create1(0);
    std::vector<int> fds;
    std::unordered_map<int, std::vector<uint8_t>> inputs;
    for (int i = 0; i < connections; ++i)
    {
        const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = htons(port);
        if (fd < 0 || ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0)
        {
            if (fd >= 0)
                ::close(fd);
            break;
        }
        int one = 1;
        ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof(one));
        // Switched after connect, which on a non-blocking socket would return before the
        // connection is made and be taken for a failure.
        SetNonBlocking(fd);
        epoll_event event{};
        event.events = EPOLLIN;
        event.data.fd = fd;
        ::epoll_ctl(epoll, EPOLL_CTL_ADD, fd, &event);
        fds.push_back(fd);
        inputs[fd];
    }
    // All or nothing: a smaller load would be reported under the wrong connection count.
    if (static_cast<int>(fds.size()) != connections)
    {
        for (int fd : fds)
            ::close(fd);
        ::close(epoll);
        return result;
    }
    // These frames start the circulation; afterwards sends happen only in answer to replies, so
    // the rate depends on the round trip. They are stamped before the clock starts, so the first
    // samples of early connections include the time spent seeding the later ones.
    for (int fd : fds)
        for (int k = 0; k < kInFlight; ++k)
        {
            const std::vector<uint8_t> frame = StampedFrame();
            WriteAll(fd, frame.data(), frame.size());
        }

    std::vector<double> rtts;
    // Room for 1,048,576 samples keeps the vector from reallocating inside the measured loop until
    // that many are taken.
    rtts.reserve(1 << 20);
    std::vector<epoll_event> events(256);
    std::vector<uint8_t> chunk(65536);
    const auto start = Clock::now();
    const auto end = start + std::chrono::milliseconds(kRunMs);
    while (Clock::now() < end)
    {
        const int n = ::epoll_wait(epoll, events.data(), static_cast<int>(events.size()), 5);
        for (int i = 0; i < n; ++i)
        {
            const int fd = events[i].data.fd;
            const ssize_t r = ::recv(fd, chunk.data(), chunk.size(), 0);
            if (r <= 0)
                continue;
            std::vector<uint8_t>& in = inputs[fd];
            in.insert(in.end(), chunk.begin(), chunk.begin() + r);
            size_t pos = 0;
            while (in.size() - pos >= kPacketSize)
            {
                int64_t sent = 0;
                std::memcpy(&sent, in.data() + pos + framework::kHeaderSize, sizeof(sent));
                const int64_t now = Clock::now().time_since_epoch().count();
                // Takes the ticks as nanoseconds: a difference of 85,000 becomes 85 microseconds.
                rtts.push_back(static_cast<double>(now - sent) / 1000.0);
                pos += kPacketSize;
                // A fresh stamp, taken after the sample, replaces the frame that came back and
                // keeps the number in flight constant.
                const std::vector<uint8_t> frame = StampedFrame();
                WriteAll(fd, frame.data(), frame.size());
            }
            in.erase(in.begin(), in.begin() + static_cast<long>(pos));
        }
    }
    // Measured rather than assumed to be kRunMs, since the last wait and its batch can run past
    // the end.
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    for (int fd : fds)
        ::close(fd);
    ::close(epoll);
    if (rtts.empty())
        return result;
    std::sort(rtts.begin(), rtts.end());
    result.packets_per_second = static_cast<double>(rtts.size()) / seconds;
    // With 1,000 samples the median is index 500 and the 99th percentile index 990; with a single
    // sample both are index 0.
    result.p50_us = rtts[rtts.size() / 2];
    result.p99_us = rtts[std::min(rtts.size() - 1, rtts.size() * 99 / 100)];
    result.ok = true;
    return result;
}

void Report(benchmark::State& state, const LoadResult& r)
{
    if (!r.ok)
    {
        state.SkipWithError("load failed");
        return;
    }
    state.counters["packets_per_s"] = r.packets_per_second;
    state.counters["rtt_p50_us"] = r.p50_us;
    state.counters["rtt_p99_us"] = r.p99_us;
}

// The first call builds the server and later runs share it. It is never deleted, so it lasts until
// the process exits.
framework::TestServer* FrameworkServer()
{
    static framework::TestServer* server = [] {
        char pattern[] = "/tmp/zolt_bench_framework_XXXXXX";
        // mkdtemp fills in the pattern in place. The change of directory affects the whole
        // process: relative paths resolve in the scratch directory from here on. On failure the
        // start simply goes on in the current one.
        if (::mkdtemp(pattern) != nullptr && ::chdir(pattern) == 0)
        {
        }
        framework::RegisterTestHandlers();
        CNetwork::Get()->Start(0, 0, false);
        framework::TestServer* s = new framework::TestServer();
        s->Start();
        return s;
    }();
    return server;
}

void BM_FrameworkEcho(benchmark::State& state)
{
    RaiseFileLimit(8192);
    framework::TestServer* server = FrameworkServer();
    for (auto _ : state)
        Report(state, RunLoad(server->port(), static_cast<int>(state.range(0))));
    // Let the framework take the closed connections down before the next run.
    for (int i = 0; i < 5000 && server->held() != 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}
// One iteration is already a two-second load, and a further one would overwrite the counters of
// the one before.
BENCHMARK(BM_FrameworkEcho)->Arg(16)->Arg(256)->Arg(1024)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PlainEpollEcho(benchmark::State& state)
{
    RaiseFileLimit(8192);
    PlainEchoServer server;
    if (!server.Start())
    {
        state.SkipWithError("server did not start");
        return;
    }
    for (auto _ : state)
        Report(state, RunLoad(server.port(), static_cast<int>(state.range(0))));
    // Required before the server leaves scope: destroying a std::thread that is still joinable
    // terminates the program.
    server.Stop();
}
BENCHMARK(BM_PlainEpollEcho)->Arg(16)->Arg(256)->Arg(1024)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
