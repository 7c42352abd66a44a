#include "menus/PlayerProgress.h"

#include "core/Debug.h"
#include "core/PlayerPrefsWrapper.h"

PlayerProgress& PlayerProgress::Instance() {
    static PlayerProgress instance;
    return instance;
}

void PlayerProgress::UnlockLevel(const std::string& levelPath) { PlayerPrefsWrapper::SetString(levelPath, "true"); }

void PlayerProgress::LockLevel(const std::string& levelPath) { PlayerPrefsWrapper::SetString(levelPath, "false"); }

bool PlayerProgress::IsUnlocked(const std::string& levelPath) {
    if (PlayerPrefsWrapper::HasKey(levelPath)) {
        const std::string value = PlayerPrefsWrapper::GetString(levelPath);
        if (value != "true") return false;
        Debug::Log("level stat: " + value);
        return true;
    }
    if (levelPath.find("Curve") != std::string::npos) return true;
    LockLevel(levelPath);
    return false;
}

void PlayerProgress::SetScoreForLevel(const std::string& levelPath, float score) {
    PlayerPrefsWrapper::SetFloat(levelPath + "_Score", score);
}

float PlayerProgress::GetScoreForLevel(const std::string& levelPath) {
    return PlayerPrefsWrapper::GetFloat(levelPath + "_Score", 0.0f);
}
