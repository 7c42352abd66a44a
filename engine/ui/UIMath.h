#pragma once
// Small math of the toolkit: springs, rectangle constraints, widget bounds.
#include <vector>

#include "engine/Bounds.h"
#include "engine/Vector2.h"

namespace engine {

class Transform;

class UIMath {
public:
    // Share of the way a spring of this strength covers in deltaTime (frame-rate independent).
    static float SpringLerp(float strength, float deltaTime);
    static float SpringLerp(float from, float to, float strength, float deltaTime);
    static Vector3 SpringLerp(Vector3 from, Vector3 to, float strength, float deltaTime);
    // Momentum that decays over deltaTime; returns the movement for this step.
    static Vector3 SpringDampen(Vector3& velocity, float strength, float deltaTime);
    // Offset that moves min..max inside minArea..maxArea (content larger than the area may
    // slide as long as its edges stay outside the area).
    static Vector2 ConstrainRect(Vector2 minRect, Vector2 maxRect, Vector2 minArea, Vector2 maxArea);
    // Bounds of every active widget at or under child, in relativeTo's local space.
    static Bounds CalculateRelativeWidgetBounds(Transform* relativeTo, Transform* child);
    static Bounds CalculateRelativeWidgetBounds(Transform* t) { return CalculateRelativeWidgetBounds(t, t); }
    // The same in world space.
    static Bounds CalculateAbsoluteWidgetBounds(Transform* t);
    // The children a grid or table lays out: active ones only when asked, by name when sorted.
    static std::vector<Transform*> LayoutChildren(Transform* parent, bool hideInactive, bool sorted);
};

} // namespace engine
