#include "content/tracks/TrackPageModes.h"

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
        auto* list = TrackListData::Instance();
        if (!list) return;
        for (const TrackData& track : list->tracks) {
            if (track.RoomType != "Free") continue;
            for (auto* item : gameObject()->GetComponentsInChildren<engine::Transform>(true))
                if (item->gameObject()->name() == track.name && item->gameObject()->activeSelf() == ballMode)
                    item->gameObject()->SetActive(!ballMode);
        }
    }
    std::string shownFor_ = "-";
};

} // namespace modes

void AddTrackPageModes(engine::GameObject* page) {
    if (page) page->AddComponent<modes::BallModeTracks>();
}

} // namespace content::tracks
