/*
 * Finds players' pictures in routines run on one service object, which is made on demand. A lookup
 * joins an existing request for the same player and size, or lists a new one, posts for the player
 * information and then downloads the picture. Finished requests stay listed and serve as the
 * cache; failed ones are taken out, so a later call asks again. The player's own picture is
 * static: a lookup or a successful upload replaces it first and then raises the event, since
 * listeners read the static.
 */
#include "profile/AvatarManager.h"

#include <algorithm>

#include "core/Base64Bytes.h"
#include "core/ConfigFile.h"
#include "core/Debug.h"
#include "core/DownloadManager.h"
#include "core/DownloadedPicture.h"
#include "core/GameConfig.h"
#include "core/PlayerPrefsWrapper.h"
#include "core/ReadReply.h"
#include "core/RequestManager.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/render/Texture2D.h"
#include "platform/GamesPlatform.h"
#include "startup/NetworkChecker.h"

engine::Ref<AvatarManager> AvatarManager::Instance;
int AvatarManager::favoritReplayCrc = 0;
AvatarManager::Picture AvatarManager::favoritRelayThumb;
AvatarManager::Picture AvatarManager::myAvatarLarge;
AvatarManager::_OnAvatarChanged AvatarManager::OnAvatarChanged;
double AvatarManager::HttpTimeoutSeconds = 15.0;

namespace {

constexpr const char* kSeparator = "_#$_";

// OnCreate fills Instance while the component is being added, so it is read again afterwards;
// callers still test the result for null.
AvatarManager* Service() {
    if (!AvatarManager::Instance) engine::GameObject::Create("AvatarManager")->AddComponent<AvatarManager>();
    return AvatarManager::Instance.get();
}

// Qualifies a bare id with the bundle: "42" under a bundle "a.b" becomes "42_#$_a.b". An id that
// already holds the separator stays as it is, and so do all ids under the one bundle named here.
std::string ServerId(const std::string& id) {
    const std::string bundle = GameConfig::bundleIdentifier();
    if (id.find(kSeparator) == std::string::npos && bundle != "com.velkari.ostrimar") return id + kSeparator + bundle;
    return id;
}

// Counts lookups holding a slot; requests still waiting for one have Process false and are left
// out.
int Processing(const AvatarManager& service) {
    return static_cast<int>(std::count_if(service.requests.begin(), service.requests.end(),
                                          [](const auto& r) { return r->Process; }));
}

} // namespace

void AvatarManager::OnCreate() {
    Instance = this;
    myAvatarLarge = defaultAvatar;
}

void AvatarManager::OnStart() {
    engine::DontDestroyOnLoad(gameObject());   // one service for the whole run
    if (!myAvatarLarge) myAvatarLarge = defaultAvatar;
    signIn_ = NetworkChecker::SignInCallBack.Subscribe([this] { OnLogInChanged(); });
    // A sign-in that happened before the subscription raises no event for it, so the state is
    // asked once here.
    if (platform::GamesPlatform::IsSignedIn()) LookUpOwnAvatar();
    favoritReplayCrc = PlayerPrefsWrapper::GetInt("favoritReplayCrc", 0);
}

void AvatarManager::OnAppQuit() {
    PlayerPrefsWrapper::SetInt("favoritReplayCrc", favoritReplayCrc);
    PlayerPrefsWrapper::Save();
}

void AvatarManager::OnDestroyed() {
    // The subscribed lambda holds this, so its token is given up before the object goes away.
    signIn_ = {};
    // A newer service may already have taken Instance; only the current one clears it.
    if (Instance.get() == this) Instance = nullptr;
}

void AvatarManager::OnLogInChanged() {
    const bool signedIn = platform::GamesPlatform::IsSignedIn();
    Debug::Log(std::string("AvatarManager : OnLogInChanged ") + (signedIn ? "True" : "False"));
    if (signedIn) LookUpOwnAvatar();
    else SetAvatar(myAvatarLarge);
}

void AvatarManager::LookUpOwnAvatar() {
    GetAvatar(ConfigFile::UserId(), AvatarSize::Large,
              [this](const std::string& id, const std::optional<PlayerInfoReply>& reply, Picture picture) {
                  onDownloadDone(id, reply, std::move(picture));
              });
}

void AvatarManager::onDownloadDone(const std::string& id, const std::optional<PlayerInfoReply>& reply, Picture picture) {
    // A failed lookup keeps the present picture and tells nobody.
    if (!reply) return;
    // The id is compared again because the user can change while the lookup runs; an answer for
    // another id leaves the picture alone.
    if (id == ConfigFile::UserId()) myAvatarLarge = std::move(picture);
    SetAvatar(myAvatarLarge);
}

