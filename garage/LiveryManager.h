#pragma once
// The livery catalogue of every car, kept for the whole run, and the garage's row of livery
// buttons for the selected car.
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Event.h"
#include "engine/Ref.h"
#include "engine/Scene.h"
#include "garage/Livery.h"

namespace engine {
class UITable;
}

class LiveryManager : public engine::Behaviour {
public:
    static engine::Ref<LiveryManager> Instance;

    engine::Ref<engine::GameObject> gui;             // the garage's livery panel
    engine::Ref<engine::GameObject> buttonTemplate;  // one button carrying a LiveryButton
    engine::Ref<engine::UITable> offset;             // holds the buttons
    std::vector<DefaultLivery> defaults;
    std::vector<Livery> allLiveries;                  // authored once, never resized afterwards

    std::string GetDefault(const std::string& carId) const;
    std::vector<Livery*> GetCarLiveries(const std::string& carId);
    Livery* GetSelectedCarLivery(const std::string& carId);
    Livery* GetBasicCarLivery(const std::string& carId);
    Livery* GetLiveryByUniqueId(const std::string& uId);
    Livery* GetLiveryByProductId(const std::string& pId);
    // Rebuilds the livery buttons for that car.
    void LoadLiveries(const std::string& carId);
    // Takes the garage camera's livery panel and table when both exist.
    void OnSceneLoaded(engine::Scene scene, engine::LoadSceneMode mode);

    void RemapReferences(const engine::ReferenceMap& map) override;

protected:
    void OnCreate() override;
    void OnActivated() override;
    void OnDeactivated() override;
    void OnDestroyed() override;

private:
    engine::EventToken sceneLoaded_;
};
