#pragma once
// A race driver's head-cloth: blends its hanging and waving clips by the car's speed, so the
// cloth streams faster the faster the car goes.
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Ref.h"
#include "engine/Vector3.h"

namespace engine { class Animation; class AnimationState; }

class GhutraAnimation : public engine::Behaviour {
public:
    engine::Ref<engine::Animation> anim;   // unset: the object's own
    float animSpeed = 0.0f;
    engine::AnimationState* idle = nullptr;
    engine::AnimationState* wave = nullptr;
    std::string country;                    // kept for saved content; unused
    std::vector<std::string> specialCars;   // cars (by part of their name) that wave "Animated01"
    bool isSpecial = false;
    engine::Vector3 oldPos;
    float elapsed = 0.0f;                   // kept for saved content; unused

    // The waving share for a move of that distance in that frame time: a tenth of the speed,
    // within [0, 10]. Frames shorter than a millisecond leave it as it was.
    static float SpeedFor(float distance, float frameTime, float previous);
    // Whether a car of that name is one of the special ones (case ignored).
    static bool IsSpecialCar(const std::string& carName, const std::vector<std::string>& specialCars);

protected:
    void OnStart() override;
    void OnFrame() override;
    void RemapReferences(const engine::ReferenceMap& map) override;
};
