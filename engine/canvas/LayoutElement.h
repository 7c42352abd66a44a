#pragma once
// Sizes a child reports to its layout group; -1 leaves a value unset. Setters mark the
// parent's group for layout.
#include "engine/Behaviour.h"

namespace engine {

class LayoutElement : public Behaviour {
public:
    float minWidth() const { return minWidth_; }
    float minHeight() const { return minHeight_; }
    float preferredWidth() const { return preferredWidth_; }
    float preferredHeight() const { return preferredHeight_; }
    float flexibleWidth() const { return flexibleWidth_; }
    float flexibleHeight() const { return flexibleHeight_; }
    bool ignoreLayout() const { return ignoreLayout_; }
    void SetMinWidth(float v) { Set(minWidth_, v); }
    void SetMinHeight(float v) { Set(minHeight_, v); }
    void SetPreferredWidth(float v) { Set(preferredWidth_, v); }
    void SetPreferredHeight(float v) { Set(preferredHeight_, v); }
    void SetFlexibleWidth(float v) { Set(flexibleWidth_, v); }
    void SetFlexibleHeight(float v) { Set(flexibleHeight_, v); }
    void SetIgnoreLayout(bool v);

    // The value on an axis (0 x, 1 y): min, preferred or flexible; -1 when unset.
    float Min(int axis) const { return axis == 0 ? minWidth_ : minHeight_; }
    float Preferred(int axis) const { return axis == 0 ? preferredWidth_ : preferredHeight_; }
    float Flexible(int axis) const { return axis == 0 ? flexibleWidth_ : flexibleHeight_; }

private:
    void Set(float& field, float value);
    void MarkParentDirty();

    float minWidth_ = -1.0f, minHeight_ = -1.0f;
    float preferredWidth_ = -1.0f, preferredHeight_ = -1.0f;
    float flexibleWidth_ = -1.0f, flexibleHeight_ = -1.0f;
    bool ignoreLayout_ = false;
};

} // namespace engine
