#pragma once
// The garage menu scene with its single-player entry, the wall clock standing still and fuel in
// the tank; the menus' way into "TestTrack".
#include <string>

#include "DrivingFixture.h"

namespace engine { class GameObject; }

class MenusFixture : public DrivingFixture {
protected:
    // Sets the screen size and loads the garage scene.
    void EnterMenus(int width, int height);
    void TearDown() override;

    static void Tap(engine::GameObject* item);
    // The object of that name that is not waiting to be destroyed, or null.
    static engine::GameObject* Live(const std::string& name);
    // Entry, mode, track, then the loader, until the track's session has the player's car.
    void OpenTrack(const std::string& mode);
};
