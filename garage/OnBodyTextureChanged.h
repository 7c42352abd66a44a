#pragma once
// On a car model: when the body texture changes to a listed name, swaps materials on the
// meshes whose object names contain the change's mesh name.
#include <memory>
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Color.h"
#include "engine/Ref.h"

namespace engine {
class Material;
class MeshRenderer;
}

class OnBodyTextureChanged : public engine::Behaviour {
public:
    struct Change {
        std::string onChangeTo;
        std::string meshName;
        int matIndex = 0;
        std::shared_ptr<engine::Material> newMaterial;
        engine::Color color{1.0f, 1.0f, 1.0f, 1.0f};
    };

    std::vector<Change> changes;
    std::vector<engine::Ref<engine::MeshRenderer>> renderers;

    void ChangeBodyTo(const std::string& bodyTexture);
    void apply(const Change& change);
    std::vector<engine::MeshRenderer*> getMeshs(const std::string& name);

    void RemapReferences(const engine::ReferenceMap& map) override;

protected:
    void OnStart() override;

private:
    void CollectRenderers();
    bool collected_ = false;
};
