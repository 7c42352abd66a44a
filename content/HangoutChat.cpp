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
    engine::GameObject* root = BuildChatPanel(true);
    engine::Transform* panel = root->transform()->Find("Panel");
    auto* chat = hangoutChat->AddComponent<HangoutChat>();
    chat->panelRoot = root;
    chat->frame = panel ? panel->gameObject() : nullptr;
    chat->room = panel ? panel->gameObject()->GetComponent<ChatRoom>() : nullptr;
    chat->smallScale = kSmallScale;
    chat->smallAt = kSmallAt;
    chat->bigAt = kBigAt;
    if (!panel) return;
    // In the race the corner button changes the size; the panel is not closed from here.
    engine::Transform* close = panel->Find("CloseButton");
    const engine::Vector3 at = close ? close->localPosition() : engine::Vector3{350.0f, 234.0f, 0.0f};
    if (close) close->gameObject()->SetActive(false);
    auto* size = theme::Button(panel->gameObject(), "ChatSizeButton", "", {at.x, at.y}, {52.0f, 44.0f}, kButtonDepth,
                               theme::ButtonStyle::Plain, kExpandGlyph);
    size->GetComponent<engine::UIKeyNavigation>()->order = 50;
    size->AddComponent<CaptureInput>();
    auto* message = size->AddComponent<UIButtonMessageParam>();
    message->target = hangoutChat;
    message->functionName = "ToggleSize";
    if (engine::Transform* icon = size->transform()->Find("Icon")) chat->sizeIcon = icon->gameObject()->GetComponent<engine::UILabel>();
    // Beside it, the way to the inbox's global chat.
    auto* bigChat = theme::Button(panel->gameObject(), "OpenBigChatButton", "", {at.x - 60.0f, at.y}, {52.0f, 44.0f}, kButtonDepth,
                                  theme::ButtonStyle::Plain, theme::Glyphs::kEnvelope);
    bigChat->GetComponent<engine::UIKeyNavigation>()->order = 49;
    bigChat->AddComponent<CaptureInput>();
    bigChat->AddComponent<OpenBigChat>();
    // The connection's note moves left to make room.
    if (engine::Transform* status = panel->Find("connectedLabel"))
        status->SetLocalPosition(status->localPosition() - engine::Vector3{60.0f, 0.0f, 0.0f});
    chat->openBigIcon = kExpandGlyph;
    chat->openSmallIcon = kCompressGlyph;
    SetLayerBelow(root, kLayerChat);
}

} // namespace content
