/*
 * Declares one class that serves both as a per-scene component and as a mostly static front for
 * screens, dialogs, indicators and banners. Callers anywhere use the static methods, which work on
 * the shared tree and slots, while the few instance members handle the banner label and the
 * messages sent to the component. Methods that load something return the object or popup, or null
 * when it could not be made, so results need a check before use. Screens normally go through
 * SetGui or PushGui, and the dialog methods pass a method name and their arguments to the dialog
 * builder.
 */
#pragma once
// The single door to the game's screens: the tree of open screens (push, set, pop, the back
// key), the slots of the current modal dialog, waiting indicator and banners, and the dialog
// catalogue. Tree and slots belong to the process; each scene carries one component that
// holds the banner anchor label, polls the back key and clears the tree on scene loads.
#include <functional>
#include <memory>
#include <string>

#include "engine/Behaviour.h"
#include "engine/Color.h"
#include "engine/Event.h"
#include "engine/Ref.h"
#include "ui/GuiScreenTree.h"

namespace engine {
class Texture;
}
class BuyGiftMessage;
class DailyReward;
class JQWeeklyCountryReward;
class JQWeeklyFriendReward;
class JQWeeklyOverallReward;
class LevelUpPopup;
class MessageInput;
class UILabelDynamic;
class RewardClaimGui;

class GuiManager : public engine::Behaviour {
public:
    using GuiElement = ::GuiElement;
    using Obj = engine::GameObject*;
    using Callback = std::function<void()>;

    GuiManager();
    GuiManager(const GuiManager&) = default;

    // Scene side.
    engine::Ref<UILabelDynamic> message;      // banner anchor
    // Seconds until the banner anchor label is hidden, counted down in physics steps. Zero or less
    // hides it on the next step on which the label is enabled.
    float messageTime = 0.0f;

    // Slots.
    static engine::Ref<engine::GameObject> asyncLoaded;
    // The current modal dialog. While it is active and not about to be destroyed, a back press
    // that finds the tree empty does nothing.
    static engine::Ref<engine::GameObject> lastMsg;
    // The waiting indicator. ClearGui destroys it together with the tree, so a root SetGui or a
    // scene load also ends the wait display.
    static engine::Ref<engine::GameObject> lastProgress;
    static engine::Ref<engine::GameObject> profileReloaded;
    static engine::Ref<engine::GameObject> dailyReward;
    // The current text banner. Showing another one destroys it first, so banners replace each
    // other and do not pile up.
    static engine::Ref<engine::GameObject> lastLabel;
    // The achievement banner has a slot of its own, so it can be on screen together with a text
    // banner.
    static engine::Ref<engine::GameObject> lastAch;

    // Finds the component on first use and keeps it. Null when the search finds none, in which
    // case text banners are not shown.
    static GuiManager* instance();

    // Loading. A missing resource is logged and reads as none.
    static Obj createGui(const std::string& resource);
    // An instance method, unlike createGui, though it uses no state of the component.
    Obj createMessage(const std::string& resource);

    // The tree.
    static Obj SetGui(Obj gui, const std::string& parent);
    // An empty parent replaces the whole tree, and a parent name puts the screen under that
    // element. A resource that fails to load changes nothing.
    static Obj SetGui(const std::string& resource, const std::string& parent);
    // An empty parent adds another root beside the open ones. A null object is ignored and
    // returned as null.
    static Obj PushGui(Obj guiObj, const std::string& parent);
    static Obj PushGui(const std::string& resource, const std::string& parent);
    static void Pop();
    static std::shared_ptr<GuiElement> peek_gui(const std::string& name);
    // Closes exactly the element given, wherever it sits in the tree, and ignores null.
    static void handle_gui_escape(std::shared_ptr<GuiElement> gui);
    // Besides the tree, this ends the waiting indicator, resets the garage camera's
    // DisableRotating and closes a visible inbox. The lastMsg slot is not touched.
    static void ClearGui();
    // Drops only the roots of that name and has none of the side effects of the version without
    // arguments.
    static void ClearGui(const std::string& guiName);
    // Counts roots only: one root with two screens nested under it gives 1.
    static int ElementsCount();
    // Whether a screen of the tree is still on screen.
    static bool AnyScreenShown();
    // Loads in the background, then SetGui; the caller runs the routine.
    static engine::Routine AsyncSetGui(std::string resource, std::string parent);
    // Meaningful only after the AsyncSetGui routine has finished. Until then it still gives the
    // result of the load before, and after a failed load it is null.
    static Obj AsyncLoaded() { return asyncLoaded.get(); }
    // Handles one back press. The component calls it from OnFrame on the frame the Escape key goes
    // down.
    static void OnEscape();
    // A screen that answers the back key itself while it shows calls this each frame; the
    // tree then leaves that frame's and the next frame's back key alone.
    static void TakeBackKey();

