#pragma once
// The watcher camera. So far its instance and the switch of its camera around goal replays.
#include "engine/Behaviour.h"
#include "engine/Ref.h"

class WatcherGui : public engine::Behaviour {
public:
    static engine::Ref<WatcherGui> instance;
    // The first camera among the watcher's children on / off, when a watcher exists.
    static void EnableCamera();
    static void DisableCamera();

protected:
    void OnCreate() override;
};
