#pragma once
class JoinedPlayersGUI;
namespace engine {
class GameObject;
struct Vector2;
}

// The club rooms screen "ClubScreen": create or join a club, the joined club with its members,
// join requests, club rooms and club list; opened from the garage's "ClubRoomsButton".
namespace content {

// Opens the screen as "(DriftClub)", closing the other club screen when it is open.
void OpenClubRoomsScreen();
void RegisterClubRoomsScreen();
// Gives the garage's "ClubRoomsButton" its badge of waiting join requests.
void DressClubRoomsEntry();

// The room players screen's invite list under parent, its header's top at "at": a window of
// "InviteItem" rows and the three headers (friends, club members, clubs).
void BuildInviteList(engine::GameObject* parent, JoinedPlayersGUI* screen, engine::Vector2 at, int depth);

} // namespace content
