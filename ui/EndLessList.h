#pragma once
// An endless row: items that fall too far behind the dragged camera move by the row's whole
// length to its other end; with moveInPlace camera and items shift back together, so the
// camera never strays far from where it started.
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Ref.h"
#include "engine/Vector3.h"

namespace engine {
class UIDraggableCamera;
}

class EndLessList : public engine::Behaviour {
public:
    engine::Ref<engine::UIDraggableCamera> draggableCamera;
    bool moveInPlace = true;
    engine::Vector3 maxRadius;
    engine::Vector3 maxBorder;
    bool ignoreInActive = false;
    engine::Vector3 cameraInitPosition;
    int visibleItem = 1;

    void RemapReferences(const engine::ReferenceMap& map) override;

protected:
    void OnStart() override;
    void OnFrame() override;

private:
    // False when the row cannot be measured (fewer than two counted items): the measures
    // stay as they were.
    bool CalculateMeasures();
    void CollectItems();
    void WrapItems(engine::Vector3 camera);
    void MoveInPlace();

    std::vector<engine::Transform*> items_;   // this frame's counted items
};
