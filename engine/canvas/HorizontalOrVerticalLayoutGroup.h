#pragma once
// Base of the row and column layout groups of the canvas model. The canvas pass runs a
// dirty group's steps: inputs bottom-up (x, then y), placements top-down (x, then y).
// A group is dirty after a setter, a change of its children (added, removed, activated,
// reordered), a child element's setter, or a change of its own size.
#include <cstdint>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/RectOffset.h"
#include "engine/canvas/TextAnchor.h"

namespace engine {

class RectTransform;

class HorizontalOrVerticalLayoutGroup : public Behaviour {
public:
    HorizontalOrVerticalLayoutGroup() = default;
    HorizontalOrVerticalLayoutGroup(const HorizontalOrVerticalLayoutGroup& other);

    const RectOffset& padding() const { return padding_; }
    void SetPadding(const RectOffset& padding);
    float spacing() const { return spacing_; }
    void SetSpacing(float spacing);
    TextAnchor childAlignment() const { return childAlignment_; }
    void SetChildAlignment(TextAnchor alignment);
    bool childForceExpandWidth() const { return forceExpandWidth_; }
    void SetChildForceExpandWidth(bool expand);
    bool childForceExpandHeight() const { return forceExpandHeight_; }
    void SetChildForceExpandHeight(bool expand);

    void SetDirty() { dirty_ = true; }
    // Dirty now, counting changes of children and size since the last layout.
    bool CheckDirty();
    void MarkLaidOut();

    // The layout steps. The base's horizontal input step collects the children first.
    virtual void CalculateLayoutInputHorizontal();
    virtual void CalculateLayoutInputVertical() = 0;
    virtual void SetLayoutHorizontal() = 0;
    virtual void SetLayoutVertical() = 0;

    // The group's own sizes as its parent's layout sees them, as last calculated.
    float GetTotalMinSize(int axis) const { return totalMin_[axis]; }
    float GetTotalPreferredSize(int axis) const { return totalPreferred_[axis]; }
    float GetTotalFlexibleSize(int axis) const { return totalFlexible_[axis]; }

    // A child's sizes on an axis: its element's set values, else a group on it (its
    // totals), else 0; preferred is never below min; force expand makes flexible at least 1.
    static void GetChildSizes(const RectTransform* child, int axis, bool forceExpand, float& min, float& preferred,
                              float& flexible);

    RectTransform* rectTransform() const;
    // Active children that do not ignore layout, in child order.
    const std::vector<RectTransform*>& rectChildren() const { return rectChildren_; }

protected:
    void OnCreate() override;
    void OnTransformChildrenChanged() override { SetDirty(); }

    // The row (isVertical false) or column steps, visiting the children first to last, or
    // last to first when reversed.
    void CalcAlongAxis(int axis, bool isVertical, bool reversed);
    void SetChildrenAlongAxis(int axis, bool isVertical, bool reversed);
    float GetStartOffset(int axis, float requiredSpaceWithoutPadding) const;
    // Anchors the child to the group's top-left corner, its edge pos from the left (x) or top (y).
    void SetChildAlongAxis(RectTransform* child, int axis, float pos, float size) const;
    void SetLayoutInputForAxis(float min, float preferred, float flexible, int axis);
    float AlignmentOnAxis(int axis) const;
    bool ForceExpand(int axis) const { return axis == 0 ? forceExpandWidth_ : forceExpandHeight_; }

private:
    std::uint64_t ChildrenSignature() const;

    RectOffset padding_;
    float spacing_ = 0.0f;
    TextAnchor childAlignment_ = TextAnchor::UpperLeft;
    bool forceExpandWidth_ = true;
    bool forceExpandHeight_ = true;
    float totalMin_[2] = {0, 0}, totalPreferred_[2] = {0, 0}, totalFlexible_[2] = {0, 0};
    std::vector<RectTransform*> rectChildren_;
    bool dirty_ = true;
    std::uint64_t signature_ = 0;
    float laidWidth_ = -1.0f, laidHeight_ = -1.0f;
};

} // namespace engine
