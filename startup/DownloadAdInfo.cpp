#include "startup/DownloadAdInfo.h"

#include "core/ConfigFile.h"
#include "core/Debug.h"
#include "core/DownloadedPicture.h"
#include "core/GameConfig.h"
#include "core/RequestManager.h"
#include "engine/Application.h"
#include "engine/AtomicFile.h"
#include "engine/GameObject.h"
#include "engine/PlayerPrefs.h"
#include "engine/WebRequest.h"
#include "engine/render/Texture2D.h"
#include "rankings/AdInfo.h"
#include "ui/Translations.h"

std::string DownloadAdInfo::ImagePath() { return engine::Application::persistentDataPath() + "/adSplashImage.jpg"; }

void DownloadAdInfo::OnStart() {
    engine::DontDestroyOnLoad(gameObject());
    StartRoutine(download());
    LoadCache();
}

void DownloadAdInfo::LoadCache() {
    const std::string cached = engine::PlayerPrefs::GetString("adInfo", "");
    if (!cached.empty()) {
        if (auto info = ReadReplyText<AdInfo>(cached)) adInfo = std::make_shared<AdInfo>(*info);
        else Debug::LogError("DownloadAdInfo : the cached advert does not read");
    }
    std::string bytes;
    if (engine::AtomicFile::ReadAll(ImagePath(), bytes)) {
        if (auto picture = DecodeDownloadedPicture(bytes)) image = picture;
    }
}

engine::Routine DownloadAdInfo::download() {
    const std::string language = Translations::GetReadableName(Translations::CurrentLanguage());
    engine::WebForm form;
    form.AddField("name", "android");
    form.AddField("version", 3);
    form.AddField("language", language);
    form.AddField("bundle", GameConfig::bundleIdentifier());
    Debug::Log("GetSplash for " + language);
    auto request = RequestManager::Get(ConfigFile::Ad_URL(), form);
    co_await request->Send();
    if (!request->error().empty()) {
        Debug::LogError(request->error());
        engine::Destroy(gameObject());
        co_return;
    }
    auto reply = ReadReplyText<AdInfo>(request->text());   // unreadable: logged
    if (!reply) {
        engine::Destroy(gameObject());
        co_return;
    }
    if (!reply->error.empty()) {
        Debug::Log("Ad error " + reply->error);
        engine::Destroy(gameObject());
        co_return;
    }
    adInfo = std::make_shared<AdInfo>(*reply);
    engine::PlayerPrefs::SetString("adInfo", request->text());
    engine::PlayerPrefs::Save();
    co_await DownloadImage(reply->serverImageUrl);
}

engine::Routine DownloadAdInfo::DownloadImage(std::string url) {
    auto request = RequestManager::GetTexture(url);
    if (request) co_await request->Send();
    std::string error = request ? request->error() : "no request";
    std::shared_ptr<engine::Texture2D> picture;
    if (error.empty()) {
        picture = IsPictureData(request->bytes()) ? DecodeDownloadedPicture(request->bytes()) : nullptr;
        if (!picture) error = "the picture does not decode";
    }
    if (picture) {
        image = picture;
        const auto jpeg = picture->EncodeToJPG();
        engine::AtomicFile::Write(ImagePath(), std::span<const std::uint8_t>(jpeg.data(), jpeg.size()));
    } else {
        Debug::LogError("url " + url + " cause error : " + error);
    }
    engine::Destroy(gameObject());
}

void DownloadAdInfo::ResetForTests() {
    adInfo.reset();
    image.reset();
}
