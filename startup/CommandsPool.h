#pragma once
// Pool membership records of the menu commands (data only).
#include <string>

struct AddToPoolProperty {
    enum class AddType { None = 0, ReplaceLast = 1, ReplaceAll = 2, AddStack = 3 };
    std::string poolName;
    AddType addType = AddType::None;
    std::string dependsOn;
};

struct CommandsPool {};

struct CommandsPoolUndo {
    std::string undoName;
    CommandsPool poolState;
};
