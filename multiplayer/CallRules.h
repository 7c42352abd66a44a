#pragma once
// Who may make each of the game's room calls, by the view the call travels on. The rules
// are checked before any handler runs; a refused call runs nothing and is logged.
#include <string>

#include "platform/RoomView.h"

namespace CallRules {

enum class ViewKind { Session, Controller, Car, RaceCars };

// Puts the table's rules for that kind of view on the view (replacing earlier ones).
void Apply(platform::RoomView& view, ViewKind kind);

// A call's rule that needs data only its handler's owner has (the table holds a stand-in
// until one is set); applied to views from then on.
void SetCheck(ViewKind kind, const std::string& method, std::string name, platform::SenderRule::Check check);
void ResetChecks();

// "SetPlayerScore": from the master, from the player whose actor number is its id, or any
// player's when every counter is 0 (a restart's, which raises nothing).
bool ScoreSenderAllowed(const platform::CallInfo& info, const platform::RoomArray& args);
// The view id argument at that index lies in the sender's own range of view ids.
bool ViewIdOfSender(const platform::CallInfo& info, const platform::RoomArray& args, std::size_t index);

} // namespace CallRules
