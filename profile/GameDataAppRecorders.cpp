// Recorders of the economy, sharing, the social network, replays, videos and the application.
#include <algorithm>
#include <climits>
#include <cstdint>

#include "core/Debug.h"
#include "garage/ToggleUnlockButton.h"
#include "profile/AchievementsHandler.h"
#include "profile/GameData.h"
#include "profile/JournalAppRecords.h"
#include "profile/ProfileServices.h"
#include "profile/RecordStamp.h"
#include "rankings/AdManager.h"
#include "startup/NetworkChecker.h"
#include "ui/GuiManager.h"

using Ach = AchievementsHandler::Achievements;

namespace {

// Tests Enable before StampedRecord builds anything, so a disabled profile costs no record.
// AddAction tests the flag again for callers that reach it directly.
template <class R>
void Plain(GameData& profile) {
    if (GameData::Enable) profile.AddAction(StampedRecord<R>());
}

// The dialog as the only open screen.
void ShowAlone(engine::GameObject* dialog) {
    if (dialog) GuiManager::SetGui(dialog, "");
}

} // namespace

// The recorder pairs here share one shape: the plain name tests Enable and forwards to the current
// profile, and the underscore method builds the record and queues it through AddAction. Enable is
// tested first so that Current() is not called while recording is off.
void GameData::AddCoin(int coinCount) {
    if (Enable) Current()->_AddCoin(coinCount);
}

// Queues the change as a record, then updates the stored balance, the Coins field and the
// listeners, in that order. A negative count takes coins away.
void GameData::_AddCoin(int coinCount) {
    if (!Enable) return;
    auto record = StampedRecord<AddCoinV0>();
    record->coinCount = coinCount;
    // The record keeps the requested count, not the part that took effect after the clamp below.
    AddAction(std::move(record));
    // Summed wide: an int sum could overflow.
    const std::int64_t sum = static_cast<std::int64_t>(ProfileServices::GetProfileInt("Coins", 0)) + coinCount;
    // The balance stays between 0 and INT_MAX: with 100 stored and a count of -150 the sum is -50
    // and the balance becomes 0.
    const int balance = static_cast<int>(std::clamp<std::int64_t>(sum, 0, INT_MAX));
    ProfileServices::SetProfileInt("Coins", balance);
    Coins = balance;
    // Listeners get the new balance, not the added count, and are told last so that Coins already
    // agrees with it.
    OnAddCoins.Raise(this, balance);
}

void GameData::BuyFromVM(const std::string& product_id) {
    if (Enable) Current()->_BuyFromVM(product_id);
}

// Records the product id alone; no coin balance changes here.
void GameData::_BuyFromVM(const std::string& product_id) {
    if (!Enable) return;
    auto record = StampedRecord<BuyFromVMV0>();
    record->productId = product_id;
    AddAction(std::move(record));
}

void GameData::Share(const std::string& product) {
    if (Enable) Current()->_Share(product);
}

// The shared product goes into the record's guid field.
void GameData::_Share(const std::string& product) {
    if (!Enable) return;
    auto record = StampedRecord<ShareV0>();
    record->guid = product;
    AddAction(std::move(record));
}

void GameData::FacebookLogin(const std::string& fb_id) {
    if (Enable) Current()->_FacebookLogin(fb_id);
}

void GameData::_FacebookLogin(const std::string& fb_id) {
    if (!Enable) return;
    auto record = StampedRecord<FacebookLoginV0>();
    record->fb_id = fb_id;
    AddAction(std::move(record));
}

void GameData::FacebookInvite(const std::vector<std::string>& friends) {
    if (Enable) Current()->_FacebookInvite(friends);
}

void GameData::_FacebookInvite(const std::vector<std::string>& friends) {
    if (!Enable) return;
    auto record = StampedRecord<FacebookInviteV0>();
    record->friends = friends;
    AddAction(std::move(record));
}

void GameData::FacebookSetFriends(const std::vector<std::string>& friends) {
    if (Enable) Current()->_FacebookSetFriends(friends);
}

