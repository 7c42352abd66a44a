#pragma once
// The classic selection scene's car: one race template shown at a time, the next on "Change"
// or a tap on the car (at most one change a second); the shown model is the chosen car.
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"

class CarSelector2 : public engine::Behaviour {
public:
    CarSelector2();

    std::vector<std::string> carPrefabs;   // race template names
    std::string current_body_model;
    engine::Ref<engine::GameObject> car;
    float lastSwitchTime = 0.0f;

    void Change();
    void OnObjectMouseDown(engine::GameObject*) { Change(); }

protected:
    void OnStart() override;
    void RemapReferences(const engine::ReferenceMap& map) override;

private:
    void Show();
};
