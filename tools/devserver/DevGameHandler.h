#pragma once
// The dev game server's answers to the game's requests: one request packet (the 53-byte header
// and its body) in, one reply packet out, or nothing when the connection is to be closed.
// It checks what a server must: the session token and a rising sequence number on every request
// after the login; the answers themselves are the rows of DevHandlers.h.

#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "devserver/DevHandlers.h"
#include "devserver/DevState.h"

namespace devserver {

class DevGameHandler {
public:
    using Clock = std::function<int64_t()>;
    using Log = std::function<void(const std::string&)>;

    DevGameHandler(DevState& state, Clock clock, Log log);

    // Handles one request. Returns true with the reply packet in `reply`, or false when the
    // connection is to be closed without one (a log line says why). `record` receives one JSON
    // line describing the request, without password, token or phone number.
    bool Handle(const uint8_t* header, const std::string& body, std::string* reply, std::string* record);

    // The command the last handled request carried: its own, or for a re-send the command of
    // the last request its header uid sent (0xFFFF when there was none).
    uint16_t carriedCommand() const { return carried_; }

    // A request of `uid` that the server read no further than its header (its body cut short,
    // a bad size, a compressed body) gets no answer: the reply kept for a re-send is dropped.
    void Unanswered(int64_t uid) { ForgetReply(uid); }

    // Where the notice pages are served ("https://127.0.0.1:<port>"); the notice list's
    // addresses are this base and "/notice/<name>".
    void SetNoticeBase(const std::string& base) { noticeBase_ = base; }

private:
    // The session of `uid` keeps no reply for a re-send any more.
    void ForgetReply(int64_t uid);
    // A connect attempt: the session of `uid` keeps its token, its sequence starts again and
    // it keeps no reply.
    void RestartSession(int64_t uid);

    DevState& state_;
    Clock clock_;
    Log log_;
    std::string noticeBase_ = "https://127.0.0.1";
    std::map<uint16_t, DevHandlerRow> rows_;
    std::map<int64_t, uint16_t> lastCommand_;  // by header uid
    uint16_t carried_ = 0xFFFF;
};

}  // namespace devserver
