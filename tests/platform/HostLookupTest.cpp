// Host-name look-ups on this machine: each answers once, on a worker thread.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>

#include "platform/HostLookup.h"

namespace {

// Shared by the waiting test and the callback through a shared_ptr, so an answer that comes after
// the wait has given up still finds the mutex and fields alive.
struct Answered {
    std::mutex lock;
    std::condition_variable done;
    std::optional<platform::HostLookupAnswer> answer;
    std::thread::id thread;
};

platform::HostLookupAnswer LookUp(const std::string& host, int tag, std::thread::id* on = nullptr) {
    auto state = std::make_shared<Answered>();
    platform::HostLookup::Start(host, tag, [state](const platform::HostLookupAnswer& a) {
        std::lock_guard<std::mutex> guard(state->lock);
        state->answer = a;
        state->thread = std::this_thread::get_id();
        state->done.notify_all();
    });
    std::unique_lock<std::mutex> guard(state->lock);
    // The predicate is tested under the lock before sleeping, so an answer that arrived before the
    // wait began is not missed. After 20 seconds without one the test fails and LookUp returns a
    // default answer.
    EXPECT_TRUE(state->done.wait_for(guard, std::chrono::seconds(20), [&] { return state->answer.has_value(); })) << host;
    if (on) *on = state->thread;
    return state->answer.value_or(platform::HostLookupAnswer{});
}

TEST(HostNameLookup, NamesAndAddressesOfThisMachine) {
    platform::HostLookup::SetProvider({});
    struct Case {
        const char* host;
        const char* address;   // empty: a failure
    };
    // The .invalid domain is reserved and has no addresses, so it gives a dependable failure. An
    // address in dotted form comes back unchanged.
    for (const Case& c : {Case{"localhost", "127.0.0.1"}, Case{"server1.brimhalt.invalid", ""}, Case{"127.0.0.7", "127.0.0.7"}}) {
        std::thread::id on;
        const platform::HostLookupAnswer a = LookUp(c.host, 7, &on);
        EXPECT_EQ(a.tag, 7) << c.host;
        EXPECT_EQ(a.address, c.address) << c.host;
        EXPECT_EQ(a.ok(), !std::string(c.address).empty()) << c.host;
        EXPECT_EQ(a.error.empty(), a.ok()) << c.host;
        EXPECT_NE(on, std::this_thread::get_id()) << c.host;
    }
}

} // namespace
