#pragma once
// Showing a car model on a car selector: the new car in place of the shown one, its
// behaviours off, a tap on it forwarded to the selector.
#include <string>

namespace engine { class GameObject; }

// Destroys shown (when any), creates templ at the selector's pose, stores the model name as
// the chosen car and returns the new car; null (logged) without a template. classic: the
// car's "cone" goes on the minimap layer and its driver and fire children are switched off.
engine::GameObject* ShowCarModel(engine::GameObject* selector, engine::GameObject* shown, const engine::GameObject* templ,
                                 const std::string& name, bool classic);
