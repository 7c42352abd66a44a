#pragma once
// The social network's screens: the login prompt, "FacebookUI" (friends, invite and friends'
// scores tabs), "FacebookFriendsLeaderboard", and the garage's "Social" and "Friends' scores"
// entries.

namespace content {

// Templates, the garage entries and the login prompt. Once, from content::RegisterAll.
void RegisterSocialScreens();
// The social-network client and its SDK layer, kept for the whole run. From the splash,
// once per run.
void BuildSocialManager();

} // namespace content
