#pragma once
// The top of a UI hierarchy: scales itself so that one unit below it is one pixel of a
// screen of the chosen height, for a UI camera with an orthographic size of 1.
#include <vector>

#include "engine/Behaviour.h"

namespace engine {

class UIRoot : public Behaviour {
public:
    enum class Scaling { PixelPerfect, FixedSize, FixedSizeOnMobiles };

    Scaling scalingStyle = Scaling::PixelPerfect;
    int manualHeight = 720;
    int minimumHeight = 320;
    int maximumHeight = 1536;

    // The height the UI is laid out for.
    int activeHeight() const;
    // Pixels of layout per screen pixel.
    float pixelSizeAdjustment() const;
    void UpdateScale();
    static const std::vector<UIRoot*>& list();

    UIRoot() = default;
    UIRoot(const UIRoot& o) = default;
    ~UIRoot() override;

protected:
    void OnCreate() override;
    void OnDestroyed() override;
    void OnStart() override { UpdateScale(); }
    void OnFrame() override { UpdateScale(); }
};

} // namespace engine
