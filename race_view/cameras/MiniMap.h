/*
 * Declares a map camera whose late frame step runs Follow, steered by a target and two independent
 * switches.
 */
#pragma once
// The top-down map camera: 50 units above its target, optionally turning with its heading.
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Ref.h"
#include "engine/Vector2.h"
#include "engine/Vector3.h"

class MiniMap : public engine::Behaviour {
public:
    static constexpr float kHeight = 50.0f;

    engine::Ref<engine::GameObject> target;
    std::vector<engine::Ref<engine::GameObject>> others;
    bool followTargetPosition = true;
    bool followTargetRotation = false;
    // Follow refreshes this only while followTargetPosition is on; otherwise the last value stays.
    engine::Vector3 pos = engine::Vector3::zero();
    engine::Vector2 offset{0.0f, 0.0f};

    void Follow();

protected:
    void OnLateFrame() override { Follow(); }
    void RemapReferences(const engine::ReferenceMap& map) override;
};
