#pragma once
// Sits on a car's dial ("Speedo", its corner camera) and keeps the dial to the car the player
// drives or watches: the session's player car, which a replay's own car and a change of the
// watched car take over. Every other car's corner camera is off and its dial, with the
// counters, bars and needles under it, inactive, so none of them draws or steps. Without a
// session the dial is left as built and as the car's feeder sets it.
#include "engine/Behaviour.h"
#include "engine/Ref.h"

namespace engine { class Camera; }

class WatchedCarDial : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> car;    // whose dial this is
    engine::Ref<engine::GameObject> dial;   // the counters' object, active while shown

    // Puts the camera and the dial in step with the session's watched car now.
    void Follow();

protected:
    void OnStart() override { Follow(); }
    void OnLateFrame() override { Follow(); }
    void RemapReferences(const engine::ReferenceMap& map) override;

private:
    engine::Camera* camera();
    engine::Ref<engine::Camera> camera_;
    bool lookedUp_ = false;
};
