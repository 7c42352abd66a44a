#pragma once
// The support badge: while no support chat is open it asks how many answers the player has
// not read yet, and shows the count when it is not 0.
#include <optional>
#include <string>

#include "engine/Behaviour.h"
#include "engine/Ref.h"

namespace engine {
class UILabel;
}
class SupportChatView;

class SupportChatChecker : public engine::Behaviour {
public:
    struct UnreadReply {
        std::string Error;
        int Unread = 0;
        int NextUpdate = 5;
    };
    static std::optional<UnreadReply> ReadReply(const std::string& body);

    SupportChatChecker();
    SupportChatChecker(const SupportChatChecker&) = default;

    engine::Ref<engine::UILabel> chatCountLabel;
    engine::Ref<engine::GameObject> guiObject;   // none: the first child
    float updateTimer = 0.0f;
    float updateInterval = 5.0f;
    int unreadCount = 0;
    std::string DownLoadedText;
    engine::Ref<SupportChatView> suportViewer;
    bool downloadingNews = false;

protected:
    void OnCreate() override;
    void OnFrame() override;
    void RemapReferences(const engine::ReferenceMap& map) override;

private:
    engine::Routine Check();
    void ShowBadge(bool on);
    engine::GameObject* Badge();
};
