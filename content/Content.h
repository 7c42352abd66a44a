#pragma once
// Registers every scene builder, object template and asset of the game.
#include <string>

namespace content {

void RegisterAll();
// The scene the game starts in.
std::string FirstScene();

} // namespace content
