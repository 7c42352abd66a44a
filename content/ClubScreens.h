#pragma once
// The club screens: "DriftClubScreen" (the host with the join, create, my-club and
// create-event pages), the popups "ClubInfoPage" and "ClubRewardInfo", their generated
// pictures, and the garage's entry "DriftClubButton" that opens the screen as "(DriftClub)".

namespace content {

void RegisterClubScreens();
// Opens the club screen as the one screen of the tree.
void OpenClubScreen();

} // namespace content
