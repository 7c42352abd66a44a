#pragma once
// The racing line placed on tracks and made by the track-file reader.
#include "ai/BaseRacingLine.h"

class RacingLine : public BaseRacingLine {};
