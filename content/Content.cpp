/*
 * Wires the game's content into the engine at startup and names the scene to begin with.
 * RegisterAll calls the register function of one content module after another, in a fixed order
 * that some of them rely on. FirstScene then asks engine::SceneRegistry which opening scenes
 * exist, so its answer depends on what has been registered by the time it is called. Call
 * RegisterAll first, or the language and splash scenes can be missed.
 */
#include "content/WatchScreens.h"
#include "content/Content.h"

#include "content/AICarsContent.h"
#include "content/CareerMenu.h"
#include "content/OtherGamesScreen.h"
#include "content/SocialScreens.h"
#include "content/ChatPanel.h"
#include "content/BootScene.h"
#include "content/CameraRigContent.h"
#include "content/ClubScreens.h"
#include "content/ClubRoomsScreen.h"
#include "content/InboxScreen.h"
#include "content/ChallengeScenes.h"
#include "content/CarEffects.h"
#include "content/DevToolsContent.h"
#include "content/DeviceServicesContent.h"
#include "content/DialogTemplates.h"
#include "content/DrivingScene.h"
#include "content/EffectsTestScene.h"
#include "content/GaragePlaceholder.h"
#include "content/HudContent.h"
#include "content/InputContent.h"
#include "content/LanguageContent.h"
#include "content/AboutPages.h"
#include "content/LeaderboardContent.h"
#include "content/SettingsContent.h"
#include "content/LocalizedContent.h"
#include "content/MenuContent.h"
#include "content/OnlineMenuContent.h"
#include "content/OlderLobbyContent.h"
#include "content/NetworkCarContent.h"
#include "content/PaintShaders.h"
#include "content/PaintableCar.h"
#include "content/ParticleEffects.h"
#include "content/PhysicsLayers.h"
#include "content/SceneFlowContent.h"
#include "content/SessionContent.h"
#include "content/SoccerArena.h"
#include "content/SplashScene.h"
#include "content/TestArena.h"
#include "content/TestCar.h"
#include "content/TestCarAI.h"
#include "content/TestLevel.h"
#include "content/TestTrack.h"
#include "content/tracks/CatalogueTracks.h"
#include "content/QuickMatchEntries.h"
#include "content/ReplayHistoryContent.h"
#include "content/TrackPlaceholders.h"
#include "content/GiftContent.h"
#include "content/UiTestScene.h"
#include "content/ui/Theme.h"
#include "engine/SceneManager.h"
#include "engine/ui/UIKeyNavigation.h"

namespace content {

// Runs straight through with no conditions and looks at no results, so an exception from one call
// would leave the later modules unregistered. A new module needs its own call here as well as its
// include.
void RegisterAll() {
    theme::RegisterTheme();
    // Takes the atlas, frame sprite and selection colour from the theme, so keep it after
    // RegisterTheme.
    engine::UIKeyNavigation::SetFrame(theme::Atlas(), theme::Sprites::kFrame, theme::Colours::kSelection);
    RegisterPhysicsLayers();
    RegisterBootScene();
    RegisterTestArenaScene();
    RegisterTestCarTemplate();
    RegisterTestCarAITemplate();
    RegisterTestTrackScene();
    tracks::RegisterCatalogueTracks();
    // Before the placeholders: a built level takes its catalogue entry.
    RegisterTestLevel();
    RegisterChallengeScenes();
    RegisterUiTestScene();
    RegisterLocalizedContent();
    RegisterDialogTemplates();
    RegisterSplashScene();
    RegisterGaragePlaceholder();
    RegisterSceneFlowContent();
    RegisterSessionContent();
    RegisterDrivingSceneContent();
    RegisterSoccerArena();
    RegisterAICarsContent();
    RegisterInputContent();
    // Register any further built level above this call, as the test level is, so that it gets its
    // catalogue entry ahead of the placeholder.
    RegisterTrackPlaceholders();
    RegisterLanguageContent();
    RegisterMenuContent();
    RegisterOnlineMenuContent();
    RegisterCareerMenu();
    RegisterGiftContent();
    RegisterSocialScreens();
    RegisterChatPanel();
    RegisterCameraRigContent();
    RegisterWatchScreens();
    RegisterParticleEffects();
    RegisterLeaderboardContent();
    RegisterAboutPages();
    RegisterOtherGamesScreen();
    RegisterSettingsContent();
    RegisterReplayHistoryContent();
    RegisterEffectsTestScene();
    RegisterCarEffects();
    RegisterPaintShaders();
    RegisterPaintableCarContent();
    RegisterNetworkCarContent();
    RegisterHudContent();
    RegisterDeviceServices();
    RegisterClubScreens();
    RegisterOlderLobbyContent();
    RegisterClubRoomsScreen();
    RegisterInboxEntry();
    RegisterDevToolsContent();
}

// Returns the first match in order of preference: with both scenes registered the result is
// "SelectLanguage", with only the splash it is "SplashScene". It only reads the registry and loads
// nothing.
std::string FirstScene() {
    if (engine::SceneRegistry::Has("SelectLanguage")) return "SelectLanguage";
    if (engine::SceneRegistry::Has("SplashScene")) return "SplashScene";
    // The fallback is not looked up, so the caller gets this name even if no such scene is
    // registered.
    return "Boot";
}

} // namespace content
