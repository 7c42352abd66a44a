#pragma once
// Path unlocks and scores, kept in the profile preferences under "<scene>_<path> Path_Status".
#include <string>

class PlayerProgress {
public:
    static PlayerProgress& Instance();

    static std::string PathKey(const std::string& scene, const std::string& path) {
        return scene + "_" + path + " Path_Status";
    }
    static void UnlockLevel(const std::string& levelPath);
    static void LockLevel(const std::string& levelPath);
    // A missing key is open when it names a "Curve" path; any other is stored locked.
    static bool IsUnlocked(const std::string& levelPath);
    static void SetScoreForLevel(const std::string& levelPath, float score);
    static float GetScoreForLevel(const std::string& levelPath);
};
