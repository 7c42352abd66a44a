#pragma once
// Draws the widgets below it: an alpha shared by all of them and an optional clipping
// rectangle (clipRange: centre x, y and width, height in the panel's local space) with
// soft edges. Widgets belong to the nearest panel above them.
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Vector4.h"

namespace engine {

class UIWidget;
struct Bounds;

class UIPanel : public Behaviour {
public:
    enum class Clipping { None, HardClip, AlphaClip, SoftClip };

    UIPanel() = default;
    UIPanel(const UIPanel& other) = default;
    ~UIPanel() override;

    Clipping clipping = Clipping::None;
    Vector4 clipRange;               // x, y: centre; z, w: size
    Vector2 clipSoftness{40.0f, 40.0f};
    bool depthPass = false;

    float alpha() const { return alpha_; }
    void SetAlpha(float a) { alpha_ = Mathf::Clamp01(a); }
    bool clipsContent() const { return clipping != Clipping::None; }

    // Live widgets this panel draws.
    std::vector<UIWidget*> widgets() const;
    // Inside the clip rectangle (always true without clipping).
    bool IsVisible(Vector3 worldPosition) const;
    // Any part of the quad inside.
    bool IsVisible(Vector3 a, Vector3 b, Vector3 c, Vector3 d) const;
    // Rebuilds every widget it draws.
    void Refresh();

    // How far content spanning min..max (panel space) must move to lie within the clip area.
    Vector3 CalculateConstrainOffset(Vector2 min, Vector2 max) const;
    // Moves target so that its bounds lie inside the clip area; true when it moved.
    bool ConstrainTargetToBounds(Transform* target, const Bounds& targetBounds, bool immediate);

    // The nearest panel at or above t; with create, one is added to the root when none.
    static UIPanel* Find(Transform* t, bool create = true);
    static const std::vector<UIPanel*>& All();
    int order() const { return order_; }

protected:
    void OnCreate() override;
    void OnDestroyed() override;

private:
    float alpha_ = 1.0f;
    int order_ = 0;
};

} // namespace engine
