#pragma once
// Switchable handling presets: each state overrides a few control values by name and
// leaving Normal saves the values it overrides, so returning to Normal restores them.
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Ref.h"

class CarControl;
class CarSound;

class CarPhysicsController : public engine::Behaviour {
public:
    enum class CarPhysicsState : int { Normal = 0, SlowMotion = 1, SideWheel = 2, Noose = 3, Drift = 4 };

    struct physicsValue {
        std::string valueName;
        float orginalValue = 0.0f;
        float slowMotionValue = -1.0f;
        float sideWheelValue = -1.0f;
        float nooseValue = -1.0f;
        float driftValue = -1.0f;
    };

    engine::Ref<CarSound> carSound;
    engine::Ref<CarControl> carControl;
    std::vector<physicsValue> physicsValues;
    CarPhysicsState mCarPhysicsState = CarPhysicsState::Normal;

    CarPhysicsState carPhysicsState() const { return mCarPhysicsState; }
    void SetCarPhysicsState(CarPhysicsState state);

    // Sends the state to the room while connected (owner only); applies it directly offline.
    void ChangeState(int state);
    // The room's call: only the car's owner may send it, and only a state 0..4.
    void ChangeStateRPC(int state, int sender, int owner);

    void changePhysicsState(CarPhysicsState state);
    void setValue(const std::string& name, float value);
    float getValue(const std::string& name);

    // What the controller needs of the room: connection, ownership, sending the call.
    struct Room {
        bool (*connected)() = nullptr;
        bool (*ownsView)(const CarPhysicsController&) = nullptr;
        void (*send)(CarPhysicsController&, int state) = nullptr;
        // Hooks the call's receiver to the car's view; false when the car has none.
        bool (*listen)(CarPhysicsController&) = nullptr;
    };
    static Room room;

    void OnCreate() override;
    void OnStart() override;
    void RemapReferences(const engine::ReferenceMap& map) override;

private:
    bool listening_ = false;
    static float StateNumber(const physicsValue& v, CarPhysicsState state);
};
