#pragma once
// The two looks of a toggle-style button, carried by its direct children: a child whose name
// ends with "_d" (its first "_d" being the last two characters) is the unselected look.
#include <string>

namespace engine { class GameObject; }

struct ToggleLooks {
    static bool IsUnselectedLook(const std::string& childName);
    static void Show(engine::GameObject* button, bool selected);
};
