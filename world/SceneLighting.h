#pragma once
// Fitting objects to the scene's lighting: the reflection cubemap, lightmap and probe
// variants, a renderer's fixed lightmap slot, a terrain-space lightmap matrix, a
// scene-supplied material.
#include <memory>
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Color.h"
#include "engine/Ref.h"
#include "engine/Vector3.h"
#include "engine/Vector4.h"
#include "engine/render/RenderSettings.h"

namespace engine { class Collider; class Material; struct Matrix4x4; class MeshRenderer; class Transform; }

// Puts the scene cubemap into "_Cube" of every material under its object.
class CubemapSetter : public engine::Behaviour {
public:
    void AssignCubemap();

protected:
    void OnStart() override { AssignCubemap(); }
};

// Swaps a lightmap, the light probes and the cubemap when activated.
class ChangeLightmap : public engine::Behaviour {
public:
    std::string newLightmap;
    std::string newProps;
    std::string cubeMap;
    int index = 0;
    engine::Color Ambient{0.2f, 0.2f, 0.2f, 1.0f};
    std::vector<engine::LightmapData> lightmaps;

protected:
    void OnStart() override;
    void OnActivated() override;
};

// Fixes its renderer's lightmap slot when created.
class OverrideLightmap : public engine::Behaviour {
public:
    int lightmapIndex = 0;
    engine::Vector4 lightmapScaleOffset{1.0f, 1.0f, 0.0f, 0.0f};

protected:
    void OnCreate() override;
};

// Publishes "_LightmapMatrix", a terrain-space matrix of theObject, whenever a camera
// renders this object.
class LightmapperObjectUV : public engine::Behaviour {
public:
    float fudgeScale = 1.0f;
    engine::Ref<engine::Transform> theObject;
    engine::Vector3 terrainSize{1450.0f, 1450.0f, -1450.0f};

    static engine::Matrix4x4 LightmapMatrix(engine::Vector3 position, const engine::Transform& object, engine::Vector3 size,
                                            float fudge);

protected:
    void OnStart() override;
    void OnRenderPass(engine::Camera* camera) override;
};

// Replaces its renderer's first material by the scene's "FuraiMaterial".
class LoadSceneSpecificMaterial : public engine::Behaviour {
public:
    engine::Ref<engine::MeshRenderer> meshRenderer;

protected:
    void OnStart() override;
};

// Settings for placing lights over a mesh; nothing reads them at run time.
class CreateLightsOnMeshData : public engine::Behaviour {
public:
    float range = 100.0f;
    float step = 1.0f;
    engine::Vector3 offset;
    engine::Vector3 randomOffset;
    engine::Ref<engine::Collider> ground;
    engine::Ref<engine::Transform> targetParent;
    engine::Ref<engine::Transform> sourceObject;
    std::shared_ptr<engine::Material> partMat;
};
