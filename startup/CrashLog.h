#pragma once
// Starts the crash-reporting service when the game starts; kept across scene loads.
#include "engine/Behaviour.h"

class CrashLog : public engine::Behaviour {
protected:
    void OnCreate() override;
};

// Marks the crash-reporting object; it does nothing itself.
class CrashReport : public engine::Behaviour {};
