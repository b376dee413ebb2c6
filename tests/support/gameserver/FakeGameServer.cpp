/*
 * Plays the game's server on a loopback socket, with replies and faults scripted by the test. Poll
 * does all the network work: it waits on the sockets, accepts connections, and moves each one from
 * reading a request to answering, holding or closed. A connection carries one request, which is
 * recorded and then answered from the once queue, the standing replies or a default, unless a
 * fault was fixed when it was accepted. One mutex guards scripts, records and connections, and a
 * second keeps two Poll calls from overlapping, so tests may poll themselves or leave it to the
 * background thread.
 */
#include "support/gameserver/FakeGameServer.h"

#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <random>
#include <sys/socket.h>
#include <unistd.h>

#include <google/protobuf/descriptor.h>
#include <google/protobuf/message.h>

namespace gameserver {

namespace {

typedef std::chrono::steady_clock Clock;

// A request larger than this is not a request of the game; the connection is dropped.
const uint32_t kMaxRequestSize = 64u << 20;
const uint32_t kMaxReplySize = 131072;

// Least significant byte first, whatever the host's own order: the bytes 53, 1, 0, 0 read as 309.
uint32_t Get32(const uint8_t* p)
{
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

uint64_t Get64(const uint8_t* p)
{
    return uint64_t(Get32(p)) | (uint64_t(Get32(p + 4)) << 32);
}

// Writes the low bytes of v, lowest first; higher bytes are dropped.
void Put(uint8_t* p, uint64_t v, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        p[i] = uint8_t(v >> (8 * i));
}

// The request message of each request command.
const char* RequestMessageName(uint16_t command)
{
    switch (command)
    {
    case 0: return "bp.PmRequestConnect";
    case 1: return "bp.PmRequestGameFinished";
    case 3: return "bp.PmRequestGameStart";
    case 5: return "bp.PmRequestRanking";
    case 8: return "bp.PmRequestGmCommand";
    case 10: return "bp.PmRequestGameCashPurchase";
    case 12: return "bp.PmRequestGameMoneyPurchase";
    case 14: return "bp.PmRequestGameHeartPurchase";
    case 16: return "bp.PmRequestNoticeList";
    case 28: return "bp.PmRequestGashaSelect";
    case 30: return "bp.PmRequestHeartSend";
    case 32: return "bp.PmRequestMessageUse";
    case 34: return "bp.PmRequestEnergyMessageList";
    case 36: return "bp.PmRequestSignup";
    case 38: return "bp.PmRequestSendPrideMessage";
    case 40: return "bp.PmRequestPrideMessageList";
    case 42: return "bp.PmRequestAddFriendByID";
    case 44: return "bp.PmRequestNotificationList";
    case 46: return "bp.PmRequestLastGameVersion";
    case 48: return "bp.PmRequestLastWeek";
    case 50: return "bp.PmRequestGameGoldPurchaseSync";
    case 52: return "bp.PmRequestUserInfoUpdate";
    case 54: return "bp.PmRequestResendPacket";
    case 56: return "bp.PmRequestSyncFriends";
    case 58: return "bp.PmRequestInviteSend";
    case 60: return "bp.PmRequestAccountMigration";
    case 62: return "bp.PmRequestAddFriendByUID";
    case 64: return "bp.PmRequestHeartSendv1";
    default: return nullptr;
    }
}

std::shared_ptr<const google::protobuf::Message> ParseRequestMessage(
    uint16_t command, const std::vector<uint8_t>& body)
{
    // The message class is found by name at run time, so a new request needs only a line in the
    // table above. Null means an unknown command, an unlinked type or a body that does not parse.
    const char* name = RequestMessageName(command);
    if (name == nullptr)
        return nullptr;
    const google::protobuf::Descriptor* descriptor =
        google::protobuf::DescriptorPool::generated_pool()->FindMessageTypeByName(name);
    if (descriptor == nullptr)
        return nullptr;
    const google::protobuf::Message* prototype =
        google::protobuf::MessageFactory::generated_factory()->GetPrototype(descriptor);
    if (prototype == nullptr)
        return nullptr;
    std::shared_ptr<google::protobuf::Message> message(prototype->New());
    if (!message->ParseFromArray(body.data(), static_cast<int>(body.size())))
        return nullptr;
    return message;
}

int EnumField(const google::protobuf::Message& message, int number, int fallback)
{
    const google::protobuf::FieldDescriptor* field =
        message.GetDescriptor()->FindFieldByNumber(number);
    // The fallback serves messages that lack the field or hold it in another type. A field that
    // exists but is unset gives its own default instead.
    if (field == nullptr || field->is_repeated())
        return fallback;
    if (field->cpp_type() == google::protobuf::FieldDescriptor::CPPTYPE_ENUM)
        return message.GetReflection()->GetEnumValue(message, field);
    if (field->cpp_type() == google::protobuf::FieldDescriptor::CPPTYPE_INT32)
        return message.GetReflection()->GetInt32(message, field);
    return fallback;
}

void SetNonBlocking(int fd)
{
    const int flags = ::fcntl(fd, F_GETFL, 0);
    ::fcntl(fd, F_SETFL, flags | O_NONBLOCK);
}

}  // namespace

// Reads fixed offsets without checking a length, so the caller must supply a whole header. The
// layout fills bytes 0 to 52.
GameHeader GameHeader::Decode(const uint8_t* b)
{
    GameHeader h;
    h.type = uint16_t(b[0] | (b[1] << 8));
    h.command = uint16_t(b[2] | (b[3] << 8));
    h.size = Get32(b + 4);
    h.sequence = Get32(b + 8);
    h.size_before_compressing = Get32(b + 12);
    h.reserved = int64_t(Get64(b + 16));
    h.uid = int64_t(Get64(b + 24));
    std::memcpy(h.token.data(), b + 32, 20);
    h.compressed = b[52];
    return h;
}

void GameHeader::Encode(uint8_t* b) const
{
    Put(b + 0, type, 2);
    Put(b + 2, command, 2);
    Put(b + 4, size, 4);
    Put(b + 8, sequence, 4);
    Put(b + 12, size_before_compressing, 4);
    Put(b + 16, uint64_t(reserved), 8);
    Put(b + 24, uint64_t(uid), 8);
    std::memcpy(b + 32, token.data(), 20);
    b[52] = compressed;
}

std::vector<uint8_t> GameHeader::Encoded() const
{
    std::vector<uint8_t> bytes(kSize);
    Encode(bytes.data());
    return bytes;
}

uint16_t ReplyCommandFor(uint16_t c)
{
    switch (c)
    {
    case 0: return 2;
    case 1: return 7;
    case 3: return 4;
    case 5: return 6;
    case 56: return 55;
    default: break;
    }
    // These requests are even and their reply is the next odd number, 8 to 9 or 58 to 59. 54 falls
    // in neither range and comes back unchanged, as does any unknown command.
    if (c % 2 == 0 && ((c >= 8 && c <= 52) || (c >= 58 && c <= 64)))
        return uint16_t(c + 1);
    return c;
}

bool RecordedRequest::ParseBody(google::protobuf::Message& out) const
{
    return out.ParseFromArray(body.data(), static_cast<int>(body.size()));
}

ServerReply ServerReply::Message(const google::protobuf::Message& message)
{
    // The partial form also serializes a message with missing required fields, so a test can send
    // an incomplete reply.
    const std::string wire = message.SerializePartialAsString();
    std::vector<uint8_t> body(wire.begin(), wire.end());
    ServerReply r = Body(uint16_t(EnumField(message, 2, 0)), body);
    // Body has already written the usual type; the message's own field 1 now replaces it at offset
    // 0.
    Put(r.bytes.data(), uint16_t(EnumField(message, 1, kToClient)), 2);
    return r;
}

ServerReply ServerReply::Body(uint16_t command, const std::vector<uint8_t>& body)
{
    GameHeader h;
    h.type = kToClient;
    h.command = command;
    // The size on the wire counts the header as well as the body.
    h.size = uint32_t(GameHeader::kSize + body.size());
    ServerReply r;
    r.bytes = h.Encoded();
    r.bytes.insert(r.bytes.end(), body.begin(), body.end());
    return r;
}

// The announced size and the bytes really sent are independent: announcing 1000 and sending 20
// gives a reply that stops inside its own header.
ServerReply ServerReply::Sized(uint16_t command, uint32_t announced, uint32_t sent)
{
    GameHeader h;
    h.type = kToClient;
    h.command = command;
    h.size = announced;
    ServerReply r;
    // Encode writes a full header, so the buffer must hold one even when fewer bytes are to be
    // sent; the resize then cuts it down.
    r.bytes.assign(std::max<size_t>(sent, GameHeader::kSize), 0);
    h.Encode(r.bytes.data());
    r.bytes.resize(sent);
    return r;
}

ServerReply ServerReply::Raw(const std::vector<uint8_t>& bytes)
{
    ServerReply r;
    r.bytes = bytes;
    return r;
}

ServerReply ServerReply::GarbageHeader(uint32_t seed)
{
    // The same seed gives the same bytes, so a failing test can be repeated.
    std::mt19937 random(seed);
    ServerReply r;
    r.bytes.resize(GameHeader::kSize);
    for (uint8_t& b : r.bytes)
        b = uint8_t(random());
    uint32_t size = Get32(r.bytes.data() + 4);
    // A random size could happen to be plausible. After this it is either below the header size or
    // above kMaxReplySize.
    if (size >= GameHeader::kSize && size <= kMaxReplySize)
        size = size % GameHeader::kSize;  // a size shorter than the header
    Put(r.bytes.data() + 4, size, 4);
    return r;
}

ServerReply ServerReply::Close()
{
    ServerReply r;
    r.action = CLOSE;
    return r;
}

ServerReply ServerReply::Silent()
{
    ServerReply r;
    r.action = SILENT;
    return r;
}

ServerReply ServerReply::NeverRead()
{
    ServerReply r;
    r.action = NEVER_READ;
    return r;
}

ServerReply ServerReply::ResetWhileReading(size_t bytes)
{
    // The limit takes effect only as a connection fault. As an ordinary reply it is chosen after
    // the request has been read, and the connection is just held.
    ServerReply r;
    r.action = RESET_WHILE_READING;
    r.read_limit = bytes;
    return r;
}

// One accepted socket and its progress. It starts in READING, and a complete request moves it to
// ANSWERING, HOLDING or CLOSED; no state leads back to READING.
struct FakeGameServer::Connection
{
    enum State
    {
        READING,
        ANSWERING,
        HOLDING,
        CLOSED,
    };

