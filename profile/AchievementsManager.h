#pragma once
// The social achievements of the game's reward buttons: a list from the resources, completion
// flags in the current profile's preferences, amounts from the economy table.
#include <memory>
#include <string>
#include <vector>

struct AchievementInfo {
    std::string key;   // also the name of its completion preference
    std::string name;
    std::string description;
    std::string imageBG;
    bool isCompleted = false;
    int xp = 0;
    int money = 0;
    int star = 0;
};

struct AchievementInfoData {
    std::vector<AchievementInfo> achievementList;

    // The resource's JSON form: {"achievementList": [{"key": ..., "xp": ..., ...}]}. Entries
    // without a text key are logged and dropped.
    static AchievementInfoData FromJson(const std::string& text);
};

class AchievementsManager {
public:
    // Created on first access: loads "achievementList" and refreshes.
    static AchievementsManager* Instance();
    // Forgets the manager, so the next access loads the list again (tests).
    static void ResetInstance();

    explicit AchievementsManager(AchievementInfoData data);

    // Keys compare ignoring case; the first match counts. Each operation refreshes first.
    AchievementInfo* GetSocialAchievement(const std::string& key);
    // Marks a match not yet completed and returns it; none when completed or no match.
    AchievementInfo* SocialAchievementCompleted(const std::string& key);
    // The entry's xp when it marks it, -1 when already completed, 0 without a match.
    int AchievementCompleted(const std::string& key);
    int AchievementCompletedCount();
    void updateDataFromPrefs();

    const std::vector<AchievementInfo>& achievementList() const { return achievementList_; }

private:
    AchievementInfo* Find(const std::string& key);

    std::vector<AchievementInfo> achievementList_;
};
