#pragma once
// The dev game server's answers to the game's requests: one request packet (the 53-byte header
// and its body) in, one reply packet out, or nothing when the connection is to be closed.
// It checks what a server must: the session token and a rising sequence number on every request
// after the login, the player's hearts and money before a game starts.

#include <cstdint>
#include <functional>
#include <string>

#include "devserver/DevState.h"

namespace devserver {

// Item prices in money (items 1 to 5; the others have none).
int32_t ItemPrice(int item);
// The money price of every item set in a game option bit mask.
int32_t OptionPrice(int32_t option);

class DevGameHandler {
public:
    using Clock = std::function<int64_t()>;
    using Log = std::function<void(const std::string&)>;

    DevGameHandler(DevState& state, Clock clock, Log log) : state_(state), clock_(std::move(clock)), log_(std::move(log)) {}

    // Handles one request. Returns true with the reply packet in `reply`, or false when the
    // connection is to be closed without one (a log line says why). `record` receives one JSON
    // line describing the request, without password, token or phone number.
    bool Handle(const uint8_t* header, const std::string& body, std::string* reply, std::string* record);

    // Where the notice pages are served ("https://127.0.0.1:<port>"); the notice list's
    // addresses are this base and "/notice/<name>".
    void SetNoticeBase(const std::string& base) { noticeBase_ = base; }

private:
    bool Connect(const std::string& body, std::string* reply, std::string* userId, bool* matched);
    bool Signup(const std::string& body, std::string* reply, std::string* userId);
    bool Ranking(int64_t uid, const std::string& body, std::string* reply);
    bool GameStart(int64_t uid, const std::string& body, std::string* reply);
    bool NoticeList(int64_t uid, const std::string& body, std::string* reply);

    // Refills hearts by the time passed since the last refill (one per 480 s, up to 5).
    void RefillHearts(Player* p, int64_t now);

    DevState& state_;
    Clock clock_;
    Log log_;
    std::string noticeBase_ = "https://127.0.0.1";
};

}  // namespace devserver