    int fd = -1;
    int index = 0;
    State state = READING;
    bool fixed = false;  // the reply was set by a connection fault
    ServerReply reply;
    // Bytes received so far, at most one request, as reads are never asked for more.
    std::vector<uint8_t> in;
    size_t out_pos = 0;
    // The earliest time for the next send, used for both the initial delay and the gaps between
    // segments.
    Clock::time_point next_at;
};

FakeGameServer::FakeGameServer() {}

FakeGameServer::~FakeGameServer()
{
    // The thread goes first, since it uses the sockets closed below.
    StopBackground();
    for (auto& c : connections_)
        if (c->fd != -1)
            ::close(c->fd);
    if (listener_ != -1)
        ::close(listener_);
}

// Callers hold mutex_. The members are set only once every step has succeeded, and a failure
// closes the socket again.
bool FakeGameServer::Listen(uint16_t port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd == -1)
        return false;
    const int one = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof(one));
    // A fixed receive buffer (no autotuning), inherited by accepted connections, so that a
    // connection that is never read fills up after a bounded number of bytes on any machine.
    const int receiveBuffer = 256 * 1024;
    ::setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &receiveBuffer, sizeof(receiveBuffer));
    sockaddr_in addr = {};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = htons(port);
    if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) != 0 || ::listen(fd, 64) != 0)
    {
        ::close(fd);
        return false;
    }
    // With port 0 the system picks one, so the real number has to be read back. SetRefusing needs
    // it later.
    socklen_t len = sizeof(addr);
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    SetNonBlocking(fd);
    listener_ = fd;
    port_ = ntohs(addr.sin_port);
    return true;
}

