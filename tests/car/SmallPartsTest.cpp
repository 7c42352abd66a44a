// The drag area that holds the garage orbit, and the leftover drift helper.
#include <gtest/gtest.h>

#include "CarFixture.h"
#include "car/vehicle/AxleSupport.h"
#include "car/vehicle/DragDummy.h"
#include "car/vehicle/DriftBehaviour.h"
#include "garage/CameraRotate.h"
#include "support/LogCapture.h"

namespace {

TEST_F(CarFixture, DragAreaHoldsTheOrbitOnPressAndDrag) {
    auto* orbit = engine::GameObject::Create("Orbit")->AddComponent<CameraRotate>();
    auto* area = engine::GameObject::Create("DragArea")->AddComponent<DragDummy>();
    for (const char* message : {"OnPress", "OnDrag"}) {
        // Zeroed before each message, so the 0.5 set by OnPress can't pass for the result of
        // OnDrag.
        orbit->DisableRotating = 0.0f;
        // The two messages carry different payloads, a bool for OnPress and a Vector2 for OnDrag,
        // so each handler is reached by name with its own argument type.
        if (std::string(message) == "OnPress") area->gameObject()->SendMessage(message, engine::Value(true));
        else area->gameObject()->SendMessage(message, engine::Value(engine::Vector2(3, 4)));
        EXPECT_FLOAT_EQ(orbit->DisableRotating, 0.5f) << message;
    }
    // Destroyed at once, so the direct call below runs with no CameraRotate left.
    engine::DestroyImmediate(orbit->gameObject());
    area->OnPress(true);   // no garage camera: nothing to hold
}

TEST_F(CarFixture, LeftoverPartsOnlyReport) {
    DebugLogCapture debug;
    Car car = Spawn();
    car.object->AddComponent<DriftBehaviour>();
    auto* axle = car.object->AddComponent<AxleSupport>();
    auto* shown = engine::GameObject::Create("RearOnly");
    axle->ActivateOnRearWheel.push_back(engine::Ref<engine::GameObject>(shown));
    Steps(1);
    axle->OnFourWheel();
    axle->OnRearWheel();
    EXPECT_TRUE(shown->activeSelf());
    // An exact count of one fails both when the message is missing and when it is logged on a
    // later call or step.
    EXPECT_EQ(debug.CountExact("Is this used??"), 1u);
}

} // namespace
