/*
 * Holds the catalogue that maps a method name to the description of one dialog or waiting
 * indicator. Row is a small chained builder: its calls fill a DialogRow, and helpers cover the
 * shapes that recur. Build lists the rows once, DialogTable keeps the result for the life of the
 * program, and FindDialogRow searches it by name. The rows only describe; DialogBuilder later
 * applies them, reading the numbers as indices into the template's parts and into the caller's
 * DialogArgs.
 */
#include "ui/DialogTable.h"

#include <utility>

namespace {

// Builds one row.
struct Row {
    // The finished description; Build moves it out and drops the builder around it.
    DialogRow r;

    // Rows are modal unless told otherwise. The resource may be empty when resourceFrom supplies
    // it, as for ShowBuyGUI.
    Row(std::string method, std::string resource, DialogKind kind = DialogKind::Modal) {
        r.method = std::move(method);
        r.resource = std::move(resource);
        r.kind = kind;
    }
    // First the caption in the template, then the index into DialogArgs::texts. The two need not
    // match: ShowBanMessage puts texts[1] into caption 0 and texts[0] into caption 1. Captions
    // that are not mentioned keep the template's text.
    Row& caption(int part, int argument) { r.captions.push_back({part, argument}); return *this; }
    // Same order of indices as caption, but for the text an input field starts with.
    Row& input(int part, int argument) { r.inputs.push_back({part, argument}); return *this; }
    // Gives the input field itself a receiver and an action, besides any button. In
    // ShowEnterNameMessage input 0 gets "onNameChanged" with the sender as receiver, while button
    // 0 sends "OnOK".
    Row& edit(int input, std::string action) { r.edits.push_back({input, std::move(action)}); return *this; }
    // The other button calls all end here. The braces fill the button entry by position, so their
    // order must follow its fields. A source of -1 means that no argument is used. Entries are
    // applied in the order they were added, so a second one for the same button overwrites the
    // fields it sets.
    Row& wire(int button, ButtonSend send, std::string action, std::string value = {}, int source = -1) {
        r.buttons.push_back({button, send, std::move(action), std::move(value), source});
        return *this;
    }
    // An empty action is stored like any other and replaces the template's Action, as for the
    // second button of ShowInGameExitConfirmation.
    Row& send(int button, std::string action) { return wire(button, ButtonSend::Message, std::move(action)); }
    // Two strings wire buttons 0 and 1 in that order. A call such as send(0, "SignIn") still picks
    // the overload above, because the literal 0 matches int exactly.
    Row& send(std::string first, std::string second) { return send(0, std::move(first)).send(1, std::move(second)); }
    // The value lets one handler tell its dialogs apart: the credits and gold shortage rows both
    // send "OnPurchaseFailedOk", one with "Credits" and one with "Gold".
    Row& withValue(int button, std::string action, std::string value) {
        return wire(button, ButtonSend::MessageWithValue, std::move(action), std::move(value));
    }
    // The receiver is the new dialog and not the sender, so the action has to be handled on the
    // dialog's own object. ShowFuelRefill does this for all three of its buttons.
    Row& toDialog(int button, std::string action) { return wire(button, ButtonSend::ToDialog, std::move(action)); }
    // The caller chooses the action: source is an index into texts. ShowMultiplayerNotSupported
    // shows texts[0] as its caption and gives texts[1] to both buttons.
    Row& argumentMessage(int button, int source) { return wire(button, ButtonSend::ArgumentMessage, {}, {}, source); }
    // For an optional action: ShowPurchaseSuccessful changes button 0 only if the caller passes a
    // text that is not empty.
    Row& argumentIfSet(int button, int source) { return wire(button, ButtonSend::ArgumentIfSet, {}, {}, source); }
    // Here source counts in DialogArgs::actions, not in texts. RoomJoinConfirmation therefore uses
    // index 0 twice without a clash, for the caption's text and for the function of button 0.
    Row& system(int button, int source) { return wire(button, ButtonSend::SystemAction, {}, {}, source); }
    // DialogBuilder supplies just the receiver for this mode; the button goes on using the Action
    // set in its template.
    Row& templateMessage(int button, std::string action) {
        return wire(button, ButtonSend::TemplateMessage, std::move(action));
    }
    // Leaves a waiting indicator running behind the new dialog. It matters for modal rows only.
    Row& keepsIndicator() { r.keepsIndicator = true; return *this; }
    // Leaves the previous dialog open behind the new one. GuiManager::lastMsg moves on to the new
    // dialog all the same, unless notLastMsg is set too.
    Row& keepsDialog() { r.keepsDialog = true; return *this; }
    // GuiManager::lastMsg keeps its earlier value, so whatever relies on it does not see this
    // dialog. ShowEnterNameMessage is shown this way.
    Row& notLastMsg() { r.notLastMsg = true; return *this; }
    // The extra slot is filled in addition to lastMsg, not in place of it, and only for modal
    // rows.
    Row& slot(ExtraSlot s) { r.extraSlot = s; return *this; }
    // Missing buttons are passed over without an error. The purchase rows need this because they
    // wire buttons 2 and 3 for coins and gems, and a template may offer just one of them.
    Row& onlyExistingButtons() { r.onlyExistingButtons = true; return *this; }
    // Takes an index into texts. ShowEnterNameMessage passes 0, the same text that fills its
    // input, so the confirm button starts hidden when there is no name yet.
    Row& hideConfirmUnless(int argument) { r.hideConfirmUnless = argument; return *this; }
    // Hands DialogArgs::timeToDelete to the Message; a caller that sets none passes on the default
    // of -1.
    Row& lifeTime() { r.lifeTime = true; return *this; }
    // The text at this index becomes the template's name under "Messages/", and the resource given
    // to the constructor is ignored.
    Row& resourceFrom(int argument) { r.resourceArgument = argument; return *this; }
    // Used by the captcha row as Plain and by the password row as Masked; neither fills its input
    // from the arguments.
    Row& templateInput(TemplateInput t) { r.templateInput = t; return *this; }
    Row& component(std::string c) { r.component = std::move(c); return *this; }
    Row& imageChild() { r.imageChild = true; return *this; }
    Row& friendCheckbox() { r.friendCheckbox = true; return *this; }
};

// Most templates share this folder. A few, such as "club_rules" and "weekly_rules", lie outside
// it, so their rows pass the bare name.
std::string Msg(const std::string& name) { return "Messages/" + name; }

// Returns a Row by value so that a table entry can go on chaining, as ShowProgress does with its
// caption.
Row Indicator(std::string method, const std::string& name) {
    return Row(std::move(method), Msg(name), DialogKind::Indicator);
}

// Dialogs that put the other player's name into caption 1 and send one message.
Row PlayerRow(std::string method, const std::string& name, std::string action) {
    // The chain yields a reference to a temporary Row. The move carries its contents into the
    // returned value before the temporary dies, and spares a copy.
    return std::move(Row(std::move(method), Msg(name)).caption(1, 0).send(0, std::move(action)));
}

// Wires no button, so the template's own settings apply unless the entry adds some, as
// ShowCreateClubMessage does with send. The message text is texts[0].
Row OkText(std::string method) { return std::move(Row(std::move(method), Msg("OKMessage")).caption(0, 0)); }

// Method names have to be unique, because the search stops at the first match and a later
// duplicate would never be found. Apart from that the order of rows has no effect.
std::vector<DialogRow> Build() {
    // An initializer list hands out its elements as const, so each Row is copied into the vector
    // and has to stay copyable.
    std::vector<Row> rows = {
        // Account, confirmation and input dialogs.
        Row("ShowApplicationQuitConfirmation", Msg("ApplicationQuitConfirmation")).send("onQuitApplication", "ignoreQuitApplication"),
        Row("ShowEnterNameMessage", Msg("EnterName")).input(0, 0).edit(0, "onNameChanged").send(0, "OnOK").hideConfirmUnless(0).notLastMsg(),
        Row("ShowEnterEmailMessage", Msg("EnterEmail")).input(0, 0).send("OnOK", "OnCancel"),
        Row("ShowCaptchaMessage", Msg("Captcha")).caption(1, 0).templateInput(TemplateInput::Plain).send("OnOK", "OnCancel"),
        Row("ShowEditPlayerNameConfirm", Msg("NameChangeConfirmation")).send(0, "OnEditPlayerNameConfirmed").keepsIndicator().keepsDialog(),
        Row("ShowEditPlayerName", Msg("EditPlayerName")).input(0, 0).send("OnOKEditPlayerName", "OnCancelEditPlayerName"),
        Row("ShowEditEmail", Msg("EditEmail")).input(0, 0).send("OnOKEditPlayerEmail", "OnCancelEditPlayerEmail"),
        Row("ShowEnterPasswordMessage", Msg("EnterPassword")).templateInput(TemplateInput::Masked).send("OnPasswordSubmit", "OnPasswordCancel"),
        Row("ShowOverrideReplayConfirmation", Msg("OverrideReplayConfirmation")).send("onOverrideYes", "onOverrideNo"),
        Row("ShowDeleteReplayConfirmation", Msg("DeleteReplayConfirmation")).send("onDeleteYes", "onDeleteNo"),
        Row("ShowInGameExitConfirmation", Msg("InGameExit")).send("OnExit", ""),
        Row("ShowSaveConfirmation", Msg("SaveConfirmation")).send("OnMessageSave", "OnMessageDiscard"),
        Row("ShowDeleteConfirmation", Msg("DeleteConfirmation")).send(0, "DoClear"),
        Row("ShowUploadImageMessage", Msg("UploadImage")).imageChild().send("_DoUploadOK", "_DoUploadCancel"),
        Row("SelectYourFootballTeam", Msg("SelectYourFootballTeamMessage")).send("OnFootballRed", "OnFootballBlue"),
        Row("ShowYouMustSignToGameCenter", Msg("YouMustSignToGameCenter")).send(0, "SignIn"),
        Row("ShowYouMustSignIn", Msg("YouMustSignIn")).send(0, "SignIn"),
        Row("ShowBanMessage", Msg("BanMessage")).caption(0, 1).caption(1, 0).send(0, "OnBanOk"),
        Row("ShowSignOutConfirmation", Msg("SignoutConfirmation")).send(0, "DoSignOut"),
        Row("ShowEmailNotSupported", Msg("EmailNotSupported")),
        Row("ShowProfileIsReloaded", Msg("ProfileIsReloaded")).send(0, "LoadScene").slot(ExtraSlot::ProfileReloaded),
        Row("ShowLogoutGameCenter", Msg("LogoutGameCenter")),
        Row("ShowNameSuccessfullyUpdated", Msg("NameSuccessfullyUpdated")).keepsDialog(),
        Row("ShowMultiplayerNotSupported", Msg("warningonline")).caption(0, 0).argumentMessage(0, 1).argumentMessage(1, 1),
        Row("ShowChineseSelection", Msg("select_language_chinese")),
        Row("ShowGameIsNotReadyInOfflineMode", Msg("OfflinePlayNotReady")).send(0, "OnOfflineOk"),
        Row("ShowGameIsNotReadyInOfflineMode_ios", Msg("OfflinePlayNotReady_ios")).send(0, ""),
        Row("ShowConnectThenTryAgain", Msg("ConnectThenTryAgain")),
        Row("ShowServerNotRespondingTryLater", Msg("ServerNotRespondingTryLater")),
        Row("ShowNotValidCar", Msg("NotValidCar")).keepsIndicator(),
        OkText("ShowCustomMessage"),

        // Chat, friends and club dialogs.
        Row("RoomJoinConfirmation", Msg("RoomJoinConfirmation")).caption(1, 0).system(0, 0).system(1, 1),
        Row("ShowReportMessage", Msg("ReportPlayer")).send(0, "_DoReportOK"),
        PlayerRow("ShowMuteMessage", "MutePlayer", "_DoMuteOK"),
        PlayerRow("ShowAddFriendMessage", "AddFriend", "_DoAddFriendOK"),
        PlayerRow("ShowDeleteChatMessage", "DeleteChat", "_DoDelete"),
        PlayerRow("ShowDeleteFriendMessage", "DeleteFriend", "_DoDeleteFriendOk"),
        PlayerRow("ShowMuteFriendMessage", "MuteFriend", "_DoMuteFriendOK"),
        PlayerRow("ShowBlockFriendMessage", "BlockFriend", "_DoBlockFriendOK"),
        PlayerRow("ShowUserIsBlockedMessage", "UserIsBlocked", ""),
        Row("ShowPrivateMessage", Msg("PrivateMessage")).input(0, 0).caption(0, 1).friendCheckbox().send("OnOK", "OnCancel"),
        PlayerRow("ShowInviteMessage", "InvitePlayer", "_DoInviteOK"),
        PlayerRow("ShowChallengeMessage", "ChallengePlayer", "_DoChallengeOK"),
        PlayerRow("ShowJoinMessage", "JoinPlayer", "_DoJoinOK"),
        PlayerRow("ShowGiftSendConfirmation", "GiftSendConfirmation", "DoSendGift"),
        PlayerRow("ShowKickPlayerFromClubConfirmation", "KickPlayerFormClubConfirmation", "DoKick"),
        Row("ShowNoMemberSelected", Msg("NoMemberSelected")),
        Row("ShowReportImageConfirmation", Msg("ReportImageConfirmation")).send(0, "OnReportImageOk"),
        Row("ShowReportNameConfirmation", Msg("ReportNameConfirmation")).send(0, "OnReportNameOk"),
        Row("ShowLeaveClubConfirmation", Msg("LeaveClubConfirmation")).send(0, "_DoLeaveOK"),
        Row("ShowReportClubConfirmation", Msg("ReportClubConfirmation")).send(0, "_DoReportOK"),
        Row("ShowClubRules", "club_rules"),
        Row("ShowYouAreNotInClubMessage", Msg("YouAreNotInClub")),
        OkText("ShowCreateClubError"),
        OkText("ShowCreateClubMessage").send(0, "OnCreateClubOK"),
        OkText("ShowGetClubInfoMessage"),
        OkText("ShowJoinClubError"),
        OkText("ShowToggleLockClubError"),
        OkText("ShowClubKickError"),
        OkText("ShowReportPlayerMessage"),
        Row("ShowWrongPasswordMessage", Msg("WrongPassMessage")),
        Row("ShowWrongPasswordLength", Msg("WrongPassLength")),
        Row("ShowNoPlayerFound", Msg("NoPlayerFound")),
        Row("ShowPMError", Msg("PMError")),
        Row("ShowHowToUseInvite", Msg("HowToUseInvite")),
        Row("ShowHowToUseChallenge", Msg("HowToUseChallenge")),
        Row("ShowHowToUseMute", Msg("HowToUseMute")),
        Row("ShowNoWhatsup", Msg("Whatsapp not found")).keepsIndicator(),

        // Store, reward and fuel dialogs.
        Row("ShowBuyGUI", "").resourceFrom(0).send(2, "DoBuyWithCoins").send(3, "DoBuyWithGems").onlyExistingButtons(),
        Row("ShowBuyWheelGUI", Msg("Buy_wheels")).caption(0, 0).send(2, "DoBuyWithCoins").send(3, "DoBuyWithGems").onlyExistingButtons(),
        Row("ShowBuyPropsGUI", Msg("Buy_props")).caption(0, 0).send(2, "DoBuyWithCoins").send(3, "DoBuyWithGems").onlyExistingButtons(),
        Row("ShowWheelGUI", Msg("wheels_gui")).caption(0, 0).templateMessage(0, "OnWheelSelected"),
        Row("ShowPropsGUI", Msg("props_gui")).caption(0, 0).templateMessage(0, "OnPropsSelected"),
        Row("ShowFuelRefill", Msg("FuelRefill")).toDialog(0, "OnBuy").toDialog(1, "OnWatchAd").toDialog(2, "OnClose").component("FuelRefillPopup"),
        Row("ShowFuelFull", Msg("FuelFull")),
        Row("ShowNoFuelMessage", Msg("NoFuel")).send(0, "NoFuelOk").component("NoFuelMessage"),
        Row("ShowFreeNos", Msg("FreeNos")).component("FreeNosMessage"),
        Row("ShowItemClaimConfirmation", Msg("ClaimItemConfirmation")).caption(0, 0).send("OnYes", "OnNo"),
        Row("ShowWeeklyRules", "weekly_rules"),
        Row("ShowClaimFailed", Msg("ClaimFailed")).send(0, "OnOK"),
        Row("ShowFailedToGetRewards", Msg("FailedToGetRewards")),
        Row("ShowDontSkipVideoAd", Msg("DontSkipVideoAd")),
        Row("ShowNoAdAvailable", Msg("NoAdAvailable")),
        Row("ShowYouGotNosFromVideoAd", Msg("YouGotNosFromVideoAd")),
        Row("ShowYouGotFuelFromVideoAd", Msg("YouGotFuelFromVideoAd")),
        Row("ShowYouGotCoinsFromVideoAd", Msg("YouGotCoinsFromVideoAd")).caption(1, 0),
        OkText("ShowGoogleInAppDebugLabel"),
        OkText("ShowPurchaseFailedError").withValue(0, "OnPurchaseFailedOk", ""),
        Row("ShowShortOfCreditsError", Msg("Short of Credits")).withValue(0, "OnPurchaseFailedOk", "Credits"),
        Row("ShowShortOfGoldError", Msg("Short of Gold")).withValue(0, "OnPurchaseFailedOk", "Gold"),
        Row("ShowPurchaseSuccessful", Msg("PurchaseSuccessful")).argumentIfSet(0, 0).keepsDialog(),
        Row("ShowCongratulationsYouOwn", Msg("CongratulationsYouOwn")).caption(1, 0),
        Row("ShowCongratulationsYouUnlocked", Msg("CongratulationsYouUnlocked")).caption(1, 0),
        Row("ShowLevelUp", Msg("levelup_popup")).caption(0, 0).caption(1, 1).toDialog(0, "OnClaimReward").keepsIndicator().component("LevelUpPopup"),
        Row("ShowWeeklyFriendReward", Msg("JQWeeklyFriendReward")).caption(0, 0).toDialog(0, "OnClaimReward").keepsIndicator().component("JQWeeklyFriendReward"),
        Row("ShowWeeklyCountryReward", Msg("JQWeeklyCountryReward")).caption(0, 0).toDialog(0, "OnClaimReward").keepsIndicator().component("JQWeeklyCountryReward"),
        Row("ShowWeeklyOverallReward", Msg("JQWeeklyOverallReward")).caption(0, 0).toDialog(0, "OnClaimReward").keepsIndicator().component("JQWeeklyOverallReward"),
        Row("ShowDailyReward", Msg("Daily_reward")).toDialog(0, "Claim").keepsIndicator().slot(ExtraSlot::DailyReward).component("DailyReward"),

        // Waiting indicators.
        Indicator("ShowProgress", "ProgressMessage").caption(0, 0),
        Indicator("ShowLoadingTopPlayers", "LoadingTopPlayers"),
        Indicator("ShowNoStateToShow", "NoStateToShow"),
        Indicator("ShowCreatingEvent", "CreatingEvent"),
        Indicator("ShowUpgradingEvent", "UpgradingEvent"),
        Indicator("ShowJoiningClub", "JoiningClub"),
        Indicator("ShowLeavingClub", "LeavingClub"),
        Indicator("ShowKickingPlayer", "KickingPlayer"),
        Indicator("ShowReportingPlayer", "ReportingPlayer"),
        Indicator("ShowLoadingImage", "LoadingImage"),
        Indicator("ShowPleaseWait", "PleaseWait"),
        Indicator("ShowConnectingToServer", "ConnectingToServer"),
        Indicator("ShowFetchingData", "FetchingData"),
        Indicator("ShowChangingClubState", "ChangingClubState"),
        Indicator("ShowConnecting", "Connecting").lifeTime(),
        Indicator("ShowConnectingSmallIcon", "ConnectingSmallIcon").lifeTime(),
    };
    std::vector<DialogRow> out;
    out.reserve(rows.size());
    // The builders are emptied here and must not be read afterwards.
    for (auto& row : rows) out.push_back(std::move(row.r));
    return out;
}

} // namespace

const std::vector<DialogRow>& DialogTable() {
    // Built on the first call, which C++ guarantees to happen once even with several threads. The
    // table is const and lives until the program ends, so pointers to its rows stay valid.
    static const std::vector<DialogRow> table = Build();
    return table;
}

// Compares names exactly, including case, row by row. The pointer belongs to the table and must
// not be deleted; null means an unknown name, which DialogBuilder::Show logs before it returns no
// dialog.
const DialogRow* FindDialogRow(const std::string& method) {
    for (const auto& row : DialogTable())
        if (row.method == method) return &row;
    return nullptr;
}
