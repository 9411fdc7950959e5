// The update check's reading of the server's answer, on fuzzed answers: the whole road of a query (the
// transfer, the write callback, the JSON reading with its type tests, the version comparison), served
// by a small HTTP server on the loopback address inside this program, then the offered location as the
// alert's "Update" button would open it. Nothing leaves the machine.
//
// Input: a byte of transfer options (bit 0: chunked, in pieces of 1 + (second byte % 16) bytes; bit 1:
// status 404 instead of 200), then the answer's body.

#include "FuzzKit.hpp"

#include "UpdateChecker.hpp"

#include "gs/DBPrint.hpp"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>

namespace {

struct Answer {
    std::string body;
    bool chunked = false;
    std::size_t chunkSize = 1;
    bool notFound = false;
};

std::mutex gAnswerLock;
Answer gAnswer;

void SendAll(int fd, const std::string& bytes) {
    std::size_t sent = 0;
    while (sent < bytes.size()) {
        const ssize_t n = send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n <= 0)
            return;
        sent += static_cast<std::size_t>(n);
    }
}

std::string Response(const Answer& a) {
    std::string head = a.notFound ? "HTTP/1.1 404 Not Found\r\n" : "HTTP/1.1 200 OK\r\n";
    head += "Content-Type: application/json\r\nConnection: close\r\n";
    if (!a.chunked)
        return head + "Content-Length: " + std::to_string(a.body.size()) + "\r\n\r\n" + a.body;
    std::string out = head + "Transfer-Encoding: chunked\r\n\r\n";
    char size[32];
    for (std::size_t at = 0; at < a.body.size(); at += a.chunkSize) {
        const std::string piece = a.body.substr(at, a.chunkSize);
        std::snprintf(size, sizeof size, "%zx\r\n", piece.size());
        out += size + piece + "\r\n";
    }
    return out + "0\r\n\r\n";
}

void Serve(int listener) {
    for (;;) {
        const int fd = accept(listener, nullptr, nullptr);
        if (fd < 0)
            continue;
        std::string request;
        char buffer[1024];
        while (request.find("\r\n\r\n") == std::string::npos && request.size() < 16384) {
            const ssize_t n = recv(fd, buffer, sizeof buffer, 0);
            if (n <= 0)
                break;
            request.append(buffer, static_cast<std::size_t>(n));
        }
        std::string response;
        {
            std::lock_guard<std::mutex> guard(gAnswerLock);
            response = Response(gAnswer);
        }
        SendAll(fd, response);
        close(fd);
    }
}

// The server's URL, with the server started on the first call.
const std::string& ServerUrl() {
    static const std::string url = [] {
        const int listener = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (listener < 0 || bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            listen(listener, 16) != 0 ||
            getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
            std::perror("update_answer: no loopback server");
            std::abort();
        }
        std::thread(Serve, listener).detach();
        return "http://127.0.0.1:" + std::to_string(ntohs(address.sin_port)) +
               "/lumra_update/lumra_update.php?id=tiling";
    }();
    return url;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    sim::SimHost& host = fuzzkit::StartedHost(nullptr);
    const std::string& url = ServerUrl();
    fuzzkit::ByteReader in(data, size);
    const std::uint8_t options = in.Byte();
    const std::uint8_t chunk = in.Byte();
    {
        std::lock_guard<std::mutex> guard(gAnswerLock);
        gAnswer.chunked = (options & 1) != 0;
        gAnswer.notFound = (options & 2) != 0;
        gAnswer.chunkSize = 1 + chunk % 16;
        gAnswer.body.assign(reinterpret_cast<const char*>(data) + in.Position(), size - in.Position());
    }
    UpdateChecker checker;
    checker.Setup(url, 3, 1, 1004);
    UpdateResult result = checker.QueryLatestVersion();
    UpdateResult moved(std::move(result));
    if (moved.updateAvailable) {
        // What the "Update" button does with the server's location; the simulated shell only records it.
        OpenWithShell(GS::UniString(moved.updateLocation.c_str(), GS::CC_Default));
        host.GetJournal().Clear();
    }
    GS::DebugOutput::Clear();
    return 0;
}
