#pragma once
// The online menu's screens over the garage: the menu with its tabs, the room browser, the
// create-room page and the room players screen, with their generated pictures.
namespace content {

// Registers the screen templates and pictures. Once, from content::RegisterAll.
void RegisterOnlineMenuContent();

} // namespace content
