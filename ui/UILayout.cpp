#include "ui/UILayout.h"

UILayout::UILayout() { RegisterMessage("OnLayoutChanged", &UILayout::OnLayoutChanged); }
