#ifndef TESTS_LOOPBACKSERVER_HPP
#define TESTS_LOOPBACKSERVER_HPP

// Small web servers for the update check's tests. Each listens on 127.0.0.1 only, on a port the system
// picks, on a thread of its own; it answers its replies one connection at a time and stops by itself after
// the last one, after a few seconds at most, or when the object goes.

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace updatetest {

constexpr const char* kUpdatePath = "/lumra_update/lumra_update.php?id=tiling";

struct Reply {
    std::string body;
    std::string status = "200 OK";
    std::string extraHeaders; // whole header lines, each ending in "\r\n"
    int delayMs = 0;          // waited before answering
    bool closeWithoutAnswer = false;
};

inline Reply Answering(std::string body) {
    Reply r;
    r.body = std::move(body);
    return r;
}
inline Reply AnsweringAfter(int delayMs, std::string body) {
    Reply r = Answering(std::move(body));
    r.delayMs = delayMs;
    return r;
}
inline Reply Redirecting(const std::string& location) {
    Reply r;
    r.status = "302 Found";
    r.extraHeaders = "Location: " + location + "\r\n";
    return r;
}
inline Reply ClosingWithoutAnswer() {
    Reply r;
    r.closeWithoutAnswer = true;
    return r;
}

// The socket server's common part: the listening socket and the thread.
class ServerBase {
public:
    ServerBase(const ServerBase&) = delete;
    ServerBase& operator=(const ServerBase&) = delete;

    int Port() const { return port; }
    std::string Url(const std::string& scheme, const std::string& path = kUpdatePath) const;
    // The request lines received ("GET /path HTTP/1.1"), in order.
    std::vector<std::string> Requests() const;

protected:
    ServerBase();
    virtual ~ServerBase();
    // Starts the thread; `connections` is how many are served at most.
    void Start(std::size_t connections);
    // Stops and joins the thread; every derived destructor calls it first.
    void Stop();
    virtual void Serve(int client, std::size_t index) = 0;
    bool Stopping() const { return stopping.load(); }
    void Record(const std::string& requestLine);
    // Reads a plain request's head, up to the empty line; answers its first line.
    std::string ReadRequestLine(int client) const;
    // Waits `ms` milliseconds, or less when the server is stopping.
    void Wait(int ms) const;

private:
    void Run(std::size_t connections);

    int listenFd = -1;
    int port = 0;
    std::atomic<bool> stopping{false};
    mutable std::mutex mutex;
    std::vector<std::string> requests;
    std::thread thread;
};

// Plain HTTP.
class LoopbackServer : public ServerBase {
public:
    explicit LoopbackServer(std::vector<Reply> replies);
    explicit LoopbackServer(Reply reply) : LoopbackServer(std::vector<Reply>{std::move(reply)}) {}
    ~LoopbackServer() override;
    std::string Url(const std::string& path = kUpdatePath) const { return ServerBase::Url("http", path); }

private:
    void Serve(int client, std::size_t index) override;
    std::vector<Reply> replies;
};

// HTTPS with a certificate that it signs itself, made when it starts; its reply is served only to a client
// that accepts the certificate.
class SelfSignedTlsServer : public ServerBase {
public:
    explicit SelfSignedTlsServer(std::string body);
    ~SelfSignedTlsServer() override;
    std::string Url(const std::string& path = kUpdatePath) const { return ServerBase::Url("https", path); }
    bool HasCertificate() const { return context != nullptr; }
    int CompletedHandshakes() const { return handshakes.load(); }

private:
    void Serve(int client, std::size_t index) override;
    std::string body;
    void* context = nullptr; // the TLS context with the key and the certificate
    std::atomic<int> handshakes{0};
};

// A loopback port on which nothing listens.
int ClosedPort();

// The answer of the update service for a version, as its JSON text.
std::string Answer(const std::string& major, const std::string& minor, const std::string& patch,
                   const std::string& location = "https://lumra.example/download");

} // namespace updatetest

#endif
