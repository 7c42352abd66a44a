#pragma once
// The faults of a centre line that no road can be built on.
#include <string>

#include "content/tracks/TrackSpec.h"

namespace content::tracks {

// "" for a sound centre line; else one message naming the track and the point: a line that is
// not closed, a corner tighter than the road's half width, a line that crosses itself, or a
// ground slope whose points go back along z.
std::string CheckCentreLine(const TrackSpec& spec);

} // namespace content::tracks
