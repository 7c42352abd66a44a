/*
 * Turns the menu's stored choices into a running race. Go reads the scene and game type from the
 * preferences, asks PlayerProgress whether a chosen path is open, and only then sets the session
 * mode, closes the menu and loads the scene.
 */
#include "menus/Tolmek_goButton.h"

#include "core/Debug.h"
#include "core/PlayerPrefsWrapper.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "menus/PlayerProgress.h"
#include "replay/GameManager.h"
#include "ui/ProgressLoadingLevel.h"
#include "core/MessageArg.h"
#include "ui/UIRadioButton.h"

std::string UppercaseFirst(const std::string& text) {
    if (text.empty()) return "";
    std::string out = text;
    if (out[0] >= 'a' && out[0] <= 'z') out[0] = static_cast<char>(out[0] - 'a' + 'A');
    return out;
}

// Only the exact text "time" gives a time race; "path" and an empty type both start as "free".
std::string CareerModeName(const std::string& gameType) { return gameType == "time" ? "time" : "free"; }

Tolmek_goButton::Tolmek_goButton() { RegisterMessage("Go", &Tolmek_goButton::Go); }

void Tolmek_goButton::OnStart() {
    Debug::LogError("prepare to delete. should i keep this ");
    SetEnabled(false);
}

void Tolmek_goButton::Go() {
    Debug::LogError("============================ is this ever used ?????????????");
    const std::string scene = PlayerPrefsWrapper::GetString("scene");
    if (PlayerPrefsWrapper::GetString("gameType") == "path") {
        // Tolmek_pathdriftSetter upper-cases the scene in the same way for its lock signs, so both
        // must change together or they would ask about different keys.
        const std::string key =
            PlayerProgress::PathKey(UppercaseFirst(scene), PlayerPrefsWrapper::GetString("PathToLoad"));
        // A locked path returns before the mode, the preferences or the menu are touched, so the
        // player can choose again.
        if (!PlayerProgress::IsUnlocked(key)) {
            Debug::Log(key + "  path is locked ");
            if (difficultyButton) difficultyButton->Activate(MessageArg{});
            return;
        }
    }
    // The driving scene starts the session's mode: a time race for "time", free drive else.
    GameManager::SetMode(CareerModeName(PlayerPrefsWrapper::GetString("gameType")));
    PlayerPrefsWrapper::Save();
    transform()->root()->gameObject()->SetActive(false);
    SetEnabled(false);
    ProgressLoadingLevel::loadLevel(scene, false);
    Debug::Log("Go is called ");
}

void Tolmek_goButton::RemapReferences(const engine::ReferenceMap& map) {
    map.Remap(difficultyButton);
    map.Remap(loadingLabel);
}
