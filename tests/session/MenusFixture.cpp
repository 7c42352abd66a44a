/*
 * Brings up the garage menu scene under a fixed screen size and a standing clock, then drives it
 * with click messages sent to objects looked up by name. EnterMenus has to run before OpenTrack,
 * since the taps need objects that its scene builder creates. OpenTrack ends by storing the loaded
 * track's session in the fixture.
 */
#include "MenusFixture.h"

#include <gtest/gtest.h>

#include "content/Content.h"
#include "content/DialogTemplates.h"
#include "content/MenuContent.h"
#include "engine/GameObject.h"
#include "engine/SceneManager.h"
#include "engine/Screen.h"
#include "engine/WallClock.h"
#include "garage/CameraRotate.h"
#include "ui/ProgressLoadingLevel.h"

void MenusFixture::EnterMenus(int width, int height) {
    engine::Screen::SetSize(width, height);
    // 2026-12-24 12:00 UTC, standing still.
    engine::WallClock::SetTimeSource([] { return std::int64_t{639'024'624'000'000'000}; });
    ProgressLoadingLevel::requests.clear();
    content::RegisterAll();
    engine::SceneRegistry::Add("MainmenuGarage", [] {
        content::BuildSceneGuiManager();
        engine::GameObject::Create("camera")->AddComponent<CameraRotate>();
        content::BuildSinglePlayerEntry();
    });
    engine::SceneManager::LoadScene("MainmenuGarage");
    engine::SceneManager::ProcessPendingLoads();
    SetProfileFuel(5.0f);
    Step();
}

void MenusFixture::TearDown() {
    // The time source is process-wide, so without this reset the next test would start with the
    // clock still standing.
    engine::WallClock::ResetTimeSource();
    DrivingFixture::TearDown();
}

void MenusFixture::Tap(engine::GameObject* item) {
    ASSERT_TRUE(item);
    item->SendMessage("OnClick", engine::SendMessageOptions::DontRequireReceiver);
}

engine::GameObject* MenusFixture::Live(const std::string& name) {
    // A replaced object can still be listed under its name until its destruction is carried out,
    // so those are passed over.
    for (auto* g : engine::AllGameObjects(true))
        if (g->name() == name && !g->destroyPending()) return g;
    return nullptr;
}

void MenusFixture::OpenTrack(const std::string& mode) {
    Tap(Live("SinglePlayerButton"));
    RunSeconds(0.3, 0.02);
    Tap(Live(mode));   // selects (the first item is selected already and opens at once)
    if (!Live("TestTrack")) Tap(Live(mode));
    RunSeconds(0.3, 0.02);
    Tap(Live("TestTrack"));
    Tap(Live("TestTrack"));
    ASSERT_TRUE(StepUntil([&] {
        return engine::SceneManager::GetActiveScene().name() == "TestTrack" && GameSession::Instance &&
               GameSession::Instance->rigidPlayer;
    }, 3000));
    session = GameSession::Instance.get();
}
