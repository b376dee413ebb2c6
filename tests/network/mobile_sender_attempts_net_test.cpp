// The attempt rules of one exchange: socket creation and connect/send failures share one failure
// count, 1 retry interval apart; a send stalls after 100 empty writes. Socket creation and writes
// are made to fail on chosen calls through a `socket` and a `send` defined in this executable,
// which the library's calls resolve to. Only calls from the thread that armed them are touched,
// so the fake server's own sockets are left alone.
#include <gtest/gtest.h>

#include <dlfcn.h>
#include <sys/socket.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <string>
#include <thread>

#include "SenderTestSupport.h"

using gameserver::FakeGameServer;
using gameserver::ServerReply;
using namespace sendertest;

namespace {

// What an armed `send` does on each call.
enum SendMode
{
    SEND_REAL,               // the real write
    SEND_TRY_AGAIN,          // nothing written, EAGAIN
    SEND_INTERRUPTED,        // nothing written, EINTR
    SEND_ONE_BYTE_OR_AGAIN,  // even calls write one byte, odd calls write nothing (EAGAIN)
    SEND_RESET,              // ECONNRESET
};

std::atomic<bool> g_armed{false};
std::atomic<std::thread::id> g_armed_thread{};
// Call i (from 0) of `socket` fails with EMFILE when bit i of the mask is set.
std::atomic<unsigned> g_socket_calls{0};
std::atomic<unsigned> g_socket_fail_mask{0};
std::atomic<int> g_send_mode{SEND_REAL};
std::atomic<unsigned> g_send_calls{0};

void Arm(unsigned socketFailMask, SendMode sendMode = SEND_REAL)
{
    g_socket_calls.store(0);
    g_socket_fail_mask.store(socketFailMask);
    g_send_calls.store(0);
    g_send_mode.store(sendMode);
    g_armed_thread.store(std::this_thread::get_id());
    g_armed.store(true);
}

void Disarm()
{
    g_armed.store(false);
}

bool Armed()
{
    return g_armed.load() && g_armed_thread.load() == std::this_thread::get_id();
}

}  // namespace

extern "C" int socket(int domain, int type, int protocol) __THROW
{
    typedef int (*SocketFn)(int, int, int);
    static const SocketFn real = reinterpret_cast<SocketFn>(::dlsym(RTLD_NEXT, "socket"));
    if (Armed())
    {
        const unsigned call = g_socket_calls.fetch_add(1);
        if (call < 32 && ((g_socket_fail_mask.load() >> call) & 1u) != 0)
        {
            errno = EMFILE;
            return -1;
        }
    }
    return real(domain, type, protocol);
}

extern "C" ssize_t send(int fd, const void* data, size_t length, int flags)
{
    typedef ssize_t (*SendFn)(int, const void*, size_t, int);
    static const SendFn real = reinterpret_cast<SendFn>(::dlsym(RTLD_NEXT, "send"));
    if (Armed())
    {
        const unsigned call = g_send_calls.fetch_add(1);
        switch (g_send_mode.load())
        {
        case SEND_TRY_AGAIN:
            errno = EAGAIN;
            return -1;
        case SEND_INTERRUPTED:
            errno = EINTR;
            return -1;
        case SEND_ONE_BYTE_OR_AGAIN:
            if (call % 2 == 0)
                return real(fd, data, length < 1 ? length : 1, flags);
            errno = EAGAIN;
            return -1;
        case SEND_RESET:
            errno = ECONNRESET;
            return -1;
        default:
            break;
        }
    }
    return real(fd, data, length, flags);
}

