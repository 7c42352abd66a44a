/*
 * Fades three named ceiling lights out while the camera is above kHighCamera and back in when it
 * is not. OnStart collects the lights with their colours; OnFrame moves one shared alpha and lets
 * Apply write it to their materials.
 */
#include "garage/GarageTopLightFade.h"

#include <algorithm>

#include "core/Debug.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"

void GarageTopLightFade::OnStart() {
    for (const char* name : {"Alpha_Glow_1", "Alpha_Glow_2", "Centre_round_Part"}) {
        engine::GameObject* obj = engine::GameObject::Find(name);
        auto* renderer = obj ? obj->GetComponent<engine::Renderer>() : nullptr;
        if (!obj || !renderer || !renderer->material()) {
            Debug::LogError(std::string("Unable to find light ") + name);
            continue;
        }
        // Apply scales from this saved colour, so repeated fades lose nothing.
        topLights.push_back({obj, renderer, renderer->material()->color()});
    }
    mainCam = engine::GameObject::Find("MainCamera");
}

void GarageTopLightFade::OnFrame() {
    if (!mainCam) return;
    const float h = mainCam->transform()->position().y;
    const float dt = engine::Time::deltaTime();
    if (h > kHighCamera) {
        // Once fully faded, the materials are not written again.
        if (topLightAlpha <= 0.0f) return;
        // Alpha changes by one per second, so a full fade takes one second.
        topLightAlpha = std::clamp(topLightAlpha - dt, 0.0f, 1.0f);
    } else {
        if (topLightAlpha >= 1.0f) return;
        topLightAlpha = std::clamp(topLightAlpha + dt, 0.0f, 1.0f);
    }
    Apply();
}

void GarageTopLightFade::Apply() {
    const float a = topLightAlpha;
    for (auto& light : topLights) {
        if (!light.renderer) continue;
        const engine::Color& c = light.orginalColor;
        // At a = 0.5, (0.8, 0.6, 0.4) becomes (0.4, 0.3, 0.2) with alpha 0.5; the original alpha
        // is not used.
        light.renderer->material()->SetColor(engine::Color(c.r * a, c.g * a, c.b * a, a));
    }
}
