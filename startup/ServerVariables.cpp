/*
 * Copies text variables from GVariable into static settings that belong to many other classes.
 * Value filters out absent and empty entries, and the small helpers above Apply differ mainly in
 * what they do with a number that does not parse: keep the old setting, set 0 and log, or give up
 * with a reason. Apply runs the rows in an order that matters, since later rows read or override
 * what earlier ones set. When it returns false, the settings already written stay written and the
 * remaining rows are skipped. IsTrue and VersionIsLower are plain text helpers without state.
 */
#include "startup/ServerVariables.h"

#include <algorithm>
#include <cctype>
#include <functional>
#include <optional>
#include <vector>

#include "core/ConfigFile.h"
#include "core/Debug.h"
#include "core/EncryptedPlayerPrefs.h"
#include "core/GameConfig.h"
#include "engine/NumberText.h"
#include "engine/PlayerPrefs.h"
#include "menus/MobileSettings.h"
#include "menus/Tolmek_controllerDetector.h"
#include "multiplayer/NetworkLobby.h"
#include "profile/GameData.h"
#include "profile/OfferManager.h"
#include "race_view/hud/EveryplayManager.h"
#include "rankings/AdManager.h"
#include "social/InvitePage.h"
#include "social/ShareButton.h"
#include "startup/GVariable.h"
#include "startup/NetworkChecker.h"

