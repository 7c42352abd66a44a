#pragma once
// "MainmenuGarage" until the garage is built: it only says that it opened.
namespace content {

void RegisterGaragePlaceholder();

} // namespace content
