/*
 * Applies scene-wide lighting choices to renderers and to the engine's global settings. The
 * reflection cubemap passes through SceneParameters: ChangeLightmap stores a new one there and
 * then has the existing CubemapSetter objects read it back, while setters that start later pick it
 * up by themselves. Lightmap and material lists are copied, edited and assigned back whole. Empty
 * resource names and failed loads leave the current setting in place.
 */
#include "world/SceneLighting.h"

#include "core/Debug.h"
#include "core/QVStandardExtUtiles.h"
#include "engine/GameObject.h"
#include "engine/Matrix4x4.h"
#include "engine/Resources.h"
#include "engine/Transform.h"
#include "engine/Value.h"
#include "engine/render/Cubemap.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture2D.h"
#include "startup/SceneParameters.h"

using engine::LightmapSettings;

void CubemapSetter::AssignCubemap() {
    auto cube = SceneParameters::Instance()->cubmap;
    if (!cube) {
        Debug::LogWarning("cubmap is null", gameObject());
        return;
    }
    // The property check leaves alone the materials whose shader has no reflection slot.
    for (engine::Renderer* r : GetComponentsInChildren<engine::Renderer>(true))
        for (auto& m : r->materials())
            if (m && m->HasProperty("_Cube")) m->SetTexture("_Cube", cube);
}

void ChangeLightmap::OnStart() {
    if (LightmapSettings::lightmaps.empty()) return;
    // Activation has already run, so this copy includes any lightmap swapped in there. A scene
    // without lightmaps keeps its own ambient light as well.
    lightmaps = LightmapSettings::lightmaps;
    engine::RenderSettings::ambientLight = Ambient;
}

void ChangeLightmap::OnActivated() {
    // The grass is switched before the lightmap check, so it changes even in a scene with no
    // lightmaps; the probes and cubemap below do not.
    if (engine::GameObject* euro = engine::GameObject::Find("euro2016")) {
        QVStandardExt::UTILES::enableChildrenByName(euro->transform(), true, "grass_night");
        QVStandardExt::UTILES::enableChildrenByName(euro->transform(), false, "grass_day");
    }
    // Activation comes before start: work on the scene's current list.
    if (LightmapSettings::lightmaps.empty()) return;
    if (!newLightmap.empty())
        if (auto texture = engine::Resources::Load<engine::Texture2D>(newLightmap)) {
            auto list = LightmapSettings::lightmaps;
            // An index equal to the size is already out of range: with two lightmaps only 0 and 1
            // are accepted. Only the colour texture of the entry is replaced; its other data
            // stays.
            if (index >= 0 && index < static_cast<int>(list.size())) {
                list[static_cast<std::size_t>(index)].lightmapColor = texture;
                LightmapSettings::lightmaps = list;
            } else {
                Debug::LogError("light map index out of range, index : " + std::to_string(index) +
                                ", range : " + std::to_string(list.size()));
            }
        }
    if (!newProps.empty())
        if (auto probes = engine::Resources::Load<engine::LightProbes>(newProps)) LightmapSettings::lightProbes = probes;
    if (!cubeMap.empty())
        if (auto cube = engine::Resources::Load<engine::Cubemap>(cubeMap)) {
            // The cubemap must be stored before the loop, since AssignCubemap takes it from
            // SceneParameters and not from an argument.
            SceneParameters::Instance()->cubmap = cube;
            for (CubemapSetter* setter : engine::FindObjectsOfType<CubemapSetter>()) setter->AssignCubemap();
        }
}

void OverrideLightmap::OnCreate() {
    if (auto* r = GetComponent<engine::Renderer>()) {
        r->lightmapIndex = lightmapIndex;
        r->lightmapScaleOffset = lightmapScaleOffset;
    }
}

engine::Matrix4x4 LightmapperObjectUV::LightmapMatrix(engine::Vector3 p, const engine::Transform& object, engine::Vector3 s,
                                                      float fudge) {
    const engine::Quaternion rotation = engine::Quaternion::Euler(engine::Vector3(90.0f, 0.0f, 0.0f)) *
                                        engine::Quaternion::Inverse(object.rotation());
    // Height moves to the third axis, and the position becomes a fraction of the terrain: with the
    // default size, (725, 29, 145) gives (0.5, 0.1, -0.02). The size is a divisor, so none of its
    // components may be zero.
    return engine::Matrix4x4::TRS(engine::Vector3(p.x / s.x, p.z / s.y, p.y / s.z), rotation,
                                  engine::Vector3(fudge / s.x, fudge / s.y, fudge / s.z));
}

void LightmapperObjectUV::OnStart() {
    if (!theObject) theObject = transform();
}

void LightmapperObjectUV::OnRenderPass(engine::Camera*) {
    const engine::Transform* t = theObject ? theObject.get() : transform();
    // The matrix is global to all shaders, so each object publishes its own just before it is
    // drawn, replacing the one left by the object before it.
    engine::Shader::SetGlobalMatrix("_LightmapMatrix", LightmapMatrix(t->position(), *t, terrainSize, fudgeScale));
}

void LoadSceneSpecificMaterial::OnStart() {
    if (!meshRenderer) meshRenderer = GetComponent<engine::MeshRenderer>();
    if (!meshRenderer || meshRenderer->sharedMaterials.empty() || !SceneParameters::ParamExist("FuraiMaterial")) return;
    std::shared_ptr<engine::Material> replacement;
    SceneParameters::ParamValue("FuraiMaterial", SceneParameters::ParamError::DebugError).TryGet(replacement);
    auto list = meshRenderer->sharedMaterials;
    // Only slot 0 changes, which is why an empty material list is turned away above; the other
    // slots keep their materials.
    list[0] = replacement;
    meshRenderer->sharedMaterials = list;
}
