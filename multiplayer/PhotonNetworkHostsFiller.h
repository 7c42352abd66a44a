#pragma once
// The room browser's list: a filtered, sorted copy of the online controller's room list (the
// web list or the lobby's), paged through a handful of cells by drags of less than a row.
#include <memory>
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Ref.h"
#include "engine/Vector2.h"
#include "multiplayer/WebRoomInfo.h"
#include "platform/RoomTypes.h"

namespace engine {
class UILabel;
class UIScrollBar;
}
class PhotonHostIcon;

class PhotonNetworkHostsFiller : public engine::Behaviour {
public:
    static inline engine::Ref<PhotonNetworkHostsFiller> instance;

    engine::Ref<engine::UILabel> serversCount;   // "Server count" when not set
    engine::Ref<engine::GameObject> connectingLabel;
    engine::Ref<engine::GameObject> noserversLabel;
    engine::Ref<engine::GameObject> waitingLabel;
    int index = 0;                     // first fully visible row
    int count = 100;                   // rooms listed; 100 until the first refill
    int rowsCount = 5;                 // rows visible at once
    std::string noServersText = "No Servers Available";
    engine::Vector2 cellSize;          // only the height is used
    engine::Vector2 uiScale{1.0f, 1.0f};
    engine::Ref<engine::UIScrollBar> scrollbar;
    std::vector<std::shared_ptr<platform::RoomListing>> rooms;
    std::vector<std::shared_ptr<WebRoomInfo>> webRooms;

    const std::string& Filter() const { return filter_; }
    // A new text refills the list at once; the same text does nothing.
    void SetFilter(const std::string& text);
    std::string NoServersText() const;

    void DoFilling();
    void Drag(engine::Vector2 delta);
    void Scroll(float value);
    // Fills every cell from the list at index and moves the scroll bar.
    void updateRooms();
    // Kept for the drag forwarder: the same as updateRooms.
    void RefreshRows() { updateRooms(); }
    // The cells under the list, in hierarchy order.
    const std::vector<PhotonHostIcon*>& Cells() const;
    void RemapReferences(const engine::ReferenceMap& map) override;

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnActivated() override;
    void OnDeactivated() override;
    void OnDestroyed() override;

private:
    std::string filter_;
    bool registered_ = false;
    bool registeredWeb_ = false;
    bool refill_ = true;   // the next drag fills every cell, moved or not
    mutable std::vector<PhotonHostIcon*> cells_;
};