    // Quit confirmation.
    static Obj ShowApplicationQuitConfirmation(Obj sender);
    // Reached as a message by name, as the answer to the quit confirmation, and leaves by loading
    // the exit scene.
    void onQuitApplication();
    void ignoreQuitApplication();

    // Slot closing (at the end of the frame).
    static void DestroyLastMessage();
    // The one-button and two-button dialogs share the lastMsg slot, so both names close whichever
    // dialog is current.
    static void DestroyOkMessage() { DestroyLastMessage(); }
    static void DestroyMessageTwoButtons() { DestroyLastMessage(); }
    // Also removes the indicator from the tree, so the tree is not left pointing at an object
    // about to go.
    static void DestroyLastProgress();
    static void DestroyLastLabel();

    // Account, confirmation and input dialogs.
    static Obj ShowEnterNameMessage(Obj sender, const std::string& defaultName);
    // In these dialogs the sender is handed to the builder with the texts, and null is passed on
    // where a method has no sender.
    static Obj ShowEnterEmailMessage(Obj sender, const std::string& defaultInput);
    static Obj ShowCaptchaMessage(Obj sender, const std::string& captchaString);
    static Obj ShowEditPlayerNameConfirm(Obj sender);
    static Obj ShowEditPlayerName(Obj sender, const std::string& defaultName);
    static Obj ShowEditEmail(Obj sender, const std::string& defaultEmail);
    static Obj ShowEnterPasswordMessage(Obj sender);
    static Obj ShowOverrideReplayConfirmation(Obj sender);
    static Obj ShowDeleteReplayConfirmation(Obj sender);
    static Obj ShowInGameExitConfirmation(Obj sender);
    static Obj ShowSaveConfirmation(Obj sender);
    static Obj ShowDeleteConfirmation(Obj sender);
    // The image is put on the dialog's child named "image". Without such a child the dialog still
    // opens and an error is logged.
    static Obj ShowUploadImageMessage(Obj sender, std::shared_ptr<engine::Texture> image);
    static Obj SelectYourFootballTeam(Obj sender);
    static Obj ShowYouMustSignToGameCenter(Obj sender);
    static Obj ShowYouMustSignIn(Obj sender);
    static Obj ShowBanMessage(Obj sender, const std::string& message, const std::string& time);
    static Obj ShowSignOutConfirmation(Obj sender);
    static Obj ShowEmailNotSupported();
    static Obj ShowProfileIsReloaded(Obj sender);
    static Obj ShowLogoutGameCenter();
    static Obj ShowNameSuccessfullyUpdated();
    // The first text shown comes from the stored preference or a fixed fallback, and action
    // follows it as the second text.
    static Obj ShowMultiplayerNotSupported(Obj sender, const std::string& action);
    static Obj ShowChineseSelection();
    static Obj ShowGameIsNotReadyInOfflineMode(Obj sender);
    static Obj ShowGameIsNotReadyInOfflineMode_ios(Obj sender);
    static Obj ShowConnectThenTryAgain(Obj sender);
    static Obj ShowServerNotRespondingTryLater(Obj sender);
    static Obj ShowNotValidCar();
    static Obj ShowCustomMessage(const std::string& message);
    static Obj ShowProfileConflict(Obj sender, const std::string& message, const std::string& button1Text,
                                   const std::string& button2Text, const std::string& button1Command,
                                   const std::string& button2Command, const std::string& extraInfo);
    void showProfileConflict() {}
    // Shows a name dialog's confirm button only while its input holds more than blanks.
    void onPlayerNameChanged(MessageInput* input);

