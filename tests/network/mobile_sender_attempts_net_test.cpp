// The attempt rules of one exchange: socket creation and connect/send failures share one failure
// count, 1 retry interval apart. Socket creation is made to fail on chosen calls through a
// `socket` defined in this executable, which the library's calls resolve to.
#include <gtest/gtest.h>

#include <dlfcn.h>
#include <sys/socket.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <string>

#include "SenderTestSupport.h"

using gameserver::FakeGameServer;
using gameserver::ServerReply;
using namespace sendertest;

namespace {

// While armed, call i (from 0) of `socket` fails with EMFILE when bit i of the mask is set.
std::atomic<bool> g_armed{false};
std::atomic<unsigned> g_calls{0};
std::atomic<unsigned> g_fail_mask{0};

void Arm(unsigned failMask)
{
    g_calls.store(0);
    g_fail_mask.store(failMask);
    g_armed.store(true);
}

unsigned Disarm()
{
    g_armed.store(false);
    return g_calls.load();
}

}  // namespace

extern "C" int socket(int domain, int type, int protocol) __THROW
{
    typedef int (*SocketFn)(int, int, int);
    static const SocketFn real = reinterpret_cast<SocketFn>(::dlsym(RTLD_NEXT, "socket"));
    if (g_armed.load())
    {
        const unsigned call = g_calls.fetch_add(1);
        if (call < 32 && ((g_fail_mask.load() >> call) & 1u) != 0)
        {
            errno = EMFILE;
            return -1;
        }
    }
    return real(domain, type, protocol);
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
        const unsigned sockets = Disarm();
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

}  // namespace
