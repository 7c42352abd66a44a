#include "profile/AvatarManager.h"

#include <algorithm>

#include "core/Base64Bytes.h"
#include "core/ConfigFile.h"
#include "core/Debug.h"
#include "core/DownloadManager.h"
#include "core/DownloadedPicture.h"
#include "core/GameConfig.h"
#include "core/ReadReply.h"
#include "core/RequestManager.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/render/Texture2D.h"
#include "platform/GamesPlatform.h"
#include "profile/GoogleAvatar.h"

AvatarManager* AvatarManager::Instance = nullptr;
int AvatarManager::favoritReplayCrc = 0;
AvatarManager::Picture AvatarManager::favoritRelayThumb;
double AvatarManager::HttpTimeoutSeconds = 15.0;

namespace {

constexpr const char* kSeparator = "_#$_";

AvatarManager* Service() {
    if (!AvatarManager::Instance) engine::GameObject::Create("AvatarManager")->AddComponent<AvatarManager>();
    return AvatarManager::Instance;
}

std::string ServerId(const std::string& id) {
    const std::string bundle = GameConfig::bundleIdentifier();
    if (id.find(kSeparator) == std::string::npos && bundle != "com.velkari.ostrimar") return id + kSeparator + bundle;
    return id;
}

int Processing(const AvatarManager& service) {
    return static_cast<int>(std::count_if(service.requests.begin(), service.requests.end(),
                                          [](const auto& r) { return r->Process; }));
}

} // namespace

void AvatarManager::OnCreate() { Instance = this; }

void AvatarManager::OnDestroyed() {
    if (Instance == this) Instance = nullptr;
}

void AvatarManager::OnLogInChanged() {
    const bool signedIn = platform::GamesPlatform::IsSignedIn();
    Debug::Log(std::string("AvatarManager : OnLogInChanged ") + (signedIn ? "True" : "False"));
    ++logInChanges;
    if (!signedIn) GoogleAvatar::image = engine::Resources::Load<engine::Texture2D>("theme1/HD/Profile");
}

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
        if (cached->UserID != id || cached->Size != size) continue;
        const auto request = cached;
        while (!request->Done) co_await engine::WaitForSeconds(0.5f);
        answer(request->Reply, request->Texture);
        co_return;
    }
    auto request = std::make_shared<AvatarRequest>();
    request->UserID = id;
    request->Size = size;
    service->requests.push_back(request);
    while (Processing(*service) >= kMaxLookups) co_await engine::WaitForSeconds(0.2f);
    request->Process = true;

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
    if (serverId == ConfigFile::UserIDWithBundle()) {
        favoritReplayCrc = reply->replay_hash;
        if (!reply->replay_thumbnail.empty()) {
            const auto bytes = Base64Bytes::Decode(reply->replay_thumbnail);
            if (bytes) favoritRelayThumb = DecodeDownloadedPicture(std::string(bytes->begin(), bytes->end()));
            else Debug::LogError("get_player_info : the replay thumbnail is not Base64");
        }
    }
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
    task->url = reply->avatar_url + SizeParameter(size);
    task->userData = static_cast<int>(size);
    std::weak_ptr<AvatarRequest> weak = request;
    task->onDone = [weak](const std::shared_ptr<DownloadTask>& done) {
        if (auto r = weak.lock()) r->OnDone(done);
    };
    DownloadManager::init();
    const auto handled = DownloadManager::MyDownload(task);
    const bool followed = handled == task ||
                          std::find(handled->followers.begin(), handled->followers.end(), task) != handled->followers.end();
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
    request->Process = false;
    request->Done = true;
    answer(reply, request->Texture);
}