bool FakeGameServer::Start()
{
    std::lock_guard<std::mutex> guard(mutex_);
    if (listener_ != -1)
        return true;
    return Listen(0);
}

void FakeGameServer::On(uint16_t command, const ServerReply& reply)
{
    std::lock_guard<std::mutex> guard(mutex_);
    standing_[command] = reply;
}

void FakeGameServer::Once(uint16_t command, const ServerReply& reply)
{
    std::lock_guard<std::mutex> guard(mutex_);
    once_[command].push_back(reply);
}

// Faults are used up by connections in the order they are accepted, before any command is known.
void FakeGameServer::FaultNext(int count, const ServerReply& reply)
{
    std::lock_guard<std::mutex> guard(mutex_);
    for (int i = 0; i < count; ++i)
        faults_.push_back(reply);
}

bool FakeGameServer::SetRefusing(bool refusing)
{
    std::lock_guard<std::mutex> guard(mutex_);
    if (refusing == refusing_)
        return true;
    refusing_ = refusing;
    // Closing the listener makes new connects fail, while connections already accepted carry on.
    if (refusing)
    {
        ::close(listener_);
        listener_ = -1;
        return true;
    }
    // The old port is taken again, so clients holding the address can reconnect.
    return Listen(port_);
}

// Once replies go first, in order, then the standing one. With neither, the client gets an empty
// body under the matching reply command.
ServerReply FakeGameServer::ChooseReply(uint16_t command)
{
    auto once = once_.find(command);
    if (once != once_.end() && !once->second.empty())
    {
        ServerReply r = once->second.front();
        once->second.pop_front();
        return r;
    }
    auto standing = standing_.find(command);
    if (standing != standing_.end())
        return standing->second;
    return ServerReply::Body(ReplyCommandFor(command), {});
}

