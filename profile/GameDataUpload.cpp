// The profile's side of the journal upload: the entry points and the server's totals.
#include "core/ConfigFile.h"
#include "core/Debug.h"
#include "core/RequestManager.h"
#include "engine/GameObject.h"
#include "profile/GameData.h"
#include "profile/GameDataForm.h"
#include "profile/GameDataHelper.h"
#include "profile/GameDataUploader.h"
#include "profile/NamePoster.h"
#include "profile/PostGameDataReturn.h"
#include "profile/ProfileClock.h"
#include "profile/UnsentRecords.h"
#include "startup/NetworkChecker.h"

namespace {

// Goes into the form of uploadEmptyData; the journal upload passes its own number to the same
// builder.
constexpr int kEmptyUploadVersion = 14;

// Posts the form without a journal and ignores the answer.
engine::Routine PostEmptyData(engine::WebForm form, engine::GameObject* holder) {
    // The form is a by-value parameter, so it lives in the coroutine's frame. A reference to the
    // caller's temporary would dangle once the routine is suspended.
    auto request = RequestManager::Get(ConfigFile::SERVER_URL() + "PostGameData", form);
    request->SetTimeout(GameDataUploader::RequestTimeout);
    co_await request->Send();
    // The holder survives scene changes, so it has to be removed here, whatever the request's
    // result was.
    engine::Destroy(holder);
}

} // namespace

void GameData::Upload(Callback onSucess, Callback onFailed) {
    // Needs both Enable and a proper id. The name update below follows even when the upload itself
    // was turned down as already running.
    if (!Enable || !ConfigFile::HasProperId()) return;
    Current()->upload(std::move(onSucess), std::move(onFailed));
    NamePoster::UpdateName();
}

void GameData::upload(Callback _onSuccess, Callback _onFailed) {
    if (!Enable) return;
    force_upload(std::move(_onSuccess), std::move(_onFailed));
}

// Leaves out the Enable check of Upload, so the journal can go out while recording is off. A
// proper id is still required.
void GameData::ForceUpload() {
    if (!ConfigFile::HasProperId()) return;
    Current()->force_upload();
    NamePoster::UpdateName();
}

void GameData::force_upload(Callback _onSuccess, Callback _onFailed) {
    // A request made during a running upload is logged and ends here, without calling either
    // callback.
    if (Uploading) {
        Debug::LogError("Already uploading");
        return;
    }
    StartUpload(std::move(_onSuccess), std::move(_onFailed));
}

void GameData::StartUpload(Callback onSuccessCallback, Callback onFailedCallback) {
    try {
        engine::GameObject* holder = engine::GameObject::Create("uploader");
        engine::DontDestroyOnLoad(holder);
        auto* uploader = holder->AddComponent<GameDataUploader>();
        // The fields are filled after the component exists; GameDataUploader::Run waits briefly
        // before it reads them. The handlers below capture this, so the profile must outlive the
        // uploader.
        uploader->Profile = this;
        // Handlers run in list order. The profile's own comes first, so the caller's callback
        // finds its work done.
        uploader->OnSucceed.push_back([this] { onSuccess(); });
        if (onSuccessCallback) uploader->OnSucceed.push_back(std::move(onSuccessCallback));
        uploader->OnFailed.push_back([this] { onFailed(); });
        if (onFailedCallback) uploader->OnFailed.push_back(std::move(onFailedCallback));
    } catch (const std::exception& e) {
        Debug::LogException(e);
    }
}

void GameData::UploadEmptyData() {
    if (Enable) Current()->uploadEmptyData();
}

void GameData::uploadEmptyData() {
    engine::GameObject* holder = engine::GameObject::Create("uploaderEmpty");
    engine::DontDestroyOnLoad(holder);
    auto* helper = holder->AddComponent<GameDataHelper>();
    helper->StartRoutine(PostEmptyData(GameDataForm::Build(*this, kEmptyUploadVersion), holder));
}

void GameData::SetData(const PostGameDataReturn& postReply) {
    // Each event sees the totals applied so far: the fuel's before the level is set.
    // Records still queued were not in the journal the reply answers: their changes stay.
    PostGameDataSteps steps;
    steps.fuelSet = [this] {
        const auto slots = static_cast<float>(NetworkChecker::TotalFuelSlots());
        // Fuel changes still in the queue are put back before the event is raised, so listeners
        // get a value that includes them.
        VisitQueued([&](const ActionV0& record) { unsent_records::ReapplyFuel(record, *this, slots); });
        Debug::Log("Got fuel " + ProfileClock::FloatText(Fuel) + " of change time " + ProfileClock::DateText(LastSyncTime));
        OnFuelChanged.Raise(this, Fuel);
    };
    steps.levelSet = [this] { OnLevelChanged.Raise(this, std::monostate{}); };
    // On false the method ends before the counts are reapplied, the event is raised or the profile
    // is saved.
    if (!ApplyPostGameDataReturn(postReply, *this, ProfileClock::LocalNowOle(), steps)) {
        Debug::LogWarning("GameData : the server's answer has no achivements; the totals stay");
        return;
    }
    // Has to follow the server's totals and precede the event and the save, so that both listeners
    // and the file get totals that include the queued changes.
    VisitQueued([this](const ActionV0& record) { unsent_records::ReapplyCounts(record, *this); });
    OnPostGameDataReturn.Raise(this, std::monostate{});
    SaveProfile();
}
