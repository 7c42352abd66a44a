// What the session shows and hears: the clock label, the low-time warning, the online
// tutorial overlays, the experience-gain animation, the blur registration and the arena box.
#include <cmath>
#include <exception>

#include "core/Debug.h"
#include "core/PlayerPrefsWrapper.h"
#include "core/QVStandardExtUtiles.h"
#include "core/ZDUtiles.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/animation/Animation.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/ImageEffects.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/UILabel.h"
#include "menus/SoundManager.h"
#include "profile/GameData.h"
#include "race_view/hud/HudGUIManager.h"
#include "replay/GameManager.h"
#include "replay/GameSessionUtil.h"
#include "session/GameSession.h"
#include "world/OnlyShadowMesh.h"

namespace {

// Used here for the red text. updateTick compares against its own 15.0f to start the sound and
// blinking, so the two have to change together.
constexpr float kWarningTime = 15.0f;
constexpr float kXpShownFor = 1.5f;

// The blink animation sits on the label's parent, not on the label. Null covers a missing label,
// parent or component, so callers test the result.
engine::Animation* Blink(engine::UILabel* label) {
    if (!label) return nullptr;
    engine::Transform* parent = label->transform()->parent();
    return parent ? parent->gameObject()->GetComponent<engine::Animation>() : nullptr;
}

// The tutorial overlay for the room's team size, or none.
engine::GameObject* PickTutorial(GameSession& s) {
    // Order matters: team sizes 2 and 1 win over the mode. A capture-the-field room with 3 per
    // team gets the ctf overlay, and other rooms of 3 get the 3v3 one.
    if (s.maxTeamCount == 2) return s.twoVtwoTutorial.get();
    if (s.maxTeamCount == 1) return s.oneVoneTutorial.get();
    if (s.mode == GameSession::Mode::MultiplayerCaptureTheField) return s.ctfTutorial.get();
    if (s.maxTeamCount == 3) return s.threeVthreeTutorial.get();
    return nullptr;
}

} // namespace

void GameSession::fillTimeLabel(float tLeft) {
    // The colour travels as a tag in front of the text. Exactly 15 seconds is already red.
    const std::string colour = tLeft <= kWarningTime ? "[FF0000]" : "[FFFFFF]";
    const std::string text = colour + GameSessionUtil::SecondsToTimeString(tLeft);
    if (timeLeftLabel) timeLeftLabel->SetText(text);
    else Debug::LogError("timeLeftLabel is null ");
    if (timeLabel2) timeLabel2->SetText(text);
}

void GameSession::StartWarning() {
    // updateTick tests this flag, so the looping sound and the blink start once rather than on
    // each tick.
    warningStarted = true;
    if (engine::AudioSource* source = audio()) {
        source->loop = true;
        source->Play();
    }
    if (engine::Animation* blink = Blink(timeLeftLabel.get())) blink->Play();
    SoundManager* sound = SoundManager::Instance.get();
    if (sound && !sound->IsAudioPlaying(sound->GameEndTime)) sound->Play(sound->GameEndTime);
}

void GameSession::StopWarning() {
    // Cleared before the calls that may throw, so the warning counts as stopped even when one
    // fails. The exception is logged and goes no further, which lets the tick that called this
    // carry on.
    warningStarted = false;
    try {
        if (engine::AudioSource* source = audio()) source->Stop();
        if (engine::Animation* blink = Blink(timeLeftLabel.get())) blink->Stop();
    } catch (const std::exception& e) {
        Debug::LogException(e);
    }
}

bool GameSession::ShowTutorial() {
    if (GameManager::IsFullReplay || !isOnline()) return false;
    engine::GameObject* overlay = PickTutorial(*this);
    // The overlay's object name doubles as the preference key: 0 means not yet dismissed, and
    // SkipTutorial stores 1. Renaming the object would show the tutorial again.
    if (overlay && PlayerPrefsWrapper::GetInt(overlay->name()) == 0) overlay->SetActive(true);
    return false;
}

void GameSession::SkipTutorial() {
    if (!isOnline()) return;
    // The overlay is picked afresh, so team size and mode must be the same as when it was shown,
    // or a different one is hidden and marked as seen.
    engine::GameObject* overlay = PickTutorial(*this);
    if (!overlay) return;
    overlay->SetActive(false);
    PlayerPrefsWrapper::SetInt(overlay->name(), 1);
}

void GameSession::onXPAdded(GameData*, const std::variant<std::monostate, int, float>& value) {
    // Only an int counts as a gain; a float or an empty value ends up as "0XP" on the label.
    const int* gained = std::get_if<int>(&value);
    const int xp = gained ? *gained : 0;
    Debug::Log("========================= add xp " + std::to_string(xp));
    GUIManager* hud = GUIManager::instance();
    if (!hud) {
        Debug::LogError("GUIManager is null");
        return;
    }
    if (!hud->xpAnimation) {
        Debug::Log("XpAnimation is null");
        return;
    }
    hud->xpAnimation->SetActive(true);
    // Restarting the timer gives each gain its full 1.5 seconds. With gains at 0 and 1.0 s, the
    // animation hides at 2.5 s, not at 1.5 s.
    StopRoutine("disableXpAnimation");
    StartRoutine("disableXpAnimation");
    if (auto* count = ZDUtiles::findChildByName<engine::UILabel>(hud->xpAnimation.get(), "Xpcount", false)) {
        count->SetText(std::to_string(xp) + "XP");
    }
}

engine::Routine GameSession::disableXpAnimation() {
    co_await engine::WaitForSeconds(kXpShownFor);
    // Fetched again after the wait, because the HUD may have gone in the meantime.
    GUIManager* hud = GUIManager::instance();
    if (hud && hud->xpAnimation) hud->xpAnimation->SetActive(false);
}

void GameSession::ExecludeFromBlur(engine::GameObject* root) { ZDUtiles::ExecludeFromBlur(root); }

void GameSession::IncludeToBlur(engine::GameObject* root) {
    if (!root) return;
    const auto effects = engine::FindObjectsOfType<engine::MotionBlur>(true);
    // Takes each renderer that shares an object with an OnlyShadowMesh under root off the list of
    // each blur effect found. The effects are gathered once, before the loops.
    for (OnlyShadowMesh* mesh : QVStandardExt::UTILES::getAllComponents<OnlyShadowMesh>(root))
        for (engine::Renderer* renderer : mesh->gameObject()->GetComponents<engine::Renderer>())
            for (engine::MotionBlur* blur : effects) blur->UnregisterObject(renderer);
}

namespace {
// Strict on both ends, and the bounds may come in either order: with 5 and -5, 0 is inside while 5
// is not.
bool Between(float v, float a, float b) { return v > std::min(a, b) && v < std::max(a, b); }
} // namespace

// MinObj and MaxObj mark two opposite corners, whose positions are read at each call, so moving a
// marker moves the box. If either is missing, no point is inside.
bool GameSession::IsInsideX(engine::Vector3 p) const {
    return MinObj && MaxObj && Between(p.x, MinObj->transform()->position().x, MaxObj->transform()->position().x);
}

bool GameSession::IsInsideY(engine::Vector3 p) const {
    return MinObj && MaxObj && Between(p.y, MinObj->transform()->position().y, MaxObj->transform()->position().y);
}

bool GameSession::IsInsideZ(engine::Vector3 p) const {
    return MinObj && MaxObj && Between(p.z, MinObj->transform()->position().z, MaxObj->transform()->position().z);
}

bool GameSession::IsInside(engine::Vector3 p) const { return IsInsideX(p) && IsInsideY(p) && IsInsideZ(p); }