void FakeGameServer::Accept()
{
    // At most 16 a round, so a burst of connects cannot keep the existing connections waiting; the
    // rest stay queued for the next round.
    for (int i = 0; i < 16 && listener_ != -1; ++i)
    {
        const int fd = ::accept(listener_, nullptr, nullptr);
        if (fd == -1)
            return;
        SetNonBlocking(fd);
        std::unique_ptr<Connection> c(new Connection);
        c->fd = fd;
        c->index = connection_count_++;
        if (!faults_.empty())
        {
            c->reply = faults_.front();
            faults_.pop_front();
            c->fixed = true;
            // Holding from the start keeps it out of the reading branch, so not a single byte is
            // taken.
            if (c->reply.action == ServerReply::NEVER_READ)
                c->state = Connection::HOLDING;
        }
        connections_.push_back(std::move(c));
    }
}

void FakeGameServer::CloseConnection(Connection& c, bool reset)
{
    // A second close does nothing. The object stays in the list, because Poll is still looping
    // over it, and is removed at the end of the round.
    if (c.fd == -1)
        return;
    if (reset)
    {
        // Linger on with zero seconds makes close send a reset instead of an orderly end.
        linger l = {1, 0};
        ::setsockopt(c.fd, SOL_SOCKET, SO_LINGER, &l, sizeof(l));
    }
    ::close(c.fd);
    c.fd = -1;
    c.state = Connection::CLOSED;
}

// Runs once per connection, when c.in holds the whole request; Service has checked the size
// against both limits, which the copy of the body relies on.
void FakeGameServer::OnRequest(Connection& c)
{
    RecordedRequest r;
    r.connection = c.index;
    r.header = GameHeader::Decode(c.in.data());
    r.body.assign(c.in.begin() + GameHeader::kSize, c.in.begin() + r.header.size);
    // A body that does not parse leaves this null, and the request is still recorded with its raw
    // bytes.
    r.message = ParseRequestMessage(r.header.command, r.body);

    uint16_t command = r.header.command;
    if (r.is_resend())
    {
        // A re-send repeats the request whose answer was lost: answer it as that request,
        // unless the re-send itself has a script.
        const bool scripted = standing_.count(kResendCommand) != 0 ||
                              (once_.count(kResendCommand) != 0 && !once_[kResendCommand].empty());
        // The re-send also uses up that command's script. With Once(5, Close) and On(5, X),
        // request 5 is cut off and its re-send gets X.
        if (!scripted && have_last_command_)
            command = last_command_;
    }
    else
    {
        // Only real requests are remembered, so several re-sends in a row still refer to the same
        // one. The memory is shared by all connections, as a re-send may come on a new one.
        last_command_ = command;
        have_last_command_ = true;
    }
    // Recorded before it is answered, so a client that has its reply can count on the request
    // being in the list.
    requests_.push_back(std::move(r));

    // A connection fault keeps the reply it was given at accept.
    if (!c.fixed)
        c.reply = ChooseReply(command);
    switch (c.reply.action)
    {
    case ServerReply::SEND:
        c.state = Connection::ANSWERING;
        c.next_at = Clock::now() + std::chrono::milliseconds(c.reply.delay_ms);
        break;
    case ServerReply::CLOSE:
        CloseConnection(c, false);
        break;
    default:
        c.state = Connection::HOLDING;
        break;
    }
}

