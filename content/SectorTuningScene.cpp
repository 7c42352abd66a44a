/*
 * Sets up a scene for tuning a racing line: the test track, one AI car, the MachineLearning tool
 * and a camera. The track comes first, and without it nothing else is made. The car is built
 * before the tool because the tool is handed the car's Rigidbody.
 */
#include "content/SectorTuningScene.h"

#include "ai/BaseMachineLearning.h"
#include "ai/RacingLine.h"
#include "content/HudLayout.h"
#include "content/TestCarAI.h"
#include "content/TestTrack.h"
#include "content/WheelMenuContent.h"
#include "content/tracks/TrackBuilder.h"
#include "content/ui/Theme.h"
#include "engine/GameObject.h"
#include "engine/SceneManager.h"
#include "engine/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"

using engine::GameObject;
using engine::Vector3;

namespace content {
namespace {

void BuildSectorTuningScene() {
    tracks::BuiltTrack built = tracks::BuildTrack(TestTrackSpec());
    if (!built.root) return;
    // The tool brings the line it tunes from its track file.
    if (built.line) engine::DestroyImmediate(built.line->gameObject());
    // The car stands at the same start position that the camera below aims at.
    GameObject* car = BuildTestCarAI(TestTrackStartPosition(), TestTrackStartRotation(), {false});
    auto* tool = GameObject::Create("MachineLearning")->AddComponent<MachineLearning>();
    tool->AIRigidbody = car->GetComponent<engine::Rigidbody>();
    tool->skin = WheelSkin();   // the immediate-mode look in the theme's font
    GameObject* eye = GameObject::Create("Camera");
    auto* camera = eye->AddComponent<engine::Camera>();
    camera->cullingMask = kWorldCullingMask;
    camera->backgroundColor = TestTrackSpec().palette.sky;
    const Vector3 start = TestTrackStartPosition();
    // The eye sits 60 units up and 40 off on both other axes; start - at is then (-40, -60, 40),
    // so it looks down at the start.
    const Vector3 at = start + Vector3(40.0f, 60.0f, -40.0f);
    eye->transform()->SetPositionAndRotation(at, engine::Quaternion::LookRotation(start - at));
}

} // namespace

void RegisterSectorTuningScene() { engine::SceneRegistry::Add("SectorTuning", BuildSectorTuningScene); }

} // namespace content
