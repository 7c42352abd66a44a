/*
 * Pairs each catalogue track's spec with the function that dresses it, and registers every pair as
 * a scene.
 */
#include "content/tracks/CatalogueTracks.h"

#include "content/SceneryTrack.h"

namespace content::tracks {

std::vector<CatalogueTrack> CatalogueTracks() {
    return {
        {PalmBeachSpec(), PalmBeachScenery},
        {CorvanneAreaSpec(), CorvanneAreaScenery},
        {ZantharAirportSpec(),
         [](const TrackSpec& spec, engine::GameObject* root) {
             // The airport needs two scenery passes under one root, so a lambda joins them into a
             // single TrackScenery.
             ZantharAirportScenery(spec, root);
             AddAirportScenery(spec, root);   // beside the start straight, on its kept strip
         }},
        {SkiZantharSpec(), SkiZantharScenery},
    };
}

void RegisterCatalogueTracks() {
    for (const CatalogueTrack& track : CatalogueTracks()) RegisterTrackScene(track.spec, track.scenery);
}

} // namespace content::tracks
