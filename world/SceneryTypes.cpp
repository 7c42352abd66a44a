/*
 * Connects scenery component classes with the names used to look them up, and answers whether a
 * screen point touches the interface.
 */
#include "world/SceneryTypes.h"

#include "engine/ComponentTypes.h"
#include "engine/Vector2.h"
#include "engine/ui/UICamera.h"
#include "world/Eagle.h"
#include "world/Exploder.h"
#include "world/MysteryRoom.h"
#include "world/PropAnimations.h"
#include "world/ReactiveScenery.h"

void RegisterSceneryComponentTypes() {
    // The string is the lookup key, separate from the class name in the code: renaming a class
    // here does not change what callers must ask for, while changing the string breaks their
    // lookups.
    engine::ComponentTypes::Register<DialogSystemComponent>("DialogSystemComponent");
    engine::ComponentTypes::Register<Exploder>("Exploder");
    engine::ComponentTypes::Register<Eagle>("Eagle");
    engine::ComponentTypes::Register<EagleCall>("EagleCall");
    engine::ComponentTypes::Register<MysteryRoom>("MysteryRoom");
    engine::ComponentTypes::Register<RoomTrigger>("RoomTrigger");
    engine::ComponentTypes::Register<WalkAtClick>("WalkAtClick");
    engine::ComponentTypes::Register<ChatOnClick>("ChatOnClick");
    engine::ComponentTypes::Register<CharacterAnimEvent>("CharacterAnimEvent");
    engine::ComponentTypes::Register<MummyEye>("MummyEye");
    engine::ComponentTypes::Register<HalweenBats>("HalweenBats");
    engine::ComponentTypes::Register<reactionManager>("reactionManager");
}

bool TapOnInterface(float x, float y) {
    // Raycast needs somewhere to put its hit, but only the yes or no is passed on.
    engine::UIHit hit;
    return engine::UICamera::Raycast(engine::Vector2(x, y), hit);
}
