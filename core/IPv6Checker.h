#pragma once
// Decides once per run whether the servers are reachable only over IPv6: GET the IPv4 test
// page; when it fails, GET the IPv6 one; when both fail, wait 3 s of game time and repeat.
#include "engine/Behaviour.h"

class IPv6Checker : public engine::Behaviour {
public:
    // True when the IPv4 probe failed and the IPv6 probe answered. Main thread.
    static bool IsIP6Only;

    static constexpr float kRetryDelay = 3.0f;

    void OnStart() override;

private:
    engine::Routine Probe();
};
