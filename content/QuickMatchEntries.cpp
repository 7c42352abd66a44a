#include "content/QuickMatchEntries.h"

#include <string>

#include "content/GarageInterface.h"
#include "content/ui/Theme.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/ui/UIButton.h"
#include "multiplayer/MultiplayerFreePlay.h"
#include "multiplayer/MultiplayerQuickPlay.h"
#include "multiplayer/MultiplayerSoccerPlay.h"

namespace content {
namespace {

// A button under the entry that sends the message to it.
engine::GameObject* Button(engine::GameObject* entry, const std::string& name, const std::string& message) {
    auto* go = engine::GameObject::Create(name);
    go->transform()->SetParent(entry->transform(), false);
    go->AddComponent<engine::UIButton>();
    auto* send = go->AddComponent<engine::UIButtonMessage>();
    send->target = entry;
    send->functionName = message;
    return go;
}

// The entry object keeps its root (the online flow finds it there) and lays its button out
// in the garage's row, greyed until the online screens are drawn.
template <class T>
engine::GameObject* Entry(const char* name, const char* button, const char* key, const char* glyph,
                          GarageLayout::Slot slot) {
    auto* go = engine::GameObject::Create(name);
    go->AddComponent<T>();
    MakeLayoutRoot(go);
    DressGarageEntry(Button(go, button, "OnClick"), key, glyph, slot, false);
    return go;
}

} // namespace

std::vector<engine::GameObject*> BuildQuickMatchEntries() {
    auto* quick = Entry<MultiplayerQuickPlay>("MultiplayerQuickPlay", "QuickPlayButton", "Quick Match",
                                              theme::Glyphs::kUsers, GarageLayout::QuickMatch);
    auto* free = Entry<MultiplayerFreePlay>("MultiplayerFreePlay", "FreePlayButton", "Free Roam", theme::Glyphs::kGlobe,
                                            GarageLayout::FreeRoam);
    auto* soccer = Entry<MultiplayerSoccerPlay>("MultiplayerSoccerPlay", "SoccerPlayButton", "Soccer Match",
                                                theme::Glyphs::kFutbol, GarageLayout::SoccerMatch);
    Button(soccer, "SoccerTracksButton", "goTracksSelection");
    return {quick, soccer, free};
}

} // namespace content
