#include "content/tracks/CatalogueTracks.h"

namespace content::tracks {

std::vector<CatalogueTrack> CatalogueTracks() {
    return {
        {PalmBeachSpec(), PalmBeachScenery},
        {CorvanneAreaSpec(), CorvanneAreaScenery},
        {ZantharAirportSpec(), ZantharAirportScenery},
        {SkiZantharSpec(), SkiZantharScenery},
    };
}

void RegisterCatalogueTracks() {
    for (const CatalogueTrack& track : CatalogueTracks()) RegisterTrackScene(track.spec, track.scenery);
}

} // namespace content::tracks
