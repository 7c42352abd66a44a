#pragma once
// The garage's interface "GarageInterface": the car arrows and the car's name, the coin, gem
// and fuel counts, the competition button, the row of entries (Single player first, the
// online features greyed until they are wired), and the managers the garage carries.
#include <functional>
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
    static constexpr float kEntryWidth = 164.0f, kEntryHeight = 116.0f;
    static constexpr float kEntryStep = 171.0f;
    // The entries' places in the row, left to right.
    enum Slot { SinglePlayer, QuickMatch, SoccerMatch, FreeRoam, OnlineRooms, Leaderboards, Replays, kSlots,
        InboxEntry = 2 * kSlots - 1,   // the inbox's added entry: the last place of the row's second page
    };
    static engine::Vector2 EntryAt(Slot slot);
};

// Builds the interface over the garage whose carousel is grid: "GarageGUI", the rig's
// interface. Features add their entries to the row through GarageEntries::Add.
void BuildGarageInterface(UIGridSelected* grid);
// The row of entries under "GarageGUI" (none before the interface is built).
engine::GameObject* GarageEntryRow();

// Draws an entry of the row on go (the entry's pressable object): tile, glyph above the
// translated label, collider and keyboard place; an unavailable entry is greyed with a lock.
void DressGarageEntry(engine::GameObject* go, const std::string& key, const std::string& glyph,
                      GarageLayout::Slot slot, bool available);
// An added entry, in the secondary colour, at its place on its page (place 0 is the left).
void DressAddedGarageEntry(engine::GameObject* go, const std::string& key, const std::string& glyph, int place);
// Makes a scene root the top of a 720-high interface layout, as the garage's own root is,
// so entries kept under their own root objects line up with the row.
void MakeLayoutRoot(engine::GameObject* root);

} // namespace content

// The row of entries takes any number of them: its own six first, then the entries features
// add, six to a page. Arrows at the row's ends turn the pages and dots under it tell the page;
// every entry is reached by mouse, keyboard (Tab) and gamepad.
namespace content::GarageEntries {

// Adds an entry after the row's own: its object's name, icon glyph and label key, and what a
// press does. Garages built later show it; the garage on screen takes it at once.
void Add(const std::string& name, const std::string& icon, const std::string& labelKey, std::function<void()> onPress);
// Forgets the added entries.
void Clear();

// For the garage interface: row (with its shelf) gets its pages; its own six entries go under
// the first page, which is returned. The added entries follow once Fill runs.
engine::GameObject* BuildPages(engine::GameObject* row);
// Adds every entry added so far to the garage's row, with the row's layer.
void Fill(int layer);

// The row's page on screen and its pages (0 and 1 without a garage).
int Page();
int PageCount();

} // namespace content::GarageEntries
