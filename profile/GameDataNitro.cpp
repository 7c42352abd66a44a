// Recorders of nitro use.
#include "core/Debug.h"
#include "engine/Time.h"
#include "profile/AchievementsHandler.h"
#include "profile/GameData.h"
#include "profile/JournalStuntRecords.h"
#include "profile/ProfileClock.h"
#include "profile/SessionV0.h"

namespace {

constexpr float kTurboBadgeSeconds = 300.0f;
constexpr int kTurboBadgeXP = 500;

template <class R>
std::unique_ptr<R> Stamped() {
    auto record = std::make_unique<R>();
    record->Time = ProfileClock::UtcNowOle();
    return record;
}

// Decides by Mode, whereas InOnlineSession decides by GameType. Without a session it is false.
bool OnlineSession(const GameData& profile) {
    return profile.currentSession && (profile.currentSession->Mode == 104 || profile.currentSession->Mode == 105);
}

} // namespace

void GameData::NosUsed() {
    if (Enable) Current()->AddAction(Stamped<NosUsedV0>());
}

void GameData::NosOn() {
    if (!Enable) return;
    GameData* profile = Current();
    profile->AddAction(Stamped<NosOnV0>());
    // Taken in any mode; NosOff decides whether the interval counts.
    profile->nosOnTime = engine::Time::time();
}

// Queues the record first, so it is written for offline use too, then adds the time since NosOn to
// the online total.
void GameData::NosOff() {
    if (!Enable) return;
    GameData* profile = Current();
    profile->AddAction(Stamped<NosOffV0>());
    if (!OnlineSession(*profile)) return;
    profile->totalOnlineNosTime += engine::Time::time() - profile->nosOnTime;
    // The total runs across uses: 290 seconds plus a 15-second burst makes 305 and earns the
    // badge, once, as GoTurbo then stays set.
    if (profile->totalOnlineNosTime < kTurboBadgeSeconds || profile->GoTurbo) return;
    profile->GoTurbo = true;
    profile->addXP(kTurboBadgeXP);
    AchievementsHandler::Unlock(AchievementsHandler::Achievements::GoTurbo);
}

std::vector<std::string> GameData::QueuedTexts() const {
    // Held for the whole loop, because the writer thread removes records from this queue.
    std::lock_guard<std::mutex> lock(queueMutex_);
    std::vector<std::string> texts;
    for (const auto& record : actionsToWrite_) texts.push_back(record->DumpText());
    return texts;
}
