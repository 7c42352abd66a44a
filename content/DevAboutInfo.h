#pragma once
// The about page's support facts: the build and device label and its copy button.
namespace engine { class GameObject; }

namespace content {

void BuildPlayerIdInfo(engine::GameObject* page);

} // namespace content
