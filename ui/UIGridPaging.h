#pragma once
// The page strip under a carousel. So far whether it builds one icon per item.
#include "engine/Behaviour.h"

class UIGridPaging : public engine::Behaviour {
public:
    bool createIcons = true;
};
