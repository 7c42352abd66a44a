#pragma once
// "SectorTuning", for developers: the test track's ground and walls without its racing line,
// the AI test car with no track files, the tuning tool with its panel, and a camera over the
// start. `build/brimhalt --scene SectorTuning` opens it.
namespace content {

void RegisterSectorTuningScene();

} // namespace content
