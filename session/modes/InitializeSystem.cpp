/*
 * Shows a driven path's accuracy and completion on the "ChallengeHud" labels and moves on to the
 * next path. The two score methods write through ShowOn, which also shows or hides the label and
 * its board. unlockPath adds the next path's name to the result and schedules enableNextPath,
 * which passes the switch to the current playerFollowPath. The other methods here only log.
 */
#include "session/modes/InitializeSystem.h"

#include <cmath>
#include <string>

#include "core/Debug.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/ui/UILabel.h"
#include "race_view/challenges/PlayerFollowPath.h"
#include "ui/Translations.h"

namespace {

// A whole percent.
std::string Percent(float value) {
    // NaN and infinity have no whole-number form, so they become 0. Otherwise halves round away
    // from zero: 87.5 gives "88%".
    if (!std::isfinite(value)) value = 0.0f;
    return std::to_string(static_cast<int>(std::lround(value))) + "%";
}

// The path HUD's label of that name (hidden while empty), with its board when it has one.
engine::UILabel* HudLabel(const std::string& name) {
    engine::GameObject* hud = engine::GameObject::Find("ChallengeHud");
    engine::Transform* t = hud ? hud->transform()->Find(name) : nullptr;
    return t ? t->gameObject()->GetComponent<engine::UILabel>() : nullptr;
}

void ShowOn(const std::string& name, const std::string& text) {
    engine::UILabel* label = HudLabel(name);
    if (!label) return;
    label->SetText(text);
    label->gameObject()->SetActive(!text.empty());
    // The board is a sibling named after the label, such as "PathResultBoard", and follows its
    // visibility.
    if (engine::Transform* board = label->transform()->parent()->Find(name + "Board")) board->gameObject()->SetActive(!text.empty());
}

void Unused() { Debug::LogError("================================== Is this ever used ???????????????????????????"); }
void UnusedPath() { Debug::LogError("===================== Is this used ????????????? "); }
} // namespace

InitializeSystem::InitializeSystem() { RegisterMessage("enableNextPath", &InitializeSystem::enableNextPath); }

void InitializeSystem::OnStart() { Unused(); }
void InitializeSystem::StartPathMode() { Unused(); }
void InitializeSystem::InitCar() { Unused(); }
void InitializeSystem::InitCameraFlyBy() { Unused(); }
void InitializeSystem::showFinalScore(float accuracy, float done, engine::GameObject* completedPath) {
    Unused();
    ShowOn("PathResult", Translations::Get("Accuracy") + " " + Percent(accuracy) + "   " + Translations::Get("Completed") + " " +
                                  Percent(done));
    // Empty text hides the running progress once the result is up.
    ShowOn("PathProgress", "");
    (void)completedPath;
}
void InitializeSystem::showCurrentScore(float accuracy, float done) {
    Unused();
    // Until some of the path is done the label is left as it was. The figure shown is the
    // accuracy; done only opens the gate.
    if (done > 0.0f) ShowOn("PathProgress", Percent(accuracy));
}
void InitializeSystem::setCamToPlayer(engine::GameObject*) { Unused(); }
void InitializeSystem::setCamToPath(float) { Unused(); }
void InitializeSystem::resetCarToMarker() { Unused(); }
void InitializeSystem::unlockPath(engine::GameObject* nextPath) {
    UnusedPath();
    if (!nextPath) return;
    // Appends to the text already there, so showFinalScore has to come first.
    if (engine::UILabel* label = HudLabel("PathResult")) ShowOn("PathResult", label->text() + "   " + Translations::Get("Next path") + ": " + nextPath->name());
    // Scheduled by name, which must match the one registered in the constructor. It runs even when
    // the label is missing.
    Invoke("enableNextPath", kNextPathDelay);
}
void InitializeSystem::enableNextPath() {
    UnusedPath();
    if (playerFollowPath* follow = playerFollowPath::currentPlayer) follow->switchToNextPath();
}

engine::GameObject* InitializeSystem::getChildInParent(engine::GameObject*, const std::string&) {
    Unused();
    return nullptr;
}
