#pragma once
// A host cell of the older lobby: its labels and pictures, the catalogues it reads, and the
// host ping rotation over every cell (started by whoever wants it; nothing in the game does).
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Ref.h"
#include "engine/Routine.h"

class DifficultyListData;
class ModeListData;
class TrackListData;
class UILabelDynamic;
class UITextureDynamic;

class MultiplayerUpdateHostIcon : public engine::Behaviour {
public:
    static constexpr float kPingSeconds = 5.0f;   // of real time
    static constexpr float kPingSpacing = 1.0f;   // at least between two echoes

    engine::Ref<UILabelDynamic> hostLabel, playersLabel, pingLabel;
    engine::Ref<UITextureDynamic> trackIcon, difficultyIcon, modeIcon;
    std::shared_ptr<TrackListData> tracksData;
    std::shared_ptr<ModeListData> modes;
    std::shared_ptr<DifficultyListData> difficulties;
    std::string ipAdress;
    std::string trackFile = "tracksList";

    static inline std::vector<MultiplayerUpdateHostIcon*> allHostIcons;
    static inline std::vector<MultiplayerUpdateHostIcon*> allHostNotPinggedIcons;
    static inline std::map<std::string, int> allPings;   // ms by address

    // Pings the cells one after another, the not yet pinged ones first, while cells exist.
    engine::Routine PingHosts();
    void RemapReferences(const engine::ReferenceMap& map) override;

protected:
    void OnCreate() override;
    void OnDestroyed() override;

private:
    std::size_t rotation_ = 0;
};
