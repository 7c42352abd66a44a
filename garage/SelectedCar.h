#pragma once
// The first race scene's player car: the chosen model's bundle (read through
// AssetBundleManager), its main template created at this object's pose and wired like the
// classic race's car; the bundle is released once the car is made.
#include <memory>
#include <string>

#include "engine/Behaviour.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"

namespace engine { class AssetBundleCreateRequest; }

class SelectedCar : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> car;

protected:
    void OnStart() override;
    void OnFrame() override;
    void RemapReferences(const engine::ReferenceMap& map) override;

private:
    std::string name_;
    std::shared_ptr<engine::AssetBundleCreateRequest> pending_;
};
