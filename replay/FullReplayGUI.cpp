/*
 * Drives the main session's clock from the replay controls and shows that clock on the slider. The
 * speed buttons arrive as named messages and end in SetSpeed, which writes the session's speed,
 * while a moved slider goes to GameManager::Seek. In the other direction OnFrame copies the
 * session time to the slider and holds the bodies while the speed is 0. settingSlider_ and
 * shownValue_ keep these two directions from triggering each other.
 */
#include "replay/FullReplayGUI.h"

#include "core/ConfigFile.h"
#include "core/Debug.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/UISlider.h"
#include "multiplayer/NetworkRigidbody.h"
#include "session/arena/NetworkBall.h"
#include "profile/GameData.h"
#include "replay/GameManager.h"
#include "replay/GameSessionUtil.h"
#include "replay/GoalActions.h"
#include "session/GameSession.h"

engine::Ref<FullReplayGUI> FullReplayGUI::Instance;
bool FullReplayGUI::allowLike = true;

namespace {

void Show(const engine::Ref<engine::GameObject>& object, bool on) {
    if (object) object->SetActive(on);
}

void ShowChild(engine::GameObject* button, const char* child, bool on) {
    if (!button) return;
    if (engine::Transform* t = button->transform()->Find(child)) t->gameObject()->SetActive(on);
}

} // namespace

FullReplayGUI::FullReplayGUI() {
    // The strings are what senders use to reach these methods, so they must stay the same even if
    // a method is renamed.
    RegisterMessage("BackPlay", &FullReplayGUI::BackPlay);
    RegisterMessage("BackPlay2", &FullReplayGUI::BackPlay2);
    RegisterMessage("BackPlay3", &FullReplayGUI::BackPlay3);
    RegisterMessage("ForwardPlay", &FullReplayGUI::ForwardPlay);
    RegisterMessage("ForwardPlay2", &FullReplayGUI::ForwardPlay2);
    RegisterMessage("ForwardPlay3", &FullReplayGUI::ForwardPlay3);
    RegisterMessage("Play", &FullReplayGUI::Play);
    RegisterMessage("Pause", &FullReplayGUI::Pause);
    RegisterMessage("Like", &FullReplayGUI::Like);
    RegisterMessage("OnSliderChange", &FullReplayGUI::OnSliderChange);
}

GameSession* FullReplayGUI::Session() {
    // Looked up again whenever the reference is empty. The result can still be null, so callers
    // test it.
    if (!session) session = GameManager::MainSession();
    return session.get();
}

void FullReplayGUI::OnStart() {
    session = GameManager::MainSession();
    // Taken before any frame is shown, so the slider announcing its starting value is not mistaken
    // for a seek.
    if (slider) shownValue_ = slider->sliderValue();
    Refresh();
}

void FullReplayGUI::Refresh() {
    ++refreshes;
    GameSession* s = Session();
    if (!s) return;
    // The button goes when the replay has no owner, belongs to this user, or liking is switched
    // off.
    if (s->userId.empty() || s->userId == ConfigFile::UserId() || !allowLike) Show(likeButton, false);
    // Old markers are destroyed first, so repeated refreshes do not pile them up.
    for (const auto& marker : goalMarkers) {
        if (marker) engine::Destroy(marker.get());
    }
    goalMarkers.clear();
    if (!s->actions.empty()) {
        const float endTime = s->actions.back()->TimeEnd;
        // The end time is the divisor for marker positions, so zero or a value that is not finite
        // leaves the slider without markers.
        if (std::isfinite(endTime) && endTime > 0.0f) {
            for (const auto& a : GameSessionUtil::GetActions<GotFootballGoalAction>(&s->actions, 0.0f, endTime))
                AddGoalMarker(a->TimeStart / endTime);
            for (const auto& a : GameSessionUtil::GetActions<GotCaptureGoalAction>(&s->actions, 0.0f, endTime))
                AddGoalMarker(a->TimeStart / endTime);
        }
    }
    // Marks the normal speed directly instead of through SetSelectedButton, so the selection holds
    // at once and not a frame later.
    if (forward2) {
        ShowChild(forward2.get(), "highlight", true);
        ShowChild(forward2.get(), "icon", false);
    }
    selectedButton = forward2;
}

void FullReplayGUI::AddGoalMarker(float relPos) {
    if (!goalMarker || !slider) return;
    engine::GameObject* copy = engine::Instantiate(goalMarker.get(), slider->transform());
    copy->SetActive(true);
    const engine::Vector3 at = goalMarker->transform()->localPosition();
    // Only x depends on the goal; y and z come from the template. A goal at 30 in a session ending
    // at 120 has relPos 0.25, which is x 100 on a slider 400 wide.
    copy->transform()->SetLocalPosition({slider->fullSize.x * relPos, at.y, at.z});
    goalMarkers.push_back(copy);
}