// Queues the list as given, so an empty list still makes a record.
void GameData::_FacebookSetFriends(const std::vector<std::string>& friends) {
    if (!Enable) return;
    auto record = StampedRecord<FacebookSetFriendsV0>();
    record->friends = friends;
    AddAction(std::move(record));
}

void GameData::LikeUsed(const std::string& id, const std::string& bundle) {
    if (Enable) Current()->_LikeUsed(id, bundle);
}

// Goes through AddAction and is therefore dropped while Enable is clear, unlike _LikeReplay.
void GameData::_LikeUsed(const std::string& id, const std::string& bundle) {
    if (!Enable) return;
    auto record = StampedRecord<LikeUsedV0>();
    record->id = id;
    record->bundle = bundle;
    AddAction(std::move(record));
}

// Has no Enable test on purpose of the path below: the like is queued through ForceAddAction even
// while recording is off.
void GameData::LikeReplay(const std::string& userId, const std::string& bundle, int crc) {
    Current()->_LikeReplay(userId, bundle, crc);
}

void GameData::_LikeReplay(const std::string& userId, const std::string& bundle, int crc) {
    auto record = StampedRecord<LikeReplayV0>();
    record->id = userId;
    record->bundle = bundle;
    record->crc = crc;
    ForceAddAction(std::move(record));
}

// Logs sizes instead of the bytes themselves, and does so even while Enable is clear, because the
// flag is tested only when the record reaches AddAction.
void GameData::UploadReplay(int crc, const std::vector<std::uint8_t>& file, const std::vector<std::uint8_t>& thumbnail,
                            const std::string& replayName, const std::string& arenaName, const std::string& mode,
                            double date, int period, int fileSize) {
    Debug::Log("Uploading Replay crc : " + std::to_string(crc) + ", file : " + std::to_string(file.size()) +
               " bytes, replayName : " + replayName + ", arenaName : " + arenaName + ", mode : " + mode +
               ", date : " + std::to_string(date) + ",period : " + std::to_string(period) +
               ", fileSize : " + std::to_string(fileSize));
    Current()->_UploadReplay(crc, file, thumbnail, replayName, arenaName, mode, date, period, fileSize);
}

void GameData::_UploadReplay(int crc, const std::vector<std::uint8_t>& file, const std::vector<std::uint8_t>& thumbnail,
                             const std::string& replayName, const std::string& arenaName, const std::string& mode,
                             double date, int period, int fileSize) {
    auto record = StampedRecord<UploadReplayV0>();
    record->crc = crc;
    record->file = file;
    record->thumbnail = thumbnail;
    record->replayName = replayName;
    record->arenaName = arenaName;
    record->mode = mode;
    record->date = date;
    record->period = period;
    // Stored as the caller passed it, independently of file.size().
    record->fileSize = fileSize;
    AddAction(std::move(record));   // dropped there while Enable is clear
}

// Handles two kinds of advert. An empty car means a reward advert, whose flags choose what is
// granted; a car id means one more advert counted towards unlocking that car, and the reward flags
// are then only recorded.
void GameData::VideoAdWatched(const std::string& car, bool nosReward, const std::string& adNetwork, bool fuelReward,
                              bool coinsReward) {
    if (!Enable) return;
    GameData* profile = Current();
    // Queued before the branches, so an advert for an unknown car is recorded too.
    profile->_VideoAdWatched(car, nosReward, adNetwork, fuelReward, coinsReward);
    if (car.empty()) {
        ++profile->ad_video_watched;
        // The nitro itself is granted by the advert's own reward.
        if (nosReward) ShowAlone(GuiManager::ShowYouGotNosFromVideoAd());
        if (fuelReward) {
            // addFuel first credits the waiting time and then clamps to the slot total: with 5
            // slots, 4.5 plus 1 ends at 5.
            profile->addFuel(1);
            ShowAlone(GuiManager::ShowYouGotFuelFromVideoAd());
        }
        if (coinsReward) {
            ++profile->CoinAdsCount;
            // AddCoin queues a record of its own, so a coin advert leaves a VideoAdWatchedV4
            // followed by an AddCoinV0.
            AddCoin(AdManager::CoinsPerVideoAd);
            ShowAlone(GuiManager::ShowYouGotCoinsFromVideoAd(AdManager::CoinsPerVideoAd));
        }
        return;
    }
    int& watched = profile->ad_video_watched_cars[car];   // created at 0
    NetworkChecker* checker = NetworkChecker::Instance();
    // A missing checker is treated like an unknown car: the error is logged and the count stays as
    // it was.
    const auto config = checker ? checker->GetProductConfigById(car) : std::nullopt;
    if (!config) {
        Debug::LogError("Car is not found = " + car);
        return;
    }
    ++watched;
    // Equality makes the unlock a single event: with a maxAdCount of 3 the third advert calls
    // UnlockCar and the fourth, at count 4, does not.
    if (watched == config->maxAdCount && ToggleUnlockButton::Instance) ToggleUnlockButton::Instance->UnlockCar();
}

