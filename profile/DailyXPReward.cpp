/*
 * Asks the server once at start, if the player is signed in, and turns the reply into stored
 * counters and, when there is experience to give, a visible overlay. Control runs from OnStart
 * through Ask and GetDailyXpReward to Apply, which leaves the showing to ShowAfterTutorial. The
 * flags busy_ and waiting_ and the camera's active state cover these stages in turn, and AnyBusy
 * reads all three.
 */
#include "profile/DailyXPReward.h"

#include "core/ConfigFile.h"
#include "core/Debug.h"
#include "core/GameConfig.h"
#include "core/PlayerPrefsWrapper.h"
#include "core/RequestManager.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "platform/GamesPlatform.h"
#include "profile/RewardMeter.h"
#include "ui/ShowTutorial.h"
#include "ui/UILabelDynamic.h"
#include "ui/UITextureDynamic.h"

DailyXPReward::DailyXPReward() { RegisterMessage("Close", &DailyXPReward::Close); }

void DailyXPReward::RemapReferences(const engine::ReferenceMap& map) {
    map.Remap(CameraObj);
    map.Remap(texture);
    map.Remap(Label);
}

void DailyXPReward::OnCreate() {
    // References already set are kept; only unset ones are looked up by child name. The camera
    // then starts hidden, so nothing shows before a reply.
    if (!CameraObj)
        if (auto* camera = transform()->Find("Camera")) CameraObj = camera->gameObject();
    if (!texture)
        if (auto* background = transform()->Find("background")) texture = background->gameObject()->GetComponent<UITextureDynamic>();
    if (auto* camera = CameraObj.get()) camera->SetActive(false);
}

void DailyXPReward::OnStart() {
    if (!platform::GamesPlatform::IsSignedIn()) return;
    // Set before the routine starts, so AnyBusy already holds other popups back.
    busy_ = true;
    StartRoutine(Ask());
}

engine::Routine DailyXPReward::Ask() {
    // Waiting on the inner routine here clears busy_ after each of its early exits, with no reset
    // needed at every co_return.
    co_await StartRoutine(GetDailyXpReward());
    busy_ = false;
}

bool DailyXPReward::TutorialPending() { return engine::FindObjectOfType<ShowTutorial>(true) != nullptr; }

bool DailyXPReward::AnyBusy() {
    for (auto* overlay : engine::FindObjectsOfType<DailyXPReward>())
        if (overlay->busy_ || overlay->waiting_ || (overlay->CameraObj && overlay->CameraObj->activeSelf())) return true;
    return false;
}

engine::Routine DailyXPReward::GetDailyXpReward() {
    if (!platform::GamesPlatform::IsSignedIn()) {
        Debug::LogError("User is not authenticated, returning from GetDailyXpReward");
        co_return;
    }
    engine::WebForm form;
    form.AddField("userID", ConfigFile::UserId());
    form.AddField("accessToken", ConfigFile::UserToken());
    form.AddField("bundle", GameConfig::bundleIdentifier());
    auto request = RequestManager::Get(ConfigFile::SERVER_URL() + "get_daily_xp.jsp", form);
    request->Send();
    while (!request->isDone()) {
        // With timeLimit at 5, five one-second waits without an answer bring it to 0 and the
        // request is given up. A reply arriving during the fifth wait still ends the loop
        // normally.
        if (timeLimit <= 0.0f) {
            Debug::LogError("time limit");
            co_return;
        }
        co_await engine::WaitForSeconds(1);
        if (!request->isDone()) timeLimit -= 1.0f;
    }
    if (!request->error().empty()) {
        Debug::LogError(request->error());
        co_return;
    }
    const auto reply = ReadReplyText<DailyXpReply>(request->text());
    if (!reply) co_return;
    if (!reply->Error.empty()) {
        Debug::LogError(reply->Error);
        co_return;
    }
    Apply(*reply);
}

void DailyXPReward::Apply(const DailyXpReply& reply) {
    if (reply.RewardXP > 0) {
        // Raised while busy_ is still set, so AnyBusy has no gap between asking and showing. The
        // counters below are stored even when the day gives no experience.
        waiting_ = true;
        StartRoutine(ShowAfterTutorial(reply));
    }
    PlayerPrefsWrapper::SetInt("RewardDays", reply.RewardDays);
    PlayerPrefsWrapper::SetInt("ConsecutiveDays", reply.ConsecutiveDays);
    if (RewardMeter* meter = RewardMeter::instance.get()) meter->Refresh();
}

// The reply is taken by value because this routine can outlive the caller's copy while it waits
// for the tutorial.
engine::Routine DailyXPReward::ShowAfterTutorial(DailyXpReply reply) {
    while (TutorialPending()) co_await engine::WaitForSeconds(0.5f);
    SetupDailyRewardXP(reply);
    waiting_ = false;
}

void DailyXPReward::SetupDailyRewardXP(const DailyXpReply& reply) {
    if (!reply.Image.empty())
        if (auto* picture = texture.get()) picture->SetFile(reply.Image);
    if (!reply.Text.empty())
        if (auto* label = Label.get()) label->SetTextKey(reply.Text);
    if (auto* camera = CameraObj.get()) camera->SetActive(true);
}

void DailyXPReward::Close() {
    if (auto* camera = CameraObj.get()) camera->SetActive(false);
}
