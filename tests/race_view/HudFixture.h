/*
 * Builds the driving HUD that the tests derived from it work on. SetUp registers the input and
 * camera content first, then makes the relay and the session on one object. MakeHud is called by
 * the test itself, after it has set the replay flags, because those decide whether a control set
 * is made. The pointers to the HUD parts stay null until then and are replaced by a later MakeHud.
 */
#pragma once
// A driving HUD without a scene: the manager with named anchors, the per-scene references
// with the live control set, the input relay and an offline session.
#include <string>

#include "car/input/CarControls.h"
#include "car/input/RelayGUIInput.h"
#include "content/CameraRigContent.h"
#include "content/InputContent.h"
#include "core/Debug.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/Transform.h"
#include "engine/render/Camera.h"
#include "race_view/hud/HudGUIManager.h"
#include "race_view/hud/TakeThings.h"
#include "replay/GameManager.h"
#include "session/GameSession.h"
#include "support/EngineFixture.h"

class HudFixture : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        Debug::Enable = true;
        content::RegisterInputContent();
        content::RegisterCameraRigContent();
        main = engine::GameObject::Create("MAIN");
        relay = main->AddComponent<RelayGUIInput>();
        session = main->AddComponent<GameSession>();
    }
    // Both flags are static and outlive the scene, so a test that sets one would otherwise change
    // the next.
    void TearDown() override {
        GameManager::IsFullReplay = false;
        GameManager::isWatcher = false;
        EngineFixture::TearDown();
    }
    engine::GameObject* Under(engine::GameObject* parent, const std::string& name) {
        auto* child = engine::GameObject::Create(name);
        if (parent) child->transform()->SetParent(parent->transform(), false);
        return child;
    }
    // The HUD root built inactive with the given top objects, then activated as a scene does.
    GUIManager* MakeHud(std::initializer_list<const char*> names) {
        hud = engine::GameObject::Create("HUD");
        // Keeping the root inactive lets the lists, camera and template be filled in before the
        // components wake.
        hud->SetActive(false);
        gui = hud->AddComponent<GUIManager>();
        for (const char* name : names) gui->restoreObjects.emplace_back(Under(hud, name));
        things = hud->AddComponent<TakeThings>();
        things->Cam = Under(hud, "HUD Camera")->AddComponent<engine::Camera>();
        // Without a template no controls are made, which is the state a full replay runs in.
        if (!GameManager::IsFullReplay) things->CarControlTemplate = engine::Resources::LoadTemplate("CarControls");
        hud->SetActive(true);
        return gui;
    }
    engine::GameObject* Top(const std::string& name) const { return gui->RestoreObject(name); }

    engine::GameObject* main = nullptr;
    RelayGUIInput* relay = nullptr;
    GameSession* session = nullptr;
    engine::GameObject* hud = nullptr;
    GUIManager* gui = nullptr;
    TakeThings* things = nullptr;
};
