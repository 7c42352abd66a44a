#pragma once
// The car's paint projector: turns the car's customisation (body colour, image and text
// decals, fittings) into its look. Each body texture that takes decals gets a pooled render
// texture of its own that the car's materials show; a painting pass lays the tinted body
// texture and then every decal, projected like a slide onto the car's meshes and written at
// their texture coordinates, with seam strips bleeding paint past the UV island borders.
// While a decal is edited, the layers below and above it are cached. Main thread only.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Color.h"
#include "engine/Matrix4x4.h"
#include "engine/Quaternion.h"
#include "engine/Ref.h"
#include "engine/Vector2.h"
#include "engine/Vector3.h"
#include "engine/Vector4.h"
#include "engine/render/RenderTexture.h"
#include "paint/RenderTexturePool.h"
#include "paint/TextureProjectorSnapshot.h"

namespace engine {
class Material;
class Mesh;
class MeshFilter;
class Renderer;
class Shader;
class Texture;
class Texture2D;
class Transform;
} // namespace engine

class DecalableMesh;
class TextureDecal;

class TextureProjector : public engine::Behaviour {
public:
    enum class BodyType { None = 0, Metal = 1, Matt = 2 };

    struct DecalableTexture;

    // One material slot of one body mesh.
    struct ProjectableMesh {
        bool enabled = true;
        std::shared_ptr<engine::Material> defaultMaterial;
        std::shared_ptr<engine::Material> material;
        engine::Ref<engine::Renderer> renderer;
        std::shared_ptr<engine::Mesh> subMesh;       // only this slot's triangles
        std::int32_t materialIndex = 0;
        std::shared_ptr<engine::Mesh> ownerMesh;
        std::shared_ptr<engine::Mesh> seemsMesh;     // the whole mesh's seam strip
        bool paintThrough = false;
        DecalableTexture* dt = nullptr;
    };

    // One body texture that takes decals, shared by every slot whose material shows it.
    struct DecalableTexture {
        bool enabled = true;
        std::shared_ptr<engine::Texture> old;        // the car's own, unpainted texture
        std::int32_t lastActiveRenderer = -1;
        engine::RenderTexture* rt_before = nullptr;
        engine::RenderTexture* rt = nullptr;
        engine::RenderTexture* rt_after = nullptr;
        engine::RenderTexture* final = nullptr;      // what the car's materials show
        std::shared_ptr<engine::Texture2D> baked;
        std::vector<std::shared_ptr<ProjectableMesh>> meshes;
        engine::Vector4 pixelSize;
        std::int32_t index = 0;
        std::shared_ptr<engine::Material> mat;
        // The painted size of `final` (kept when doBake gives it back).
        int finalWidth = 0;
        int finalHeight = 0;

        // Twice the source size, 2048 once that reaches 2048.
        int TextureWidth() const;
        int TextureHeight() const;
    };

    struct DecalBlocker {
        std::shared_ptr<engine::Mesh> mesh;
        engine::Ref<engine::Renderer> renderer;
    };

    struct BodyTypeParameter {
        engine::Color specularColor{0.5f, 0.5f, 0.5f, 1.0f};
        float shininess = 0.5f;
        engine::Color reflectionColor{0.5f, 0.5f, 0.5f, 1.0f};
    };

    // One UV edge of a mesh.
    struct MeshEdge {
        engine::Vector2 v1, v2;
        engine::Vector2 n;
        engine::Vector3 p1, p2;
        engine::Vector3 normal;
        std::int32_t referenceCount = 0;
    };

    // The snapshot format version written.
    static constexpr float Version = 0.8f;

    // Fittings.
    BodyType bodyType = BodyType::Metal;
    std::int32_t wheelTypeFront = 1;
    std::int32_t wheelTypeRear = 1;
    std::string material;
    bool keepMaterialTexture = false;
    std::string prefab;
    std::string wheelPrefab;
    std::string wheelRearPrefab;
    std::optional<std::string> propId;
    std::optional<std::vector<std::string>> disable;
    std::optional<std::vector<std::string>> enable;
    engine::Ref<engine::GameObject> lastPropObject;

    // Index 0 is drawn last, on top of all others.
    std::vector<std::shared_ptr<TextureDecal>> Decals;
    std::shared_ptr<TextureDecal> Active;
    float outline = 1.0f;
    bool drawSeems = true;
    bool drawMesh = true;
    bool drawBlockers = true;
    bool useOneDepth = true;
    std::vector<std::shared_ptr<DecalableTexture>> decalableTextures;
    std::vector<std::shared_ptr<ProjectableMesh>> ProjectableMeshes;
    // Depth-pass and decal-pass materials by key; a decal's new picture empties the second.
    std::map<std::string, std::shared_ptr<engine::Material>> materialD;
    std::map<std::string, std::shared_ptr<engine::Material>> materials;
    std::vector<BodyTypeParameter> BodyTypeParameteres{BodyTypeParameter{}, BodyTypeParameter{}};

    // The projector created last.
    static inline engine::Ref<TextureProjector> Instance;

    engine::Ref<engine::GameObject> FL_Wheel, FR_Wheel, BL_Wheel, BR_Wheel;
    // The snapshot last loaded (or saved by the editor).
    TextureProjectorSnapshot lastSaved;

    // Depth of paint-through decals (never occludes) and the shared depth texture; both kept
    // for the whole run.
    static std::shared_ptr<engine::RenderTexture> PaintThroughDB;
    static std::shared_ptr<engine::RenderTexture> db;

    std::vector<engine::Ref<DecalableMesh>> decalableMeshes;
    std::vector<DecalBlocker> blockers;

