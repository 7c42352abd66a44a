#pragma once
// The fields of the journal upload form before its "actions" part.
#include "engine/WebRequest.h"

class GameData;

struct GameDataForm {
    // "user" is the profile's own id, so a sign-in meanwhile cannot mix two accounts.
    static engine::WebForm Build(const GameData& profile, int version);
};
