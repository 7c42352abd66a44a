#pragma once
// A slide show: each NextImage shows the next slide; without looping the button reads
// "continue" on the last one.
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Ref.h"

namespace engine {
class UIImageButton;
}

class CycleImages : public engine::Behaviour {
public:
    CycleImages();
    CycleImages(const CycleImages&) = default;

    std::vector<engine::Ref<engine::GameObject>> allImages;
    bool loopImages = false;
    engine::Ref<engine::UIImageButton> cycleButton;
    std::string levelToLoad, eventName;   // not used
    int imageIndex = -1;

    void NextImage();
    void enableImages(bool flag);

    void RemapReferences(const engine::ReferenceMap& map) override;

protected:
    void OnStart() override;
};

// A marker without behaviour.
class SetTextureFromPlayerPref : public engine::Behaviour {};