    // Chat, friends and club dialogs.
    static Obj RoomJoinConfirmation(const std::string& playerName, Callback onOk, Callback onNo);
    static Obj ShowReportMessage(Obj sender);
    static Obj ShowMuteMessage(Obj sender, const std::string& playerName);
    static Obj ShowAddFriendMessage(Obj sender, const std::string& playerName);
    static Obj ShowDeleteChatMessage(Obj sender, const std::string& playerName);
    static Obj ShowDeleteFriendMessage(Obj sender, const std::string& playerName);
    static Obj ShowMuteFriendMessage(Obj sender, const std::string& playerName);
    static Obj ShowBlockFriendMessage(Obj sender, const std::string& playerName);
    static Obj ShowUserIsBlockedMessage(Obj sender, const std::string& playerName);
    // friendRequest decides whether the dialog's checkbox is visible, and a visible one starts
    // unticked.
    static Obj ShowPrivateMessage(Obj sender, const std::string& defaultInput, const std::string& playerName,
                                  bool friendRequest);
    static Obj ShowInviteMessage(Obj sender, const std::string& playerName);
    static Obj ShowChallengeMessage(Obj sender, const std::string& playerName);
    static Obj ShowJoinMessage(Obj sender, const std::string& playerName);
    static Obj ShowGiftSendConfirmation(Obj sender, const std::string& playerName);
    static Obj ShowKickPlayerFromClubConfirmation(Obj sender, const std::string& playerName);
    static Obj ShowNoMemberSelected();
    static Obj ShowReportImageConfirmation(Obj sender);
    static Obj ShowReportNameConfirmation(Obj sender);
    static Obj ShowLeaveClubConfirmation(Obj sender);
    static Obj ShowReportClubConfirmation(Obj sender);
    static Obj ShowClubRules(Obj sender);
    static Obj ShowYouAreNotInClubMessage();
    static Obj ShowCreateClubError(const std::string& error);
    static Obj ShowCreateClubMessage(Obj sender, const std::string& message);
    static Obj ShowGetClubInfoMessage(const std::string& message);
    static Obj ShowJoinClubError(const std::string& error);
    static Obj ShowToggleLockClubError(const std::string& error);
    static Obj ShowClubKickError(const std::string& error);
    // Despite the parameter's name this is the service's reply, which is translated before it is
    // shown.
    static Obj ShowReportPlayerMessage(const std::string& error);
    static Obj ShowWrongPasswordMessage();
    static Obj ShowWrongPasswordLength();
    static Obj ShowNoPlayerFound(Obj sender);
    static Obj ShowPMError(Obj sender);
    static Obj ShowHowToUseInvite();
    static Obj ShowHowToUseChallenge();
    static Obj ShowHowToUseMute();
    static Obj ShowNoWhatsup();
    static Obj ShowCreateEventError(const std::string& error);
    static Obj ShowCreateEventMessage(Obj sender, const std::string& eventTitle);

    // Store, reward and fuel dialogs.
    static Obj ShowBuyGUI(Obj sender, const std::string& gui);
    static Obj ShowBuyWheelGUI(Obj sender, const std::string& title);
    static Obj ShowBuyPropsGUI(Obj sender, const std::string& title);
    static Obj ShowWheelGUI(Obj sender, const std::string& title);
    static Obj ShowPropsGUI(Obj sender, const std::string& title);
    static Obj ShowFuelRefill(Obj sender);
    static Obj ShowFuelFull(Obj sender);
    static Obj ShowNoFuelMessage(Obj sender);
    static Obj ShowFreeNos();
    static Obj ShowItemClaimConfirmation(Obj sender, const std::string& itemName);
    static Obj ShowWeeklyRules(Obj sender);
    static Obj ShowClaimFailed(Obj sender);
    static Obj ShowFailedToGetRewards(Obj sender);
    static Obj ShowDontSkipVideoAd();
    static Obj ShowNoAdAvailable();
    static Obj ShowYouGotNosFromVideoAd();
    static Obj ShowYouGotFuelFromVideoAd();
    static Obj ShowYouGotCoinsFromVideoAd(int count);
    static Obj ShowGoogleInAppDebugLabel(Obj sender, const std::string& debugLabel);
    static Obj ShowPurchaseFailedError(Obj sender, const std::string& error);
    static Obj ShowShortOfCreditsError(Obj sender);
    static Obj ShowShortOfGoldError(Obj sender);
    // onOk is a string passed along with the dialog's texts, not a Callback that gets called here.
    static Obj ShowPurchaseSuccessful(Obj sender, const std::string& onOk);
    static Obj ShowCongratulationsYouOwn(Obj sender, const std::string& itemName);
    static Obj ShowCongratulationsYouUnlocked(const std::string& carName);
    // The popup methods return the component on the dialog, not the dialog object. Null means that
    // either the dialog or its component was missing.
    static LevelUpPopup* ShowLevelUp(int level, int gems);
    static JQWeeklyFriendReward* ShowWeeklyFriendReward(int coin);
    static JQWeeklyCountryReward* ShowWeeklyCountryReward(int coin);
    static JQWeeklyOverallReward* ShowWeeklyOverallReward(int coin);
    static DailyReward* ShowDailyReward(int day);
    static RewardClaimGui* ShowRewardClaim();
    // Clears the open screens before it loads its own. A caller that is not a GiftCarButton is
    // passed on as null.
    static BuyGiftMessage* ShowBuyGiftMessage(engine::Component* caller, const std::string& icon, int count,
                                              int coinPrice, int goldPrice);

