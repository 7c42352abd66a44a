/*
 * Interleaves engine frames with waits for the network.
 */
#include "support/WebPump.h"

#include "engine/Engine.h"
#include "engine/WebRequest.h"

bool StepUntil(engine::ManualClock& clock, const std::function<bool()>& done, int maxFrames, double dt) {
    for (int frame = 0; frame < maxFrames; ++frame) {
        if (done()) return true;
        // Without this wait the loop could use up its frames before a reply had time to arrive.
        if (engine::WebRequest::pendingCount() > 0) engine::WebRequest::WaitForNetwork(10.0);
        clock.Advance(dt);
        engine::Engine::Step();
    }
    return done();
}