// Takes one connection as far as it can go without blocking; whatever is not ready is tried again
// in the next Poll.
void FakeGameServer::Service(Connection& c)
{
    if (c.state == Connection::READING)
    {
        uint8_t chunk[65536];
        for (;;)
        {
            size_t room = sizeof(chunk);
            if (c.reply.action == ServerReply::RESET_WHILE_READING && c.fixed)
            {
                if (c.in.size() >= c.reply.read_limit)
                {
                    ++incomplete_count_;
                    CloseConnection(c, true);
                    return;
                }
                // Reads stop exactly at the limit, so the reset comes after a known number of
                // bytes.
                room = std::min(room, c.reply.read_limit - c.in.size());
            }
            else if (c.in.size() >= GameHeader::kSize)
            {
                const uint32_t size = Get32(c.in.data() + 4);
                // Checked as soon as the header is in, before any of the body is read. A size
                // below the header would also make the body's length negative.
                if (size < GameHeader::kSize || size > kMaxRequestSize)
                {
                    ++incomplete_count_;
                    CloseConnection(c, false);
                    return;
                }
                if (c.in.size() >= size)
                {
                    OnRequest(c);
                    return;
                }
                // Asks for just the rest of this request: with 53 bytes in and 60 announced, the
                // next read takes at most 7.
                room = std::min(room, size - c.in.size());
            }
            else
            {
                room = GameHeader::kSize - c.in.size();
            }
            const ssize_t n = ::recv(c.fd, chunk, room, 0);
            if (n > 0)
            {
                c.in.insert(c.in.end(), chunk, chunk + n);
                continue;
            }
            // Nothing more to read for now; the bytes collected so far stay in c.in.
            if (n == -1 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR))
                return;
            // The client closed or failed before its request was complete.
            ++incomplete_count_;
            CloseConnection(c, false);
            return;
        }
    }

    if (c.state == Connection::ANSWERING)
    {
        const std::vector<uint8_t>& bytes = c.reply.bytes;
        // close_after cuts the reply short. A cut reply never reaches the full size tested below,
        // so it is closed even with hold_open set.
        const size_t end = std::min(bytes.size(), c.reply.close_after);
        while (c.out_pos < end)
        {
            if (Clock::now() < c.next_at)
                return;
            size_t n = end - c.out_pos;
            // 100 bytes in segments of 40 go out as 40, 40 and 20, with at least gap_ms between
            // the sends.
            if (c.reply.segment != 0)
                n = std::min(n, c.reply.segment);
            // Without the flag, writing to a client that has gone would raise SIGPIPE and end the
            // test process.
            const ssize_t w = ::send(c.fd, bytes.data() + c.out_pos, n, MSG_NOSIGNAL);
            if (w < 0)
            {
                if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)
                    return;
                CloseConnection(c, false);
                return;
            }
            c.out_pos += size_t(w);
            if (c.reply.segment != 0 && c.reply.gap_ms > 0)
                c.next_at = Clock::now() + std::chrono::milliseconds(c.reply.gap_ms);
        }
        if (c.reply.hold_open && c.out_pos == bytes.size())
        {
            c.state = Connection::HOLDING;
            return;
        }
        CloseConnection(c, false);
        return;
    }

    if (c.state == Connection::HOLDING)
    {
        if (c.reply.action == ServerReply::NEVER_READ)
        {
            // Only notice the client going away; never read what it sent.
            pollfd p = {c.fd, POLLRDHUP, 0};
            if (::poll(&p, 1, 0) == 1 && (p.revents & (POLLRDHUP | POLLHUP | POLLERR)))
                CloseConnection(c, false);
            return;
        }
        // Anything more from the client is read and thrown away, so a second request on this
        // connection is never recorded. Reading on is also how its close is noticed.
        uint8_t chunk[4096];
        for (;;)
        {
            const ssize_t n = ::recv(c.fd, chunk, sizeof(chunk), 0);
            if (n > 0)
                continue;
            if (n == -1 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR))
                return;
            CloseConnection(c, false);
            return;
        }
    }
}

