#pragma once
// A close button that runs the opening animations of its screen (and of named further
// objects) backwards, then pops the current screen or clears them all, then runs onDone.
#include <functional>
#include <string>
#include <vector>

#include "engine/Behaviour.h"

class CloseWhenClicked : public engine::Behaviour {
public:
    CloseWhenClicked();
    CloseWhenClicked(const CloseWhenClicked&) = default;

    std::vector<std::string> externals;
    bool pop = false;
    std::function<void()> onDone;

    void OnClick();
    void close();
    // Takes (or adds) the component on obj, sets it up and runs its OnClick.
    static void Close(engine::GameObject* obj, bool pop, std::function<void()> onDone,
                      const std::vector<std::string>& externals);
};
