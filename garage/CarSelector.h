#pragma once
// The first car selection: the model names come from the catalogue bundle "allCars" (its
// main template carries CarBodyModels), each model from a bundle of its own name, read
// through AssetBundleManager. A bundle's main asset is the first ".template" file of its
// folder in name order. A press on the selector or on the car shows the next model.
#include <memory>
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"

namespace engine {
class AssetBundleCreateRequest;
class UILabel;
}

// The model names of the catalogue bundle.
class CarBodyModels : public engine::Behaviour {
public:
    std::vector<std::string> cars;
};

// The driver body texture names; a data holder.
class DriverBodyTextures : public engine::Behaviour {
public:
    std::vector<std::string> textures;
};

// The main template of a finished bundle download, or null.
engine::GameObject* BundleMainTemplate(const engine::AssetBundleCreateRequest* request);

class CarSelector : public engine::Behaviour {
public:
    CarSelector();

    std::vector<engine::Ref<engine::GameObject>> body_models;   // templates, one slot per name
    std::vector<std::string> body_models_names;
    std::string current_body_model;
    engine::Ref<engine::GameObject> car;
    engine::Ref<engine::UILabel> loadingLabel;
    std::vector<std::string> loaded;   // bundles held until UnLoad

    void OnPress(bool pressed);
    void OnObjectMouseDown(engine::GameObject*) { ShowNext(); }
    void UnLoad();

protected:
    void OnStart() override;
    void OnFrame() override;
    void RemapReferences(const engine::ReferenceMap& map) override;

private:
    enum class Stage { Catalogue, Models, Done };
    void Label(const std::string& text);
    void Finish();
    void ShowNext();
    void Show();
    Stage stage_ = Stage::Done;
    std::size_t next_ = 0;
    std::shared_ptr<engine::AssetBundleCreateRequest> pending_;
};
