#pragma once
// A baked mesh-animation player: plays a clip by name. Nothing is drawn yet; it reports the
// clip it plays and how many plays it was asked for.
#include <string>

#include "engine/Behaviour.h"

namespace engine {

class MeshAnimator : public Behaviour {
public:
    std::string defaultAnimation;

    void Play(const std::string& clip) {
        currentAnimation_ = clip;
        ++plays_;
    }
    const std::string& currentAnimation() const { return currentAnimation_; }
    int plays() const { return plays_; }

private:
    std::string currentAnimation_;
    int plays_ = 0;
};

} // namespace engine