void FullReplayGUI::SetSpeed(engine::GameObject* button, float speed) {
    GameSession* s = Session();
    // Speed 0 means paused. Picking a speed also resumes play, so this test must come before the
    // speed is overwritten.
    if (s && s->speed == 0.0f) {
        Show(pauseButton, true);
        Show(playButton, false);
    }
    SetSelectedButton(button);
    // Remembered even without a session, since Play and open return to this speed.
    selectedSpeed = speed;
    if (s) s->speed = speed;
}

void FullReplayGUI::Play() {
    if (GameSession* s = Session()) s->speed = selectedSpeed;
    Show(pauseButton, true);
    Show(playButton, false);
}

void FullReplayGUI::Pause() {
    if (GameSession* s = Session()) s->speed = 0.0f;
    Show(playButton, true);
    Show(pauseButton, false);
}

void FullReplayGUI::OnSliderChange(float value) {
    // The slider also announces its value when it starts and when this player sets it each
    // frame: only a value other than the one shown is a seek.
    if (settingSlider_ || !started() || value == shownValue_) return;
    GameSession* s = Session();
    if (!s || s->actions.empty()) return;
    const ActionPtr& last = s->actions.back();
    if (!last) {
        Debug::LogError("last action is null");
        return;
    }
    // The slider value is a fraction of the whole session: 0.25 with an end at 120 seeks to 30.
    GameManager::Seek(last->TimeEnd * value);
}

void FullReplayGUI::HoldBodies(GameSession* s, bool hold) {
    // Releases exactly the bodies in held_ and does nothing when there are none, so it can run
    // every frame and on deactivation.
    if (!hold || !s) {
        for (const auto& body : held_)
            if (body) body->SetIsKinematic(false);
        held_.clear();
        return;
    }
    auto take = [this](engine::Rigidbody* body) {
        // Skipping kinematic bodies keeps those already held from being added twice. It also
        // leaves out bodies that were kinematic for another reason, which the release must not set
        // moving.
        if (!body || body->isKinematic()) return;
        body->SetIsKinematic(true);
        held_.emplace_back(body);
    };
    for (const auto& car : s->cars)
        if (car) take(car->rigidbody());
    for (const auto& ball : s->allBalls)
        if (ball) take(ball->rigidbody.get());
}

void FullReplayGUI::OnFrame() {
    GameSession* s = Session();
    // Comes before the early return, so held bodies are let go even when the session or the slider
    // is missing.
    HoldBodies(s, s && GameManager::IsFullReplay && s->speed == 0.0f);
    if (!s || s->actions.empty() || !slider) return;
    const float end = s->actions.back()->TimeEnd;
    const float value = std::isfinite(end) && end > 0.0f ? s->currentTime / end : 0.0f;
    // The slider may report the change from within SetSliderValue, and the flag makes
    // OnSliderChange ignore that. The shown value is read back from the slider, so later
    // comparisons use what it really holds.
    settingSlider_ = true;
    slider->SetSliderValue(value);
    shownValue_ = slider->sliderValue();
    settingSlider_ = false;
}

void FullReplayGUI::open() {
    Show(controls, true);
    if (GameSession* s = Session()) s->speed = selectedSpeed;
}

void FullReplayGUI::close() {
    Show(controls, false);
    // Normal speed is restored in the session only. selectedSpeed is kept, so opening the controls
    // again returns to a choice such as -2.
    if (GameSession* s = Session()) s->speed = 1.0f;
}

void FullReplayGUI::Like() {
    if (GameSession* s = Session()) GameData::LikeReplay(s->userId, s->bundleId, s->crc);
    Show(likeButton, false);
    GameData::ForceUpload();
    // Static, so a player created later also hides the button while this is false.
    allowLike = false;
}

void FullReplayGUI::toggle(engine::GameObject* object, bool state) {
    ShowChild(object, "icon", !state);
    ShowChild(object, "icon_d", state);
}

void FullReplayGUI::SetSelectedButton(engine::GameObject* button) { StartRoutine(SwitchSelection(button)); }

engine::Routine FullReplayGUI::SwitchSelection(engine::GameObject* button) {
    // References are held across the wait in place of bare pointers, and ShowChild skips an empty
    // one. The new highlight appears a frame before the old one goes, so the change leaves no
    // frame without a highlight.
    const engine::Ref<engine::GameObject> previous = selectedButton;
    const engine::Ref<engine::GameObject> next(button);
    ShowChild(previous.get(), "icon", true);
    ShowChild(next.get(), "highlight", true);
    co_await engine::NextFrame();
    ShowChild(previous.get(), "highlight", false);
    ShowChild(next.get(), "icon", false);
    selectedButton = next;
}

// Each reference field needs its own line here. goalMarkers and held_ are filled while running and
// are not listed.
void FullReplayGUI::RemapReferences(const engine::ReferenceMap& map) {
    map.Remap(controls);
    map.Remap(playButton);
    map.Remap(pauseButton);
    map.Remap(forward1);
    map.Remap(forward2);
    map.Remap(forward3);
    map.Remap(backward1);
    map.Remap(backward2);
    map.Remap(backward3);
    map.Remap(slider);
    map.Remap(likeButton);
    map.Remap(goalMarker);
    map.Remap(selectedButton);
    map.Remap(session);
}
