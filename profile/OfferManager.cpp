/*
 * Fetches the store's offers, keeps them in a list shared by all cards, and decides when and in
 * which layout they appear. A single routine waits for a user id, requests the list, starts the
 * picture downloads, and then waits for a quiet garage before the starting offer. Every layout
 * goes through Open, which closes the previous one and drops expired or purchased offers first.
 * Pictures arrive independently and are announced through static events. Once an offer has been
 * presented, later garage loads bring the small strip back.
 */
#include "profile/OfferManager.h"

#include <algorithm>

#include "core/ConfigFile.h"
#include "core/Debug.h"
#include "core/DownloadManager.h"
#include "core/GameConfig.h"
#include "core/PlayerPrefsWrapper.h"
#include "core/RequestManager.h"
#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/SceneManager.h"
#include "engine/WallClock.h"
#include "multiplayer/NetworkLobby.h"
#include "paint/ProjectorNGUI.h"
#include "profile/ProfileClock.h"
#include "profile/RewardsChecker.h"
#include "startup/NetworkChecker.h"
#include "ui/GuiManager.h"

engine::Ref<OfferManager> OfferManager::Instance;
std::vector<Offer> OfferManager::AllOffers;
engine::Event<const std::shared_ptr<DownloadTask>&> OfferManager::onDownloadThumbnailDone;
engine::Event<const std::shared_ptr<DownloadTask>&> OfferManager::onDownloadImageDone;

namespace {
const std::string kLastShowKey = "LastOfferShowTime";
constexpr int kQuietChecks = 3;

// Logs each malformed expiry text once per run.
void NoteMalformed(const Offer& offer) {
    static std::vector<std::string> logged;
    // The key joins id and text, so the same offer is logged again only if its expiry text
    // changes.
    const std::string key = offer.offerId + "|" + offer.expiryTime;
    if (std::find(logged.begin(), logged.end(), key) != logged.end()) return;
    logged.push_back(key);
    Debug::LogWarning("offer " + offer.offerId + " dropped: its expiry \"" + offer.expiryTime + "\" is no number");
}
} // namespace

void OfferManager::OnCreate() { Instance = this; }

void OfferManager::OnStart() {
    engine::DontDestroyOnLoad(gameObject());   // one download per run
    // The flag keeps a repeated start from launching a second routine.
    if (downloading_) return;
    downloading_ = true;
    StartRoutine(DownloadOffers());
}

void OfferManager::OnActivated() {
    // Scene loads are followed only while the component is active; OnDeactivated drops the token,
    // whose callback captures this.
    sceneToken_ = engine::SceneManager::sceneLoaded.Subscribe([this](engine::Scene, engine::LoadSceneMode) { OnSceneLoaded(); });
}

void OfferManager::OnDeactivated() { sceneToken_.Reset(); }

void OfferManager::OnDestroyed() {
    sceneToken_.Reset();
    // Clears the shared reference only if it is still this object's, so a newer manager is not
    // unregistered.
    if (Instance.get() == this) Instance = nullptr;
}

void OfferManager::ResetForTests() {
    AllOffers.clear();
    Instance = nullptr;
    offerIntervalInHours = 4;
}

bool OfferManager::DailyRewardOpen() { return static_cast<bool>(GuiManager::dailyReward); }

bool OfferManager::MayShowStartingOffer() {
    // A server time of zero counts as not known yet; expiry checks against it would let ended
    // offers pass.
    if (DailyRewardOpen() || RewardsChecker::PopupsOpen() || NetworkLobby::ServerTime() == 0) return false;
    if (ProjectorNGUI::Instance && ProjectorNGUI::EditMode()) return false;
    return NetworkChecker::IsGarage(engine::SceneManager::GetActiveScene().name());
}

bool OfferManager::TakeReply(const OfferReply& reply) {
    // Both early returns leave AllOffers untouched, and the caller then ends without showing
    // anything.
    if (!reply.error.empty()) {
        Debug::LogError(reply.error);
        return false;
    }
    if (reply.offers.empty()) {
        Debug::LogWarning("No offers from server");
        return false;
    }
    AllOffers = reply.offers;
    // Malformed offers are only logged here. They stay in the list until RemoveExpiredOffers,
    // where isValid rejects them.
    for (const auto& offer : AllOffers)
        if (offers::ReadExpiry(offer.expiryTime).kind == offers::ExpiryKind::Malformed) NoteMalformed(offer);
    return true;
}

