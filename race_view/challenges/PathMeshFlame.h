#pragma once
// The V-shaped "flame" bands: along a path's scored lines (wayPPMeshFlame), growing line by
// line behind the player with a size that follows how well each line was driven, and along
// trails of points fed at run time that burn out (PlayerPathMeshFlame).
#include <memory>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Quaternion.h"
#include "engine/Ref.h"
#include "engine/Vector2.h"
#include "engine/Vector3.h"

namespace engine { class Material; class Mesh; class Transform; }
class wayPointsPath;

// The band's geometry, shared by both: 12 vertices and 4 triangles per line.
struct FlameBand {
    float width = 1.0f;
    float height = 1.0f;
    float maxUValue = 1.0f;
    float vFactor = 1.0f;
    engine::Vector3 flameOffset = engine::Vector3::zero();

    std::vector<engine::Vector3> vertices;
    std::vector<engine::Vector2> uv;
    std::vector<int> triangles;

    void Reset(std::size_t lines);
    // Room for that many lines here and in the mesh.
    void Reserve(std::size_t lines, engine::Mesh& mesh);
    // Line `slot` from s to e with the end rotations and size; returns the end's texture coordinate.
    float Line(std::size_t slot, engine::Vector3 s, engine::Vector3 e, engine::Quaternion rs, engine::Quaternion re, float size, float u0);
    // The square rotation at the ends of line s→e, blended with the lines before and after.
    static engine::Quaternion Square(engine::Vector3 along);
    static engine::Quaternion Blend(engine::Vector3 a, engine::Vector3 b);
    // Into the mesh, in place.
    void Fill(engine::Mesh& mesh) const;
};

class wayPPMeshFlame : public engine::Behaviour {
public:
    float width = 1.0f;
    float height = 1.0f;
    float maxUValue = 1.0f;
    float vFactor = 1.0f;
    engine::Vector3 flameOffset = engine::Vector3::zero();
    bool checkScore = true;
    std::shared_ptr<engine::Material> material;
    float lastPathLength = 0.0f;
    int lastPathCount = 0;
    engine::Ref<wayPointsPath> wpp;

    // The lines scored from the first without a gap (all lines without a path).
    int getPathCount() const;
    void generateMesh();
    // The size each built line was given in the last build.
    const std::vector<float>& sizes() const { return sizes_; }
    engine::Mesh* mesh() const { return mesh_.get(); }

protected:
    void OnStart() override;
    void OnFrame() override { generateMesh(); }
    void RemapReferences(const engine::ReferenceMap& map) override { map.Remap(wpp); }

private:
    engine::Transform* Points() const;   // the path's way points

    std::shared_ptr<engine::Mesh> mesh_;
    FlameBand band_;
    std::vector<engine::Vector3> points_;
    std::vector<float> sizes_;
};

class PlayerPathMeshFlame : public engine::Behaviour {
public:
    struct FlamePart {
        engine::Vector3 position = engine::Vector3::zero();
        float life = 0.0f;   // seconds left
        bool update(float dt) { life -= dt; return life > 0.0f; }
        bool isDead() const { return life <= 0.0f; }
    };
    struct Flame {
        std::vector<FlamePart> flameparts;   // oldest first
        // Ages every point; the first burnt-out point goes. False when none is left.
        bool update(float dt);
    };

    static PlayerPathMeshFlame* Instance();

    float width = 1.0f;
    float height = 1.0f;
    float maxUValue = 1.0f;
    float vFactor = 1.0f;
    float life = 1.0f;
    engine::Vector3 flameOffset = engine::Vector3::zero();
    std::shared_ptr<engine::Material> material;
    int lastPathCount = 0;
    std::vector<Flame> flames;

    // A point for trail index: a new trail when index is the trail count; beyond that the
    // point is dropped (logged).
    void FireItUp(int index, engine::Vector3 position);
    void generateMesh();
    engine::Mesh* mesh() const { return mesh_.get(); }

protected:
    void OnStart() override;
    void OnFrame() override;
    void OnDestroyed() override;

private:
    static PlayerPathMeshFlame* instance_;
    std::shared_ptr<engine::Mesh> mesh_;
    FlameBand band_;
};
