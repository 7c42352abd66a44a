/*
 * Start copies the current provider, wraps the caller's callback in an address check and passes it
 * to the provider or, when none is set, to a detached thread that runs Resolve. Answers from both
 * routes therefore meet the same check before the caller sees them. The provider is the only
 * shared state, and one mutex guards it.
 */
#include "platform/HostLookup.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <sys/socket.h>

#include <mutex>
#include <thread>
#include <utility>

namespace platform {
namespace {

std::mutex& ProviderLock() {
    static std::mutex lock;
    return lock;
}

HostLookup::Provider& Current() {
    static HostLookup::Provider provider;
    return provider;
}

void SystemLookup(const std::string& host, int tag, HostLookup::Done done) {
    // Nothing joins the detached thread, so whatever done refers to must live until the answer
    // comes.
    std::thread([host, tag, done = std::move(done)] { done(HostLookup::Resolve(host, tag)); }).detach();
}

} // namespace

HostLookupAnswer HostLookup::Resolve(const std::string& host, int tag) {
    HostLookupAnswer answer;
    answer.tag = tag;
    answer.host = host;
    if (host.empty()) {
        answer.error = "empty host name";
        return answer;
    }
    addrinfo hints{};
    hints.ai_family = AF_INET;
    // Fixing the socket type keeps the resolver from listing an address once per type.
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    const int rc = getaddrinfo(host.c_str(), nullptr, &hints, &found);
    if (rc != 0) {
        answer.error = gai_strerror(rc);
        return answer;
    }
    for (const addrinfo* a = found; a && answer.address.empty(); a = a->ai_next) {
        if (a->ai_family != AF_INET || !a->ai_addr) continue;
        char text[INET_ADDRSTRLEN] = {};
        const auto* v4 = reinterpret_cast<const sockaddr_in*>(a->ai_addr);
        if (inet_ntop(AF_INET, &v4->sin_addr, text, sizeof text)) answer.address = text;
    }
    freeaddrinfo(found);
    if (answer.address.empty()) answer.error = "no IPv4 address";
    return answer;
}

void HostLookup::Start(const std::string& host, int tag, Done done) {
    Provider provider;
    {
        // The lock covers the copy only; the provider runs outside it and may call Start or
        // SetProvider itself.
        std::lock_guard<std::mutex> guard(ProviderLock());
        provider = Current();
    }
    // An answer without a dotted IPv4 address is a failure whoever gave it.
    Done checked = [done = std::move(done)](const HostLookupAnswer& a) {
        in_addr parsed{};
        if (a.ok() && inet_pton(AF_INET, a.address.c_str(), &parsed) == 1) return done(a);
        HostLookupAnswer failed = a;
        failed.address.clear();
        if (failed.error.empty()) failed.error = "no IPv4 address";
        done(failed);
    };
    if (provider) provider(host, tag, std::move(checked));
    else SystemLookup(host, tag, std::move(checked));
}

void HostLookup::SetProvider(Provider provider) {
    std::lock_guard<std::mutex> guard(ProviderLock());
    Current() = std::move(provider);
}

} // namespace platform
