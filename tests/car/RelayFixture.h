/*
 * Sets up a race session in which the relay is ready to read input and drive a car, and undoes it
 * afterwards. The order in SetUp matters: content is registered before the control set is built
 * from it, and the car is in the session before callStart looks for it. Tests then set keys, run
 * steps and look at the relay, the car's control, the actions recorded in the session or the texts
 * queued in the profile. Static flags outlive a test, so they are cleared on both sides.
 */
#pragma once
// The session objects with the input relay, the control set from its template, the key
// bindings from content and one player car (session id 7) in the session.
#include <string>
#include <vector>

#include "CarSessionFixture.h"
#include "car/input/CarControls.h"
#include "car/input/RelayGUIInput.h"
#include "car/input/RelayMoga.h"
#include "car/input/XInput.h"
#include "car/input/motionsStick.h"
#include "content/DirectorScreen.h"
#include "content/InputContent.h"
#include "core/Debug.h"
#include "engine/Application.h"
#include "core/PlayerPrefsWrapper.h"
#include "engine/Input.h"
#include "engine/physics/ConstantForce.h"
#include "multiplayer/NetworkRigidbody.h"
#include "profile/GameData.h"
#include "race_view/hud/EveryplayManager.h"
#include "race_view/cameras/Director.h"
#include "replay/CarEventActions.h"
#include "replay/GameManager.h"

class RelayFixture : public CarSessionFixture {
protected:
    static constexpr int kCarId = 7;

    void SetUp() override {
        CarSessionFixture::SetUp();
        Debug::Enable = true;
        // Done before anything is built, so leftovers of an earlier test cannot switch the reading
        // off.
        ResetStatics();
        content::RegisterInputContent();
        content::RegisterDirectorScreen();
        profile = GameData::Current();
        profile->SetLockWriting(true);   // records stay queued where the test reads them
        relay = RelayGUIInput::instance.get();
        session->rocketTorque = engine::Vector3(3000.0f, 2500.0f, 0.0f);
        controls = content::BuildCarControls()->GetComponent<CarControls>();
        controls->Init();
        car = SpawnPlayerCar(engine::Vector3(0, 0.5f, 0));
        Steps(1);
        engine::Application::SetPlatform(engine::RuntimePlatform::LinuxPlayer);   // a desktop player
        relay->callStart();
        // Comes last, because switching on releases the throttle and the relay should already have
        // its car by then.
        relay->enableControls(true);
    }

    void TearDown() override {
        GameData::ClearProfiles();
        ResetStatics();
        Debug::Enable = false;
        CarSessionFixture::TearDown();
    }

    static void ResetStatics() {
        GameManager::IsFullReplay = false;
        GameManager::isWatcher = false;
        Director::IsVisible = false;
        motionsStick::inputForces.clear();
        XInput::ResetForTests();
    }

    // The id must be on the network body before the car is listed in the session and made the
    // player's car.
    Car SpawnPlayerCar(engine::Vector3 at) {
        Car c = Spawn(at);
        auto* net = c.object->AddComponent<NetworkRigidbody>();
        net->sessionId = kCarId;
        c.object->AddComponent<engine::ConstantForce>();
        session->cars.emplace_back(net);
        session->SetPlayerCar(c.object);
        return c;
    }

    // Holds or releases a key from the next frame on.
    static void Key(engine::KeyCode key, bool down) { engine::Input::SetKey(key, down); }

    // The cast also matches actions of a type derived from A.
    template <class A>
    int Recorded() const {
        int n = 0;
        for (const auto& action : session->actions)
            if (dynamic_cast<A*>(action.get())) ++n;
        return n;
    }
    // Searches from the newest action back and gives null when there is none. The session keeps
    // ownership of the result.
    template <class A>
    A* LastRecorded() const {
        for (auto it = session->actions.rbegin(); it != session->actions.rend(); ++it)
            if (auto* a = dynamic_cast<A*>(it->get())) return a;
        return nullptr;
    }

    // rfind with position 0 can match just at the start, so this tests for a prefix without
    // searching the rest of the text.
    int Queued(const std::string& prefix) const {
        int n = 0;
        for (const auto& text : profile->QueuedTexts())
            if (text.rfind(prefix, 0) == 0) ++n;
        return n;
    }

public:
    GameData* profile = nullptr;
    RelayGUIInput* relay = nullptr;
    CarControls* controls = nullptr;
    Car car;
};
