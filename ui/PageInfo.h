#pragma once
// A page's title, shown by the page strip.
#include <string>

#include "engine/Behaviour.h"

class PageInfo : public engine::Behaviour {
public:
    std::string title;

    const std::string& Title() const { return title; }
    void SetTitle(const std::string& value) { title = value; }
};