    // Shared by every projector for the whole run.
    static inline RenderTexturePool rt_pool;

    engine::RenderTextureFormat depth_format = engine::RenderTextureFormat::Default;
    engine::RenderTextureFormat color_format = engine::RenderTextureFormat::Default;
    std::int32_t depthValue = 16;
    std::shared_ptr<engine::Shader> depthShader;
    std::shared_ptr<engine::Shader> decalShader;
    float resolutionFactor = 1.0f;
    bool editMode = true;
    bool releaseOnDestroy = true;
    bool initialized = false;
    std::vector<MeshEdge> edges;
    engine::Color bodyColor{1.0f, 1.0f, 1.0f, 1.0f};
    std::vector<const engine::Mesh*> cachedRendered;
    std::shared_ptr<engine::Material> blitMaterial, blitMaterial2, clearAlpha1, clearAlpha0;
    engine::RenderTexture* old = nullptr;
    engine::Color clearColor{0.0f, 0.0f, 0.0f, 0.0f};
    engine::Color tempColor;
    engine::Color paintThroughColor{0.99f, 0.0f, 0.0f, 1.0f};
    std::int32_t lastFrontWheelVisualized = 0;
    std::int32_t lastRearWheelVisualized = 0;
    std::vector<engine::Transform*> temp;
    std::vector<engine::GameObject*> tempObjects;

    std::string customization;   // the snapshot text last set
    float factor = 0.0f;         // the factor last set

    // Painting and editing.
    void Set(const std::string& text, float resolutionFactor);
    void Init();
    // A text that cannot be read is logged and leaves the projector as it was.
    void Load(const std::string& text);
    void Load(std::span<const std::uint8_t> bytes);
    TextureProjectorSnapshot Snapshot() const;
    void SetSnapshot(const TextureProjectorSnapshot& snapshot);
    void StartEditMode();
    void EndEditMode();
    void Repaint() { calculateTextures(); }
    void calculateTextures();
    bool enableCaching() const { return editMode && Active != nullptr; }
    std::shared_ptr<TextureDecal> AddDecal(const std::string& image, bool isText, float minScale, float maxScale,
                                           bool colored, std::int32_t groupId);
    void AddDecal(std::shared_ptr<TextureDecal> decal, std::int32_t index);
    void Clear();
    void Release();
    void ReleaseOld();
    void doBake();
    static engine::Quaternion Normalize(engine::Quaternion q);

    // Stored customisation texts.
    void Save(const std::string& text);
    static std::string GetLocalTexture(const std::string& key);
    static std::string GetBasic();
    static std::optional<TextureProjectorSnapshot> GetBasicSnap();

    // Fittings.
    void SetWheel(std::int32_t front, std::int32_t rear, bool onlyVisual, bool inGarage);
    static std::string getWeelPrefabName(std::int32_t wheelType);
    void SetProps(const std::string& propId, bool onlyVisual, bool inGarage);
    static std::string getPropsPrefabName(const std::string& id) { return id; }
    void SetCubeMap(std::int32_t bodyType);
    void SetMaterial(const std::string& name, bool keepTexture);
    void SetPrefab(const std::string& name);
    void SetWheelPrefab(const std::string& front, const std::string& rear);
    void Disable(const std::optional<std::vector<std::string>>& names);
    void Enable(const std::optional<std::vector<std::string>>& names);
    static void cleanChilds(engine::GameObject* object);
    static engine::Component* CopyComponent(const engine::Component* source, engine::GameObject* destination);

    // Authoring of the projectable meshes and their seam strips.
    void EditorInit();
    void addMesh(engine::MeshFilter* meshFilter);
    std::optional<std::vector<MeshEdge>> calculateSeems(const engine::Mesh& mesh, const std::vector<int>& triangles,
                                                        const std::vector<engine::Vector2>& uv,
                                                        const std::vector<engine::Vector3>& vertices);
    MeshEdge* getEdge(engine::Vector2 a, engine::Vector2 b);
    void addEdge(engine::Vector2 a, engine::Vector2 b);
    static engine::Vector2 getEdgeNormal(engine::Vector2 a, engine::Vector2 b, engine::Vector2 c);
    static engine::Vector3 getEdgeNormal_p(engine::Vector3 a, engine::Vector3 b, engine::Vector3 c);
    std::shared_ptr<engine::Mesh> getSeemsMesh(const std::vector<MeshEdge>& edges) const;

protected:
    void OnCreate() override;
    void OnDestroyed() override;
    void RemapReferences(const engine::ReferenceMap& map) override;

private:
    void drawDepth(TextureDecal& decal);
    void drawDecal(DecalableTexture& t, int decalIndex, TextureDecal& decal, const engine::Matrix4x4& view,
                   const engine::Matrix4x4& viewProjection, engine::Texture* depthTexture, bool flipX,
                   engine::Color colour, float far_inv, bool flipY, bool mirrored, bool colored);
    void DrawDecalPasses(DecalableTexture& t, int i, TextureDecal& decal, engine::Texture* depthTexture);
    void ComposeCaches(DecalableTexture& t, int a);
    void EnsureFinal(DecalableTexture& t);
    std::shared_ptr<engine::Material> DepthMaterial(const std::string& key);
    std::shared_ptr<engine::Material> OwnMaterial(engine::Renderer& renderer, int slot);
    DecalableTexture* FindTexture(const engine::Texture* old) const;
    engine::RenderTexture* PooledTarget(const DecalableTexture& t) const;
    void SetOneCubeMapParameter(const BodyTypeParameter& p);

    std::vector<std::shared_ptr<engine::Material>> ownMaterials_;
};
