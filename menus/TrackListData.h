#pragma once
// The track catalogue: every track's scene name, title, icon and player count, in menu order.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/Asset.h"

struct TrackData {
    std::string name;           // scene name; key of every lookup
    std::string readableName;
    std::string icon;
    int maxPlayers = 6;
    std::string trackPrefab;
    std::string RoomType;       // "Free" marks a free-roam track
};

class TrackListData : public engine::Asset {
public:
    TrackListData();   // the four built-in tracks

    std::vector<TrackData> tracks;

    static constexpr const char* filename = "trackslist";
    static std::shared_ptr<TrackListData> instance;

    static TrackListData* Instance();
    static TrackListData* Get() { return Instance(); }
    static std::shared_ptr<TrackListData> load();
    static std::shared_ptr<TrackListData> FromJson(const nlohmann::json& j);

    static std::optional<TrackData> GetDataOf(const std::string& level);
    static std::optional<TrackData> GetDataAt(int index);
    static std::string GetRandom();
    static std::string GetRandomFreeTracks();
    std::string getTrackReadableName(const std::string& scene) const;
};
