#pragma once
// The spectator camera's interface. So far whether it leads the chase camera.
class SpectatorGui {
public:
    static bool shouldFollow;
    static bool ShouldFollow() { return shouldFollow; }
};