    // Currency counters (per-profile totals "Coins" and "Gems"); each write refreshes every
    // currency label. Sums saturate at the 32-bit range. NOS never runs out: AddNos does
    // nothing and UpdateNose shows the NOS counters' badges.
    static void AddCoins(int coinValue);
    static void SetCoins(int coinValue);
    static void AddGems(int gemValue);
    static void SetGems(int gemValue);
    static void UpdateNose();
    static void AddNos(int nosCount);

    // Waiting indicators.
    static Obj ShowProgress(const std::string& text);
    // The indicators accept a sender for a uniform call but do not forward it.
    static Obj ShowLoadingTopPlayers(Obj sender);
    static Obj ShowNoStateToShow(Obj sender);
    static Obj ShowCreatingEvent(Obj sender);
    static Obj ShowUpgradingEvent(Obj sender);
    static Obj ShowJoiningClub(Obj sender);
    static Obj ShowLeavingClub(Obj sender);
    static Obj ShowKickingPlayer(Obj sender);
    static Obj ShowReportingPlayer(Obj sender);
    static Obj ShowLoadingImage(Obj sender);
    static Obj ShowPleaseWait(Obj sender);
    static Obj ShowPleaseWait();
    static Obj ShowConnectingToServer(Obj sender);
    static Obj ShowFetchingData(Obj sender);
    static Obj ShowChangingClubState(Obj sender);
    // deleteAfter travels to the builder in the field where the other dialogs put -1.
    static Obj ShowConnecting(float deleteAfter);
    static Obj ShowConnectingSmallIcon(float deleteAfter);

    // Banners.
    static Obj ShowLabelMesasge(const std::string& label);
    // Opaque white text; use the overload below for another colour.
    static Obj ShowCustomLabelMesasge(const std::string& text);
    static Obj ShowCustomLabelMesasge(const std::string& text, engine::Color color);
    // label is the template's name under "InGameAchievement/", not a text to display.
    static Obj ShowInGameAchievement(const std::string& label);
    static void ShowYouDontHaveSoccerArena();
    static void ShowServerStarted();
    static void ShowDriftClubIsNotAvailableInOffline();
    static void ShowFriendsAreNotAvailableInOffline();
    static void ShowDriftOnlineIsNotAvailableForOffline(const std::string& debug);
    static void CannotFindRoom();
    static void ShowTimeLimitExceeded();
    static void ShowGameIsOldVersion();
    static void ShowUpdateToJoin();
    static void ShowRoomIsFull();
    static void ShowLessThanTwoMinutesLeft();
    static void ShowProblemInConnectingServer();
    static void ShowFailedToJoinRoom();
    static void ShowWaitingOtherPlayers();
    static void ShowHighDelay();
    static void ShowRestartGameToApplyChanges();

    // Forgets the tree and the slots (a fresh process).
    static void ResetForTests();

protected:
    // Subscribes to scene loads, and OnDeactivated gives the subscription up, so an inactive
    // component no longer clears the tree.
    void OnActivated() override;
    void OnDeactivated() override;
    void OnStart() override;
    void OnFrame() override;
    // Drives the messageTime countdown, so the label's lifetime follows physics steps and not
    // rendered frames.
    void OnPhysicsStep() override;
    void RemapReferences(const engine::ReferenceMap& map) override;

private:
    // The last stage of a back press. The first condition that applies consumes the press, so the
    // order of its tests is the order of priority.
    static void OnNothingOpen();
    // Puts a banner under the anchor with the local position, rotation and scale it had before.
    static void AttachBanner(engine::GameObject* banner, engine::Transform* anchor);

    static engine::Ref<GuiManager> instance_;
    // One tree for the process: it outlives any single component, which is why a scene load has to
    // clear it explicitly.
    static GuiScreenTree tree_;
    // Holds the scene-load subscription between OnActivated and OnDeactivated.
    engine::EventToken sceneLoadedToken_;
};