namespace {

size_t Count(const std::string& text, const std::string& what)
{
    size_t n = 0;
    for (size_t pos = text.find(what); pos != std::string::npos; pos = text.find(what, pos + 1))
        ++n;
    return n;
}

TEST(ExchangeAttempts, SocketAndConnectFailuresShareOneCount)
{
    const u32 kInterval = 30;
    const struct
    {
        const char* name;
        unsigned failMask;  // which socket calls fail
        bool refusing;      // whether every connect is refused
        unsigned sockets;   // socket calls made
        size_t connects;    // "Connect failed" lines
        int status;
    } cases[] = {
        {"socket creation fails at the 4th attempt", 0xFFFFFFFFu, false, 4, 0,
         MOBILE_STATUS_SOCKET_FAILED},
        {"connect fails at the 3rd attempt", 0x0, true, 3, 3, MOBILE_STATUS_CONNECT_FAILED},
        {"one socket failure leaves two connects", 0x1, true, 3, 2, MOBILE_STATUS_CONNECT_FAILED},
        {"two socket failures leave one connect", 0x3, true, 3, 1, MOBILE_STATUS_CONNECT_FAILED},
        {"three socket failures still allow one connect", 0x7, true, 4, 1,
         MOBILE_STATUS_CONNECT_FAILED},
        {"a socket failure between two refused connects", 0x2, true, 3, 2,
         MOBILE_STATUS_CONNECT_FAILED},
        {"two refused connects, then socket creation fails twice", 0xC, true, 4, 2,
         MOBILE_STATUS_SOCKET_FAILED},
        {"success on the 4th attempt after three socket failures", 0x7, false, 4, 0,
         MOBILE_STATUS_OK},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        FakeGameServer server;
        ASSERT_TRUE(server.Start());
        ASSERT_TRUE(server.SetRefusing(c.refusing));
        MobileClient client("127.0.0.1", server.port());
        MobileSender sender;
        sender.Init(Parser(), &CallOnRecv, &CallOnError);
        MobileSenderSettings settings = FastSettings();
        settings.retry_interval_ms = kInterval;
        sender.SetSettings(settings);
        TestRequest request(&client, 3);

        server.StartBackground();
        testing::internal::CaptureStdout();
        const auto start = std::chrono::steady_clock::now();
        Arm(c.failMask);
        const bool ok = sender.ProcessSendAndRecv(&request);
        Disarm();
        const unsigned sockets = g_socket_calls.load();
        const auto elapsed = std::chrono::steady_clock::now() - start;
        const std::string out = testing::internal::GetCapturedStdout();
        server.StopBackground();

        EXPECT_EQ(ok, c.status == MOBILE_STATUS_OK);
        EXPECT_EQ(request.status(), c.status);
        EXPECT_EQ(sockets, c.sockets);
        EXPECT_EQ(Count(out, "Connect failed : "), c.connects);
        EXPECT_EQ(server.connection_count(), ok ? 1 : 0);
        // Every attempt but the first waited one retry interval.
        const unsigned attempts = c.sockets;
        EXPECT_GE(elapsed, std::chrono::milliseconds(kInterval * (attempts - 1)));
    }
}

// Writes that write nothing (try-again, interrupted) stall a send after 100 of them, counted over
// the whole send however much it progressed in between, each followed by the stall pause; a real
// write error fails at once. Both are retried on a new connection like a failed connect.
TEST(ExchangeAttempts, StalledAndFailedWrites)
{
    const u32 kStallSleep = 1;
    const struct
    {
        const char* name;
        SendMode mode;
        unsigned sends;  // write calls over the three connections
        int status;
    } cases[] = {
        {"try-again", SEND_TRY_AGAIN, 3 * 100, MOBILE_STATUS_SEND_STALLED},
        {"interrupted", SEND_INTERRUPTED, 3 * 100, MOBILE_STATUS_SEND_STALLED},
        {"progress between empty writes", SEND_ONE_BYTE_OR_AGAIN, 3 * 200,
         MOBILE_STATUS_SEND_STALLED},
        {"connection reset", SEND_RESET, 3, MOBILE_STATUS_SEND_FAILED},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        FakeGameServer server;
        ASSERT_TRUE(server.Start());
        MobileClient client("127.0.0.1", server.port());
        MobileSender sender;
        sender.Init(Parser(), &CallOnRecv, &CallOnError);
        MobileSenderSettings settings = FastSettings();
        settings.stall_sleep_ms = kStallSleep;
        sender.SetSettings(settings);
        // 553 bytes: more than the 100 single bytes one connection gets through.
        TestRequest request(&client, 3, 500);

        server.StartBackground();
        const auto start = std::chrono::steady_clock::now();
        Arm(0, c.mode);
        const bool ok = sender.ProcessSendAndRecv(&request);
        Disarm();
        const auto elapsed = std::chrono::steady_clock::now() - start;
        server.RunUntil([&] { return server.open_connections() == 0; }, 2000);
        server.StopBackground();

        EXPECT_FALSE(ok);
        EXPECT_EQ(request.status(), c.status);
        EXPECT_EQ(g_send_calls.load(), c.sends);
        EXPECT_EQ(server.connection_count(), 3);
        EXPECT_EQ(server.request_count(), 0u);
        if (c.status == MOBILE_STATUS_SEND_STALLED)
        {
            EXPECT_GE(elapsed, std::chrono::milliseconds(3 * 100 * kStallSleep));
        }
    }
}

}  // namespace
