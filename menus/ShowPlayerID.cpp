/*
 * Gathers the player's identity, build, device and network region into text, once for a label
 * filled at start and again for the clipboard whenever CopyDebugInfo arrives. Both texts are built
 * afresh from the current values.
 */
#include "menus/ShowPlayerID.h"

#include "core/ConfigFile.h"
#include "core/GameConfig.h"
#include "engine/NumberText.h"
#include "engine/SystemInfo.h"
#include "engine/ui/UILabel.h"
#include "multiplayer/NetworkLobby.h"
#include "platform/Clipboard.h"
#include "platform/GamesPlatform.h"

ShowPlayerID::ShowPlayerID() { RegisterMessage("CopyDebugInfo", &ShowPlayerID::CopyDebugInfo); }

std::string ShowPlayerID::LabelText(bool signedIn) {
    std::string text;
    // Signed out, the label begins at the version and has six lines instead of eight.
    if (signedIn) text += "Id : " + ConfigFile::UserId() + "\n" + "Name : " + ConfigFile::UserName() + "\n";
    text += "Version : " + GameConfig::bundleVersion();
    text += "\nMultiplayer Version : " + engine::NumberText::Format(NetworkLobby::version);
    text += "\nDevice Model : " + engine::SystemInfo::deviceModel();
    text += "\nDevice OS : " + engine::SystemInfo::operatingSystem();
    text += "\nRegion : " + NetworkLobby::bestRegion;
    text += "\nAppVersion : " + std::to_string(GameConfig::androidBundleVersionCode()) + "\n";
    return text;
}

// Repeats the labels and order of LabelText, so a line added to one has to be added to the other
// to keep them alike.
std::string ShowPlayerID::ClipboardText() {
    return "Id : " + ConfigFile::UserId() + "\n" + "Name : " + ConfigFile::UserName() + "\n" +
           "Version : " + GameConfig::bundleVersion() + "\n" +
           "Multiplayer Version : " + engine::NumberText::Format(NetworkLobby::version) + "\n" +
           "Device Model : " + engine::SystemInfo::deviceModel() + "\n" +
           "Device OS : " + engine::SystemInfo::operatingSystem() + "\n" +
           "Region : " + NetworkLobby::bestRegion + "\n" +
           "AppVersion : " + std::to_string(GameConfig::androidBundleVersionCode()) + "\n";
}

void ShowPlayerID::OnStart() {
    if (!PlayerID) return;
    PlayerID->SetText("");
    // The limit is set before the text arrives; the eight lines and their closing line break fit
    // within ten.
    PlayerID->SetMaxLineCount(10);
    PlayerID->SetText(LabelText(platform::GamesPlatform::IsSignedIn()));
}

void ShowPlayerID::RemapReferences(const engine::ReferenceMap& map) { map.Remap(PlayerID); }

void ShowPlayerID::CopyDebugInfo() { platform::Clipboard::SetText(ClipboardText()); }
