/*
 * Gives the test track its lap timing: a manager object receives a start volume and a set of
 * checkpoint boxes, and a HUD label is set up to show the laps. The checkpoints are placed from
 * the racing line, which is built again on a temporary object for just that purpose. The start
 * volume comes from the first frame of the track spec instead. If the line cannot be built,
 * neither manager nor label is added.
 */
#include "content/TestTrackLapTimes.h"

#include <string>

#include "ai/BaseCheckpointManager.h"
#include "ai/RacingLine.h"
#include "content/HudLayout.h"
#include "content/TestTrack.h"
#include "content/tracks/TrackBuilder.h"
#include "content/ui/Theme.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/ui/UILabel.h"
#include "race_view/hud/LapTimesLabel.h"
#include "ui/LanguageCode.h"
#include "ui/Translations.h"

using engine::GameObject;
using engine::Vector3;

namespace content {
namespace {

constexpr float kBoxHeight = 4.0f;
constexpr float kBoxDepth = 0.5f;
// Under the trial's clock, centred: the HUD's 640 x 360 units.
constexpr float kLabelY = 306.0f;
constexpr int kLabelSize = 12;

// Covers the track from wall to wall even where the line is not midway: with walls 8 m to the left
// and 12 m to the right the box is 20 m wide and its centre shifts (12 - 8) / 2 = 2 m, so it
// reaches from -8 to 12. Lifting the object by half the box height puts the lower edge level with
// the frame.
engine::BoxCollider* StartVolume(GameObject* parent) {
    const tracks::TrackFrame start = tracks::TrackFrames(TestTrackSpec()).front();
    GameObject* go = GameObject::Create("StartTime");
    go->transform()->SetParent(parent->transform(), false);
    go->transform()->SetPosition(start.position + start.forward * kTestTrackStartAhead + Vector3(0.0f, kBoxHeight * 0.5f, 0.0f));
    go->transform()->SetRotation(engine::Quaternion::LookRotation(start.forward));
    auto* box = go->AddComponent<engine::BoxCollider>();
    box->SetSize(Vector3(start.leftWall + start.rightWall, kBoxHeight, kBoxDepth));
    box->SetCenter(Vector3((start.rightWall - start.leftWall) * 0.5f, 0.0f, 0.0f));
    return box;
}

void AddLabel() {
    LapTimesWords words;
    words.lap = Translations::Get("Lap times lap");
    words.best = Translations::Get("Lap times best");
    words.finished = Translations::Get("Lap times finished");
    const bool arabic = Translations::CurrentLanguage() == LanguageCode::AR;
    words.rightToLeft = arabic;
    GameObject* holder = GameObject::Create("LapTimes");
    // kLabelY counts from the bottom of the HUD and the label's position from its middle: 306 -
    // 360 / 2 = 126 units up.
    auto* label = theme::Literal(holder, "LapTimesLabel", "", {0.0f, kLabelY - static_cast<float>(HudLayout::kHeight) * 0.5f},
                                 kLabelSize, engine::Color::white(), 3);
    const int px = theme::ScriptSize(kLabelSize, arabic) * 2;   // the HUD draws at twice its units
    label->SetTrueTypeFont(theme::FontOf(arabic ? theme::ArabicFontPath() : theme::LatinFontPath(), px));
    auto* times = holder->AddComponent<LapTimesLabel>();
    times->label = label;
    times->words = words;
}

} // namespace

// Same sideways shift as in StartVolume but no lift, so the box reaches 2 m above and 2 m below
// the node.
GameObject* AddTrackBox(GameObject* parent, BaseRacingLine& line, float t, const char* name) {
    const RacingLineNode node = line.GetNode(t);
    GameObject* go = GameObject::Create(name);
    go->transform()->SetParent(parent->transform(), false);
    go->transform()->SetPosition(node.position);
    go->transform()->SetRotation(node.rotation);
    auto* box = go->AddComponent<engine::BoxCollider>();
    const Vector3 size(node.leftWallDistance + node.rightWallDistance, kBoxHeight, kBoxDepth);
    box->SetSize(size);
    box->SetCenter(Vector3(size.x * 0.5f - node.leftWallDistance, 0.0f, 0.0f));
    return go;
}

void AddTestTrackLapTiming() {
    // The scene's own line is not found while its builder runs: the same line, on a scratch object.
    GameObject* scratch = GameObject::Create("LapTimingLine");
    RacingLine* line = BuildTestTrackLine(scratch);
    if (!line) {
        engine::DestroyImmediate(scratch);
        return;
    }
    GameObject* go = GameObject::Create(BaseCheckpointManager::goName);
    auto* manager = go->AddComponent<CheckpointManager>();
    manager->laps = kTestTrackLaps;
    manager->startTimeCollider = StartVolume(go);
    int index = 0;
    for (float t : kTestTrackCheckpoints) {
        const std::string name = "Checkpoint" + std::to_string(index++);
        manager->checkpoints.emplace_back(AddTrackBox(go, *line, t, name.c_str())->GetComponent<engine::Collider>());
    }
    // The line lives on the scratch object, so this must follow the last AddTrackBox; the boxes
    // hang under the manager and stay.
    engine::DestroyImmediate(scratch);
    AddLabel();
}

} // namespace content
