#pragma once
// The games-platform sign-in as the inbox sees it: whether the local player is signed in.
namespace platform {

class GamesPlatform {
public:
    static bool IsSignedIn();
    static void SetSignedIn(bool signedIn);
};

} // namespace platform
