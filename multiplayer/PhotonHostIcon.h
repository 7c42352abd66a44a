#pragma once
// One cell of the room browser: the room's host, flag, track, counts, state and markers, and
// the join control that joins the room when the cell is tapped.
#include <memory>

#include "engine/Behaviour.h"
#include "engine/Ref.h"
#include "engine/Vector3.h"
#include "multiplayer/WebRoomInfo.h"
#include "platform/RoomTypes.h"

namespace engine {
class UILabel;
}
class JoinWatchButton;
class PhotonRoomGui;
class UILabelDynamic;
class UITextureDynamic;

class PhotonHostIcon : public engine::Behaviour {
public:
    engine::Ref<engine::UILabel> hostLabel;
    engine::Ref<UITextureDynamic> trackIcon;
    engine::Ref<UITextureDynamic> flagIcon;
    engine::Ref<engine::GameObject> withAIIcon;
    engine::Ref<engine::GameObject> tapBg;
    engine::Ref<engine::UILabel> tapLabel;
    engine::Ref<engine::UILabel> playersLabel;
    engine::Ref<engine::GameObject> fullLabel;
    engine::Ref<engine::UILabel> redVsBlueLabel;
    engine::Ref<engine::UILabel> pingLabel;
    engine::Ref<UILabelDynamic> gameStateLabel;
    engine::Ref<PhotonRoomGui> joinRoomButton;
    engine::Ref<JoinWatchButton> watchButton;   // watches the room's running game
    engine::Ref<engine::GameObject> oldClient, newClient;
    engine::Ref<engine::GameObject> footballIcon;
    engine::Ref<UITextureDynamic> signalStrengthIcon;
    engine::Ref<UITextureDynamic> backBg;
    engine::Ref<engine::GameObject> lateToJoinLabel;
    engine::Ref<engine::GameObject> notAllowedByTeam;
    engine::Ref<engine::GameObject> _1v1, _2v2, _3v3, _ctf;
    engine::Vector3 targetScale{1.0f, 1.0f, 1.0f};
    std::shared_ptr<platform::RoomListing> currentRoom;
    std::shared_ptr<WebRoomInfo> currentWebRoom;
    bool inited = false;

    // A lobby listing, a web room or nothing (an empty cell); index is the row number shown.
    void setRoom(std::shared_ptr<platform::RoomListing> room, int index, bool newRoom, bool debug);
    void setRoom(std::shared_ptr<WebRoomInfo> room, int index, bool newRoom, bool debug);
    void setRoom(std::nullptr_t, int index, bool newRoom, bool debug);
    // Whether the cell holds a room of the list being browsed.
    bool HasRoom() const;
    void RemapReferences(const engine::ReferenceMap& map) override;

protected:
    void OnFrame() override;

private:
    void Setup();
    void Bind(std::shared_ptr<platform::RoomListing> room, std::shared_ptr<WebRoomInfo> webRoom);
    void Fill(const PropertyTable& props, std::int32_t count, std::int32_t max, int index, bool newRoom,
              const std::string& debugText, bool joinable, bool blocked, bool withAI);
    void Step(float dt);
};
