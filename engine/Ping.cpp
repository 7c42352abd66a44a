/*
 * Asks the current provider for a reply when a ping is constructed; without one, an unfinished
 * placeholder stands in.
 */
#include "engine/Ping.h"

namespace engine {
namespace {

Ping::Provider& CurrentProvider() {
    static Ping::Provider provider;
    return provider;
}

} // namespace

Ping::Ping(const std::string& address) : address_(address) {
    if (CurrentProvider()) reply_ = CurrentProvider()(address);
    if (!reply_) reply_ = std::make_shared<Reply>();
}

void Ping::SetProvider(Provider provider) { CurrentProvider() = std::move(provider); }

} // namespace engine
