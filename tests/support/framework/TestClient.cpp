/*
 * Drives one TCP connection to a loopback server: it sends bytes in chosen pieces, reads frames by
 * their announced size, and ends in an orderly way or with a reset. Reads wait in poll against a
 * steady-clock deadline before they call recv. The descriptor is the only state; Connect has to
 * succeed before any traffic, and -1 marks a closed client.
 */
#include "support/framework/TestClient.h"

#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include "support/framework/Frames.h"

namespace framework {

TestClient::~TestClient()
{
    Close();
}

bool TestClient::Connect(uint16_t port)
{
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd_ < 0)
        return false;
    // Without TCP_NODELAY the kernel could hold small writes back and merge them, which would undo
    // the split and byte-by-byte modes.
    int one = 1;
    ::setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &one, sizeof(one));
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(port);
    return ::connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0;
}

bool TestClient::Send(const std::vector<uint8_t>& bytes, SendMode mode, std::mt19937* rng)
{
    std::vector<uint32_t> pieces;
    // SPLIT without a generator falls through to one whole piece.
    if (mode == SPLIT && rng != nullptr)
        pieces = RandomSplit(static_cast<uint32_t>(bytes.size()), *rng);
    else if (mode == BYTE_BY_BYTE)
        pieces.assign(bytes.size(), 1);
    else
        pieces.push_back(static_cast<uint32_t>(bytes.size()));
    size_t pos = 0;
    for (uint32_t piece : pieces)
    {
        size_t done = 0;
        while (done < piece)
        {
            // MSG_NOSIGNAL turns a write to a closed connection into an error return; otherwise
            // SIGPIPE would end the test process. A send may take only part of a piece, so the
            // loop goes on from done.
            const ssize_t n = ::send(fd_, bytes.data() + pos + done, piece - done, MSG_NOSIGNAL);
            if (n <= 0)
            {
                if (n < 0 && errno == EINTR)
                    continue;
                return false;
            }
            done += static_cast<size_t>(n);
        }
        pos += piece;
    }
    return true;
}

bool TestClient::ReadExactly(uint8_t* p, size_t n, int timeoutMs)
{
    // One deadline covers all rounds, so a server that trickles bytes cannot extend the wait.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    size_t done = 0;
    while (done < n)
    {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                              deadline - std::chrono::steady_clock::now())
                              .count();
        if (left <= 0)
            return false;
        pollfd entry{fd_, POLLIN, 0};
        // A timeout or an interrupted poll goes back to the top, where the time left decides.
        if (::poll(&entry, 1, static_cast<int>(left)) <= 0)
            continue;
        const ssize_t r = ::recv(fd_, p + done, n - done, 0);
        // A result of 0 means the peer has closed; bytes already read do not make the call
        // succeed.
        if (r <= 0)
        {
            if (r < 0 && errno == EINTR)
                continue;
            return false;
        }
        done += static_cast<size_t>(r);
    }
    return true;
}

bool TestClient::ReadFrame(std::vector<uint8_t>& frame, int timeoutMs)
{
    frame.assign(kHeaderSize, 0);
    if (!ReadExactly(frame.data(), kHeaderSize, timeoutMs))
        return false;
    const uint32_t size = FrameSize(frame.data());
    // A size below 53 would wrap in the subtraction below, and the upper limit stops a garbled
    // header from causing a huge allocation. A size of exactly 53 is a frame without a body, and
    // the second read returns true at once.
    if (size < kHeaderSize || size > 16u * 1024 * 1024)
        return false;
    frame.resize(size);
    return ReadExactly(frame.data() + kHeaderSize, size - kHeaderSize, timeoutMs);
}

bool TestClient::WaitForClose(int timeoutMs)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    uint8_t sink[4096];
    while (std::chrono::steady_clock::now() < deadline)
    {
        pollfd entry{fd_, POLLIN, 0};
        if (::poll(&entry, 1, 10) <= 0)
            continue;
        // Data still arriving is thrown away, because the end of the stream shows only after the
        // bytes before it are read. Then 0 is an orderly end, and an error such as ECONNRESET a
        // reset.
        const ssize_t r = ::recv(fd_, sink, sizeof(sink), 0);
        if (r == 0 || (r < 0 && errno != EINTR && errno != EAGAIN))
            return true;
    }
    return false;
}

void TestClient::Close()
{
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
}

void TestClient::Reset()
{
    if (fd_ < 0)
        return;
    // Lingering switched on with a time of zero makes close drop unsent data and send a reset, so
    // it has to be set before Close.
    linger option{1, 0};
    ::setsockopt(fd_, SOL_SOCKET, SO_LINGER, &option, sizeof(option));
    Close();
}

}  // namespace framework
