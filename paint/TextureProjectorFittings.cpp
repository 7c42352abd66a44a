// The car's fittings: wheels, prop, body finish, animated material, body and wheel effects,
// parts switched off and on by name.
#include <vector>

#include "car/vehicle/CarEffect.h"
#include "core/Debug.h"
#include "core/ZDUtiles.h"
#include "engine/Resources.h"
#include "engine/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "paint/DecalableMesh.h"
#include "paint/TextureProjector.h"
#include "startup/QualityManager.h"

namespace {

// Puts the car's fittings on by copying templates, loaded by name, under anchor objects of the
// car, and by writing finishes and materials to the slots in ProjectableMeshes. The anchors, the
// slot list and decalableMeshes must be filled before these methods run. SetWheel and SetProps
// store the choice for the snapshot only when onlyVisual is false, so a preview changes the models
// alone. Old props and effects go before the new template is loaded, so a failed load leaves the
// car without them. Copies sit at the anchor's origin with scale one.
engine::GameObject* PlaceCopy(const engine::GameObject* original, engine::GameObject* anchor, engine::Vector3 euler) {
    engine::GameObject* copy = engine::Instantiate(original, anchor->transform(), false);
    if (!copy) return nullptr;
    copy->transform()->SetLocalPosition(engine::Vector3::zero());
    copy->transform()->SetLocalScale(engine::Vector3::one());
    copy->transform()->SetLocalEulerAngles(euler);
    return copy;
}

} // namespace

// Quality picks the model detail through the name's suffix: for type 3, a quality of 150 gives
// "Alloy_3", 120 gives "Alloy_3_MED" and 99 gives "Alloy_3_LOW".
std::string TextureProjector::getWeelPrefabName(std::int32_t wheelType) {
    const int quality = QualityManager::DeviceQuality();
    const std::string name = "Alloy_" + std::to_string(wheelType);
    if (quality >= 150) return name;
    return name + (quality >= 100 ? "_MED" : "_LOW");
}

void TextureProjector::cleanChilds(engine::GameObject* object) {
    if (!object) return;
    // The loop runs over its own copy of the list, because destroying a child at once changes the
    // parent's children.
    const std::vector<engine::Transform*> children = object->transform()->children();
    for (engine::Transform* child : children) engine::DestroyImmediate(child->gameObject());
}

// The clone is handed over to the destination, which owns it from then on; the returned pointer is
// only for access and is null when there was nothing to copy.
engine::Component* TextureProjector::CopyComponent(const engine::Component* source, engine::GameObject* destination) {
    if (!source || !destination) return nullptr;
    std::unique_ptr<engine::Component> copy = source->Clone();
    if (!copy) return nullptr;
    return destination->AttachComponent(std::move(copy));
}

// A type of -1 leaves that axle alone, both in the stored values and on the car. The types are
// recorded before the anchors are checked, so they change even when no wheel can be placed.
void TextureProjector::SetWheel(std::int32_t front, std::int32_t rear, bool onlyVisual, bool inGarage) {
    if (front != -1) lastFrontWheelVisualized = front;
    if (rear != -1) lastRearWheelVisualized = rear;
    if (!onlyVisual) {
        if (front != -1) wheelTypeFront = front;
        if (rear != -1) wheelTypeRear = rear;
    }
    const std::pair<engine::GameObject*, const char*> anchors[] = {
        {FR_Wheel.get(), "Unable to find Front right wheel dummy"},
        {FL_Wheel.get(), "Unable to find Front left wheel dummy"},
        {BR_Wheel.get(), "Unable to find back right wheel dummy"},
        {BL_Wheel.get(), "Unable to find Back left wheel dummy"},
    };
    // All four anchors are required even if only one axle changes, and the check comes before any
    // old wheel is removed, so a missing anchor leaves the present wheels standing.
    for (const auto& [anchor, message] : anchors) {
        if (!anchor) {
            Debug::LogError(message);
            return;
        }
    }
    auto place = [inGarage](std::int32_t type, engine::GameObject* right, engine::GameObject* left) {
        std::string name = getWeelPrefabName(type);
        if (inGarage) name += "_Garage";
        engine::GameObject* original = engine::Resources::LoadTemplate(name);
        if (!original) {
            Debug::LogError("Unable to load wheel prefab: " + name);
            // The fallback is wheel type 1 under its plain name, without the garage suffix. If
            // that fails too, both anchors are still emptied below and stay bare.
            original = engine::Resources::LoadTemplate(getWeelPrefabName(1));
        }
        cleanChilds(right);
        cleanChilds(left);
        if (!original) return;
        // The same model serves both sides; the half turn about the vertical axis makes the right
        // wheel face the other way from the left one.
        PlaceCopy(original, right, engine::Vector3(0.0f, 180.0f, 0.0f));
        PlaceCopy(original, left, engine::Vector3::zero());
    };
    if (front != -1) place(front, FR_Wheel.get(), FL_Wheel.get());
    if (rear != -1) place(rear, BR_Wheel.get(), BL_Wheel.get());
}

