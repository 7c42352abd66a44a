/*
 * Measures and places the children of a row or column. The horizontal input step collects the
 * children taking part, CalcAlongAxis turns their sizes into the group's totals, and
 * SetChildrenAlongAxis later shares the group's real size among them using those totals. The input
 * steps must therefore run before the placement steps, and inner groups before outer ones, since a
 * parent reads a nested group's stored totals. Dirtiness combines an explicit flag with a
 * comparison against the child signature and size recorded by MarkLaidOut.
 */
#include "engine/canvas/HorizontalOrVerticalLayoutGroup.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/Mathf.h"
#include "engine/Transform.h"
#include "engine/canvas/LayoutElement.h"
#include "engine/canvas/RectTransform.h"

namespace engine {
namespace {

// Tests the child's own active flag, so an inactive ancestor does not drop it from the layout. A
// disabled LayoutElement cannot exclude its object.
bool TakesPart(const Transform* child) {
    if (!child->gameObject()->activeSelf()) return false;
    if (!child->GetComponent<RectTransform>()) return false;
    const auto* element = child->GetComponent<LayoutElement>();
    return !(element && element->isActiveAndEnabled() && element->ignoreLayout());
}

// Negative means unset, while 0 is a real value: own 0 wins over a group's 40, own -1 gives 40.
float Pick(float own, float fromGroup) { return own >= 0.0f ? own : fromGroup; }

} // namespace

// Copies the settings only. Child pointers, totals and the recorded signature keep their defaults,
// so the copy starts dirty and does not point at the original's children.
HorizontalOrVerticalLayoutGroup::HorizontalOrVerticalLayoutGroup(const HorizontalOrVerticalLayoutGroup& other)
    : Behaviour(other), padding_(other.padding_), spacing_(other.spacing_), childAlignment_(other.childAlignment_),
      forceExpandWidth_(other.forceExpandWidth_), forceExpandHeight_(other.forceExpandHeight_) {}

void HorizontalOrVerticalLayoutGroup::OnCreate() {
    if (!GetComponent<RectTransform>()) gameObject()->AddComponent<RectTransform>();
}

RectTransform* HorizontalOrVerticalLayoutGroup::rectTransform() const { return GetComponent<RectTransform>(); }

void HorizontalOrVerticalLayoutGroup::SetPadding(const RectOffset& padding) {
    // Setting an equal value leaves the group clean and avoids a needless layout; the other
    // setters do the same.
    if (padding_ == padding) return;
    padding_ = padding;
    SetDirty();
}
void HorizontalOrVerticalLayoutGroup::SetSpacing(float spacing) {
    if (spacing_ == spacing) return;
    spacing_ = spacing;
    SetDirty();
}
void HorizontalOrVerticalLayoutGroup::SetChildAlignment(TextAnchor alignment) {
    if (childAlignment_ == alignment) return;
    childAlignment_ = alignment;
    SetDirty();
}
void HorizontalOrVerticalLayoutGroup::SetChildForceExpandWidth(bool expand) {
    if (forceExpandWidth_ == expand) return;
    forceExpandWidth_ = expand;
    SetDirty();
}
void HorizontalOrVerticalLayoutGroup::SetChildForceExpandHeight(bool expand) {
    if (forceExpandHeight_ == expand) return;
    forceExpandHeight_ = expand;
    SetDirty();
}

// Folds each child's id and whether it takes part into one running value. The multiplication after
// each xor makes the order count, so reordering shows up as well as adding, removing, or toggling
// a child or its ignoreLayout.
std::uint64_t HorizontalOrVerticalLayoutGroup::ChildrenSignature() const {
    std::uint64_t h = 1469598103934665603ull;
    auto mix = [&h](std::uint64_t v) { h = (h ^ v) * 1099511628211ull; };
    for (const Transform* child : transform()->children()) {
        mix(child->GetInstanceID());
        mix(TakesPart(child) ? 1 : 2);
    }
    return h;
}

// A detected difference is stored in dirty_, so the group stays dirty until MarkLaidOut even if
// the size changes back meanwhile.
bool HorizontalOrVerticalLayoutGroup::CheckDirty() {
    if (const RectTransform* rt = rectTransform()) {
        const Rect r = rt->rect();
        if (r.width != laidWidth_ || r.height != laidHeight_) dirty_ = true;
    }
    if (ChildrenSignature() != signature_) dirty_ = true;
    return dirty_;
}

// Belongs after the placement steps: it records the children and size that the next CheckDirty
// compares against, and drops dirty marks set before it.
void HorizontalOrVerticalLayoutGroup::MarkLaidOut() {
    dirty_ = false;
    signature_ = ChildrenSignature();
    if (const RectTransform* rt = rectTransform()) {
        const Rect r = rt->rect();
        laidWidth_ = r.width;
        laidHeight_ = r.height;
    }
}

void HorizontalOrVerticalLayoutGroup::CalculateLayoutInputHorizontal() {
    rectChildren_.clear();
    for (Transform* child : transform()->children())
        if (TakesPart(child)) rectChildren_.push_back(child->GetComponent<RectTransform>());
}

// Each value is resolved separately, so an element may set only min and leave the rest to a group
// on the same child. With element min 50, preferred unset and group preferred 30, preferred first
// becomes 30 and is then raised to 50.
void HorizontalOrVerticalLayoutGroup::GetChildSizes(const RectTransform* child, int axis, bool forceExpand, float& min,
                                                    float& preferred, float& flexible) {
    float groupMin = 0.0f, groupPreferred = 0.0f, groupFlexible = 0.0f;
    if (const auto* group = child->GetComponent<HorizontalOrVerticalLayoutGroup>(); group && group->isActiveAndEnabled()) {
        groupMin = group->GetTotalMinSize(axis);
        groupPreferred = group->GetTotalPreferredSize(axis);
        groupFlexible = group->GetTotalFlexibleSize(axis);
    }
    const auto* element = child->GetComponent<LayoutElement>();
    // A disabled element counts as absent, leaving the group's totals or 0.
    if (element && !element->isActiveAndEnabled()) element = nullptr;
    min = element ? Pick(element->Min(axis), groupMin) : groupMin;
    preferred = element ? Pick(element->Preferred(axis), groupPreferred) : groupPreferred;
    flexible = element ? Pick(element->Flexible(axis), groupFlexible) : groupFlexible;
    preferred = std::max(min, preferred);
    if (forceExpand) flexible = std::max(flexible, 1.0f);
}

float HorizontalOrVerticalLayoutGroup::AlignmentOnAxis(int axis) const {
    return axis == 0 ? AnchorFractionX(childAlignment_) : AnchorFractionY(childAlignment_);
}

float HorizontalOrVerticalLayoutGroup::GetStartOffset(int axis, float requiredSpaceWithoutPadding) const {
    const float required = requiredSpaceWithoutPadding + static_cast<float>(axis == 0 ? padding_.horizontal() : padding_.vertical());
    const Rect r = rectTransform()->rect();
    const float available = axis == 0 ? r.width : r.height;
    const float start = static_cast<float>(axis == 0 ? padding_.left : padding_.top);
    // The alignment fraction shares out the space left over. Width 200, padding 10 on each side,
    // required 100 and fraction 0.5 give 10 + (200 - 120) * 0.5 = 50. When the content is too big
    // the leftover is negative, and any fraction above 0 shifts the start back.
    return start + (available - required) * AlignmentOnAxis(axis);
}

void HorizontalOrVerticalLayoutGroup::SetChildAlongAxis(RectTransform* child, int axis, float pos, float size) const {
    if (!child) return;
    // With both anchors on one point the parent's size adds nothing, so sizeDelta is the child's
    // actual size.
    child->anchorMin = Vector2(0.0f, 1.0f);
    child->anchorMax = Vector2(0.0f, 1.0f);
    if (axis == 0) {
        child->sizeDelta.x = size;
        child->anchoredPosition.x = pos + size * child->pivot.x;
    } else {
        child->sizeDelta.y = size;
        // y grows upwards while pos counts down from the top: pos 10, size 20 and pivot 0.5 give
        // -20, which puts the top edge 10 below the group's top.
        child->anchoredPosition.y = -pos - size * (1.0f - child->pivot.y);
    }
}

void HorizontalOrVerticalLayoutGroup::SetLayoutInputForAxis(float min, float preferred, float flexible, int axis) {
    totalMin_[axis] = min;
    totalPreferred_[axis] = preferred;
    totalFlexible_[axis] = flexible;
}

void HorizontalOrVerticalLayoutGroup::CalcAlongAxis(int axis, bool isVertical, bool reversed) {
    const float padding = static_cast<float>(axis == 0 ? padding_.horizontal() : padding_.vertical());
    float totalMin = padding, totalPreferred = padding, totalFlexible = 0.0f;
    // False on the axis the children follow (x for a row, y for a column), true on the one across
    // it.
    const bool alongOtherAxis = isVertical != (axis == 1);
    const int n = static_cast<int>(rectChildren_.size());
    for (int k = 0; k < n; ++k) {
        const RectTransform* child = rectChildren_[static_cast<std::size_t>(reversed ? n - 1 - k : k)];
        float min, preferred, flexible;
        GetChildSizes(child, axis, ForceExpand(axis), min, preferred, flexible);
        if (alongOtherAxis) {
            // Across the line the largest child decides, so padding is added to each candidate
            // instead of once to a sum.
            totalMin = std::max(min + padding, totalMin);
            totalPreferred = std::max(preferred + padding, totalPreferred);
            totalFlexible = std::max(flexible, totalFlexible);
        } else {
            totalMin += min + spacing_;
            totalPreferred += preferred + spacing_;
            totalFlexible += flexible;
        }
    }
    // The loop added a spacing after every child, one too many: three children of 30 with spacing
    // 5 give 105, then 100. An empty group keeps just its padding.
    if (!alongOtherAxis && n > 0) {
        totalMin -= spacing_;
        totalPreferred -= spacing_;
    }
    SetLayoutInputForAxis(totalMin, std::max(totalMin, totalPreferred), totalFlexible, axis);
}

void HorizontalOrVerticalLayoutGroup::SetChildrenAlongAxis(int axis, bool isVertical, bool reversed) {
    const Rect r = rectTransform()->rect();
    const float size = axis == 0 ? r.width : r.height;
    const bool alongOtherAxis = isVertical != (axis == 1);
    const int n = static_cast<int>(rectChildren_.size());
    auto childAt = [&](int k) { return rectChildren_[static_cast<std::size_t>(reversed ? n - 1 - k : k)]; };
    if (alongOtherAxis) {
        const float inner = size - static_cast<float>(axis == 0 ? padding_.horizontal() : padding_.vertical());
        for (int k = 0; k < n; ++k) {
            RectTransform* child = childAt(k);
            float min, preferred, flexible;
            GetChildSizes(child, axis, ForceExpand(axis), min, preferred, flexible);
            // A child fills the inner size within its limits. With inner 80, min 20 and preferred
            // 50 it gets 50, or 80 if flexible; a min above the inner size wins and the child
            // overflows.
            const float required = Mathf::Clamp(inner, min, flexible > 0.0f ? size : preferred);
            SetChildAlongAxis(child, axis, GetStartOffset(axis, required), required);
        }
        return;
    }
    float pos = static_cast<float>(axis == 0 ? padding_.left : padding_.top);
    const float totalMin = GetTotalMinSize(axis), totalPreferred = GetTotalPreferredSize(axis);
    const float totalFlexible = GetTotalFlexibleSize(axis);
    float flexibleMultiplier = 0.0f;
    // Space beyond the preferred total goes to flexible children by weight: size 300, preferred
    // 200 and total weight 2 give 50 per unit. With no weight the whole block is aligned instead;
    // padding is subtracted because GetStartOffset adds it again.
    if (size > totalPreferred) {
        if (totalFlexible == 0.0f)
            pos = GetStartOffset(axis, totalPreferred - static_cast<float>(axis == 0 ? padding_.horizontal() : padding_.vertical()));
        else if (totalFlexible > 0.0f)
            flexibleMultiplier = (size - totalPreferred) / totalFlexible;
    }
    float t = 0.0f;
    // t blends from min to preferred: size 150 between totals 100 and 200 gives 0.5. Below the min
    // total it stays 0 and children overflow; the check avoids dividing by zero.
    if (totalMin != totalPreferred) t = Mathf::Clamp01((size - totalMin) / (totalPreferred - totalMin));
    for (int k = 0; k < n; ++k) {
        RectTransform* child = childAt(k);
        float min, preferred, flexible;
        GetChildSizes(child, axis, ForceExpand(axis), min, preferred, flexible);
        const float childSize = min + t * (preferred - min) + flexible * flexibleMultiplier;
        SetChildAlongAxis(child, axis, pos, childSize);
        pos += childSize + spacing_;
    }
}

} // namespace engine
