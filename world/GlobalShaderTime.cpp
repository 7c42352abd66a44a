/*
 * Publishes the fractional part of a twentieth of the time counted: 50 s gives 2.5, so shaders see
 * 0.5. The scene-load token is taken on activation and dropped on deactivation.
 */
#include "world/GlobalShaderTime.h"

#include <cmath>

#include "engine/GameObject.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "engine/render/Shader.h"

void GlobalShaderTime::OnStart() { engine::DontDestroyOnLoad(gameObject()); }

void GlobalShaderTime::OnActivated() {
    sceneLoaded_ = engine::SceneManager::sceneLoaded.Subscribe([this](engine::Scene, engine::LoadSceneMode) { time = 0.0f; });
}

void GlobalShaderTime::OnDeactivated() { sceneLoaded_ = {}; }

void GlobalShaderTime::OnFrame() {
    time += engine::Time::deltaTime();
    const float ramp = time / 20.0f;
    engine::Shader::SetGlobalFloat("_G_Time", ramp - std::trunc(ramp));
}
