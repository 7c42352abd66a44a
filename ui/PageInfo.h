#pragma once
// A page's title, shown by the page strip.
#include <string>

#include "engine/Behaviour.h"

class PageInfo : public engine::Behaviour {
public:
    std::string title;
};
