#pragma once
// The garage's interface "GarageInterface": the car arrows and the car's name, the coin, gem
// and fuel counts, the competition button, the row of entries (Single player first, the
// online features greyed until they are wired), and the managers the garage carries.
#include <string>

#include "engine/Vector2.h"

namespace engine {
class GameObject;
}
class UIGridSelected;

namespace content {

// The garage interface "GarageGUI" draws on a layer of its own ("GuiCamera"); screens and
// dialogs over the garage draw on the interface layer 5 ("TipsCamera").
constexpr int kGarageGuiLayer = 20;

struct GarageLayout {
    static constexpr float kRowY = -282.0f;
    static constexpr float kEntryWidth = 180.0f, kEntryHeight = 116.0f;
    static constexpr float kEntryStep = 200.0f;
    // The entries' places in the row, left to right.
    enum Slot { SinglePlayer, QuickMatch, SoccerMatch, FreeRoam, Leaderboards, Replays, kSlots };
    static engine::Vector2 EntryAt(Slot slot);
};

// Builds the interface over the garage whose carousel is grid: "GarageGUI", the rig's
// interface. Other entries of the row join "GarageGUI/Content/Entries" (GarageEntryRow).
void BuildGarageInterface(UIGridSelected* grid);
// The row of entries under "GarageGUI" (none before the interface is built).
engine::GameObject* GarageEntryRow();

// Draws an entry of the row on go (the entry's pressable object): tile, glyph above the
// translated label, collider and keyboard place; an unavailable entry is greyed with a lock.
void DressGarageEntry(engine::GameObject* go, const std::string& key, const std::string& glyph,
                      GarageLayout::Slot slot, bool available);
// Makes a scene root the top of a 720-high interface layout, as the garage's own root is,
// so entries kept under their own root objects line up with the row.
void MakeLayoutRoot(engine::GameObject* root);

} // namespace content