// One round of network work. mutex_ is released during the wait so that tests can change scripts
// and read counts meanwhile, while poll_mutex_ stays held.
void FakeGameServer::Poll(int timeoutMs)
{
    std::lock_guard<std::mutex> polling(poll_mutex_);
    std::vector<pollfd> fds;
    {
        std::lock_guard<std::mutex> guard(mutex_);
        const Clock::time_point now = Clock::now();
        for (auto& c : connections_)
        {
            if (c->state == Connection::ANSWERING && c->next_at > now)
            {
                // The cast drops the fraction, so 2.7 ms left would wake at 2, too early to send.
                // One more makes it 3.
                const int wait = int(std::chrono::duration_cast<std::chrono::milliseconds>(
                                         c->next_at - now).count()) + 1;
                timeoutMs = std::min(timeoutMs, wait);
            }
        }
        if (listener_ != -1)
            fds.push_back({listener_, POLLIN, 0});
        for (auto& c : connections_)
        {
            // An answer that is not yet due asks for no events, since a writable socket would end
            // the wait at once and the loop would spin. The unread connection leaves out POLLIN
            // for the same reason.
            short events = POLLIN;
            if (c->state == Connection::ANSWERING)
                events = c->next_at <= now ? short(POLLOUT) : short(0);
            else if (c->state == Connection::HOLDING && c->reply.action == ServerReply::NEVER_READ)
                events = POLLRDHUP;
            fds.push_back({c->fd, events, 0});
        }
    }
    ::poll(fds.data(), fds.size(), std::max(0, timeoutMs));

    std::lock_guard<std::mutex> guard(mutex_);
    // The poll result is not looked at: sockets do not block, so each one is simply tried.
    Accept();
    for (auto& c : connections_)
        Service(*c);
    // Service once more so that a request that arrived with its accept is answered at once.
    for (auto& c : connections_)
        if (c->state == Connection::ANSWERING)
            Service(*c);
    // Closed connections are dropped here, after the loops and under the same lock, so
    // open_connections never counts one.
    std::vector<std::unique_ptr<Connection>> open;
    for (auto& c : connections_)
        if (c->state != Connection::CLOSED)
            open.push_back(std::move(c));
    connections_.swap(open);
}

bool FakeGameServer::RunUntil(const std::function<bool()>& done, int timeoutMs)
{
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    // done() is called without the lock held, so it may use the counting methods, which take it.
    while (!done())
    {
        // One last look, in case the final round brought the awaited result.
        if (Clock::now() >= deadline)
            return done();
        Poll(5);
    }
    return true;
}

void FakeGameServer::RunFor(int ms)
{
    // The condition never holds, so this always runs for the full time.
    RunUntil([] { return false; }, ms);
}

void FakeGameServer::StartBackground()
{
    // The exchange lets only one caller start the thread; a second start changes nothing.
    if (background_running_.exchange(true))
        return;
    background_ = std::thread([this] {
        while (background_running_.load())
            Poll(5);
    });
}

void FakeGameServer::StopBackground()
{
    if (!background_running_.exchange(false))
        return;
    // The thread sees the flag after its current round, so the join normally waits for a few
    // milliseconds.
    background_.join();
}

std::vector<RecordedRequest> FakeGameServer::requests() const
{
    std::lock_guard<std::mutex> guard(mutex_);
    // A copy, so the caller can go through it while the background thread adds more. The parsed
    // messages are shared between the copies, not cloned.
    return requests_;
}

size_t FakeGameServer::request_count() const
{
    std::lock_guard<std::mutex> guard(mutex_);
    return requests_.size();
}

int FakeGameServer::connection_count() const
{
    std::lock_guard<std::mutex> guard(mutex_);
    // Counts every connection ever accepted, closed ones included.
    return connection_count_;
}

int FakeGameServer::incomplete_count() const
{
    std::lock_guard<std::mutex> guard(mutex_);
    // Connections dropped while reading: a bad size, an early close by the client, or a scripted
    // reset.
    return incomplete_count_;
}

size_t FakeGameServer::open_connections() const
{
    std::lock_guard<std::mutex> guard(mutex_);
    return connections_.size();
}

}  // namespace gameserver
