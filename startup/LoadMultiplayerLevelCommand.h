#pragma once
// The online level commands: starting a room's match, and on back returning to the garage
// and leaving the room. The copy of either on the stack is a LoadMultiplayerLevelCommand.
#include <string>

#include "startup/Command.h"

class LoadMultiplayerLevelCommand : public Command {
public:
    std::string level;

    static void Load(const std::string& level);

    void Do() override;
    void UnDo() override;
    void _OnSceneReady() override;
    Command* Clone() override;

protected:
    // Steps shared by both commands: no undo on escape, the base run, the lobby's start state.
    void DoStart();
    template <class T>
    static void LoadWith(const std::string& level);
};

class LoadPhotonLevelCommand : public LoadMultiplayerLevelCommand {
public:
    static void Load(const std::string& level);
    void Do() override;
};
