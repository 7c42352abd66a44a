/*
 * Builds the track list under this object at start, one item for each catalogue track whose
 * template can be loaded. Each item is placed, given its track's name and data, and finally sent
 * "Activate", so everything it needs must be set before that message.
 */
#include "menus/LoadTracks.h"

#include "core/Debug.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/SceneManager.h"
#include "engine/Transform.h"
#include "engine/ui/UIPanel.h"
#include "menus/LevelInformation.h"
#include "menus/TrackListData.h"
#include "ui/UIRadioButton.h"

void LoadTracks::OnStart() {
    auto* catalogue = TrackListData::Instance();
    if (!catalogue) return;
    const bool career = engine::SceneManager::GetActiveScene().name() == "career_menu";
    for (std::size_t i = 0; i < catalogue->tracks.size(); ++i) {
        const TrackData& track = catalogue->tracks[i];
        auto* templ = engine::Resources::LoadTemplate(track.trackPrefab);
        if (!templ) {
            Debug::LogWarning("no career item \"" + track.trackPrefab + "\"");
            // A skipped track does not shift the others, because items carry the catalogue index
            // and not their place in the list.
            continue;
        }
        auto* item = engine::Instantiate(templ);
        // Read before the item gets its parent and written back afterwards, so it keeps the
        // template's own offset and size within the list.
        const auto position = item->transform()->localPosition();
        const auto scale = item->transform()->localScale();
        item->transform()->SetParent(transform(), false);
        item->transform()->SetLocalPosition(position);
        item->transform()->SetLocalScale(scale);
        if (career)
            if (auto* radio = item->GetComponent<UIRadioButton>()) radio->trigger = UIRadioButton::Trigger::None;
        if (auto* level = item->GetComponent<LevelInformation>()) {
            level->name = track.name;
            // Must be set before loadLevelInfoData, which looks the track up by this index.
            level->trackIndex = static_cast<int>(i);
            level->loadLevelInfoData();
        }
        // Removed at once, so the item's own panel is gone before "Activate" arrives.
        if (auto* panel = item->GetComponent<engine::UIPanel>()) engine::DestroyImmediate(panel);
        item->SendMessage("Activate", engine::SendMessageOptions::DontRequireReceiver);
    }
}
