#pragma once
// The classic decal editor: a canvas screen over the garage editor with ProjectorUI, its move
// and rotate-and-scale handles, picture tiles, placed-decal buttons and tools.
namespace engine {
class GameObject;
}

namespace content {

// Builds the screen in the current scene when it is not there yet and opens it: the garage
// editor's interface is put away until the screen's back button closes it again.
void OpenClassicEditor();
// The screen's root in the current scene, or null before it was first opened.
engine::GameObject* ClassicEditorScreen();

} // namespace content
