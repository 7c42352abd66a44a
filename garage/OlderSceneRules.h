#pragma once
// The rules of the classic selection and race scenes, free of the engine.
#include <cstdint>
#include <string>
#include <vector>

namespace oldscenes {

// The name after current; after the last the first; an unknown name gives the first.
// Empty for an empty list.
std::string NextModelName(const std::vector<std::string>& names, const std::string& current);
// The spawn point child for the local player's text: a decimal integer within 0..count-1,
// else child 0 (logged). count 0 gives -1 (no child).
int SpawnChildIndex(const std::string& playerText, int count);
// Whole seconds of a race time: truncated, saturating at the int64 range; a non-finite time counts as 0.
std::int64_t WholeSeconds(float seconds);
// "h:m:s" of the whole seconds, no leading zeros, hours modulo 60.
std::string RaceClock(float seconds);

} // namespace oldscenes