// The previous prop is destroyed first, so at most one prop placed here exists at a time. An empty
// id therefore just removes it, and is stored as the choice unless onlyVisual is set.
void TextureProjector::SetProps(const std::string& id, bool onlyVisual, bool inGarage) {
    if (lastPropObject) engine::DestroyImmediate(lastPropObject.get());
    lastPropObject = nullptr;
    if (!onlyVisual) propId = id;
    if (id.empty()) return;
    engine::GameObject* anchor = ZDUtiles::findChildByNameIsPartOf(gameObject(), id, true, "_");
    if (!anchor) {
        // The second search uses only the text before the first underscore: "spoiler_3" looks for
        // "spoiler". An id without an underscore is used whole.
        const std::string part = id.substr(0, id.find('_'));
        anchor = ZDUtiles::findChildByName(gameObject(), part, true);
        if (!anchor) {
            Debug::LogError("Unable to find prop dummy : " + part);
            return;
        }
    }
    std::string name = getPropsPrefabName(id);
    if (inGarage) name += "_Garage";
    engine::GameObject* original = engine::Resources::LoadTemplate(name);
    if (!original) {
        Debug::LogError("Unable to load prop prefab: " + name);
        return;
    }
    lastPropObject = PlaceCopy(original, anchor, engine::Vector3::zero());
}

void TextureProjector::SetOneCubeMapParameter(const BodyTypeParameter& p) {
    for (const auto& pm : ProjectableMeshes) {
        if (!pm->material) continue;
        pm->material->SetColor("_SpecColor", p.specularColor);
        pm->material->SetFloat("_Shininess", p.shininess);
        pm->material->SetColor("_ReflectColor", p.reflectionColor);
    }
}

void TextureProjector::SetCubeMap(std::int32_t type) {
    // Any value is kept (it comes back in the snapshot); only known finishes change materials.
    bodyType = static_cast<BodyType>(type);
    if (type == static_cast<std::int32_t>(BodyType::None)) return;
    // Finishes are stored from index 0 while the types start at 1, so type 2 reads entry 1. The
    // 64-bit subtraction keeps the lowest 32-bit value from overflowing before the range check.
    const std::int64_t slot = static_cast<std::int64_t>(type) - 1;
    if (slot < 0 || slot >= static_cast<std::int64_t>(BodyTypeParameteres.size())) {
        Debug::LogError("TextureProjector.SetCubeMap: unknown body type " + std::to_string(type) + ", finish left as it is");
        return;
    }
    SetOneCubeMapParameter(BodyTypeParameteres[static_cast<std::size_t>(slot)]);
}

// An empty name puts each slot's default material back on its renderer. A name that cannot be
// loaded returns before any slot is touched, so the current look stays.
void TextureProjector::SetMaterial(const std::string& name, bool keepTexture) {
    std::shared_ptr<engine::Material> loaded;
    if (!name.empty()) {
        loaded = engine::Resources::Load<engine::Material>("Effects/Animated Car Materials/" + name);
        if (!loaded) {
            Debug::LogError("Unable to find material " + name);
            return;
        }
    }
    for (const auto& pm : ProjectableMeshes) {
        engine::Renderer* r = pm->renderer.get();
        if (!r || pm->materialIndex < 0 || pm->materialIndex >= static_cast<int>(r->sharedMaterials.size())) continue;
        std::shared_ptr<engine::Material> m = pm->defaultMaterial;
        if (loaded) {
            // Each slot gets its own copy, so setting one slot's main texture changes neither the
            // loaded material nor the other slots. Without keepTexture the copy shows the main
            // texture of the slot's default material.
            m = std::make_shared<engine::Material>(*loaded);
            if (!keepTexture && pm->defaultMaterial) m->SetMainTexture(pm->defaultMaterial->mainTexture());
        }
        if (!m) continue;
        r->sharedMaterials[pm->materialIndex] = m;
    }
}

