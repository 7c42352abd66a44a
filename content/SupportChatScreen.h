#pragma once
// The support chat on screen: the "SupportChat" screen pushed over the about page, its row
// template, the about page's support button and quick question, and the unread badges.

namespace engine {
class GameObject;
}

namespace content {

// Registers the templates "SupportChat" and "SupportChatIcon".
void RegisterSupportChat();
// The about page's "SupportButton" (with its badge) and "QuickQuestion" strip.
void BuildSupportEntries(engine::GameObject* aboutRoot);
// An unread-answers badge at at under parent: a red count, shown while the count is not 0.
void AddSupportBadge(engine::GameObject* parent, float x, float y, int depth);

} // namespace content
