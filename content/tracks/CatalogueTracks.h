#pragma once
// The catalogue's tracks, each a generated level on the track builder: "ParkingDrift" (Palm
// Beach), "Solvance" (Corvanne Area), "AirportDrift" (Zanthar Airport) and "SkiZantharDrift"
// (Ski Zanthar).
#include <vector>

#include "content/tracks/TrackBuilder.h"

namespace content::tracks {

struct CatalogueTrack {
    TrackSpec spec;
    TrackScenery scenery;
};

TrackSpec PalmBeachSpec();
void PalmBeachScenery(const TrackSpec& spec, engine::GameObject* root);
TrackSpec CorvanneAreaSpec();
void CorvanneAreaScenery(const TrackSpec& spec, engine::GameObject* root);
TrackSpec ZantharAirportSpec();
void ZantharAirportScenery(const TrackSpec& spec, engine::GameObject* root);
TrackSpec SkiZantharSpec();
void SkiZantharScenery(const TrackSpec& spec, engine::GameObject* root);

// The four, in the catalogue's order.
std::vector<CatalogueTrack> CatalogueTracks();
// Their scenes, registered under their catalogue names (before the placeholders).
void RegisterCatalogueTracks();

} // namespace content::tracks
