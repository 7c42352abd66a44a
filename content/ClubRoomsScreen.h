#pragma once
// The club rooms screen "ClubScreen": create or join a club, the joined club with its members,
// join requests, club rooms and club list; opened from the garage's "ClubRoomsButton".
namespace content {

// Opens the screen as "(DriftClub)", closing the other club screen when it is open.
void OpenClubRoomsScreen();
void RegisterClubRoomsScreen();

} // namespace content
