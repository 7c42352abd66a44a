#pragma once
// A step run at the start of every frame, armed once per engine run: a new run (Engine::Init)
// drops the hooks of the run before, so Ensure adds the step again then.
#include <cstdint>
#include <functional>

#include "engine/Event.h"

namespace platform {

class FrameHook {
public:
    void Ensure(std::function<void()> step);

private:
    engine::EventToken token_;
    std::uint64_t generation_ = 0;
};

} // namespace platform