namespace ServerVariables {

namespace {

// The value when present and not empty.
std::optional<std::string> Value(const char* key) {
    auto value = GVariable::Get(key);
    if (!value || value->empty()) return std::nullopt;
    return value;
}

void Bool(const char* key, bool& target) {
    // Non-empty text other than "true" switches the setting off, so "1" and "yes" both give false.
    if (auto v = Value(key)) target = IsTrue(*v);
}

void TryInt(const char* key, int& target) {
    // Parsing goes into a local first, so a failed parse cannot disturb the current setting.
    int parsed = 0;
    if (auto v = Value(key); v && engine::NumberText::TryParse(*v, parsed)) target = parsed;
}

void TryFloat(const char* key, float& target) {
    float parsed = 0.0f;
    if (auto v = Value(key); v && engine::NumberText::TryParse(*v, parsed)) target = parsed;
}

// Parsed straight into the target: a failure sets 0 and logs.
void FloatOrZero(const char* key, float& target, const char* error) {
    auto v = Value(key);
    if (!v) return;
    // Parsing straight into the target is harmless here, because a failure overwrites whatever was
    // left there with 0.
    if (!engine::NumberText::TryParse(*v, target)) {
        target = 0.0f;
        Debug::LogError(error);
    }
}

// A row that does not parse keeps its target.
bool Strict(const char* key, int& out, std::string& failure) {
    int value = 0;
    // Dereferences without a check, so callers must first make sure through Value that the key is
    // present and not empty.
    if (!engine::NumberText::TryParse(*GVariable::Get(key), value)) {
        failure = std::string("FormatException: ") + key + " is not an integer";
        return false;
    }
    out = value;
    return true;
}

bool DebugVersion(std::string& failure) {
    // Without the variable, underDebugging keeps the value it had.
    if (!Value("DebugVersion")) return true;
    int version = 0;
    if (!Strict("DebugVersion", version, failure)) return false;
    // With DebugVersion 120, bundle codes 120 and 125 turn debugging on and 119 turns it off.
    ConfigFile::underDebugging = GameConfig::androidBundleVersionCode() >= version;
    // Only ever switches saving on. It runs after the EnableSaveHistory row, so on a debugging
    // build it overrides a "false" from there.
    if (ConfigFile::underDebugging) GameData::Enable = true;
    return true;
}

void ShowRaded() {
    auto v = Value("ShowRaded");
    if (!v) return;
    std::string lower = *v;
    // The unsigned char parameter matters: std::tolower is undefined for negative values, which a
    // plain char can hold for non-ASCII bytes.
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    // Stricter than IsTrue: any other word is logged and the stored preference stays, instead of
    // counting as false.
    if (lower != "true" && lower != "false") {
        Debug::LogError("unrecognised value " + *v);
        return;
    }
    EncryptedPlayerPrefs::SetString("ShowRaded", lower);
    EncryptedPlayerPrefs::Save();
}

void FindMatchRanges() {
    FloatOrZero("FindMatchRange1", NetworkLobby::Range1, "Can not parse find match range");
    FloatOrZero("FindMatchRange2", NetworkLobby::Range2, "Can not parse find match range");
    FloatOrZero("FindMatchRange3", NetworkLobby::Range3, "Can not parse find match range");
    // The parse runs only when the value exists, so an absent variable leaves the count alone and
    // does not reset it to 0.
    if (auto v = Value("FindMatchRangRetryCount"); v && !engine::NumberText::TryParse(*v, NetworkLobby::FindMatchRangRetryCount)) {
        NetworkLobby::FindMatchRangRetryCount = 0;
        Debug::LogError("Can not parse FindMatchRangRetryCount");
    }
}

void Sharing() {
    if (auto v = Value("ShareURL")) {
        InvitePage::url = *v;
        ShareButton::url = *v;
    }
    // A stored preference wins; the server's value is used only as long as the key has not been
    // saved on this device.
    if (auto v = Value("NewCameraSystem"); v && !engine::PlayerPrefs::HasKey("NewCameraSystem"))
        MobileSettings::SetisNewCameraSystem(IsTrue(*v));
    if (auto v = Value("IOSUnderReview")) {
        ConfigFile::iOSUnderReview = IsTrue(*v);
        Debug::Log(std::string("Network Checker : ConfigFile.iOSUnderReview : ") + (ConfigFile::iOSUnderReview ? "True" : "False"));
    }
}

void Chat() {
    auto v = Value("ChatMessageInterval");
    if (!v) return;
    // The 5 replaces a value that is present but not a number. An absent one has already returned
    // and keeps the current interval.
    if (!engine::NumberText::TryParse(*v, NetworkChecker::ChatInterval)) NetworkChecker::ChatInterval = 5;
    Debug::Log("ChatInterval : " + std::to_string(NetworkChecker::ChatInterval));
}

void Controls() {
    Bool("UseWebRooms", NetworkLobby::UseWebRooms);
    TryFloat("SteeringSensitivity", Tolmek_controllerDetector::DefaultSteeringSensitivity);
    TryFloat("AccelerometerSensitivity", Tolmek_controllerDetector::DefaultAccelerometerSensitivity);
    TryFloat("JoypadSensitivity", Tolmek_controllerDetector::DefaultJoypadSensitivity);
    TryFloat("JoystickSensitivity", Tolmek_controllerDetector::DefaultJoystickSensitivity);
    if (auto v = Value("DefaultControlType")) Tolmek_controllerDetector::DefaultControlType = *v;
}

bool StrictTail(std::string& failure) {
    // The list order decides what a failure skips: a bad TotalFuelSlots also leaves
    // FuelSlotRefillTime and offerIntervalInHours unapplied.
    for (const char* key : {"TotalFuelSlots", "FuelSlotRefillTime"}) {
        auto v = Value(key);
        if (v && !NetworkChecker::ApplyServerVariable(key, *v)) {
            failure = std::string("FormatException: ") + key + " is not an integer";
            return false;
        }
    }
    if (!Value("offerIntervalInHours")) return true;
    return Strict("offerIntervalInHours", OfferManager::offerIntervalInHours, failure);
}

} // namespace

// Spaces are not trimmed, so " true" counts as false.
bool IsTrue(const std::string& text) {
    std::string lower = text;
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower == "true";
}

bool Apply(NetworkChecker& checker, std::string& failure) {
    TryInt("CoinsPerVideoAd", AdManager::CoinsPerVideoAd);
    TryInt("MaxCoinAdsPerDay", AdManager::MaxCoinAdsPerDay);
    Bool("EnableEveryplayInSolo", EveryplayManager::EnableInSolo);
    Bool("EveryplayInMultiplayer", EveryplayManager::EnableInMultiplayer);
    Bool("EnableSwitchMasterServer", NetworkLobby::EnableSwitchMasterServer);
    Bool("EnableMultiplayerFixV0", NetworkLobby::EnableMultiplayerFixV0);
    // Must come before DebugVersion, which may set the same flag to true again.
    if (auto v = Value("EnableSaveHistory")) GameData::Enable = IsTrue(*v);
    // A failure here also skips all the lenient rows below, not just the strict ones at the end.
    if (!DebugVersion(failure)) return false;
    // The key depends on underDebugging, which DebugVersion has just settled, so this row cannot
    // move above it.
    if (Value(ConfigFile::underDebugging ? "DebugHideCars" : "HideCars")) checker.checkHideCars();
    ShowRaded();
    FindMatchRanges();
    Sharing();
    Chat();
    if (auto v = Value("CrashUpload")) engine::PlayerPrefs::SetInt("CrashUpload", IsTrue(*v) ? 1 : 0);
    // Does not depend on a variable: it is set on every run that gets past DebugVersion.
    EveryplayManager::EnableEveryplay = true;
    Controls();
    // Comes last, so a bad number in these rows costs none of the settings above.
    return StrictTail(failure);
}

bool VersionIsLower(const std::string& version, const std::string& other) {
    auto numbers = [](const std::string& text, std::vector<long long>& out) {
        std::size_t start = 0;
        while (true) {
            const std::size_t dot = text.find('.', start);
            const std::string part = text.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
            // Rejects empty parts, as in "1..2" or "1.2.", and anything but digits. The limit of 9
            // digits keeps std::stoll from throwing on overflow.
            if (part.empty() || part.size() > 9 || part.find_first_not_of("0123456789") != std::string::npos) return false;
            out.push_back(std::stoll(part));
            if (dot == std::string::npos) return true;
            start = dot + 1;
        }
    };
    std::vector<long long> a, b;
    // One unreadable side is enough to compare both as text: "1.10b" is lower than "1.9" because
    // '1' sorts before '9'.
    if (!numbers(version, a) || !numbers(other, b)) return version < other;
    const std::size_t n = std::max(a.size(), b.size());
    // Pads the shorter version with zeros, so "1.2" becomes 1.2.0 and neither it nor "1.2.0" is
    // lower than the other.
    a.resize(n, 0);
    b.resize(n, 0);
    return a < b;
}

} // namespace ServerVariables
