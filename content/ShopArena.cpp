/*
 * Marks the garage's soccer entry with a padlock and builds the page that explains the arena. The
 * padlock is handed to a BuyArena on the tile, which looks after it from then on.
 */
#include "content/ShopArena.h"

#include "content/GarageInterface.h"
#include "content/ui/Theme.h"
#include "core/Debug.h"
#include "engine/Behaviour.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/ui/UILabel.h"
#include "profile/BuyArena.h"

namespace content {

using engine::GameObject;

namespace {

// Closes the page it sits on.
class ArenaPageClose : public engine::Behaviour {
public:
    ArenaPageClose() { RegisterMessage("OnClick", &ArenaPageClose::OnClick); }
    // Destroys the topmost object above the button. That is the page itself only while the page
    // has no parent; placed under another object, it would take that whole tree with it.
    void OnClick() { engine::Destroy(transform()->root()->gameObject()); }
};

} // namespace

GameObject* BuildSoccerArenaInfoPage() {
    using theme::Colours;
    using theme::TextSize;
    GameObject* root = theme::UiRoot("SoccerArenaInfoPage", 12.0f);
    theme::Panel(root, "Background", {}, {620, 260}, theme::kDialogDepth);
    theme::Text(root, "ArenaPageTitle", "Soccer arena", {0, 80}, TextSize::kTitle, Colours::kText, theme::kDialogDepth + 2);
    theme::Text(root, "ArenaPageInfo", "Soccer matches are played in the soccer arena", {0, 10}, TextSize::kBody, Colours::kTextDim,
                theme::kDialogDepth + 2);
    GameObject* close = theme::Button(root, "ArenaPageClose", "Close", {0, -80}, {180, 48}, theme::kDialogDepth + 2,
                                      theme::ButtonStyle::Primary);
    close->AddComponent<ArenaPageClose>();
    return root;
}

void AddSoccerArenaLock(engine::GameObject* content) {
    engine::GameObject* tile = nullptr;
    // The flag takes in inactive objects, so a hidden tile is found too. The last match wins.
    for (auto* t : content->GetComponentsInChildren<engine::Transform>(true))
        if (t->name() == "SoccerPlayButton") tile = t->gameObject();
    if (!tile) {
        Debug::LogWarning("AddSoccerArenaLock : no soccer entry");
        return;
    }
    // In the tile's top-right corner, clear of its glyph and name.
    const engine::Vector2 corner(GarageLayout::kEntryWidth * 0.5f - 20.0f, GarageLayout::kEntryHeight * 0.5f - 20.0f);
    auto* padlock = theme::Icon(tile, "ArenaLocked", theme::Glyphs::kLock, corner, 24, theme::Colours::kCoin, 6);
    auto* arena = tile->AddComponent<BuyArena>();
    // The padlock has to be handed over before UpdateGUI, which is called at once so that the mark
    // does not wait for a later refresh.
    arena->locked = padlock->gameObject();
    arena->UpdateGUI();
}

} // namespace content
