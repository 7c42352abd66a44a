#pragma once
// The garage's paint editor: the "ProjectorNGUI" object with its interface camera, tool bar,
// the decal, body-paint, rim and prop panels with their clips, the handles under their own
// camera, the viewing poses, the garage animator and the customise entry on the garage's
// interface; and the editor's wheel and prop templates and its short messages.
namespace engine {
class GameObject;
}

namespace content {

constexpr int kEditorLayer = 23;   // the editor's interface
constexpr int kGizmoLayer = 24;    // the decal handles

// Into the garage scene being built, after the garage interface (garageGui is "GarageGUI").
void BuildPaintEditor(engine::GameObject* garageGui);
// The customise entry on the garage interface; the editor shows and hides it.
engine::GameObject* BuildCustomizeEntry(engine::GameObject* garageGui);
// The editor's wheel and prop templates and its message templates. Once, with the garage.
void RegisterPaintEditorContent();

} // namespace content
