/*
 * Runs the probe as a coroutine and publishes the outcome in one static flag. OnStart launches
 * Probe, which ends as soon as either page answers, so the flag keeps its initial false while
 * neither has.
 */
#include "core/IPv6Checker.h"

#include "core/ConfigFile.h"
#include "core/Debug.h"
#include "core/RequestManager.h"

bool IPv6Checker::IsIP6Only = false;

void IPv6Checker::OnStart() {
    engine::DontDestroyOnLoad(gameObject());
    StartRoutine(Probe());
}

namespace {
// Only a transport or HTTP error counts; the body is not read.
bool Answered(const std::shared_ptr<engine::WebRequest>& request) { return request && request->error().empty(); }
} // namespace

engine::Routine IPv6Checker::Probe() {
    for (;;) {
        // A null request skips the wait and counts as no answer, since Answered tests the pointer
        // first.
        auto ip4 = RequestManager::Get(ConfigFile::ip4TestPage());
        if (ip4) co_await ip4->Send();
        if (Answered(ip4)) {
            IsIP6Only = false;
            Debug::Log("Is not IPv6 only");
            co_return;
        }
        auto ip6 = RequestManager::Get(ConfigFile::ip6TestPage());
        if (ip6) co_await ip6->Send();
        if (Answered(ip6)) {
            IsIP6Only = true;
            Debug::Log("Is IPv6 only");
            co_return;
        }
        co_await engine::WaitForSeconds(kRetryDelay);
    }
}
