/*
 * Keeps the achievement list parsed from a JSON resource and lays the saved completion flags and
 * economy amounts over it. The constructor and each lookup by key refresh the whole list first, so
 * changes made in the profile between two calls are seen. Marking writes only the preference; the
 * entry's own flag follows at the next refresh. Returned pointers lead into the manager's own list
 * and end with ResetInstance.
 */
#include "profile/AchievementsManager.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>

#include "core/Debug.h"
#include "engine/Asset.h"
#include "engine/Resources.h"
#include "profile/ProfileServices.h"

namespace {

std::unique_ptr<AchievementsManager>& TheInstance() {
    static std::unique_ptr<AchievementsManager> instance;
    return instance;
}

// The size test comes first because std::equal takes no end for b. The characters pass as unsigned
// char because std::tolower is undefined for negative values other than EOF.
bool SameIgnoringCase(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
               return std::tolower(x) == std::tolower(y);
           });
}

// A missing field or one of the wrong type leaves the target as it was, so a new entry keeps its
// default instead of the read throwing.
template <class T>
void Take(const nlohmann::json& entry, const char* name, T& into) {
    auto it = entry.find(name);
    if (it == entry.end()) return;
    if constexpr (std::is_same_v<T, std::string>) {
        if (it->is_string()) into = it->template get<std::string>();
    } else if constexpr (std::is_same_v<T, bool>) {
        if (it->is_boolean()) into = it->template get<bool>();
    } else {
        // The range is checked before the conversion to int: 3000000000 is an integer but above
        // INT32_MAX, so the field stays unchanged, as it does for 2.5.
        if (it->is_number_integer() && *it >= INT32_MIN && *it <= INT32_MAX) into = it->template get<int>();
    }
}

} // namespace

AchievementInfoData AchievementInfoData::FromJson(const std::string& text) {
    AchievementInfoData data;
    // With exceptions turned off, malformed text gives a discarded value, which the next test
    // turns into an empty list.
    const auto json = nlohmann::json::parse(text, nullptr, false);
    if (json.is_discarded() || !json.is_object() || !json.contains("achievementList") || !json["achievementList"].is_array()) {
        Debug::LogError("AchievementsManager : achievementList is not a list of achievements");
        return data;
    }
    for (const auto& entry : json["achievementList"]) {
        if (!entry.is_object() || !entry.contains("key") || !entry["key"].is_string()) {
            Debug::LogError("AchievementsManager : an achievement without key is left out");
            continue;
        }
        AchievementInfo info;
        Take(entry, "key", info.key);
        Take(entry, "name", info.name);
        Take(entry, "description", info.description);
        Take(entry, "imageBG", info.imageBG);
        Take(entry, "isCompleted", info.isCompleted);
        Take(entry, "xp", info.xp);
        Take(entry, "money", info.money);
        Take(entry, "star", info.star);
        data.achievementList.push_back(std::move(info));
    }
    return data;
}

AchievementsManager* AchievementsManager::Instance() {
    auto& instance = TheInstance();
    if (!instance) {
        AchievementInfoData data;
        if (auto asset = engine::Resources::Load<engine::TextAsset>("achievementList"))
            data = AchievementInfoData::FromJson(asset->text());
        else
            Debug::LogError("AchievementsManager : the resource achievementList is missing");
        // A missing resource still makes a manager, with an empty list, and loading is not tried
        // again until ResetInstance.
        instance = std::make_unique<AchievementsManager>(std::move(data));
    }
    return instance.get();
}

void AchievementsManager::ResetInstance() { TheInstance().reset(); }

AchievementsManager::AchievementsManager(AchievementInfoData data) : achievementList_(std::move(data.achievementList)) {
    updateDataFromPrefs();
}

void AchievementsManager::updateDataFromPrefs() {
    for (auto& entry : achievementList_) {
        if (ProfileServices::GetEconomyData) {
            const auto economy = ProfileServices::GetEconomyData(entry.key);
            // A row whose key is "nil" counts as no row; the entry then keeps the amounts it
            // already has.
            if (economy && economy->key != "nil") {
                entry.star = economy->star;
                entry.money = economy->money;
                entry.xp = economy->xp;
            }
        }
        // Only a stored 1 means completed, and an absent preference reads as 0. The flag can also
        // go back to false here.
        entry.isCompleted = ProfileServices::GetProfileInt(entry.key, 0) == 1;
    }
}

AchievementInfo* AchievementsManager::Find(const std::string& key) {
    for (auto& entry : achievementList_)
        if (SameIgnoringCase(entry.key, key)) return &entry;
    return nullptr;
}

AchievementInfo* AchievementsManager::GetSocialAchievement(const std::string& key) {
    updateDataFromPrefs();
    return Find(key);
}

AchievementInfo* AchievementsManager::SocialAchievementCompleted(const std::string& key) {
    updateDataFromPrefs();
    AchievementInfo* entry = Find(key);
    // The refresh just above makes this flag current, so a second call for the same key returns
    // null.
    if (!entry || entry->isCompleted) return nullptr;
    ProfileServices::SetProfileInt(entry->key, 1);   // the entry's own key, not the caller's spelling
    return entry;
}

// For an entry worth 50 xp the first call stores the flag and returns 50, and the next one returns
// -1.
int AchievementsManager::AchievementCompleted(const std::string& key) {
    updateDataFromPrefs();
    AchievementInfo* entry = Find(key);
    if (!entry) return 0;
    if (entry->isCompleted) return -1;
    ProfileServices::SetProfileInt(entry->key, 1);
    return entry->xp;
}

int AchievementsManager::AchievementCompletedCount() {
    updateDataFromPrefs();
    return static_cast<int>(std::count_if(achievementList_.begin(), achievementList_.end(),
                                          [](const AchievementInfo& e) { return e.isCompleted; }));
}
