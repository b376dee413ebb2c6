/*
 * Runs a loopback server on one thread that accepts clients, registers them with the framework and
 * feeds received bytes to the packet parser. A session enters sessions_ in AcceptPending with one
 * accessor held for the loop, is served by Receive, and leaves through Drop or Stop, which give
 * the accessor back. The map has no lock: the loop thread owns it while running, and Stop touches
 * it only after joining that thread. Other threads read the atomic counts instead.
 */
#include "support/framework/TestServer.h"

#include <arpa/inet.h>
#include <cerrno>
#include <netinet/in.h>
#include <sys/epoll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <vector>

#include "network/Connection.h"
#include "network/RecvDirector.h"
#include "network/Session.h"
#include "network/TarvoPacket.h"
#include "support/framework/EchoApp.h"

namespace framework {

TestServer::TestServer() : TestServer([](CConnection* c) -> CSession* { return new EchoSession(c); }) {}

TestServer::TestServer(SessionMaker maker) : maker_(std::move(maker)) {}

TestServer::~TestServer()
{
    Stop();
}

bool TestServer::Start()
{
    // The listening socket must not block, since AcceptPending calls accept until no client is
    // waiting.
    listen_fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
    if (listen_fd_ < 0)
        return false;
    int one = 1;
    ::setsockopt(listen_fd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof(one));
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    if (::bind(listen_fd_, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
        ::listen(listen_fd_, 1024) != 0)
        return false;
    // Port 0 let the system choose, so the real port has to be read back for clients to connect
    // to.
    socklen_t length = sizeof(address);
    ::getsockname(listen_fd_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
    epoll_fd_ = ::epoll_create1(0);
    if (epoll_fd_ < 0)
        return false;
    // Set before the thread starts; otherwise Loop could see false and end at once.
    running_.store(true);
    thread_ = std::thread([this] { Loop(); });
    return true;
}

void TestServer::Stop()
{
    // The exchange lets only the first call join, so the destructor may follow an explicit Stop.
    if (running_.exchange(false) && thread_.joinable())
        thread_.join();
    for (auto& entry : sessions_)
    {
        // Disconnect comes before the release, because the session may go away once the loop's
        // accessor is given back.
        entry.first->Disconnect();
        entry.first->DecreaseAccessorCount();
    }
    sessions_.clear();
    held_.store(0);
    if (epoll_fd_ >= 0)
        ::close(epoll_fd_);
    if (listen_fd_ >= 0)
        ::close(listen_fd_);
    // Resetting to -1 keeps a second Stop from closing a number the system has since given to
    // another file.
    epoll_fd_ = listen_fd_ = -1;
}

CSession* TestServer::CreateSession(CConnection* connection)
{
    CSession* session = maker_(connection);
    if (session != nullptr)
        session->IncreaseAccessorCount();  // the receive loop's hold, taken before anyone can see it
    // Passes the session to AcceptPending, which gets only a success flag from
    // RegisterAcceptedClient.
    last_created_ = session;
    return session;
}

void TestServer::Loop()
{
    std::vector<epoll_event> events(128);
    while (running_.load())
    {
        // The listening socket is not in the epoll set, so the 5 ms timeout bounds how long an
        // idle loop takes to notice new clients or a Stop.
        const int n = ::epoll_wait(epoll_fd_, events.data(), static_cast<int>(events.size()), 5);
        for (int i = 0; i < n; ++i)
            Receive(static_cast<CSession*>(events[i].data.ptr));
        // New clients are taken between event batches.
        AcceptPending();
    }
}

void TestServer::AcceptPending()
{
    // The cap sends the loop back to receiving even when clients keep arriving.
    for (int i = 0; i < 256; ++i)
    {
        sockaddr_in peer{};
        socklen_t length = sizeof(peer);
        const int fd = ::accept(listen_fd_, reinterpret_cast<sockaddr*>(&peer), &length);
        if (fd < 0)
            return;
        ++accepted_;
        // Cleared so that a session from an earlier client cannot be taken for this one's.
        last_created_ = nullptr;
        if (!CNetwork::Get()->RegisterAcceptedClient(fd, "127.0.0.1", ntohs(peer.sin_port), this,
                                                     CSingleton<TarvoPacketParser>::Get()))
            continue;
        CSession* session = last_created_;
        epoll_event event{};
        // Without EPOLLET, bytes left in the socket are reported again, so one recv per event is
        // enough.
        event.events = EPOLLIN | EPOLLRDHUP;
        event.data.ptr = session;
        ::epoll_ctl(epoll_fd_, EPOLL_CTL_ADD, fd, &event);
        sessions_[session] = fd;
        held_.store(sessions_.size());
    }
}

void TestServer::Receive(CSession* session)
{
    // The pointer serves only as a key until it is found; a session in the map still has the
    // loop's accessor.
    if (sessions_.find(session) == sessions_.end())
        return;
    CConnection* connection = session->GetConnection();
    CRecvBuffer& buffer = connection->GetRecvBuffer();
    const ssize_t n = ::recv(connection->GetSocket(), buffer.GetDataRecvPtr(),
                             static_cast<size_t>(buffer.GetAvailableSize()), 0);
    // Saved at once, because the parsing call may change errno before it is examined.
    const int error = errno;
    if (CRecvDirector::ProcessNonBlockRecvDataParsing(connection, static_cast<int>(n)) == -1)
        session->Disconnect();
    else if (n < 0 && error != EAGAIN && error != EWOULDBLOCK && error != EINTR)
        session->Disconnect();  // reset or failed
    // Checked after every receive, whatever its result, so a destruction requested elsewhere also
    // ends in Drop.
    if (connection->IsDestroyed())
        Drop(session);
}

void TestServer::Drop(CSession* session)
{
    auto it = sessions_.find(session);
    if (it == sessions_.end())
        return;
    ::epoll_ctl(epoll_fd_, EPOLL_CTL_DEL, it->second, nullptr);
    sessions_.erase(it);
    held_.store(sessions_.size());
    // The accessor is released last, when neither epoll nor the map refers to the session any
    // more.
    session->DecreaseAccessorCount();
}

}  // namespace framework
