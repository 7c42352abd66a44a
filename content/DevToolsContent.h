#pragma once
// The developer tools of a development run (--dev): the scene "DevTools" and the garage's
// "Developer Button" that opens it.
namespace engine { class GameObject; }

namespace content {

void RegisterDevToolsContent();
// Beside the garage's settings entry; nothing outside a development run.
void BuildDeveloperEntry(engine::GameObject* parent);

} // namespace content
