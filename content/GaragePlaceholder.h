#pragma once
// "MainmenuGarage": the garage scene, its manager and interface, and the line that says it opened.
namespace content {

void RegisterGaragePlaceholder();

} // namespace content
