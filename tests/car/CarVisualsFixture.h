/*
 * Prepares an arena with skid marks, a fixed random seed and audible effects, and spawns cars that
 * carry visuals and sound. Static settings changed for a test are put back in TearDown, so they do
 * not leak into the next one.
 */
#pragma once
// The car fixture with the arena's skid marks and the test car's visuals and sounds.
#include "CarFixture.h"
#include "car/vehicle/CarSound.h"
#include "car/vehicle/CarVisuals.h"
#include "car/vehicle/SkidManager.h"
#include "car/vehicle/Skidmarks.h"
#include "engine/Random.h"
#include "menus/Settings.h"

class CarVisualsFixture : public CarFixture {
protected:
    void SetUp() override {
        // Skips CarFixture's own SetUp, because the arena is built below with skid marks enabled.
        EngineFixture::SetUp();
        engine::Time::SetFixedDeltaTime(0.02f);
        engine::Random::InitState(7);
        Settings::SFXVolume = 1.0f;
        content::TestArenaOptions arena;
        arena.skidMarks = true;
        content::BuildTestArena(arena);
    }
    void TearDown() override {
        CarVisuals::tyreBurstable = false;
        Settings::SFXVolume = 0.0f;
        engine::Time::SetTimeScale(1.0f);
        CarFixture::TearDown();
    }

    struct VisualCar : Car {
        CarVisuals* visuals = nullptr;
        CarSound* sound = nullptr;
    };

    VisualCar SpawnVisual(engine::Vector3 at = engine::Vector3(0, 0.5f, 0), content::TestCarOptions options = {}) {
        options.visualsAndSound = true;
        VisualCar car;
        // Spawn returns the plain Car, so that part is assigned first and the two extra pointers
        // are filled in after.
        static_cast<Car&>(car) = Spawn(at, options);
        car.visuals = car.object->GetComponent<CarVisuals>();
        car.sound = car.object->GetComponent<CarSound>();
        return car;
    }

    Skidmarks* groundMarks() const { return SkidManager::instance->skidMark.get(); }
    Skidmarks* grassMarks() const { return SkidManager::instance->skidMarkGrass.get(); }

    // A handbrake slide: up to speed, then full lock with the handbrake.
    void Slide(const Car& car, int accelerateSteps = 100, int slideSteps = 60) {
        // The steering and handbrake stay applied on return; a caller that wants the car straight
        // again must release them.
        car.control->motorInput = 1.0f;
        Steps(accelerateSteps);
        car.control->motorInput = 0.0f;
        car.control->steerInput = 1.0f;
        car.control->handbrakeInput = 1.0f;
        Steps(slideSteps);
    }
};
