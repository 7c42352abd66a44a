#pragma once
// The input relay of the session object. So far the calls the session and its records make.
#include "engine/Behaviour.h"
#include "engine/Ref.h"

class RelayGUIInput : public engine::Behaviour {
public:
    static engine::Ref<RelayGUIInput> instance;

    bool controlsEnabled = false;
    int startCalls = 0;
    int nosOffCalls = 0;
    int resetCalls = 0;

    void callStart() { ++startCalls; }
    void enableControls(bool on) { controlsEnabled = on; }
    void ResetInputVariables() { ++resetCalls; }
    void NosOff() { ++nosOffCalls; }
    void ToggleDirectorMode() {}

protected:
    void OnCreate() override;
    void OnDestroyed() override;
};
