#pragma once
// Makes a dialog or waiting indicator from its catalogue row: closes what the row closes,
// loads the template, fills captions and inputs, wires the buttons and fills the slots.
#include <functional>
#include <string>
#include <vector>

#include "ui/DialogTable.h"

namespace engine {
class GameObject;
}

struct DialogArgs {
    engine::GameObject* sender = nullptr;
    std::vector<std::string> texts;
    std::vector<std::function<void()>> actions;
    float timeToDelete = -1.0f;
};

class DialogBuilder {
public:
    // None when the row or its template is missing.
    static engine::GameObject* Show(const std::string& method, const DialogArgs& args);
    static engine::GameObject* Show(const DialogRow& row, const DialogArgs& args);
    static std::string ResourceOf(const DialogRow& row, const DialogArgs& args);
};
