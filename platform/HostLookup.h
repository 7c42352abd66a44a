#pragma once
// Asynchronous look-ups of host names: each look-up completes on a worker thread with the
// first IPv4 address of the name, or a failure text. Tests put a provider of their own.
#include <functional>
#include <string>

namespace platform {

struct HostLookupAnswer {
    int tag = 0;
    std::string host;
    std::string address;   // dotted IPv4; empty on failure
    std::string error;     // why the look-up failed; empty on success
    bool ok() const { return !address.empty(); }
};

class HostLookup {
public:
    using Done = std::function<void(const HostLookupAnswer&)>;
    // Answers host (tagged) by calling done once, on a thread of its own choosing.
    using Provider = std::function<void(const std::string& host, int tag, Done done)>;

    // Starts a look-up; done runs on a worker thread (or wherever the provider calls it).
    static void Start(const std::string& host, int tag, Done done);
    // Replaces the provider; an empty one puts back the system's resolver.
    static void SetProvider(Provider provider);
    // The system's resolver, on the calling thread: the first IPv4 address of host.
    static HostLookupAnswer Resolve(const std::string& host, int tag);
};

} // namespace platform