void AvatarManager::SetAvatar(Picture) { OnAvatarChanged.Raise(); }

void AvatarManager::UploadImage(Picture picture, UploadCallback OnDone) {
    if (!picture || picture->width() <= 0) {
        if (OnDone) OnDone(CallBacks::UploadFailed);
        return;
    }
    if (auto* service = Service()) service->StartRoutine(service->Upload(std::move(picture), std::move(OnDone)));
}

// The parameters are taken by value so that the routine still owns them after the wait. The
// picture must not be null, which UploadImage checks.
engine::Routine AvatarManager::Upload(Picture picture, UploadCallback OnDone) {
    const auto jpeg = picture->EncodeToJPG(75);
    engine::WebForm form;
    form.AddField("userID", ConfigFile::UserId());
    form.AddField("accessToken", ConfigFile::UserToken());
    form.AddField("bundle", GameConfig::bundleIdentifier());
    form.AddBinaryData("image", std::string(jpeg.begin(), jpeg.end()), "avatar.jpg", "image/jpeg");
    auto www = RequestManager::Get(ConfigFile::SERVER_URL() + "post_avatar.jsp", form);
    www->SetTimeout(HttpTimeoutSeconds);
    www->SetConnectTimeout(HttpTimeoutSeconds);
    co_await www->Send();
    if (!www->error().empty()) {
        Debug::LogError("post_avatar : " + www->error());
        if (OnDone) OnDone(CallBacks::UploadFailed);
        co_return;
    }
    // Reached only when the post had no error, so a failed upload leaves the old picture in place.
    myAvatarLarge = picture;
    SetAvatar(myAvatarLarge);
    if (OnDone) OnDone(CallBacks::UploadSuccess);
}

void AvatarManager::DownloadImage(const std::string& url, TaskCallback onDone) {
    auto task = std::make_shared<DownloadTask>();
    task->url = url;
    task->userData = static_cast<int>(AvatarSize::Small);
    task->onDone = std::move(onDone);
    DownloadImage(std::move(task));
}

// The suffix is added to the caller's own task, so passing the same task twice would add it twice.
// It starts with "&", so the address must already carry a query. Sizes are clamped: 7 becomes 2,
// giving "&size=128".
std::shared_ptr<DownloadTask> AvatarManager::DownloadImage(std::shared_ptr<DownloadTask> task) {
    if (!task || task->url.empty()) return nullptr;
    int size = static_cast<int>(AvatarSize::Small);
    task->userData.TryGet(size);
    task->url += SizeParameter(static_cast<AvatarSize>(std::clamp(size, 0, 2)));
    DownloadManager::init();
    return DownloadManager::MyDownload(std::move(task));
}

// A non-null Task is the signal GetAvatarCoroutine polls for; Texture is set in the same call,
// before the routine looks again.
void AvatarManager::AvatarRequest::OnDone(const std::shared_ptr<DownloadTask>& task) {
    Task = task;
    Texture = task ? task->texture : nullptr;
}

std::string AvatarManager::SizeParameter(AvatarSize size) {
    switch (size) {
    case AvatarSize::Small: return "&size=32";
    case AvatarSize::Medium: return "&size=64";
    case AvatarSize::Large: return "&size=128";
    }
    return "";
}

void AvatarManager::GetAvatar(const std::string& id, AvatarCallback onDone) {
    GetAvatar(id, AvatarSize::Small, std::move(onDone));
}

void AvatarManager::GetAvatar(const std::string& id, AvatarSize size, AvatarCallback onDone) {
    if (auto* service = Service()) service->StartRoutine(GetAvatarCoroutine(id, size, std::move(onDone)));
}

engine::Routine AvatarManager::GetAvatarCoroutine(std::string id, AvatarCallback onDone) {
    return GetAvatarCoroutine(std::move(id), AvatarSize::Small, std::move(onDone));
}

