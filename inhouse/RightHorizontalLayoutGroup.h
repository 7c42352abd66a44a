#pragma once
// A row for right-to-left screens: laid out like the horizontal group, but visiting the
// children last to first, so the first child ends at the right.
#include "engine/canvas/HorizontalOrVerticalLayoutGroup.h"

namespace QVStandardExt::HUD {

class RightHorizontalLayoutGroup : public engine::HorizontalOrVerticalLayoutGroup {
public:
    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override;
    void SetLayoutHorizontal() override;
    void SetLayoutVertical() override;
};

} // namespace QVStandardExt::HUD
