/*
 * Runs an HTTPS server inside the test process, with a key and self-signed certificate built in
 * memory. The constructor makes both, keeps a PEM copy for clients, binds a port the system picks
 * and returns once the listening thread runs. Requests are answered on httplib's threads, which
 * share an atomic counter with the test's thread. Stop ends the listening and joins the thread;
 * the destructor calls it too.
 */
#include "support/LoopbackTlsServer.h"

#include <httplib.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <atomic>
#include <stdexcept>
#include <thread>

namespace {

EVP_PKEY* MakeKey() { return EVP_EC_gen("P-256"); }

// Issuer and subject are the same certificate here, as it signs itself. X509_add_ext stores a
// copy, so the extension is freed afterwards.
void AddExtension(X509* cert, int nid, const char* value) {
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    X509V3_set_ctx(&ctx, cert, cert, nullptr, nullptr, 0);
    X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
    if (!ext) throw std::runtime_error("certificate extension");
    X509_add_ext(cert, ext, -1);
    X509_EXTENSION_free(ext);
}

X509* MakeCertificate(EVP_PKEY* key) {
    X509* cert = X509_new();
    // The field counts from zero: 2 means X.509 v3, the version that has extensions.
    X509_set_version(cert, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert), 1);
    // Starting an hour in the past lets a slightly slow clock still accept it.
    X509_gmtime_adj(X509_getm_notBefore(cert), -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert), 86400);
    X509_set_pubkey(cert, key);
    X509_NAME* name = X509_get_subject_name(cert);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0);
    X509_set_issuer_name(cert, name);
    // A client that connects by IP address checks it against this entry.
    AddExtension(cert, NID_subject_alt_name, "IP:127.0.0.1");
    AddExtension(cert, NID_basic_constraints, "critical,CA:TRUE");
    if (X509_sign(cert, key, EVP_sha256()) == 0) throw std::runtime_error("certificate signing");
    return cert;
}

std::string ToPem(X509* cert) {
    BIO* bio = BIO_new(BIO_s_mem());
    PEM_write_bio_X509(bio, cert);
    char* data = nullptr;
    const long size = BIO_get_mem_data(bio, &data);
    // data points into the BIO's own memory, so it is copied before BIO_free.
    std::string pem(data, static_cast<std::size_t>(size));
    BIO_free(bio);
    return pem;
}

} // namespace

struct LoopbackTlsServer::State {
    EVP_PKEY* key = nullptr;
    X509* cert = nullptr;
    std::string pem;
    std::unique_ptr<httplib::SSLServer> server;
    std::thread thread;
    int port = 0;
    std::atomic<int> count{0};
    bool stopped = false;

    ~State() {
        if (cert) X509_free(cert);
        if (key) EVP_PKEY_free(key);
    }
};

LoopbackTlsServer::LoopbackTlsServer() : state_(std::make_unique<State>()) {
    State* s = state_.get();
    s->key = MakeKey();
    s->cert = MakeCertificate(s->key);
    s->pem = ToPem(s->cert);
    s->server = std::make_unique<httplib::SSLServer>(s->cert, s->key);
    auto answer = [s](const httplib::Request&, httplib::Response& res) {
        ++s->count;
        res.set_content("{\"ok\":true}", "application/json");
    };
    s->server->Get(".*", answer);
    s->server->Post(".*", answer);
    // One request per connection, so stopping does not wait on an idle client.
    s->server->set_keep_alive_max_count(1);
    s->port = s->server->bind_to_any_port("127.0.0.1");
    // The loop below waits because httplib's stop() has no effect before the server runs, and the
    // join in Stop would then hang.
    s->thread = std::thread([s] { s->server->listen_after_bind(); });
    while (!s->server->is_running()) std::this_thread::yield();
}

LoopbackTlsServer::~LoopbackTlsServer() { Stop(); }

int LoopbackTlsServer::port() const { return state_->port; }

std::string LoopbackTlsServer::Url(const std::string& path) const {
    return "https://127.0.0.1:" + std::to_string(state_->port) + path;
}

const std::string& LoopbackTlsServer::certificatePem() const { return state_->pem; }

int LoopbackTlsServer::Count() const { return state_->count.load(); }

void LoopbackTlsServer::Stop() {
    if (state_->stopped) return;
    state_->stopped = true;
    state_->server->stop();
    if (state_->thread.joinable()) state_->thread.join();
}
