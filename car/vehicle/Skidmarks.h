#pragma once
// One dynamic mesh of tyre marks shared by every car. Sections added by the wheels form
// strips of quads; a ring buffer overwrites the oldest, which fade over its older half.
#include <memory>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Color.h"
#include "engine/Vector2.h"
#include "engine/Vector3.h"
#include "engine/Vector4.h"

namespace engine { class Mesh; }

struct markSection {
    engine::Vector3 pos;
    engine::Vector3 normal;
    engine::Vector4 tangent;
    engine::Vector3 posl;
    engine::Vector3 posr;
    float intensity = 0.0f;
    int lastIndex = -1;
    engine::Color color;
};

class Skidmarks : public engine::Behaviour {
public:
    int maxMarks = 1024;
    float groundOffset = 0.02f;
    int numMarks = 0;
    std::vector<engine::Vector3> vertices;
    std::vector<engine::Vector3> normals;
    std::vector<engine::Vector4> tangents;
    std::vector<engine::Color> colors;
    std::vector<engine::Vector2> uvs;
    std::vector<int> triangles;
    engine::Vector2 uv1 = engine::Vector2(0.0f, 0.0f);
    engine::Vector2 uv2 = engine::Vector2(1.0f, 0.0f);
    engine::Vector2 uv3 = engine::Vector2(0.0f, 1.0f);
    engine::Vector2 uv4 = engine::Vector2(1.0f, 1.0f);
    std::vector<markSection> skidmarks;
    bool updated = false;

    // The new section's number, or -1 when nothing was added.
    int AddSkidMark(engine::Vector3 position, engine::Vector3 normal, float intensity, float width, int lastIndex);
    // Quads drawn by the last rebuild, and how many rebuilds ran.
    int quadCount() const { return quads_; }
    int rebuildCount() const { return rebuilds_; }
    const std::shared_ptr<engine::Mesh>& mesh() const { return mesh_; }
    // The alpha factor of a quad whose previous section has this number.
    float Fade(int lastIndex) const;
    // The mesh as it stands (the late-frame step calls it when a section was added).
    void Rebuild();

    void OnCreate() override;
    void OnLateFrame() override;

private:
    void Allocate();
    void WriteQuad(int k, const markSection& previous, const markSection& current);

    std::shared_ptr<engine::Mesh> mesh_;
    int quads_ = 0;
    int rebuilds_ = 0;
};
