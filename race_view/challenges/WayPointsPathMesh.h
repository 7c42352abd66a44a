#pragma once
// The flat ribbon along a path's way points (the object's children) that shows where to
// drive, coloured by a 2 x 2 texture; rebuilt in place only when the way points move.
#include <memory>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Color.h"
#include "engine/Vector3.h"

namespace engine { class Mesh; }

class wayPointsPathMesh : public engine::Behaviour {
public:
    float width = 1.0f;   // half the ribbon's width
    engine::Color color1{0.0f, 0.0f, 1.0f, 1.0f};
    engine::Color color2{1.0f, 0.0f, 0.0f, 1.0f};
    engine::Color color3{0.0f, 0.0f, 0.0f, 1.0f};
    engine::Color color4{1.0f, 1.0f, 1.0f, 1.0f};
    float lastPathLength = 0.0f;

    void generateMesh();
    float getPathLength() const;
    // The ribbon's vertices for these points: 6 per point, 6 per line from index 6k.
    static void BuildRibbon(const std::vector<engine::Vector3>& points, float halfWidth, std::vector<engine::Vector3>& vertices,
                            std::vector<engine::Vector2>& uv, std::vector<int>& triangles);
    engine::Mesh* mesh() const { return mesh_.get(); }

protected:
    void OnStart() override;
    void OnFrame() override { generateMesh(); }

private:
    std::shared_ptr<engine::Mesh> mesh_;
    std::vector<engine::Vector3> points_;
};