engine::Routine OfferManager::DownloadOffers() {
    while (!ConfigFile::HasProperId()) co_await engine::WaitForSeconds(3);
    while (GuiManager::profileReloaded) co_await engine::WaitForSeconds(1);
    engine::WebForm form;
    form.AddField("userID", ConfigFile::UserId());
    form.AddField("bundle", GameConfig::bundleIdentifier());
    form.AddField("platform", "android");
    form.AddField("version", "1");
    auto request = RequestManager::Get(ConfigFile::InAppVerificationServer() + "get_offers.jsp", form);
    // The request is not awaited; the loop below polls it once per frame.
    request->Send();
    while (!request->isDone()) co_await engine::NextFrame();
    if (!request->error().empty()) {
        Debug::LogError("_DownloadOffers " + request->error());
        co_return;
    }
    Debug::Log("OfferManager reply get_offers.jsp : " + request->text());
    const auto reply = ReadReplyText<OfferReply>(request->text());
    if (!reply || !TakeReply(*reply)) co_return;
    // Must come before the first Download call.
    DownloadManager::init();
    for (const auto& offer : AllOffers) {
        // The offer id travels as the tag instead of a pointer or index, because the list may have
        // lost entries by the time the picture arrives.
        DownloadManager::Download(offer.thumbnailUrl, engine::Value(offer.offerId),
                                  [](const std::shared_ptr<DownloadTask>& t) { OnPicture(t, true); });
        DownloadManager::Download(offer.offerImageUrl, engine::Value(offer.offerId),
                                  [](const std::shared_ptr<DownloadTask>& t) { OnPicture(t, false); });
    }
    // The downloads are not awaited: pictures that finish later reach open cards through the
    // events.
    co_await engine::WaitForSeconds(5);
    while (DailyRewardOpen()) co_await engine::WaitForSeconds(5);
    // One-second steps until everything the starting offer must not cover is gone; the manager
    // outlives the garage, so a race started meanwhile holds it back too.
    // Three quiet checks in a row, so the gap between two reward popups does not count.
    for (int quiet = 0; quiet < kQuietChecks;) {
        co_await engine::WaitForSeconds(1);
        // Any blocked check starts the count over. Quiet, quiet, blocked gives 1, 2, 0, and three
        // more quiet seconds are needed.
        quiet = MayShowStartingOffer() ? quiet + 1 : 0;
    }
    ShowStartingOffer();
}

void OfferManager::OnPicture(const std::shared_ptr<DownloadTask>& task, bool thumbnail) {
    if (!task) return;
    const std::string* tag = task->userData.As<std::string>();
    if (!tag || tag->empty()) return;
    // Takes the first offer with this id. None is found if it was erased meanwhile, and the
    // picture is then dropped. The texture is stored before the event is raised, because cards
    // read it from the list when notified.
    auto offer = std::find_if(AllOffers.begin(), AllOffers.end(), [&](const Offer& o) { return o.offerId == *tag; });
    if (offer == AllOffers.end()) return;
    (thumbnail ? offer->thumbnail : offer->offerImage) = task->texture;
    (thumbnail ? onDownloadThumbnailDone : onDownloadImageDone).Raise(task);
}

void OfferManager::ShowStartingOffer() {
    const std::string last = PlayerPrefsWrapper::GetString(kLastShowKey, "");
    const double now = ProfileClock::LocalNowOle();
    if (offers::StartingIsBig(last, now, offerIntervalInHours)) {
        const int count = static_cast<int>(AllOffers.size());
        // The lower bound of 1 keeps the random range from being empty with a single offer. With 5
        // offers the range is built from 0 and 4, and StartingIndex maps the draw to 0 to 3.
        ShowBigOffer(offers::StartingIndex(count, engine::Random::Range(0, std::max(1, count - 1))));
        // Only a big start updates the stored time, so small starts in between do not postpone the
        // next big one.
        PlayerPrefsWrapper::SetString(kLastShowKey, offers::OleText(now));
    } else {
        // ShowBigOffer counts itself, but ShowSmallOffer does not. Without this, OnSceneLoaded
        // would not bring the strip back after a small start.
        ++bigOfferShowCount;
        ShowSmallOffer(0);
    }
}

void OfferManager::RemoveExpiredOffers() {
    const std::int64_t now = NetworkLobby::ServerTime();
    // Erasing shifts later offers down, so indexes taken earlier may no longer match.
    std::erase_if(AllOffers, [now](const Offer& o) { return o.purchased || !o.isValid(now); });
}

void OfferManager::ShowBigOffer(int index) {
    Open(bigLayout, index, true);
    ++bigOfferShowCount;
}

void OfferManager::ShowSmallOffer(int index) { Open(smallLayout, index, false); }

void OfferManager::Open(const std::string& layout, int index, bool big) {
    // Old layouts are closed before the empty check, so when the last offer ends nothing stays on
    // screen.
    for (const char* name : {"OfferBig", "OfferSmall"})
        if (auto* open = engine::GameObject::Find(name)) engine::Destroy(open);
    RemoveExpiredOffers();
    if (AllOffers.empty()) return;
    auto* prefab = engine::Resources::LoadTemplate(layout);
    if (!prefab) return;
    auto* root = engine::Instantiate(prefab);
    root->SetName(layout);
    // The index reaches the layout's OfferGUI by message, and the message name selects preview or
    // full cards.
    root->BroadcastMessage(big ? "SetupBig" : "SetupSmall", engine::Value(index), engine::SendMessageOptions::DontRequireReceiver);
}

void OfferManager::OnSceneLoaded() {
    // Keeps the strip away until the starting offer has been presented once.
    if (bigOfferShowCount <= 0) return;
    if (NetworkChecker::IsGarage(engine::SceneManager::GetActiveScene().name())) ShowSmallOffer(0);
}
