#pragma once
// The car's paint projector: the car's customisation (decals, body colour and finish) and the
// render textures it paints. So far what car creation, the garage and the backup ask of it;
// the painting itself comes with the projection.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "paint/RenderTexturePool.h"
#include "paint/TextureProjectorSnapshot.h"

namespace engine {
class Material;
}

class TextureDecal;

class TextureProjector : public engine::Behaviour {
public:
    enum class BodyType { None = 0, Metal = 1, Matt = 2 };

    // The snapshot format version written.
    static constexpr float Version = 0.8f;
    // Shared by every projector for the whole run.
    static inline RenderTexturePool rt_pool;

    // Index 0 is drawn last, on top of all others.
    std::vector<std::shared_ptr<TextureDecal>> Decals;
    // Depth-pass and decal-pass materials by key; a decal's new picture empties the second.
    std::map<std::string, std::shared_ptr<engine::Material>> materialD;
    std::map<std::string, std::shared_ptr<engine::Material>> materials;
    // The snapshot last loaded (or saved by the editor).
    TextureProjectorSnapshot lastSaved;

    bool releaseOnDestroy = true;
    std::string customization;   // the snapshot text last set
    float factor = 0.0f;         // its resolution factor
    int releases = 0;

    // The customisation of an unpainted car: none until liveries exist.
    static std::string GetBasic();
    // The stored customisation of a car: the profile text key + "_projector".
    static std::string GetLocalTexture(const std::string& key);
    void Set(const std::string& snapshot, float resolutionFactor);
    // Reads a snapshot text into lastSaved; a text that cannot be read leaves it as it was.
    void Load(const std::string& text);
    void ReleaseOld() { ++releases; }
    // Returns its render textures to the pool (none yet).
    void Release() { ++releases; }
    void Clear();
};
