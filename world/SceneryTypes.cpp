#include "world/SceneryTypes.h"

#include "engine/ComponentTypes.h"
#include "world/Eagle.h"
#include "world/Exploder.h"
#include "world/MysteryRoom.h"

void RegisterSceneryComponentTypes() {
    engine::ComponentTypes::Register<DialogSystemComponent>("DialogSystemComponent");
    engine::ComponentTypes::Register<Exploder>("Exploder");
    engine::ComponentTypes::Register<Eagle>("Eagle");
    engine::ComponentTypes::Register<EagleCall>("EagleCall");
    engine::ComponentTypes::Register<MysteryRoom>("MysteryRoom");
    engine::ComponentTypes::Register<RoomTrigger>("RoomTrigger");
}
