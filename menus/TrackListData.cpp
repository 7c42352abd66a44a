/*
 * Holds the list of tracks and answers lookups by name, by position or at random. The static
 * functions go through Instance, which loads the shared catalogue on first use, and they have to
 * cope with a null or empty list. Lookups return copies, so a caller's changes don't reach the
 * catalogue. The order of the list matters, because menu items address tracks by index.
 */
#include "menus/TrackListData.h"

#include "core/Debug.h"
#include "engine/Random.h"
#include "menus/CatalogueJson.h"

std::shared_ptr<TrackListData> TrackListData::instance;

TrackListData::TrackListData() {
    tracks = {
        {"ParkingDrift", "Palm Beach", "Evening", 6, "ConeAttack", ""},
        {"Solvance", "Corvanne Area", "Night", 6, "DriftRacer", ""},
        {"AirportDrift", "Zanthar Airport", "Airport", 6, "DriftRacer", ""},
        {"SkiZantharDrift", "Ski Zanthar", "SkiZanthar", 6, "DriftRacer", ""},
    };
    SetName(filename);
}

TrackListData* TrackListData::Instance() {
    // A load that returned null is tried again at the next call; once a list is there it stays
    // until instance is reset.
    if (!instance) instance = load();
    return instance.get();
}

std::shared_ptr<TrackListData> TrackListData::load() { return catalogue::Load<TrackListData>(filename); }

std::shared_ptr<TrackListData> TrackListData::FromJson(const nlohmann::json& j) {
    auto list = std::make_shared<TrackListData>();
    // The constructor has already put in the built-in tracks; without this the loaded ones would
    // be added behind them and their indices would shift by four.
    list->tracks.clear();
    for (const auto& t : catalogue::Array(j, "tracks")) {
        // An entry that is no object takes no place in the list, so the tracks after it move up
        // one index.
        if (!t.is_object()) continue;
        list->tracks.push_back({catalogue::Text(t, "name"), catalogue::Text(t, "readableName"), catalogue::Text(t, "icon"),
                                catalogue::Int(t, "maxPlayers", 6), catalogue::Text(t, "trackPrefab"),
                                catalogue::Text(t, "RoomType")});
    }
    return list;
}

// Both names are lower-cased, so "airportdrift" finds "AirportDrift". If two tracks differ only in
// case, the first one wins.
std::optional<TrackData> TrackListData::GetDataOf(const std::string& level) {
    if (level.empty()) return std::nullopt;
    auto* list = Instance();
    if (!list) return std::nullopt;
    const auto key = catalogue::Lower(level);
    for (const auto& t : list->tracks)
        if (catalogue::Lower(t.name) == key) return t;
    return std::nullopt;
}

std::optional<TrackData> TrackListData::GetDataAt(int index) {
    if (index < 0) {
        Debug::LogError("TrackData index less than 0");
        return std::nullopt;
    }
    auto* list = Instance();
    // A missing list counts as zero tracks, so any index is refused before the list is used. With
    // the four built-in tracks, 0 to 3 are accepted.
    const int count = list ? static_cast<int>(list->tracks.size()) : 0;
    if (index >= count) {
        Debug::LogError("TrackData index is out of range index is " + std::to_string(index) + " range is " +
                        std::to_string(count));
        return std::nullopt;
    }
    return list->tracks[static_cast<std::size_t>(index)];
}

namespace {
constexpr const char* kCaptureArena = "SoccerDrift_CTF";
} // namespace

std::string TrackListData::GetRandom() {
    auto* list = Instance();
    if (!list || list->tracks.empty()) {
        Debug::LogError("TrackListData : no tracks to choose from");
        return "";
    }
    // Rooms open only tracks that several players can share; none such: the whole catalogue.
    // The capture arena plays a mode of its own, chosen on the create page: a quick match there
    // would make a room the next quick match never finds.
    std::vector<TrackData> copy;
    for (const auto& t : list->tracks)
        if (t.maxPlayers > 1 && t.RoomType != "Challenge" && t.name != kCaptureArena) copy.push_back(t);
    // Besides widening the choice, this keeps copy from being empty, which the remainder below
    // needs to avoid dividing by zero.
    if (copy.empty()) copy = list->tracks;
    const int r = engine::Random::Range(0, 100);
    // The remainder brings the draw into the list: 57 with four candidates gives index 1.
    const auto& track = copy[static_cast<std::size_t>(r) % copy.size()];
    Debug::Log("Random arena is " + track.name);
    return track.name;
}

// Prefers tracks of room type "Free" other than "SoccerDrift", and draws from the whole catalogue
// when there are none. The list size is passed as the upper bound, so both draws rely on Range
// leaving that bound out.
std::string TrackListData::GetRandomFreeTracks() {
    auto* list = Instance();
    if (!list || list->tracks.empty()) {
        Debug::LogError("TrackListData : no tracks to choose from");
        return "";
    }
    std::vector<std::string> free;
    for (const auto& t : list->tracks)
        if (t.RoomType == "Free" && t.name != "SoccerDrift") free.push_back(t.name);
    if (!free.empty()) return free[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(free.size())))];
    return list->tracks[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(list->tracks.size())))].name;
}

// Compares the exact name, unlike GetDataOf, and searches this list instead of the shared one. An
// unknown scene gives an empty title.
std::string TrackListData::getTrackReadableName(const std::string& scene) const {
    for (const auto& t : tracks)
        if (t.name == scene) return t.readableName;
    return "";
}
