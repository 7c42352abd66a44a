/*
 * Passes the grass state on to the car's visuals and sets up its dirt projectors to suit the
 * level. An OnGrass message stores the state, forwards it and then reapplies the projectors,
 * because grass affects whether sand dirt shows.
 */
#include "car/vehicle/SkidChange.h"

#include "car/vehicle/CarVisuals.h"
#include "engine/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/Projector.h"
#include "startup/SceneParameters.h"

SkidChange::SkidChange() { RegisterMessage("OnGrass", &SkidChange::OnGrass); }

void SkidChange::OnStart() {
    if (!carVisuals) carVisuals = GetComponent<CarVisuals>();
}

void SkidChange::OnGrass(bool on) {
    onGrass = on;
    if (!carVisuals) carVisuals = GetComponent<CarVisuals>();
    if (CarVisuals* v = carVisuals.get()) v->onGrass = on;
    ApplySandAndSnow();
}

void SkidChange::ApplySandAndSnow() {
    const bool snow = SceneParameters::ParamExist("Snow");
    // Grass hides sand dirt but not snow dirt.
    const bool sand = SceneParameters::ParamExist("Sand") && !onGrass;
    std::vector<engine::GameObject*> all;
    gameObject()->CollectHierarchy(all, true);
    for (engine::GameObject* g : all) {
        if (g->name() != "Projector_Dirt") continue;
        g->SetActive(snow || sand);
        auto* projector = g->GetComponent<engine::Projector>();
        if (!projector) continue;
        projector->SetEnabled(snow || sand);
        // Snow wins when both parameters exist. The colour is left untouched while the projector
        // is hidden.
        if ((snow || sand) && projector->material) projector->material->SetColor(snow ? kSnowDirt : kSandDirt);
    }
}
