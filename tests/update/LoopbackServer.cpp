/*
 * Runs small test servers on 127.0.0.1. The constructor binds a socket to a port the kernel picks,
 * Start launches one thread running Run, and Run accepts clients one at a time and hands each one
 * to the derived Serve with a running index. A Serve reads the request head with ReadRequestLine,
 * logs its first line through Record, which shares the requests vector with Requests under the
 * mutex, and then answers. Stop sets the atomic flag that the polling loops here check about every
 * 20 ms, joins the thread and closes the listener, so a derived destructor must call it before its
 * own members are destroyed.
 */
#include "LoopbackServer.hpp"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>

namespace updatetest {

namespace {

using Clock = std::chrono::steady_clock;

// However a test goes, its servers end within this time.
constexpr auto kServerLifetime = std::chrono::seconds(10);
// The longest time spent gathering one request head, counted from the start of reading.
constexpr auto kRequestReadTime = std::chrono::seconds(2);
// Each poll waits this long, which bounds how late a stop or a deadline is noticed.
constexpr int kPollMs = 20;
// Reading stops once the head reaches 64 KiB, even if the blank line never came.
constexpr std::size_t kMaxRequestBytes = 64 * 1024;

// Binding port 0 lets the kernel choose a free port, and getsockname reads which one it chose. On
// any failure this returns -1 and leaves *port unchanged.
int BindLoopback(int* port) {
    int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    socklen_t length = sizeof address;
    if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        close(fd);
        return -1;
    }
    *port = ntohs(address.sin_port);
    return fd;
}

// Returns true only when poll reports the descriptor readable within ms, which for a listening
// socket means a pending connection. A timeout and a poll error both give false.
bool ReadyWithin(int fd, int ms) {
    pollfd p{fd, POLLIN, 0};
    return poll(&p, 1, ms) > 0;
}

} // namespace

// The loop ends on a stop, after 2 s, at the blank line, at 64 KiB, or when recv returns 0 or an
// error. The result is the text before the first CRLF, so a head without any CRLF comes back whole
// and an empty read gives an empty string.
std::string ServerBase::ReadRequestLine(int client) const {
    std::string head;
    const auto until = Clock::now() + kRequestReadTime;
    while (!Stopping() && Clock::now() < until && head.find("\r\n\r\n") == std::string::npos &&
           head.size() < kMaxRequestBytes) {
        // Polling first keeps recv from blocking past a stop or the deadline.
        if (!ReadyWithin(client, kPollMs))
            continue;
        char buffer[4096];
        ssize_t n = recv(client, buffer, sizeof buffer, 0);
        if (n <= 0)
            break;
        head.append(buffer, static_cast<std::size_t>(n));
    }
    return head.substr(0, head.find("\r\n"));
}

namespace {

// send may take only part of the data, so the loop resumes at the offset. MSG_NOSIGNAL turns a
// closed peer into an error return instead of SIGPIPE, and on an error the rest is dropped without
// notice.
void SendAll(int client, const std::string& data) {
    std::size_t sent = 0;
    while (sent < data.size()) {
        ssize_t n = send(client, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
        if (n <= 0)
            return;
        sent += static_cast<std::size_t>(n);
    }
}

} // namespace

ServerBase::ServerBase() {
    // On failure listenFd stays -1 and port stays 0, and Start then starts nothing.
    listenFd = BindLoopback(&port);
}

ServerBase::~ServerBase() {
    Stop();
}

std::string ServerBase::Url(const std::string& scheme, const std::string& path) const {
    return scheme + "://127.0.0.1:" + std::to_string(port) + path;
}

std::vector<std::string> ServerBase::Requests() const {
    std::lock_guard<std::mutex> guard(mutex);
    return requests;
}

void ServerBase::Record(const std::string& requestLine) {
    std::lock_guard<std::mutex> guard(mutex);
    requests.push_back(requestLine);
}

void ServerBase::Wait(int ms) const {
    const auto until = Clock::now() + std::chrono::milliseconds(ms);
    while (!Stopping() && Clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
}

// A backlog of 4 is enough because clients are taken one at a time. With no socket, or if listen
// fails, no thread runs and Requests stays empty.
void ServerBase::Start(std::size_t connections) {
    if (listenFd < 0 || listen(listenFd, 4) != 0)
        return;
    thread = std::thread([this, connections] { Run(connections); });
}

// A second call is harmless: the thread is no longer joinable and listenFd is already -1, which is
// why the base destructor can call Stop again.
void ServerBase::Stop() {
    stopping.store(true);
    if (thread.joinable())
        thread.join();
    if (listenFd >= 0)
        close(listenFd);
    listenFd = -1;
}

// Stops after `connections` clients, on a stop, or after kServerLifetime even if fewer came. A
// failed accept does not count, so with three replies the third accepted client gets index 2.
void ServerBase::Run(std::size_t connections) {
    const auto until = Clock::now() + kServerLifetime;
    std::size_t served = 0;
    while (!Stopping() && served < connections && Clock::now() < until) {
        if (!ReadyWithin(listenFd, kPollMs))
            continue;
        int client = accept4(listenFd, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0)
            continue;
        Serve(client, served++);
        close(client);
    }
}

// ---- plain HTTP

LoopbackServer::LoopbackServer(std::vector<Reply> replies) : replies(std::move(replies)) {
    Start(this->replies.size());
}

LoopbackServer::~LoopbackServer() {
    Stop();
}

// index is always below replies.size() because the constructor passed that size to Start.
void LoopbackServer::Serve(int client, std::size_t index) {
    const Reply& reply = replies[index];
    Record(ReadRequestLine(client));
    // Run closes the socket after this return, so the client sees the connection end with no bytes
    // sent.
    if (reply.closeWithoutAnswer)
        return;
    Wait(reply.delayMs);
    // A stop during the delay skips the answer altogether.
    if (Stopping())
        return;
    SendAll(client, "HTTP/1.1 " + reply.status + "\r\nContent-Type: application/json\r\nContent-Length: " +
                        std::to_string(reply.body.size()) + "\r\nConnection: close\r\n" + reply.extraHeaders +
                        "\r\n" + reply.body);
    // The half-close sends end of data before Run closes the socket.
    shutdown(client, SHUT_WR);
}

// The port was free a moment ago and nothing listens on it once the socket is closed; the result
// is 0 if binding failed.
int ClosedPort() {
    int port = 0;
    int fd = BindLoopback(&port);
    if (fd >= 0)
        close(fd);
    return port;
}

// The arguments are pasted in raw: version texts go unquoted, so "1004.9" or "-1" stay JSON
// numbers, and location goes between quotes without escaping.
std::string Answer(const std::string& major, const std::string& minor, const std::string& patch,
                   const std::string& location) {
    return R"({"version": {"major": )" + major + R"(, "minor": )" + minor + R"(, "patch": )" + patch +
           R"(}, "update_location": ")" + location + R"(", "changelog": ["Faster tiling", "Fixes"]})";
}

} // namespace updatetest
