#pragma once
// A loading indicator made of labels: with N labels, label i fades in over the i-th N-th of
// the progress; animated, the progress swings with the real clock.
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Ref.h"

namespace engine {
class Transform;
class UILabel;
} // namespace engine

class NewsLoading : public engine::Behaviour {
public:
    float progress = 100.0f;
    float lastprogress = 0.0f;
    std::vector<engine::Ref<engine::Transform>> children;   // labels in order
    engine::Ref<engine::UILabel> colorPreview;
    bool animate = false;

    // The alpha of child i of n at a progress (100 / n as reals).
    static float ChildAlpha(float progress, int i, int n);
    void Step();

protected:
    void OnStart() override;
    void OnFrame() override { Step(); }
    void RemapReferences(const engine::ReferenceMap& map) override;
};
