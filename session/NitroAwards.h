#pragma once
// The two nitro achievements' flags of a profile, until the profile keeps them itself.
class GameData;

struct NitroAwards {
    bool NitroHungry = false;
    bool RocketRage = false;

    static NitroAwards& Of(const GameData* profile);
    static void ResetAll();
};
