#pragma once
// Sessions built in code for the codec tests, and the committed files they must match.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "replay/GameSessionData.h"

class GameSessionPlayer;
class GameSessionRoom;

namespace fixtures {

std::shared_ptr<GameSessionPlayer> MakePlayer(int id, const std::string& name);
std::shared_ptr<GameSessionRoom> MakeRoom();

// One record of every id 1-17 and 19-31, in id order, with canonical values (fields that
// reading resets hold what reading gives).
GameSessionData BuildGoldenSession();

// Path of a file under tests/replay/data/.
std::string DataPath(const std::string& file);
std::vector<std::uint8_t> ReadFile(const std::string& path);
void WriteFile(const std::string& path, const std::vector<std::uint8_t>& bytes);

// Set BRIMHALT_WRITE_FIXTURES=1 to rewrite the committed fixture and corpus files.
bool Regenerating();

} // namespace fixtures
