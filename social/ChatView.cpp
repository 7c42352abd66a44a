/*
 * Shows a scrolling window of chat lines in a fixed set of rows, newest first. Lines are kept
 * oldest first in lines_, and index_ counts how many visible lines are skipped from the newest
 * end. Loading, clearing and scrolling all end in Drag, which has Collect gather the window, fills
 * or hides the rows and updates the scroll bar. Lines still being decoded are held but passed
 * over, and appear at a redraw after the worker is done.
 */
#include "social/ChatView.h"

#include <algorithm>

#include "core/Debug.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/physics/Collider.h"
#include "engine/ui/UIScrollBar.h"
#include "social/ChatIcon.h"
#include "social/ChatManager.h"
#include "social/ChatMessages.h"
#include "multiplayer/GameRoomService.h"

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
    // Only chat lines are stored. Shown and Collect rely on this when they use static_cast on the
    // stored records.
    for (const auto& l : lines)
        if (std::dynamic_pointer_cast<ChatMessage>(l)) lines_.push_back(l);
    // The oldest lines go first: five over the limit removes the first five. shown_ holds plain
    // pointers to these records, so the Drag below has to rebuild it before it is read again.
    if (lines_.size() > kKeptLines) lines_.erase(lines_.begin(), lines_.end() - static_cast<std::ptrdiff_t>(kKeptLines));
    shown_.reserve(rows.size());
    ownId_ = ChatManager::OwnId();   // the connection's id may have changed since the last batch
    index_ = 0;
    Drag(0, 0);
}

void ChatView::ClearView() {
    lines_.clear();
    // An empty id makes the next Drag ask ChatManager for it again.
    ownId_.clear();
    index_ = 0;
    Drag(0, 0);
}

namespace chat_view {

bool Passes(const ChatMessage* line, const ChatManager* chat) {
    // The loaded flag is tested before SenderId because the worker may still be writing the fields
    // until it reads true. Later code dereferences SenderId on the strength of this test.
    if (!line || !line->GetIsLoaded() || !line->SenderId || line->SenderId->empty()) return false;
    return !chat || std::find(chat->MutedFriends.begin(), chat->MutedFriends.end(), *line->SenderId) == chat->MutedFriends.end();
}

} // namespace chat_view

std::vector<const ChatMessage*> ChatView::Shown() const {
    std::vector<const ChatMessage*> out;
    const ChatManager* chat = ChatManager::Instance;
    for (auto it = lines_.rbegin(); it != lines_.rend(); ++it) {
        const auto* line = static_cast<const ChatMessage*>(it->get());
        if (chat_view::Passes(line, chat)) out.push_back(line);
    }
    return out;
}

// Fills shown_ with the window and returns the count of lines that pass. With 10 such lines, 4
// rows and index_ at 3, it skips the newest three, takes the fourth to seventh and returns 10.
// Counting goes on after the rows are full because Drag needs the total.
int ChatView::Collect() {
    shown_.clear();
    const ChatManager* chat = ChatManager::Instance;
    const std::size_t first = static_cast<std::size_t>(std::max(index_, 0));
    int count = 0;
    for (auto it = lines_.rbegin(); it != lines_.rend(); ++it) {
        const auto* line = static_cast<const ChatMessage*>(it->get());
        if (!chat_view::Passes(line, chat)) continue;
        if (static_cast<std::size_t>(count) >= first && shown_.size() < rows.size()) shown_.push_back(line);
        ++count;
    }
    return count;
}

void ChatView::Drag(float /*dx*/, float dy) {
    const int total = Collect();
    const int most = std::max(0, total - static_cast<int>(rows.size()));
    // A positive dy moves towards older lines. With 10 lines and 4 rows the furthest index is 6,
    // so 5 plus 3 ends at 6. The clamp also pulls the index back when fewer lines pass than
    // before, and fractions of dy are cut off.
    const int wanted = std::clamp(index_ + static_cast<int>(dy), 0, most);
    if (wanted != index_) {
        index_ = wanted;
        Collect();
    }
    if (ownId_.empty()) ownId_ = ChatManager::OwnId();
    const ChatRowModes modes{ShowPMButton, ShowMuteButton, ShowInviteButton, ShowChallengeButton, showShortMessage};
    for (std::size_t i = 0; i < rows.size(); ++i) {
        ChatIcon* row = rows[i].get();
        if (!row) continue;
        if (i >= shown_.size()) {
            row->Hide();
            continue;
        }
        // Has to come before Show, so that the row gets the written-out invitation, and after
        // ownId_ is set, since the text depends on who sent it.
        RefreshInvitation(*shown_[i]);
        const bool mine = *shown_[i]->SenderId == ownId_;
        row->Show(*shown_[i], mine, modes, mine ? msgOutColor : msgInColor);
    }
    UpdateScrollBar(total);
}

void ChatView::RefreshInvitation(const ChatMessage& line) {
    // An invitation arrives saying only "Invite": it is written out for the reader once, here on
    // the main thread (the worker is done with it).
    if (line.Type != static_cast<int>(ChatMessageType::Invite) || !line.Message || *line.Message != "Invite") return;
    auto* invitation = dynamic_cast<ChatMessageV2*>(const_cast<ChatMessage*>(&line));
    // The new text no longer equals "Invite", so later redraws leave it alone. As joined is passed
    // as false, a receiver sees the garage chat text inside a room and the waiting text outside
    // one.
    if (invitation) invitation->RefreshJoinMessage(false, !GameRoomService::CurrentRoomName().empty(), ownId_);
}

void ChatView::UpdateScrollBar(int total) {
    if (!scrollbar) return;
    const int visible = static_cast<int>(rows.size());
    // With 10 lines, 4 visible and index_ at 3, the bar size is 0.4 and the value 3/6, or 0.5.
    // When the lines fit, fixed values are used, which also avoids dividing by zero when total
    // equals visible.
    const bool scrolls = total > visible;
    const float size = scrolls ? static_cast<float>(visible) / static_cast<float>(total) : 1.0f;
    const float value = scrolls ? static_cast<float>(index_) / static_cast<float>(total - visible) : 0.0f;
    if (scrollbar->barSize() != size) scrollbar->SetBarSize(size);
    if (scrollbar->scrollValue() != value) scrollbar->SetScrollValue(value);
}

void ChatView::AskMute(const std::string& id, const std::string& name) {
    // An owner such as ChatRoom can put its confirmation in between. Without a handler the sender
    // is muted directly.
    if (onAskMute) onAskMute(id, name);
    else if (ChatManager::Instance) ChatManager::Instance->DoMute(id);
}

void ChatView::OnFrame() {
    const float wheel = engine::Input::mouseScrollDelta().y;
    // One step a frame, however far the wheel turned. A negative delta moves to older lines, as
    // PageDown does.
    if (wheel != 0.0f) Drag(0, wheel < 0 ? 1.0f : -1.0f);
    if (engine::Input::GetKeyDown(engine::KeyCode::PageDown)) Drag(0, 1.0f);
    if (engine::Input::GetKeyDown(engine::KeyCode::PageUp)) Drag(0, -1.0f);
}

void ChatView::RemapReferences(const engine::ReferenceMap& map) {
    map.Remap(bigChatCollider);
    map.Remap(GlobalChatLabel);
    map.Remap(GameChatLabel);
    map.Remap(chatCamera);
    map.Remap(scrollbar);
    for (auto& r : rows) map.Remap(r);
}
