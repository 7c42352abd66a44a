#include "content/QuickMatchEntries.h"

#include <string>

#include "content/GarageInterface.h"
#include "content/ui/Theme.h"
#include "content/ui/ThemeText.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/Vector2.h"
#include "engine/Vector3.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UISprite.h"
#include "multiplayer/MultiplayerFreePlay.h"
#include "multiplayer/MultiplayerQuickPlay.h"
#include "multiplayer/MultiplayerSoccerPlay.h"
#include "multiplayer/PhotonStartMultiPlayer.h"
#include "ui/EnableWhenOnline.h"

namespace content {
namespace {

// A button in the garage's row that sends the message to its entry.
engine::GameObject* Button(engine::GameObject* row, engine::GameObject* entry, const std::string& name,
                           const std::string& message) {
    auto* go = engine::GameObject::Create(name);
    go->transform()->SetParent((row ? row : entry)->transform(), false);
    go->AddComponent<engine::UIButton>();
    auto* send = go->AddComponent<engine::UIButtonMessage>();
    send->target = entry;
    send->functionName = message;
    return go;
}

// Offline the entry's glyph gives way to an "Offline" sign and the entry takes no click.
void OnlineOnly(engine::GameObject* pressable) {
    pressable->SetActive(false);
    auto* sign = theme::Text(pressable, "OfflineSign", "Offline", {0.0f, 10.0f}, theme::TextSize::kSmall,
                             theme::Colours::kTextDim, 4);
    sign->gameObject()->SetActive(false);
    auto* online = pressable->AddComponent<EnableWhenOnline>();
    if (engine::Transform* icon = pressable->transform()->Find("Icon")) online->enable = icon->gameObject();
    online->disable = sign->gameObject();
    pressable->SetActive(true);
}

// The entry object is a scene root of its own: its component stays active (and a target of
// the room service's callbacks) while the garage's interface is hidden. Its button is drawn in
// the garage's row, in the garage's keyboard order.
template <class T>
engine::GameObject* Entry(engine::GameObject* row, const char* name, const char* button, const char* key,
                          const char* glyph, GarageLayout::Slot slot) {
    auto* go = engine::GameObject::Create(name);
    go->AddComponent<T>();
    engine::GameObject* pressable = Button(row, go, button, "OnClick");
    DressGarageEntry(pressable, key, glyph, slot, true);
    OnlineOnly(pressable);
    return go;
}

// The soccer entry's track chooser: a small tab on the shelf over its tile's left corner, clear
// of the tile itself and of the car's name.
void TracksButton(engine::GameObject* row, engine::GameObject* soccer) {
    constexpr float kSize = 40.0f;
    constexpr int kTracksOrder = 1;   // after the row's entries, before the car arrows
    auto* go = Button(row, soccer, "SoccerTracksButton", "goTracksSelection");
    go->SetLayer(theme::kUiLayer);
    const engine::Vector2 at = GarageLayout::EntryAt(GarageLayout::SoccerMatch);
    const engine::Vector2 corner(-GarageLayout::kEntryWidth * 0.5f + kSize * 0.5f + 6.0f,
                                 GarageLayout::kEntryHeight * 0.5f + kSize * 0.5f + 2.0f);
    go->transform()->SetLocalPosition(engine::Vector3(at.x + corner.x, at.y + corner.y, 0.0f));
    auto* background = theme::Picture(go, "Background", theme::Sprites::kButton, {}, {kSize, kSize},
                                      theme::Colours::kAccent, 6);
    theme::MakePressable(go, {kSize, kSize}, kTracksOrder);
    auto* pressable = go->GetComponent<engine::UIButton>();
    pressable->tweenTarget = background->gameObject();
    pressable->hover = theme::Colours::kAccentHover;
    pressable->pressed = theme::Colours::kAccentPressed;
    pressable->disabledColor = theme::Colours::kDisabled;
    pressable->duration = 0.08f;
    theme::Icon(go, "Icon", theme::Glyphs::kRoad, {}, theme::TextSize::kSmall, theme::Colours::kTextDark, 8);
}

} // namespace

std::vector<engine::GameObject*> BuildQuickMatchEntries(engine::GameObject* row) {
    auto* quick = Entry<MultiplayerQuickPlay>(row, "MultiplayerQuickPlay", "QuickPlayButton", "Quick Match",
                                              theme::Glyphs::kUsers, GarageLayout::QuickMatch);
    auto* soccer = Entry<MultiplayerSoccerPlay>(row, "MultiplayerSoccerPlay", "SoccerPlayButton", "Soccer Match",
                                                theme::Glyphs::kFutbol, GarageLayout::SoccerMatch);
    TracksButton(row, soccer);
    auto* free = Entry<MultiplayerFreePlay>(row, "MultiplayerFreePlay", "FreePlayButton", "Free Roam",
                                            theme::Glyphs::kGlobe, GarageLayout::FreeRoam);
    auto* online = Entry<PhotonStartMultiPlayer>(row, "PhotonStartMultiPlayer", "OnlineButton", "OnlineEntry",
                                                 theme::Glyphs::kFlag, GarageLayout::OnlineRooms);
    return {quick, soccer, free, online};
}

} // namespace content
