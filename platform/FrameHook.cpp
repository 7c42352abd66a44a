/*
 * Adds the step when no token is held or the engine generation has changed; otherwise the passed
 * step is dropped.
 */
#include "platform/FrameHook.h"

#include "engine/Engine.h"

namespace platform {

void FrameHook::Ensure(std::function<void()> step) {
    if (token_ && generation_ == engine::Engine::Generation()) return;
    token_ = engine::Engine::AddHook(engine::EnginePhase::FrameStart, std::move(step));
    generation_ = engine::Engine::Generation();
}

} // namespace platform