// Effects already on the car are removed first, inactive ones included, so an empty name means no
// body effect and repeated calls don't pile effects up.
void TextureProjector::SetPrefab(const std::string& name) {
    for (CarEffect* effect : gameObject()->GetComponentsInChildren<CarEffect>(true)) engine::Destroy(effect);
    if (name.empty()) return;
    const std::string path = "Effects/Body/" + name;
    engine::GameObject* original = engine::Resources::LoadTemplate(path);
    if (!original) {
        Debug::LogError("Unable to load " + path);
        return;
    }
    const std::vector<CarEffect*> effects = original->GetComponentsInChildren<CarEffect>(true);
    for (const auto& ref : decalableMeshes) {
        DecalableMesh* dm = ref.get();
        if (!dm) continue;
        // Every effect of the template is copied onto every decalable mesh still alive: two
        // effects and three meshes give six running copies. An effect is started only once it is
        // attached to its mesh.
        for (const CarEffect* effect : effects)
            if (auto* copy = dynamic_cast<CarEffect*>(CopyComponent(effect, dm->gameObject()))) copy->StartEffect();
    }
}

// The old wheel effects are cleared before anything else, so an empty front name removes them all,
// whatever the rear name is. An empty rear name reuses the front effect.
void TextureProjector::SetWheelPrefab(const std::string& front, const std::string& rear) {
    std::vector<engine::Transform*> anchors;
    ZDUtiles::findChildsByName<engine::Transform>(transform(), "Wheel_Effect", anchors);
    std::vector<engine::Ref<engine::GameObject>> kept;
    for (engine::Transform* a : anchors) {
        cleanChilds(a->gameObject());
        kept.emplace_back(a->gameObject());
    }
    if (front.empty()) return;
    const std::string rearName = rear.empty() ? front : rear;
    const std::string frontPath = "Effects/Wheel_Effects/" + front;
    engine::GameObject* frontTemplate = engine::Resources::LoadTemplate(frontPath);
    if (!frontTemplate) {
        Debug::LogError("Unable to load " + frontPath);
        return;
    }
    engine::GameObject* rearTemplate = engine::Resources::LoadTemplate("Effects/Wheel_Effects/" + rearName);
    std::vector<engine::GameObject*> live;
    for (const auto& k : kept)
        if (k) live.push_back(k.get());
    // The axles are told apart only by position in the list, so any count other than four places
    // nothing.
    if (live.size() != 4) {
        Debug::LogError("================================= wheel count is not 4 ==================== it is " +
                        std::to_string(live.size()));
        return;
    }
    // Without the rear template neither axle gets an effect, since this return comes before the
    // first copy.
    if (!rearTemplate) return;
    // The first two anchors found take the rear effect and the next two the front one, so the
    // order of the "Wheel_Effect" objects in the car's hierarchy matters.
    for (std::size_t i = 0; i < live.size(); ++i)
        PlaceCopy(i < 2 ? rearTemplate : frontTemplate, live[i], engine::Vector3::zero());
}

// No list and an empty list both change nothing, and a name that isn't found is skipped without a
// message. The names are not stored here.
void TextureProjector::Disable(const std::optional<std::vector<std::string>>& names) {
    if (!names) return;
    for (const auto& name : *names)
        if (engine::GameObject* g = ZDUtiles::findChildByName(gameObject(), name, false)) g->SetActive(false);
}

// When a name is in both lists, the later of the two calls decides whether the part shows.
void TextureProjector::Enable(const std::optional<std::vector<std::string>>& names) {
    if (!names) return;
    for (const auto& name : *names)
        if (engine::GameObject* g = ZDUtiles::findChildByName(gameObject(), name, false)) g->SetActive(true);
}
