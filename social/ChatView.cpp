#include "social/ChatView.h"

#include <algorithm>

#include "core/Debug.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/physics/Collider.h"
#include "social/ChatIcon.h"
#include "social/ChatManager.h"
#include "social/ChatMessages.h"

engine::Ref<ChatView> ChatView::instance;

void ChatView::OnCreate() { instance = this; }

void ChatView::OnDestroyed() {
    if (instance.get() == this) instance = nullptr;
}

void ChatView::LoadChat(const std::vector<std::shared_ptr<MessageClass>>& lines) {
    if (rows.empty()) {
        Debug::Log("---ATTENTION : CHIDLREN COUNT IS 0");
        return;
    }
    for (const auto& l : lines)
        if (std::dynamic_pointer_cast<ChatMessage>(l)) lines_.push_back(l);
    if (lines_.size() > kKeptLines) lines_.erase(lines_.begin(), lines_.end() - static_cast<std::ptrdiff_t>(kKeptLines));
    index_ = 0;
    Drag(0, 0);
}

void ChatView::ClearView() {
    lines_.clear();
    index_ = 0;
    Drag(0, 0);
}

std::vector<const ChatMessage*> ChatView::Shown() const {
    std::vector<const ChatMessage*> out;
    const ChatManager* chat = ChatManager::Instance;
    for (auto it = lines_.rbegin(); it != lines_.rend(); ++it) {
        const auto* line = dynamic_cast<const ChatMessage*>(it->get());
        if (!line || !line->GetIsLoaded() || line->SenderId.value_or("").empty()) continue;
        if (chat && std::find(chat->MutedFriends.begin(), chat->MutedFriends.end(), *line->SenderId) != chat->MutedFriends.end()) continue;
        out.push_back(line);
    }
    return out;
}

void ChatView::Drag(float /*dx*/, float dy) {
    const auto shown = Shown();
    const int most = std::max(0, static_cast<int>(shown.size()) - static_cast<int>(rows.size()));
    index_ = std::clamp(index_ + static_cast<int>(dy), 0, most);
    const std::string own = ChatManager::OwnId();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        ChatIcon* row = rows[i].get();
        if (!row) continue;
        const std::size_t at = static_cast<std::size_t>(index_) + i;
        if (at >= shown.size()) {
            row->Hide();
            continue;
        }
        const bool mine = shown[at]->SenderId.value_or("") == own;
        row->Show(*shown[at], mine, ShowMuteButton, mine ? msgOutColor : msgInColor);
    }
}

void ChatView::AskMute(const std::string& id, const std::string& name) {
    if (onAskMute) onAskMute(id, name);
    else if (ChatManager::Instance) ChatManager::Instance->DoMute(id);
}

void ChatView::OnFrame() {
    const float wheel = engine::Input::mouseScrollDelta().y;
    if (wheel != 0.0f) Drag(0, wheel < 0 ? 1.0f : -1.0f);
    if (engine::Input::GetKeyDown(engine::KeyCode::PageDown)) Drag(0, 1.0f);
    if (engine::Input::GetKeyDown(engine::KeyCode::PageUp)) Drag(0, -1.0f);
}

void ChatView::RemapReferences(const engine::ReferenceMap& map) {
    map.Remap(bigChatCollider);
    map.Remap(GlobalChatLabel);
    map.Remap(GameChatLabel);
    map.Remap(chatCamera);
    for (auto& r : rows) map.Remap(r);
}
