#pragma once
// Creates objects from templates when created; run again, it makes only what is missing.
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Ref.h"
#include "engine/Vector3.h"

class CreateOnAwake : public engine::Behaviour {
public:
    struct prefabRef {
        engine::Ref<engine::GameObject> prefab;
        bool toMainRoot = false;
        engine::Vector3 localPosition{0.0f, 0.0f, 0.0f};
        engine::Vector3 localRotation{0.0f, 0.0f, 0.0f};   // Euler angles, degrees
        engine::Vector3 localScale{1.0f, 1.0f, 1.0f};
        engine::Ref<engine::GameObject> instance;
    };
    std::vector<prefabRef> prefabs;

    void OnCreate() override;
    // Runs OnCreate on every CreateOnAwake of the loaded scenes.
    static void RunAll();

private:
    void Make(prefabRef& entry);
};
