/*
 * Turns a click into either the ban dialog or the inbox opened on its global chat tab.
 */
#include "social/OpenBigChat.h"

#include "core/ConfigFile.h"
#include "race_view/hud/HudGUIManager.h"
#include "social/InboxUIHandler.h"
#include "startup/PlayerConfig.h"
#include "ui/GuiManager.h"

OpenBigChat::OpenBigChat() { RegisterMessage("OnClick", &OpenBigChat::OnClick); }

void OpenBigChat::OnClick() {
    if (PlayerConfig::isBanned) {
        if (PlayerConfig::timeLeft().empty()) PlayerConfig::GetPlayerConfig(ConfigFile::UserId());
        GuiManager::ShowBanMessage(gameObject(), PlayerConfig::message, PlayerConfig::timeLeft());
        return;
    }
    InboxUIHandler* inbox = InboxUIHandler::instance();
    // Checked before the race chat is touched, so that chat is not hidden when there is no inbox
    // to replace it.
    if (!inbox) return;
    if (GUIManager* hud = GUIManager::instance()) {
        hud->DisableChat();
        raceChatHidden = true;
    }
    inbox->ShowTab(inbox->globalChatButton.get());
}
