#pragma once
// The parent of every command copy ("commandsRoot"); kept across scene loads from its first frame.
#include "engine/Behaviour.h"

class CommandsRoot : public engine::Behaviour {
public:
    // The root of the loaded scenes, made when there is none.
    static CommandsRoot* FindOrCreate();

protected:
    void OnStart() override;
};
