#pragma once
// A 2D UI set-up for toolkit tests: a root scaled to screen pixels (1280 x 720), an
// orthographic UI camera with an event camera on layer 8, and helpers to add widgets and
// script touches. Screen point (640 + x, 360 + y) shows the root's local point (x, y).
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Screen.h"
#include "engine/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/UIBoxCollider.h"
#include "engine/ui/UICamera.h"
#include "engine/ui/UIPanel.h"
#include "engine/ui/UIRoot.h"
#include "engine/ui/UITexture.h"

namespace uitest {

constexpr int kUiLayer = 8;

struct Scene {
    engine::GameObject* root = nullptr;
    engine::Camera* camera = nullptr;
    engine::UICamera* events = nullptr;
    engine::UIPanel* panel = nullptr;

    Scene() {
        engine::Screen::SetSize(1280, 720);
        root = engine::GameObject::Create("UI Root");
        root->SetLayer(kUiLayer);
        root->AddComponent<engine::UIRoot>();
        panel = root->AddComponent<engine::UIPanel>();
        auto* camGo = engine::GameObject::Create("Camera");
        camGo->SetLayer(kUiLayer);
        camGo->transform()->SetParent(root->transform(), false);
        camera = camGo->AddComponent<engine::Camera>();
        camera->orthographic = true;
        camera->orthographicSize = 1.0f;
        camera->nearClipPlane = -10.0f;
        camera->farClipPlane = 10.0f;
        camera->cullingMask = 1 << kUiLayer;
        camera->clearFlags = engine::CameraClearFlags::SolidColor;
        camera->backgroundColor = engine::Color::black();
        events = camGo->AddComponent<engine::UICamera>();
    }

    static engine::GameObject* Child(engine::GameObject* parent, const std::string& name, engine::Vector3 pos,
                                     engine::Vector3 scale) {
        auto* go = engine::GameObject::Create(name);
        go->SetLayer(kUiLayer);
        go->transform()->SetParent(parent->transform(), false);
        go->transform()->SetLocalPosition(pos);
        go->transform()->SetLocalScale(scale);
        return go;
    }

    // A white picture widget with a box that covers it.
    static engine::UITexture* Button(engine::GameObject* parent, const std::string& name, engine::Vector3 pos,
                                     engine::Vector2 size, int depth, bool box = true) {
        auto* go = Child(parent, name, pos, engine::Vector3(size.x, size.y, 1.0f));
        auto* tex = go->AddComponent<engine::UITexture>();
        tex->SetDepth(depth);
        if (box) go->AddComponent<engine::UIBoxCollider>();
        return tex;
    }
};

inline engine::Touch MakeTouch(float x, float y, engine::TouchPhase phase, int finger = 0) {
    engine::Touch t;
    t.fingerId = finger;
    t.position = {x, y};
    t.phase = phase;
    t.tapCount = 1;
    return t;
}

} // namespace uitest
