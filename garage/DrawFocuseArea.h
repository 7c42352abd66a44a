#pragma once
// The focus overlay: frames the hot-spot nearest to the garage camera with four corner marks
// drawn by an overlay camera, and shows that hot-spot's hint label.
#include <array>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Ref.h"
#include "engine/Vector3.h"

namespace engine {
class Camera;
}
class FocusAreaClass;
class UILabelAnimated;

class DrawFocuseArea : public engine::Behaviour {
public:
    engine::Ref<engine::Camera> cam;
    engine::Ref<engine::Camera> targetCam;
    engine::Ref<engine::GameObject> prefabCorner;
    std::vector<engine::Ref<UILabelAnimated>> textHint;
    float maxSize = 100.0f;
    float minSize = 20.0f;
    float Speed = 300.0f;
    float maxDistance = 1.0f;
    std::array<engine::Ref<engine::GameObject>, 4> corners;

    void EnableFocus();
    void DisableFocus();
    // Screen pixels between a hot-spot's box and its frame.
    float Margin(const FocusAreaClass& spot) const;

    void RemapReferences(const engine::ReferenceMap& map) override;

protected:
    void OnActivated() override;
    void OnFrame() override;

private:
    FocusAreaClass* Nearest() const;
    void Frame(FocusAreaClass& spot);
    void PlaceHint(const FocusAreaClass& spot);
    void PlaceCorner(int index, float x, float y);
};
