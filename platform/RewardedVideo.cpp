/*
 * Plays a placeholder advert as a small state machine that VideoStep advances once a frame in
 * unscaled time. A countdown makes a video ready, showRewardedVideo starts it, and watching long
 * enough pays the reward, after which it closes by itself. Closing early is only requested by the
 * button, a key or Close, and is carried out by the step. While a video shows, the UI cameras are
 * switched off, and they come back one step after the close. The callbacks read and change the
 * same shared state, so it is updated before the closing and reward events are raised.
 */
#include "platform/RewardedVideo.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <vector>

#include "core/Debug.h"
#include "engine/Behaviour.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Ref.h"
#include "engine/Screen.h"
#include "engine/Time.h"
#include "engine/ui/GUI.h"
#include "engine/ui/UICamera.h"
#include "platform/AdvertFonts.h"
#include "platform/FrameHook.h"

namespace platform {

engine::Event<> RewardedVideo::RewardedVideoAdOpenedEvent;
engine::Event<RewardedVideoPlacement> RewardedVideo::RewardedVideoAdClickedEvent;
engine::Event<> RewardedVideo::RewardedVideoAdClosedEvent;
engine::Event<bool> RewardedVideo::RewardedVideoAvailabilityChangedEvent;
engine::Event<> RewardedVideo::RewardedVideoAdStartedEvent;
engine::Event<> RewardedVideo::RewardedVideoAdEndedEvent;
engine::Event<RewardedVideoPlacement> RewardedVideo::RewardedVideoAdRewardedEvent;
engine::Event<RewardedVideoError> RewardedVideo::RewardedVideoAdShowFailedEvent;

namespace {

struct VideoState {
    bool started = false;
    bool ready = false;
    float untilReady = 0.0f;        // real seconds until the next video is ready
    bool showing = false;
    float watched = 0.0f;           // real seconds of the shown video
    bool rewarded = false;
    bool rewardHeld = false;
    float sinceReward = 0.0f;
    bool paused = false;
    bool closeRequested = false;
    bool closeArmed = false;        // the mouse was up since the show: a press that opened it is no close
    std::vector<engine::Ref<engine::UICamera>> heldCameras;
    bool restoreCameras = false;    // on the frame after a close, so its key press stays with the advert
    RewardedVideo::Faults faults;
    std::set<std::string> cappedPlacements;
    std::string userId;
    int shown = 0;
    int rewardedCount = 0;
    FrameHook hook;
};

VideoState& V() {
    static VideoState state;
    return state;
}

// Draws the placeholder while a video shows; kept across scene loads.
class AdvertPlaceholder : public engine::Behaviour {
public:
    void OnImmediateGui() override {
        if (!RewardedVideo::IsShowing()) return;
        const float w = static_cast<float>(engine::Screen::width());
        const float h = static_cast<float>(engine::Screen::height());
        engine::GUIStyle cover;
        cover.normal.backgroundColor = engine::Color(0.06f, 0.07f, 0.09f, 1.0f);
        engine::GUI::Box(engine::Rect(0.0f, 0.0f, w, h), engine::GUIContent(""), cover);
        // Leaves 20 units on each side of a narrow screen: at a width of 400 the panel is 360 wide
        // and starts at 20.
        const float pw = std::min(520.0f, w - 40.0f);
        const float ph = 300.0f;
        const float x = (w - pw) / 2.0f;
        const float y = (h - ph) / 2.0f;
        engine::GUIStyle panel = engine::GUI::activeSkin().box;
        panel.fontSize = 22;
        panel.font = PlaceholderFont(22);
        panel.alignment = engine::TextAnchor::UpperCenter;
        panel.padding = engine::RectOffset{12, 12, 14, 12};
        panel.normal.backgroundColor = engine::Color(0.16f, 0.18f, 0.23f, 1.0f);
        engine::GUI::Box(engine::Rect(x, y, pw, ph), engine::GUIContent("Advert"), panel);
        engine::GUIStyle seconds = engine::GUI::activeSkin().label;
        seconds.fontSize = 64;
        seconds.font = PlaceholderFont(64);
        seconds.alignment = engine::TextAnchor::MiddleCenter;
        const float left = RewardedVideo::SecondsLeft();
        engine::GUI::Label(engine::Rect(x, y + 70.0f, pw, 110.0f),
                           engine::GUIContent(std::to_string(static_cast<int>(left))), seconds);
        engine::GUIStyle button = engine::GUI::activeSkin().button;
        button.fontSize = 20;
        button.font = PlaceholderFont(20);
        // The button is called before closeArmed is tested, so it is drawn even while a press on
        // it is still ignored.
        if (engine::GUI::Button(engine::Rect(x + (pw - 180.0f) / 2.0f, y + ph - 70.0f, 180.0f, 46.0f),
                                engine::GUIContent("Close"), button) &&
            V().closeArmed)
            RewardedVideo::Close();
    }
};

engine::Ref<AdvertPlaceholder>& Placeholder() {
    static engine::Ref<AdvertPlaceholder> placeholder;
    return placeholder;
}

// Raises the event on a change only, so listeners do not hear the same availability twice in a
// row.
void SetVideoReady(bool ready) {
    VideoState& v = V();
    if (v.ready == ready) return;
    v.ready = ready;
    RewardedVideo::RewardedVideoAvailabilityChangedEvent.Raise(ready);
}

// Records just the cameras it switches off, so that the restore leaves other cameras as they are.
void HoldVideoCameras() {
    VideoState& v = V();
    for (engine::UICamera* camera : engine::UICamera::eventCameras()) {
        camera->SetEnabled(false);
        v.heldCameras.emplace_back(camera);
    }
}

void RestoreVideoCameras() {
    VideoState& v = V();
    for (auto& camera : v.heldCameras)
        if (camera) camera->SetEnabled(true);
    v.heldCameras.clear();
    v.restoreCameras = false;
}

// Switches the state over before the event, so a listener already finds no video showing. The wait
// for the next video starts here, not when this one was opened. The cameras are left off for now,
// and the next step restores them.
void FinishVideoClose() {
    VideoState& v = V();
    v.showing = false;
    v.closeRequested = false;
    v.untilReady = RewardedVideo::kReadySeconds;
    v.restoreCameras = true;
    Debug::Log("RewardedVideo : closed");
    RewardedVideo::RewardedVideoAdClosedEvent.Raise();
}

void PayReward() {
    VideoState& v = V();
    // Set before the event, so a listener sees the reward as paid. From here on sinceReward counts
    // towards the automatic close.
    v.rewarded = true;
    v.sinceReward = 0.0f;
    ++v.rewardedCount;
    RewardedVideo::RewardedVideoAdRewardedEvent.Raise(RewardedVideoPlacement{});
}

void VideoStep() {
    VideoState& v = V();
    // Comes before the pause test, so a pause right after a close does not keep the cameras off.
    if (v.restoreCameras && !v.showing) RestoreVideoCameras();
    if (v.paused) return;
    const float dt = engine::Time::unscaledDeltaTime();
    if (!v.showing) {
        // With noFill the countdown stands still, but a video that is already ready stays ready.
        if (!v.ready && !v.faults.noFill) {
            v.untilReady -= dt;
            if (v.untilReady <= 0.0f) SetVideoReady(true);
        }
        return;
    }
    // The button pressed to open the video may lie under "Close": its release closes nothing.
    if (!engine::Input::GetMouseButton(0) && !engine::Input::GetMouseButtonUp(0) && engine::Input::touchCount() == 0)
        v.closeArmed = true;
    if (engine::Input::GetKeyDown(engine::KeyCode::Return) || engine::Input::GetKeyDown(engine::KeyCode::KeypadEnter) ||
        engine::Input::GetKeyDown(engine::KeyCode::JoystickButton0))
        v.closeRequested = true;
    // Handled before any time is added: a close asked for before the reward time is reached ends
    // the video unpaid, even if this frame would have reached it.
    if (v.closeRequested) {
        FinishVideoClose();
        return;
    }
    // Finds the one frame that crosses the mark. If the mark were 10 s, going from 9.98 to 10.01
    // would end the video, and later frames would start above it, so the event and reward come
    // once per show.
    const bool wasBefore = v.watched < RewardedVideo::kRewardSeconds;
    v.watched += dt;
    if (wasBefore && v.watched >= RewardedVideo::kRewardSeconds) {
        RewardedVideo::RewardedVideoAdEndedEvent.Raise();
        // A held reward leaves rewarded false, so the video does not close by itself until
        // ReleaseReward pays it.
        if (v.faults.holdReward) v.rewardHeld = true;
        else PayReward();
        return;
    }
    if (v.rewarded) {
        v.sinceReward += dt;
        if (v.sinceReward >= RewardedVideo::kCloseAfterReward) FinishVideoClose();
    }
}

} // namespace

void RewardedVideo::Init(const std::string& appKey) {
    VideoState& v = V();
    // Ensured ahead of the started test, so a repeated Init still sees to the hook without
    // restarting the countdown.
    v.hook.Ensure(&VideoStep);
    if (v.started) return;
    v.started = true;
    v.untilReady = kReadySeconds;
    Debug::Log("RewardedVideo : started with " + appKey);
}

bool RewardedVideo::isRewardedVideoAvailable() { return V().ready && !V().showing; }

void RewardedVideo::showRewardedVideo() {
    VideoState& v = V();
    v.hook.Ensure(&VideoStep);
    // A failed show changes neither readiness nor the countdown, so a video that was ready can be
    // tried again.
    if (!isRewardedVideoAvailable() || v.faults.showFails) {
        Debug::Log("RewardedVideo : show failed");
        RewardedVideoAdShowFailedEvent.Raise(RewardedVideoError{509, "No ads to show"});
        return;
    }
    // The video is used up when it opens. Listeners hear that before showing is set, and
    // availability is false either way.
    SetVideoReady(false);
    v.showing = true;
    v.watched = 0.0f;
    v.rewarded = false;
    v.rewardHeld = false;
    v.closeRequested = false;
    v.closeArmed = false;
    ++v.shown;
    if (!Placeholder()) {
        auto* object = engine::GameObject::Create("RewardedVideoPlaceholder");
        engine::DontDestroyOnLoad(object);
        Placeholder() = object->AddComponent<AdvertPlaceholder>();
    }
    // If the last close has not been followed by a step yet, its cameras are still held. Restoring
    // them first empties the list and cancels the pending restore, which would otherwise be left
    // over for this video.
    RestoreVideoCameras();
    HoldVideoCameras();
    Debug::Log("RewardedVideo : showing a video");
    // Raised last, when the state, the placeholder and the cameras are in place, so a listener may
    // call Close at once.
    RewardedVideoAdOpenedEvent.Raise();
    RewardedVideoAdStartedEvent.Raise();
}

void RewardedVideo::setDynamicUserId(const std::string& id) { V().userId = id; }

// While paused, the countdown, the watched time and close requests all wait; a Close made
// meanwhile is carried out after resuming.
void RewardedVideo::onApplicationPause(bool paused) { V().paused = paused; }

bool RewardedVideo::IsShowing() { return V().showing; }

// Stays true one step longer than IsShowing, until the cameras are restored, so the key press that
// closed the advert does not reach the game too.
bool RewardedVideo::HoldsInput() { return V().showing || V().restoreCameras; }

float RewardedVideo::SecondsLeft() {
    const float left = kRewardSeconds - V().watched;
    // Rounded up, so 4.2 s left reads 5 and 0 appears only when the reward time is reached. It
    // stays 0 while a reward is held.
    return left > 0.0f ? std::ceil(left) : 0.0f;
}

void RewardedVideo::Close() {
    // Only marks the request, and the next step that is not paused closes the video. Without a
    // video nothing is marked.
    if (V().showing) V().closeRequested = true;
}

void RewardedVideo::SetFaults(const Faults& faults) { V().faults = faults; }

bool RewardedVideo::isRewardedVideoPlacementCapped(const std::string& placementName) {
    return V().cappedPlacements.count(placementName) != 0;
}

void RewardedVideo::SetPlacementCapped(const std::string& placementName, bool capped) {
    if (capped) V().cappedPlacements.insert(placementName);
    else V().cappedPlacements.erase(placementName);
}

void RewardedVideo::ReleaseReward() {
    VideoState& v = V();
    // A video closed with its reward still held pays nothing, even if this is called later.
    if (!v.rewardHeld || !v.showing) return;
    v.rewardHeld = false;
    PayReward();
}

void RewardedVideo::ReadyNow() {
    // Init makes sure the step runs; on a first call it also starts the countdown, which the line
    // below cuts short. A showing video or noFill still prevents readiness.
    Init("tests");
    if (!V().showing && !V().faults.noFill) SetVideoReady(true);
}

int RewardedVideo::shownVideos() { return V().shown; }
int RewardedVideo::rewardedVideos() { return V().rewardedCount; }
std::string RewardedVideo::dynamicUserId() { return V().userId; }

void RewardedVideo::ResetForTests() {
    V() = VideoState{};
    // With the reference emptied, the next show creates a new placeholder.
    Placeholder() = nullptr;
}

} // namespace platform
