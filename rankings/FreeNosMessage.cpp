/*
 * Handles the dialog's three buttons: one starts a rewarded video, one opens the share sheet and
 * one destroys the dialog. The constructor registers the handlers under their message names.
 */
#include "rankings/FreeNosMessage.h"

#include "core/Debug.h"
#include "engine/GameObject.h"
#include "platform/ShareSheet.h"
#include "profile/GameData.h"
#include "rankings/AdManager.h"
#include "rankings/ShareLink.h"

FreeNosMessage::FreeNosMessage() {
    RegisterMessage("OnWatchAdClicked", &FreeNosMessage::OnWatchAdClicked);
    RegisterMessage("OnShareClicked", &FreeNosMessage::OnShareClicked);
    RegisterMessage("OnCloseClicked", &FreeNosMessage::OnCloseClicked);
}

void FreeNosMessage::OnWatchAdClicked() {
    if (AdManager::Instance) AdManager::Instance->Reset();
    AdManager::ShowNosRewardAd();
}

void FreeNosMessage::OnShareClicked() {
    Debug::Log("Share is clicked");
    const std::string link = ShareLink(kProductKey);
    Debug::Log("Share button clicked ...");
    platform::ShareContent content;
    content.text = "Help me get a FREE NOS, Download Now";
    content.url = link;
    // The share result is just logged. The recording below does not depend on it, so a cancelled
    // share is recorded as well.
    platform::ShareSheet::Share(content, [](platform::ShareResultState result, const std::string& app) {
        Debug::Log(std::string("Share result: ") + platform::ShareSheet::ResultName(result) + ", selected app: " + app);
    });
    GameData::Share(kProductKey);
}

// The other two handlers leave the dialog open.
void FreeNosMessage::OnCloseClicked() { engine::Destroy(gameObject()); }
