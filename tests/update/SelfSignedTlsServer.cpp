// The HTTPS server of the update tests: a key and a certificate that signs itself (for 127.0.0.1), made
// in memory when the server starts, so that nothing is written to disk and no trusted authority knows it.

#include "LoopbackServer.hpp"

#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <sys/socket.h>
#include <sys/time.h>

#include <memory>

namespace updatetest {

namespace {

// Deleters that let unique_ptr free OpenSSL objects on every return path.
struct KeyFree {
    void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
struct CertificateFree {
    void operator()(X509* cert) const { X509_free(cert); }
};
struct SslFree {
    void operator()(SSL* ssl) const { SSL_free(ssl); }
};

constexpr long kCertificateLifetimeSeconds = 3600;

std::unique_ptr<X509, CertificateFree> SelfSignedCertificate(EVP_PKEY* key) {
    std::unique_ptr<X509, CertificateFree> cert(X509_new());
    if (!cert)
        return nullptr;
    X509_set_version(cert.get(), 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert.get()), 1);
    // Starting the validity a minute in the past keeps a client whose clock is slightly behind
    // from seeing the certificate as not yet valid.
    X509_gmtime_adj(X509_getm_notBefore(cert.get()), -60);
    X509_gmtime_adj(X509_getm_notAfter(cert.get()), kCertificateLifetimeSeconds);
    X509_set_pubkey(cert.get(), key);
    X509_NAME* name = X509_get_subject_name(cert.get());
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"),
                               -1, -1, 0);
    X509_set_issuer_name(cert.get(), name);
    // The name matches the address asked for: only the missing trust can fail the check.
    X509_EXTENSION* altName = X509V3_EXT_conf_nid(nullptr, nullptr, NID_subject_alt_name, "IP:127.0.0.1");
    // If the extension cannot be built, the certificate goes out without it.
    if (altName != nullptr) {
        X509_add_ext(cert.get(), altName, -1);
        X509_EXTENSION_free(altName);
    }
    if (X509_sign(cert.get(), key, EVP_sha256()) == 0)
        return nullptr;
    return cert;
}

SSL_CTX* MakeContext() {
    // A fresh P-256 key is made on every start. The SSL_CTX_use_* calls take their own references,
    // so both unique_ptrs may free theirs on return.
    std::unique_ptr<EVP_PKEY, KeyFree> key(EVP_EC_gen("P-256"));
    if (!key)
        return nullptr;
    auto cert = SelfSignedCertificate(key.get());
    SSL_CTX* context = SSL_CTX_new(TLS_server_method());
    if (context == nullptr)
        return nullptr;
    if (!cert || SSL_CTX_use_certificate(context, cert.get()) != 1 ||
        SSL_CTX_use_PrivateKey(context, key.get()) != 1) {
        SSL_CTX_free(context);
        return nullptr;
    }
    return context;
}

// Two-second receive and send limits end SSL_accept, SSL_read and SSL_write on a client that goes
// silent, because Serve never looks at the stopping flag.
void SetSocketTimeouts(int fd) {
    timeval limit{2, 0};
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
    setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
}

// Uses the same stop conditions as ReadRequestLine except the flag and the deadline; a stalled
// read ends through the socket timeout instead.
std::string ReadTlsRequestLine(SSL* ssl) {
    std::string head;
    char buffer[4096];
    while (head.find("\r\n\r\n") == std::string::npos && head.size() < 64 * 1024) {
        int n = SSL_read(ssl, buffer, sizeof buffer);
        if (n <= 0)
            break;
        head.append(buffer, static_cast<std::size_t>(n));
    }
    return head.substr(0, head.find("\r\n"));
}

} // namespace

// Without a context no thread starts, HasCertificate is false and Requests stays empty.
SelfSignedTlsServer::SelfSignedTlsServer(std::string body) : body(std::move(body)), context(MakeContext()) {
    if (context != nullptr)
        Start(1);
}

// Stop joins the thread first, because Serve uses the context that is freed next.
SelfSignedTlsServer::~SelfSignedTlsServer() {
    Stop();
    SSL_CTX_free(static_cast<SSL_CTX*>(context));
}

// handshakes counts only completed TLS accepts. A client that rejects the certificate therefore
// leaves it at 0 and records no request.
void SelfSignedTlsServer::Serve(int client, std::size_t /*index*/) {
    SetSocketTimeouts(client);
    std::unique_ptr<SSL, SslFree> ssl(SSL_new(static_cast<SSL_CTX*>(context)));
    if (!ssl || SSL_set_fd(ssl.get(), client) != 1)
        return;
    if (SSL_accept(ssl.get()) != 1) {
        // Clearing this thread's OpenSSL error queue keeps a failed handshake's errors out of
        // later calls.
        ERR_clear_error();
        return;
    }
    ++handshakes;
    Record(ReadTlsRequestLine(ssl.get()));
    std::string response = "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: " +
                           std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
    SSL_write(ssl.get(), response.data(), static_cast<int>(response.size()));
    // Sends the TLS close_notify before Run closes the socket.
    SSL_shutdown(ssl.get());
    ERR_clear_error();
}

} // namespace updatetest