// Only writes the record; counters and rewards belong to VideoAdWatched.
void GameData::_VideoAdWatched(const std::string& car, bool nosReward, const std::string& adNetwork, bool fuelReward,
                               bool coinsReward) {
    if (!Enable) return;
    auto record = StampedRecord<VideoAdWatchedV4>();
    record->car = car;
    record->nosReward = nosReward;
    record->adNetwork = adNetwork;
    record->fuelReward = fuelReward;
    record->coinsReward = coinsReward;
    AddAction(std::move(record));
}

void GameData::VideoRecorded() {
    if (Enable) Current()->_VideoRecorded();
}

// Pays 500 XP for the first recording and 1 XP for each later one, so three recordings bring 502.
void GameData::_VideoRecorded() {
    if (!Enable) return;
    AddAction(StampedRecord<VideoRecordedV1>());
    if (!done_RecordVideo) {
        // Set before addXP, which raises OnAddXP, so a listener already sees the flag.
        done_RecordVideo = true;
        addXP(500);
    } else {
        addXP(1);
    }
    ++VideoRecordedCount;
    // Called on every recording, not just the first, unlike the achievements that go through
    // Badge.
    AchievementsHandler::Unlock(Ach::RecordVideo);
}

void GameData::SaveDecal() {
    if (Enable) Current()->_SaveDecal();
}

void GameData::_SaveDecal() {
    if (!Enable) return;
    AddAction(StampedRecord<SaveDecalV0>());
    ++saveDecalCount;
    // Badge acts only while ArtisticStreak is clear, so later decals add a record and a count but
    // no XP.
    Badge(ArtisticStreak, static_cast<int>(Ach::ArtisticStreak));
}

// Defines both halves of a recorder that carries no data: for SmokeUsed it makes SmokeUsed(),
// which forwards, and _SmokeUsed(), which queues a SmokeUsedV0.
#define PLAIN_RECORDER(Name, Record)              \
    void GameData::Name() {                       \
        if (Enable) Current()->_##Name();         \
    }                                             \
    void GameData::_##Name() { Plain<Record>(*this); }

// The record type is spelled out because it cannot be derived from the method name: CreditVisited
// queues a CreditVisitV0, and WriteActionV0 queues a bare ActionV0.
PLAIN_RECORDER(ProfilePageVisited, ProfilePageVisitedV0)
PLAIN_RECORDER(CreditVisited, CreditVisitV0)
PLAIN_RECORDER(ApplicationStarted, ApplicationStartedV0)
PLAIN_RECORDER(MogaInitialized, MogaInitializedV0)
PLAIN_RECORDER(SupplyUsed, SupplyUsedV0)
PLAIN_RECORDER(SmokeUsed, SmokeUsedV0)
PLAIN_RECORDER(EffectUsed, EffectUsedV0)
PLAIN_RECORDER(WriteActionV0, ActionV0)

#undef PLAIN_RECORDER
