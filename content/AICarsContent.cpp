/*
 * Registers twelve car templates, four models in three qualities, which differ only in name: each
 * lambda clones the same base car and adds an AICar.
 */
#include "content/AICarsContent.h"

#include <string>

#include "ai/AICar.h"
#include "content/SessionContent.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"

namespace content {

void RegisterAICarsContent() {
    RegisterSessionContent();
    for (const char* model : {"Jetfire", "Lunchbox", "SpeedBack", "Aero3s"}) {
        for (const char* quality : {"", "_MED", "_LOW"}) {
            engine::Resources::RegisterTemplate(std::string("AIcars/") + model + quality, [] {
                engine::GameObject* base = engine::Resources::LoadTemplate("Dodge_Challenger");
                // Without the base there is no car to clone; the cast gives both returns the same
                // pointer type.
                if (!base) return static_cast<engine::GameObject*>(nullptr);
                engine::GameObject* car = engine::Instantiate(base);
                car->AddComponent<AICar>();
                return car;
            });
        }
    }
}

} // namespace content
