/*
 * Turns a race car template into a display piece for a selector. The old model goes first, then
 * the new one is created, recorded as the chosen car and stripped of its active parts. The caller
 * must keep the returned pointer, since it is the "shown" argument of the next call.
 */
#include "garage/ShowCarModel.h"

#include "core/Debug.h"
#include "core/PlayerPrefsWrapper.h"
#include "engine/Behaviour.h"
#include "engine/GameObject.h"
#include "engine/physics/LayerMask.h"
#include "engine/render/Camera.h"
#include "engine/Transform.h"
#include "garage/ForwardOnCollision.h"

engine::GameObject* ShowCarModel(engine::GameObject* selector, engine::GameObject* shown, const engine::GameObject* templ,
                                 const std::string& name, bool classic) {
    if (shown) engine::Destroy(shown);
    // Checked after the old car is destroyed and before the name is stored: a missing template
    // leaves the selector empty but the saved choice unchanged.
    if (!templ) {
        Debug::LogError("no car template " + name);
        return nullptr;
    }
    engine::Transform* at = selector->transform();
    engine::GameObject* car = engine::Instantiate(templ, at->position(), at->rotation());
    if (classic)
        if (engine::Transform* cone = car->transform()->Find("cone"))
            if (const int layer = engine::LayerMask::NameToLayer("miniMap"); layer >= 0) cone->gameObject()->SetLayer(layer);
    PlayerPrefsWrapper::SetString("car_body_model", name);
    for (engine::Behaviour* behaviour : car->GetComponents<engine::Behaviour>()) behaviour->SetEnabled(false);
    // A car on show draws no views of its own (its dial's corner camera).
    for (engine::Camera* camera : car->GetComponentsInChildren<engine::Camera>(true)) camera->SetEnabled(false);
    // Added after the loop that disables behaviours, otherwise the tap forwarder would be switched
    // off too.
    car->AddComponent<ForwardOnMouseDown>()->to.emplace_back(selector);
    if (classic) {
        for (int i = 0; i < car->transform()->childCount(); ++i) {
            engine::GameObject* child = car->transform()->GetChild(i)->gameObject();
            const std::string& n = child->name();
            if (n == "fire" || n == "Racer" || n == "Footballracer") child->SetActive(false);
        }
    }
    return car;
}
