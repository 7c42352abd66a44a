#pragma once
// The "TestTrack" scene on a 0.02 s physics step, with helpers for AI test cars.
#include "ai/ProRacingAI.h"
#include "car/vehicle/AI4UlvekVehiclePhysics.h"
#include "content/TestCarAI.h"
#include "content/TestTrack.h"
#include "engine/GameObject.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/RenderSystem.h"
#include "menus/UILabelInGameNews.h"
#include "support/EngineFixture.h"

class TrackFixture : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        engine::Time::SetFixedDeltaTime(0.02f);
        content::RegisterTestTrackScene();
        LoadTrack();
    }

    // Nothing here looks at the picture: the track is not drawn.
    void LoadTrack() {
        engine::RenderSystem::SetEnabled(false);
        engine::SceneManager::LoadScene("TestTrack");
        RunFrames(1, 0.02);
        // The race board's news asks a web server now and then: not the drivers' business.
        for (auto* ticker : engine::FindObjectsOfType<UILabelInGameNews>()) ticker->SetEnabled(false);
    }

    void TearDown() override {
        engine::RenderSystem::SetEnabled(true);
        EngineFixture::TearDown();
    }

    struct AICar {
        engine::GameObject* object = nullptr;
        AI4UlvekVehiclePhysics* driver = nullptr;
        engine::Rigidbody* body = nullptr;
        ProRacingAI& ai() const { return driver->AI; }
        engine::Vector3 position() const { return object->transform()->position(); }
        float speed() const { return body->velocity().magnitude(); }
    };

    AICar SpawnAt(engine::Vector3 position, engine::Quaternion rotation, const content::TestCarAIOptions& options = {}) {
        AICar car;
        car.object = content::BuildTestCarAI(position, rotation, options);
        car.driver = car.object->GetComponent<AI4UlvekVehiclePhysics>();
        car.body = car.object->GetComponent<engine::Rigidbody>();
        return car;
    }

    AICar SpawnAtStart(const content::TestCarAIOptions& options = {}) {
        return SpawnAt(content::TestTrackStartPosition(), content::TestTrackStartRotation(), options);
    }

    // Whole frames of exactly one physics step each.
    void Steps(int n) { RunFrames(n, 0.02); }
};