engine::Routine AvatarManager::GetAvatarCoroutine(std::string id, AvatarSize size, AvatarCallback onDone) {
    AvatarManager* service = Service();
    if (!service) co_return;
    const auto answer = [&](const std::optional<PlayerInfoReply>& reply, Picture picture) {
        if (onDone) onDone(id, reply, std::move(picture));
    };
    for (const auto& cached : service->requests) {
        // Size is part of the key, so one player at Small and at Large takes two lookups.
        if (cached->UserID != id || cached->Size != size) continue;
        // Takes a share of the record, since during the wait other routines can add to the list or
        // erase from it, which would leave the loop's reference dangling.
        const auto request = cached;
        while (!request->Done) co_await engine::WaitForSeconds(0.5f);
        answer(request->Reply, request->Texture);
        co_return;
    }
    auto request = std::make_shared<AvatarRequest>();
    request->UserID = id;
    request->Size = size;
    // Listed before the first wait, so a second call for the same player and size joins this
    // request instead of posting again. It then waits until fewer than six lookups hold a slot.
    service->requests.push_back(request);
    while (Processing(*service) >= kMaxLookups) co_await engine::WaitForSeconds(0.2f);
    // No wait lies between the count and this flag, so routines resumed in turn cannot both take
    // the last slot.
    request->Process = true;

    // Done releases the routines waiting on this record, and they keep it alive through their own
    // share after it leaves the list.
    const auto fail = [&] {
        request->Process = false;
        request->Fail = true;
        request->Done = true;
        answer(std::nullopt, nullptr);
        auto& list = service->requests;
        list.erase(std::remove(list.begin(), list.end(), request), list.end());
    };
    const std::string serverId = ServerId(id);
    engine::WebForm form;
    form.AddField("myID", ConfigFile::UserIDWithBundle());
    form.AddField("userID", serverId);
    form.AddField("bundle", GameConfig::bundleIdentifier());
    form.AddField("version", 1);
    auto www = RequestManager::Get(ConfigFile::SERVER_URL() + "get_player_info.jsp", form);
    www->SetTimeout(HttpTimeoutSeconds);
    www->SetConnectTimeout(HttpTimeoutSeconds);
    co_await www->Send();
    if (!www->error().empty()) {
        Debug::LogError("get_player_info : " + www->error());
        fail();
        co_return;
    }
    auto reply = ReadReply<PlayerInfoReply>(*www);
    if (!reply) {
        fail();
        co_return;
    }
    if (!reply->error.empty()) {
        Debug::LogError(GameConfig::bundleIdentifier() + ": " + reply->error + "->" + id);
        fail();
        co_return;
    }
    request->Reply = reply;
    // The player's own information also carries the favourite replay's hash and thumbnail; both
    // sides are compared in the form the server uses.
    if (serverId == ConfigFile::UserIDWithBundle()) {
        favoritReplayCrc = reply->replay_hash;
        if (!reply->replay_thumbnail.empty()) {
            const auto bytes = Base64Bytes::Decode(reply->replay_thumbnail);
            if (bytes) favoritRelayThumb = DecodeDownloadedPicture(std::string(bytes->begin(), bytes->end()));
            else Debug::LogError("get_player_info : the replay thumbnail is not Base64");
        }
    }
    // No address is a valid answer without a picture and stays cached, whereas the text "null"
    // below counts as a failure and is asked again next time.
    if (reply->avatar_url.empty()) {
        request->Process = false;
        request->Done = true;
        answer(reply, nullptr);
        co_return;
    }
    if (reply->avatar_url == "null") {
        fail();
        co_return;
    }
    auto task = std::make_shared<DownloadTask>();
    task->id = id;
    task->url = reply->avatar_url;
    task->userData = static_cast<int>(size);
    // The request holds the task and the task holds this callback, so a strong pointer here would
    // form a cycle that is never freed.
    std::weak_ptr<AvatarRequest> weak = request;
    task->onDone = [weak](const std::shared_ptr<DownloadTask>& done) {
        if (auto r = weak.lock()) r->OnDone(done);
    };
    const auto handled = DownloadImage(task);
    // The callback is expected if the manager took this task itself or hung it on another as a
    // follower. Otherwise the polling below would never end, unless Task was already set during
    // the call.
    const bool followed = handled && (handled == task ||
                          std::find(handled->followers.begin(), handled->followers.end(), task) != handled->followers.end());
    if (!followed && !request->Task) {
        // The download manager gave this address up and never calls back.
        Debug::LogError("get_player_info : the avatar of " + id + " could not be downloaded");
        request->Process = false;
        request->Done = true;
        answer(reply, nullptr);
        co_return;
    }
    while (!request->Task) co_await engine::WaitForSeconds(0.2f);
    if (!request->Texture)
        Debug::LogError("============================== Prepare to deprecate this ===============================");
    // Every way out after the slot was taken must clear Process; six requests left with it set
    // would hold up all new lookups. A finished request without a picture stays cached too.
    request->Process = false;
    request->Done = true;
    answer(reply, request->Texture);
}
