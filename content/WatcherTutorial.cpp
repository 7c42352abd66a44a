/*
 * Builds three tips over the HUD, hidden, and lists them in the spectatorTutorials of the match's
 * mode component, which can then show one. The button of a tip sends StartMultiGame to the main
 * object, the same object that carries the mode component.
 */
#include "content/WatcherTutorial.h"

#include <string>

#include "content/HudContent.h"
#include "content/HudLayout.h"
#include "content/ui/Theme.h"
#include "engine/GameObject.h"
#include "engine/ui/UIBoxCollider.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIKeyNavigation.h"
#include "engine/ui/UISprite.h"
#include "session/modes/InitializeMultiplayerTimeTrialMode.h"

namespace content {
namespace {

// A tip uses three depths from here: 34 for the backdrop, 35 for the panel, 36 for the texts and
// the button.
constexpr int kTipDepth = 34;
constexpr const char* kTips[][2] = {{"WatcherTip1Title", "WatcherTip1"},
                                    {"WatcherTip2Title", "WatcherTip2"},
                                    {"WatcherTip3Title", "WatcherTip3"}};

engine::GameObject* Tip(engine::GameObject* hud, engine::GameObject* main, int index) {
    const std::string name = "TutorialWatcher" + std::to_string(index + 1);
    engine::GameObject* root = theme::Node(hud, name);
    const float w = static_cast<float>(HudLayout::kWidth), h = static_cast<float>(HudLayout::kHeight);
    auto* dim = theme::Picture(root, "Backdrop", theme::Sprites::kWhite, {}, {w, h}, engine::Color(0.04f, 0.05f, 0.08f, 0.55f),
                               kTipDepth);
    // The collider is as large as the HUD, so clicks beside the panel land on the backdrop and not
    // on the widgets behind it.
    dim->gameObject()->AddComponent<engine::UIBoxCollider>()->size = engine::Vector3(w, h, 0.0f);
    theme::Panel(root, "Panel", {}, {360.0f, 150.0f}, kTipDepth + 1);
    theme::Text(root, "Title", kTips[index][0], {0.0f, 48.0f}, 18, theme::Colours::kText, kTipDepth + 2);
    auto* line = theme::Text(root, "Line", kTips[index][1], {0.0f, 8.0f}, 13, theme::Colours::kTextDim, kTipDepth + 2);
    (void)line;
    engine::GameObject* ok = theme::Button(root, "GotIt", "Ok", {0.0f, -46.0f}, {140.0f, 34.0f}, kTipDepth + 2);
    auto* send = ok->AddComponent<engine::UIButtonMessage>();
    send->target = main;
    send->functionName = "StartMultiGame";
    root->AddComponent<engine::UIKeyScreen>();
    // Follows the last child, so that the whole tip ends up on the HUD's layer.
    SetLayerBelow(root, kLayerHud);
    root->SetActive(false);
    return root;
}

} // namespace

void BuildWatcherTutorials(engine::GameObject* hud, engine::GameObject* main) {
    auto* online = main ? main->GetComponent<InitializeMultiplayerTimeTrialMode>() : nullptr;
    // A null main or one without the mode component ends here too, with the list untouched.
    if (!hud || !online) return;
    online->spectatorTutorials.clear();
    // The count has to match the rows of kTips, which Tip indexes without a check.
    for (int i = 0; i < 3; ++i) online->spectatorTutorials.emplace_back(Tip(hud, main, i));
}

} // namespace content
