/*
 * Shows a downloaded advert picture for a limited time, and fills the splash scene's board from a
 * picture already held in memory or on disk. Setup stores the advert and starts the download
 * routine, which either shows the picture and schedules the closing or closes the popup at once on
 * failure. Independently of that, a check about once a second closes the popup when the splash
 * scene is no longer the active one.
 */
#include "rankings/AdSplash.h"

#include "core/Debug.h"
#include "core/DownloadedPicture.h"
#include "core/RequestManager.h"
#include "engine/AtomicFile.h"
#include "engine/GameObject.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/WebRequest.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UITexture.h"
#include "platform/UrlOpener.h"
#include "startup/DownloadAdInfo.h"

AdSplash::AdSplash() {
    RegisterMessage("OnClick", &AdSplash::OnClick);
    RegisterMessage("CloseAd", &AdSplash::CloseAd);
}

void AdSplash::Setup(const std::shared_ptr<AdInfo>& ad) {
    if (!ad) {
        Debug::LogException("ArgumentNullException: ad");
        return;
    }
    adInfo = ad;
    // This writes into the shared AdInfo, so other holders of the same advert see the changed time
    // as well.
    if (adInfo->displayTime <= 1) adInfo->displayTime = 4;
    if (texture) texture->gameObject()->SetActive(false);
    StartRoutine(Download());
}

engine::Routine AdSplash::Download() {
    const std::string url = adInfo->serverImageUrl;
    auto request = RequestManager::GetTexture(url);
    (void)request->Send();
    // The request is polled in one-second steps instead of awaited, so that the wait can be given
    // up. With timeLimit at 5 there are at most five waits, and an answer after 0.2 s is noticed
    // at the first check after 1 s.
    while (!request->isDone() && timeLimit > 0.0f) {
        timeLimit -= 1.0f;
        co_await engine::WaitForSeconds(1.0f);
    }
    std::string error = request->isDone() ? request->error() : "time limit";
    std::shared_ptr<engine::Texture2D> picture;
    if (error.empty()) {
        picture = DecodeDownloadedPicture(request->bytes());
        if (!picture) error = "not a picture";
    }
    if (!error.empty()) {
        if (!request->isDone()) request->Abort();   // its late answer changes nothing
        Debug::LogError(error + " : " + url);
        CloseAd();
        co_return;
    }
    if (texture) {
        texture->SetMainTexture(picture);
        texture->gameObject()->SetActive(true);
    }
    if (label) label->gameObject()->SetActive(false);
    Invoke("CloseAd", static_cast<float>(adInfo->displayTime));
}

void AdSplash::OnClick() {
    if (adInfo && !adInfo->url.empty()) platform::UrlOpener::OpenURL(adInfo->url);
}

// Destroys the whole hierarchy from its root, not just this object. Nothing of the popup may be
// used after the call, which is why Download returns right behind it.
void AdSplash::CloseAd() { engine::DestroyImmediate(transform()->root()->gameObject()); }

void AdSplash::OnFrame() {
    elapsed += engine::Time::deltaTime();
    if (elapsed <= 1.0f) return;
    elapsed = 0.0f;
    if (engine::SceneManager::GetActiveScene().name() != "SplashScene") CloseAd();
}

void AdSplash::RemapReferences(const engine::ReferenceMap& map) {
    map.Remap(texture);
    map.Remap(label);
}

void LoadSplash::OnStart() {
    if (!board) return;
    // The picture in memory comes first; the file is read only when there is none.
    std::shared_ptr<engine::Texture2D> picture = DownloadAdInfo::image;
    std::string bytes;
    if (!picture && engine::AtomicFile::ReadAll(DownloadAdInfo::ImagePath(), bytes)) picture = DecodeDownloadedPicture(bytes);
    if (!picture) return;
    board->SetMainTexture(picture);
    board->gameObject()->SetActive(true);
}

void LoadSplash::RemapReferences(const engine::ReferenceMap& map) { map.Remap(board); }
