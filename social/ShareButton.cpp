/*
 * Opens the share sheet with an invitation link and records the answer under the link's id. The id
 * is made once and kept in the button, so later clicks share the same link, while the answer's
 * handler works from its own copy.
 */
#include "social/ShareButton.h"

#include "core/ConfigFile.h"
#include "core/Debug.h"
#include "engine/ui/UITexture.h"
#include "platform/ShareSheet.h"
#include "profile/GameData.h"

ShareButton::ShareButton() { RegisterMessage("OnClick", &ShareButton::OnClick); }

void ShareButton::RecordShare(const std::string& id, platform::ShareResultState result, const std::string& app) {
    Debug::Log(std::string("Share result: ") + platform::ShareSheet::ResultName(result) + ", selected app: " + app);
    // The share is recorded before the upload starts, so that the upload can include it.
    GameData::Share(id);
    GameData::Upload();
}

std::string ShareButton::BaseUrl() {
    // Link() appends the id directly, so a base set in url must end where the id begins, as the
    // built-in one does with "linkId=".
    return url.empty() ? ConfigFile::InAppVerificationServer() + "brimhaltinvitation.php?linkId=" : url;
}

void ShareButton::OnClick() {
    if (guid.empty()) guid = ConfigFile::NewGuid();
    platform::ShareContent content;
    content.text = "Hey ... Play brimhalt";
    content.url = Link();
    // The sheet answers after this button may be gone: the answer keeps the id alone.
    const std::string id = guid;
    platform::ShareSheet::Share(content, [id](platform::ShareResultState result, const std::string& app) {
        RecordShare(id, result, app);
    });
}

void ShareButton::FinishedSharing(platform::ShareResultState result, const std::string& app) { RecordShare(guid, result, app); }

void ShareButton::RemapReferences(const engine::ReferenceMap& map) { map.Remap(shareImage); }
