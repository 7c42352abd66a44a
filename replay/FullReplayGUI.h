#pragma once
// The panel of a full replay (seek bar, speeds). So far its instance and the refresh that a
// re-applied session initialisation asks for.
#include "engine/Behaviour.h"
#include "engine/Ref.h"

class FullReplayGUI : public engine::Behaviour {
public:
    static engine::Ref<FullReplayGUI> Instance;
    void Refresh() { ++refreshes; }
    int refreshes = 0;

protected:
    void OnCreate() override { Instance = this; }
};
