#pragma once
// The older lobby over the garage: its garage entry "OlderLobbyButton", the menu
// "multiplayer_menu" (main page, the game's servers, a server's games, the name page) and the
// room screen "multiplayer_players" (the simple player list and the room-setting panel).
namespace content {

// Registers the screens, their pictures and the garage entry. Once, from content::RegisterAll.
void RegisterOlderLobbyContent();
// For the garage interface, after its row is filled: the entry object "MultiplayerGameButton"
// and the entry's offline sign.
void BuildOlderLobbyEntry();
// The older track page "photon_select_track_gui", opened by the online mode items: a carousel
// of the tracks that have a level (press one twice to make the room), the private-game switch
// over its password panel, and a back button. Registered with the rest.
void RegisterOlderLobbyTrackPage();

} // namespace content
