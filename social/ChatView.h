#pragma once
// The chat message list: the lines of the channel shown, newest on top, through a fixed set of
// rows (ChatIcon) that scroll over the view's own copy of the lines. Muted senders and lines
// without a sender are skipped.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Color.h"
#include "engine/Ref.h"

namespace engine {
class Collider;
class GameObject;
class UIScrollBar;
} // namespace engine
class ChatIcon;
class ChatMessage;
class MessageClass;

class ChatView : public engine::Behaviour {
public:
    static engine::Ref<ChatView> instance;   // none while no chat view exists

    engine::Ref<engine::Collider> bigChatCollider;
    engine::Ref<engine::GameObject> GlobalChatLabel;
    engine::Ref<engine::GameObject> GameChatLabel;
    engine::Ref<engine::GameObject> chatCamera;

    std::vector<engine::Ref<ChatIcon>> rows;
    // Shows where the rows stand in the list; optional. The player's moves of it are not read.
    engine::Ref<engine::UIScrollBar> scrollbar;
    engine::Color msgOutColor{0.55f, 0.85f, 1.0f, 1.0f};   // the player's own lines
    engine::Color msgInColor{1.0f, 1.0f, 1.0f, 1.0f};
    bool ShowPMButton = true;
    bool ShowMuteButton = false;
    bool ShowInviteButton = false;
    bool ShowChallengeButton = false;
    // Rows cut long lines (the small in-race chat).
    bool showShortMessage = false;
    static constexpr std::size_t kKeptLines = 2000;

    // Appends a batch (the view's copy is bounded as the cache is), then shows the top.
    void LoadChat(const std::vector<std::shared_ptr<MessageClass>>& lines);
    void ClearView();
    // Scrolls by whole rows: dy > 0 goes to older lines. Drag(0, 0) redraws the rows.
    void Drag(float dx, float dy);
    // The first line shown, counted from the newest shown line.
    int index() const { return index_; }
    // Lines that pass the view's rules, newest first.
    std::vector<const ChatMessage*> Shown() const;
    // A row's mute: the panel's confirmation, then ChatManager::DoMute.
    std::function<void(const std::string& id, const std::string& name)> onAskMute;
    void AskMute(const std::string& id, const std::string& name);

protected:
    void OnCreate() override;
    void OnFrame() override;
    void OnDestroyed() override;
    void RemapReferences(const engine::ReferenceMap& map) override;

private:
    // Fills shown_ with the lines the rows show from index_ on; the count of all that pass.
    int Collect();
    void UpdateScrollBar(int total);
    void RefreshInvitation(const ChatMessage& line);
    std::vector<std::shared_ptr<MessageClass>> lines_;
    std::vector<const ChatMessage*> shown_;   // kept between frames: a scroll allocates nothing
    std::string ownId_;
    int index_ = 0;
};
