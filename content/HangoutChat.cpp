#include "content/HangoutChat.h"

#include "content/ChatPanel.h"
#include "content/HudContent.h"
#include "content/ui/Theme.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/ui/UIKeyNavigation.h"
#include "engine/ui/UILabel.h"
#include "social/ChatRoom.h"
#include "social/HangoutChat.h"
#include "social/OpenBigChat.h"
#include "ui/CaptureInput.h"
#include "ui/UIButtonTriggered.h"

namespace content {
namespace {

constexpr const char* kExpandGlyph = "\xef\x81\xa5";   // f065 expand
constexpr const char* kCompressGlyph = "\xef\x81\xa6"; // f066 compress
// The small panel: half size, at the screen's left edge between the top bar and the controls.
constexpr float kSmallScale = 0.5f;
const engine::Vector3 kSmallAt{-640.0f + 16.0f + 195.0f, 40.0f, 0.0f};
const engine::Vector3 kBigAt{0.0f, -40.0f, 0.0f};
constexpr int kButtonDepth = 82;

} // namespace

void BuildHangoutChat(engine::GameObject* hangoutChat) {
    if (!hangoutChat) return;
    engine::GameObject* root = BuildRaceChatPanel();
    engine::Transform* panel = root->transform()->Find("Panel");
    auto* chat = hangoutChat->AddComponent<HangoutChat>();
    chat->panelRoot = root;
    chat->frame = panel ? panel->gameObject() : nullptr;
    chat->room = panel ? panel->gameObject()->GetComponent<ChatRoom>() : nullptr;
    chat->smallScale = kSmallScale;
    chat->smallAt = kSmallAt;
    chat->bigAt = kBigAt;
    if (!panel) return;
    // At the panel's top right, in the room it keeps free: the size button in the corner (the
    // panel is not closed from here) and beside it the way to the inbox's global chat.
    const engine::Vector2 corner{kRaceChatSize.x * 0.5f - 40.0f, kRaceChatSize.y * 0.5f - 36.0f};
    auto* size = theme::Button(panel->gameObject(), "ChatSizeButton", "", corner, {52.0f, 44.0f}, kButtonDepth, theme::ButtonStyle::Plain,
                               kExpandGlyph);
    size->GetComponent<engine::UIKeyNavigation>()->order = 50;
    size->AddComponent<CaptureInput>();
    auto* message = size->AddComponent<UIButtonMessageParam>();
    message->target = hangoutChat;
    message->functionName = "ToggleSize";
    if (engine::Transform* icon = size->transform()->Find("Icon")) chat->sizeIcon = icon->gameObject()->GetComponent<engine::UILabel>();
    auto* bigChat = theme::Button(panel->gameObject(), "OpenBigChatButton", "", {corner.x - 60.0f, corner.y}, {52.0f, 44.0f}, kButtonDepth,
                                  theme::ButtonStyle::Plain, theme::Glyphs::kEnvelope);
    bigChat->GetComponent<engine::UIKeyNavigation>()->order = 49;
    bigChat->AddComponent<CaptureInput>();
    bigChat->AddComponent<OpenBigChat>();
    chat->openBigIcon = kExpandGlyph;
    chat->openSmallIcon = kCompressGlyph;
    SetLayerBelow(root, kLayerChat);
}

} // namespace content
