/*
 * Forwards the layout passes to the base group's shared calculations, with axis 0 for the
 * horizontal passes and 1 for the vertical ones; the final true asks for the reversed child order.
 */
#include "inhouse/RightHorizontalLayoutGroup.h"

namespace QVStandardExt::HUD {

void RightHorizontalLayoutGroup::CalculateLayoutInputHorizontal() {
    engine::HorizontalOrVerticalLayoutGroup::CalculateLayoutInputHorizontal();
    CalcAlongAxis(0, false, true);
}
void RightHorizontalLayoutGroup::CalculateLayoutInputVertical() { CalcAlongAxis(1, false, true); }
void RightHorizontalLayoutGroup::SetLayoutHorizontal() { SetChildrenAlongAxis(0, false, true); }
void RightHorizontalLayoutGroup::SetLayoutVertical() { SetChildrenAlongAxis(1, false, true); }

} // namespace QVStandardExt::HUD
