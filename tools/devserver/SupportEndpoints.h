#pragma once
// The support chat's pages on the information server, and the history the older news label
// reads with its garage lines.
#include <nlohmann/json_fwd.hpp>
#include <string>

namespace devserver {

class Database;
class Router;
struct ServerState;

void RegisterSupportEndpoints(Router& router, ServerState& state);
// The player's message and the support's thank-you by name; call inside Database::Write.
bool StoreSupportMessage(Database& db, const std::string& player, const std::string& playerName,
                         const std::string& message);
// The player's history for the older label: newest first, {"Text", "Time", "IsAdmin"}.
nlohmann::json OlderSupportMessages(Database& db, const std::string& player);

} // namespace devserver
