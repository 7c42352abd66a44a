/*
 * Shows or hides the page's track items to suit the game mode, matching objects to tracks by name.
 * The mode string is compared on each frame, but the walk over tracks and items runs only on
 * activation or when the mode has changed.
 */
#include "content/tracks/TrackPageModes.h"
#include "content/tracks/TrackRace.h"

#include <set>
#include <string>

#include "engine/Behaviour.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "menus/TrackListData.h"
#include "replay/GameManager.h"

namespace content::tracks {
namespace modes {

class BallModeTracks : public engine::Behaviour {
protected:
    void OnActivated() override { Apply(); }
    void OnFrame() override {
        if (GameManager::modeStr != shownFor_) Apply();
    }

private:
    void Apply() {
        shownFor_ = GameManager::modeStr;
        const bool ballMode = shownFor_ == "singleAI";
        const bool raceMode = shownFor_ == kRaceMode;
        auto* list = TrackListData::Instance();
        if (!list) return;
        for (const TrackData& track : list->tracks) {
            const bool free = track.RoomType == "Free";
            // Inactive objects are included, or a hidden item could never be found and shown
            // again.
            for (auto* item : gameObject()->GetComponentsInChildren<engine::Transform>(true)) {
                engine::GameObject* go = item->gameObject();
                if (go->name() != track.name) continue;
                if (free) {
                    // Acts only when the state is wrong for the mode; outside ball mode these
                    // items are switched on, whoever hid them.
                    if (go->activeSelf() == ballMode) go->SetActive(!ballMode);
                } else if (raceMode && go->activeSelf()) {
                    go->SetActive(false);   // no racing line: put back when the mode changes
                    hiddenForRace_.insert(track.name);
                } else if (!raceMode && hiddenForRace_.erase(track.name)) {
                    go->SetActive(true);
                }
            }
        }
    }
    std::string shownFor_ = "-";
    std::set<std::string> hiddenForRace_;
};

} // namespace modes

void AddTrackPageModes(engine::GameObject* page) {
    if (page) page->AddComponent<modes::BallModeTracks>();
}

} // namespace content::tracks
