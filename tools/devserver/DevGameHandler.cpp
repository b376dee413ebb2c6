/*
 * Turns one request packet into at most one reply packet. The constructor gathers the rows of five
 * groups into a map keyed by command. Handle reads the header fields, then either answers a
 * re-send from the session's kept reply or looks up the row, checks the session if the row asks
 * for it, runs the row's handler and keeps the reply. Both paths end in one closure that writes
 * the record. Nothing here takes a lock, so the caller must make one call at a time.
 */
#include "devserver/DevGameHandler.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "network/TarvoPacket.h"

namespace devserver {
namespace {

constexpr uint16_t kToServer = 0;
constexpr uint16_t kResendType = 0xFFFE;
constexpr uint16_t kResendCommand = 0xFFFF;
constexpr size_t kMaxRemembered = 4096;  // header uids whose last command is kept

std::string JsonEscape(const std::string& s) {
    std::string out;
    // Unsigned, because a negative char would pass the c < 0x20 test and index kHex out of range.
    for (unsigned char c : s) {
        if (c == '"' || c == '\\') {
            out.push_back('\\');
            out.push_back(static_cast<char>(c));
        } else if (c < 0x20) {
            static const char kHex[] = "0123456789abcdef";
            out += "\\u00";
            out.push_back(kHex[c >> 4]);
            out.push_back(kHex[c & 15]);
        } else {
            out.push_back(static_cast<char>(c));
        }
    }
    return out;
}

}  // namespace

DevGameHandler::DevGameHandler(DevState& state, Clock clock, Log log)
    : state_(state), clock_(std::move(clock)), log_(std::move(log)) {
    std::vector<DevHandlerRow> rows;
    AddEntryHandlers(&rows);
    AddLobbyHandlers(&rows);
    AddResultHandlers(&rows);
    AddShopHandlers(&rows);
    AddSocialHandlers(&rows);
    for (const DevHandlerRow& row : rows) {
        if (!rows_.emplace(row.command, row).second) {
            // Two answers to one command: a programming error, found at the first start.
            std::fprintf(stderr, "devserver: two handler rows for command %u\n", row.command);
            std::abort();
        }
    }
}

// The stored sequence stays as it is; a session with no kept reply is left without a write.
void DevGameHandler::ForgetReply(int64_t uid) {
    Session s;
    if (!state_.FindSession(uid, &s) || s.last_reply.empty()) return;
    s.last_reply.clear();
    state_.SaveSession(s);
}

void DevGameHandler::RestartSession(int64_t uid) {
    Session s;
    if (!state_.FindSession(uid, &s)) return;
    // Zero lets the next session request in with any sequence from 1 up.
    s.last_sequence = 0;
    s.last_reply.clear();
    state_.SaveSession(s);
}

bool DevGameHandler::Handle(const uint8_t* header, const std::string& body, std::string* reply,
                            std::string* record) {
    const uint16_t type = TarvoPacket::Read16(header + TarvoPacket::kTypeOffset);
    const uint16_t command = TarvoPacket::Read16(header + TarvoPacket::kCommandOffset);
    const uint32_t sequence = TarvoPacket::Read32(header + TarvoPacket::kSequenceOffset);
    const int64_t uid = static_cast<int64_t>(TarvoPacket::Read64(header + TarvoPacket::kUidOffset));
    const std::string token(reinterpret_cast<const char*>(header + TarvoPacket::kTokenOffset),
                            TarvoPacket::kTokenSize);
    // The call holds references to body and noticeBase_, so it must not outlive this method.
    DevCall call(state_, uid, body, noticeBase_);
    // Captures by reference: the record shows the userId the handler has set by the time this
    // runs.
    auto finish = [&](bool ok, const std::string& result) {
        *record = "{\"command\":" + std::to_string(command) + ",\"uid\":" + std::to_string(uid) +
                  ",\"sequence\":" + std::to_string(sequence) + ",\"result\":\"" + JsonEscape(result) + "\"" +
                  (call.userId.empty() ? std::string() : ",\"user_id\":\"" + JsonEscape(call.userId) + "\"") +
                  "}";
        if (!ok) {
            // A re-send repeats the request that got no answer: it must not get the reply of
            // an earlier one.
            ForgetReply(uid);
            log_("devserver: closed the connection of command " + std::to_string(command) + " uid " +
                 std::to_string(uid) + ": " + result);
        }
        return ok;
    };

    if (type == kResendType && command == kResendCommand) {
        const auto last = lastCommand_.find(uid);
        carried_ = last == lastCommand_.end() ? kResendCommand : last->second;
        Session s;
        // A re-send is matched by token alone, with no sequence check, and the kept reply stays in
        // place, so it can be fetched more than once.
        if (!state_.FindSession(uid, &s) || s.token != token || s.last_reply.empty())
            return finish(false, "no reply to send again");
        *reply = s.last_reply;
        return finish(true, "resent");
    }
    // Set ahead of the checks below, so a refused request still counts as the last command
    // carried.
    carried_ = command;
    // Any header uid may come from outside: the map stays small.
    if (lastCommand_.size() >= kMaxRemembered && !lastCommand_.count(uid)) lastCommand_.clear();
    lastCommand_[uid] = command;
    if (type != kToServer) return finish(false, "bad packet type");
    const auto found = rows_.find(command);
    if (found == rows_.end()) return finish(false, "unknown command");
    const DevHandlerRow& row = found->second;

    // The client restarts its sequence for every connect, answered or not, and goes on with
    // the token it holds: the session of the header's uid starts its sequence again too.
    if (row.access == DevAccess::kLogin) RestartSession(uid);
    Session session;
    if (row.access == DevAccess::kSession) {
        if (!state_.FindSession(uid, &session) || session.token != token) return finish(false, "bad token");
        // Strictly rising, gaps allowed: after 7, a second 7 is refused while 8 or 12 passes.
        if (sequence <= session.last_sequence) return finish(false, "stale sequence");
    }
    call.now = clock_();
    if (!row.handle(call)) return finish(false, "bad body");
    *reply = call.reply;
    if (row.access == DevAccess::kSession) {
        // Sequence and reply are stored together once the handler has succeeded; a refused body
        // does not use up its sequence number.
        session.last_sequence = sequence;
        session.last_reply = *reply;
        state_.SaveSession(session);
    }
    return finish(true, call.result);
}

}  // namespace devserver
