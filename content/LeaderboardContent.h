#pragma once
// The leaderboard screen "DriftKingBoard", the profile popup "FriendsViewProfile", the
// competition board and their pictures (default face, flags, reward icons).
#include <string>
#include <vector>

#include "engine/Vector2.h"

namespace engine { class GameObject; }
class UITextureDynamic;

namespace content {

void RegisterLeaderboardContent();
// The leaderboards entry: a click opens the board of the scene (garage or race) once.
void WireLeaderboardEntry(engine::GameObject* entry);

// The garage's weekly competition button (time left, badge) under top at pos, in keyboard order.
void BuildWeeklyButton(engine::GameObject* top, engine::Vector2 pos, int order);

// The competition's picture over the competition button's cup, hidden until the service answers.
UITextureDynamic* BuildCompetitionPicture(engine::GameObject* button);
void RegisterCompetitionBadge();

// The race HUD's leaderboards button ("Leaderboard Menu"), left of the radio's button: opens
// "DriftKingBoard_ingame".
void DressHudLeaderboardButton(engine::GameObject* hud);

// Flag codes that have a picture besides the default "ZD".
const std::vector<std::string>& LeaderboardFlagCodes();

} // namespace content
