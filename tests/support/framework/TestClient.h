#pragma once

#include <cstdint>
#include <random>
#include <vector>

namespace framework {

// A blocking loopback client that speaks game-header frames. Every wait is bounded.
class TestClient
{
public:
    enum SendMode
    {
        WHOLE,
        SPLIT,
        BYTE_BY_BYTE,
    };

    TestClient() = default;
    ~TestClient();
    TestClient(const TestClient&) = delete;
    TestClient& operator=(const TestClient&) = delete;

    bool Connect(uint16_t port);
    // Writes the bytes whole, in random pieces, or one byte per write. False on a write error.
    bool Send(const std::vector<uint8_t>& bytes, SendMode mode = WHOLE, std::mt19937* rng = nullptr);
    // Reads one whole frame; false on close, error or when timeoutMs passes.
    bool ReadFrame(std::vector<uint8_t>& frame, int timeoutMs = 10000);
    // True when the server closed the connection within timeoutMs (an orderly end or a reset).
    bool WaitForClose(int timeoutMs = 10000);
    void Close();
    // Closes with a reset instead of an orderly end.
    void Reset();
    int fd() const { return fd_; }

private:
    bool ReadExactly(uint8_t* p, size_t n, int timeoutMs);

    int fd_ = -1;
};

}  // namespace framework
