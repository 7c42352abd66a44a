#include "content/TestCarAI.h"

#include "car/vehicle/AI4UlvekVehiclePhysics.h"
#include "content/TestCar.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"

namespace content {

void ConfigureTestCarAI(AI4UlvekVehiclePhysics& driver, const TestCarAIOptions& options) {
    ProRacingAI& ai = driver.AI;
    ai.racingLineFiles.clear();
    if (options.lineFromFile) ai.racingLineFiles.push_back(engine::Resources::Load<engine::TextAsset>("TestTrack"));
    ai.distance = ProRacingAI::Distance::Distance2D;
    ai.vehicleSize = 4.2f;
    ai.marginOfError = 1.0f;
    // Chosen once with the test car on "TestTrack": a drift only above 8 degrees of slip (the
    // car slides a little in every corner) and a firm pull back from the borders.
    ai.traits = DriverTraits{};
    ai.traits.driftThreshold = 8.0f;
    ai.traits.trackLimitsSteering = 0.5f;
    ai.respawn = RespawnParameters{};
    ai.respawn.respawnOnStuck = true;
}

engine::GameObject* BuildTestCarAI(engine::Vector3 position, engine::Quaternion rotation, const TestCarAIOptions& options) {
    engine::GameObject* car = BuildTestCar(position, rotation);
    car->SetName("TestCarAI");
    car->SetActive(false);   // the driver starts once configured
    ConfigureTestCarAI(*car->AddComponent<AI4UlvekVehiclePhysics>(), options);
    car->SetActive(true);
    return car;
}

void RegisterTestCarAITemplate() {
    engine::Resources::RegisterTemplate("Cars/TestCarAI", [] { return BuildTestCarAI(engine::Vector3::zero()); });
}

} // namespace content
