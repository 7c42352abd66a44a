/*
 * Turns a generic message dialog into the free-NOS offer: it hides the template's own buttons,
 * enlarges the panel, moves the title and adds a picture, a text and three buttons. FreeNosMessage
 * is put on the same root, which is the target of all three presses and gets them by handler name.
 */
#include "content/AdvertFreeNos.h"

#include <string>

#include "content/ui/Theme.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIKeyNavigation.h"
#include "rankings/FreeNosMessage.h"

namespace content {
namespace {

using engine::GameObject;
using theme::Colours;

constexpr float kFreeNosWidth = 640.0f, kFreeNosHeight = 330.0f;
constexpr int kFreeNosDepth = 104;   // over the dialog's panel

// The callers pass order 0, 1 and 2 from left to right, so the keyboard follows the row. At 190
// wide and 210 apart the buttons leave gaps of 20 and reach 305 to either side, inside the panel's
// 320.
GameObject* FreeNosButton(GameObject* root, const char* name, const char* key, float x, const char* glyph,
                          theme::ButtonStyle style, const char* handler, int order) {
    auto* button = theme::Button(root, name, key, {x, -100.0f}, {190.0f, 56.0f}, kFreeNosDepth, style, glyph);
    auto* send = button->AddComponent<engine::UIButtonMessage>();
    send->target = root;
    send->functionName = handler;
    if (auto* nav = button->GetComponent<engine::UIKeyNavigation>()) nav->order = order;
    return button;
}

} // namespace

void AddFreeNosMessage(GameObject* root) {
    root->AddComponent<FreeNosMessage>();
    // The template's own confirm button gives way to the three below.
    for (int i = 0; engine::Transform* button = root->transform()->Find("button " + std::to_string(i)); ++i)
        button->gameObject()->SetActive(false);
    // The template's parts are found by name and passed over when absent, so a renamed part keeps
    // its old look without an error. The panel's size is its scale.
    if (engine::Transform* panel = root->transform()->Find("Panel"))
        panel->SetLocalScale({kFreeNosWidth, kFreeNosHeight, 1.0f});
    if (engine::Transform* title = root->transform()->Find("title")) title->SetLocalPosition({0.0f, 115.0f, 0.0f});
    theme::Picture(root, "NosIcon", theme::Sprites::kNos, {0.0f, 45.0f}, {56.0f, 56.0f}, engine::Color::white(), kFreeNosDepth);
    theme::Text(root, "text", "freenos_Text", {0.0f, -20.0f}, theme::TextSize::kBody, Colours::kText, kFreeNosDepth);
    auto* watch = FreeNosButton(root, "WatchButton", "freenos_Watch", -210.0f, theme::Glyphs::kVideo,
                                theme::ButtonStyle::Primary, "OnWatchAdClicked", 0);
    watch->GetComponent<engine::UIKeyNavigation>()->startsSelected = true;
    FreeNosButton(root, "ShareButton", "freenos_Share", 0.0f, theme::Glyphs::kEnvelope, theme::ButtonStyle::Secondary,
                  "OnShareClicked", 1);
    FreeNosButton(root, "CloseButton", "freenos_Close", 210.0f, theme::Glyphs::kTimes, theme::ButtonStyle::Secondary,
                  "OnCloseClicked", 2);
}

} // namespace content
