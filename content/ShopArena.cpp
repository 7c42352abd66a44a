#include "content/ShopArena.h"

#include "content/GarageInterface.h"
#include "content/ui/Theme.h"
#include "core/Debug.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/ui/UILabel.h"
#include "profile/BuyArena.h"

namespace content {

void AddSoccerArenaLock(engine::GameObject* content) {
    engine::GameObject* tile = nullptr;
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
    arena->locked = padlock->gameObject();
    arena->UpdateGUI();
}

} // namespace content
