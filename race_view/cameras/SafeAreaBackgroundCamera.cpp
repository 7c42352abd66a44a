/*
 * Looks its camera up once at creation, then checks it each frame and re-enables it whenever
 * something switched it off.
 */
#include "race_view/cameras/SafeAreaBackgroundCamera.h"

#include "engine/GameObject.h"
#include "engine/render/Camera.h"

void SafeAreaBackgroundCamera::OnCreate() { cam = GetComponent<engine::Camera>(); }

void SafeAreaBackgroundCamera::OnStart() { engine::DontDestroyOnLoad(gameObject()); }

void SafeAreaBackgroundCamera::OnFrame() {
    if (cam && !cam->enabled()) cam->SetEnabled(true);
}
