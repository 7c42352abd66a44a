/*
 * Holds the dialog table and the GuiManager methods to each other: for every row, the method of
 * that name is called and the dialog it makes is compared with what the row describes. Methods()
 * turns a name into a call, ArgsFor() supplies recognisable arguments, and CheckRow() checks name,
 * texts and slots before CheckButtons() presses the buttons, which closes the dialog. GuiManager
 * keeps its current dialogs in static slots, so each row ends by emptying them. The later tests
 * cover behaviour that a table row does not express, such as hidden buttons, stored texts, reward
 * popups and root screens.
 */
#include <functional>
#include <map>

#include "content/DialogTemplates.h"
#include "core/EncryptedPlayerPrefs.h"
#include "core/PlayerPrefsWrapper.h"
#include "engine/Resources.h"
#include "engine/SceneManager.h"
#include "engine/render/Texture2D.h"
#include "engine/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/Shader.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UITexture.h"
#include "profile/RewardClaimGui.h"
#include "social/BuyGiftMessage.h"
#include "social/GiftCarButton.h"
#include "ui/UICheckboxDynamic.h"
#include "ui/UITextureDynamic.h"
#include "profile/DailyReward.h"
#include "profile/JQWeeklyRewards.h"
#include "profile/LevelUpPopup.h"
#include "tests/ui/GuiManagerFixture.h"
#include "ui/DialogBuilder.h"
#include "ui/DialogTable.h"
#include "ui/GuiManager.h"
#include "ui/Message.h"
#include "ui/MessageButton.h"
#include "ui/MessageCaption.h"
#include "ui/MessageInput.h"

namespace {

using G = GuiManager;
using Obj = engine::GameObject*;

// One bundle that fits every method: a call in Methods() picks what it needs by index and ignores
// the rest. The indices are the ones a DialogRow uses for its captions, inputs and actions.
struct Args {
    Obj sender = nullptr;
    std::vector<std::string> texts;
    std::vector<std::function<void()>> actions;
    float lifeTime = 5.0f;
    // Uses at(), so an index beyond the texts throws and fails the test instead of reading past
    // the end.
    const std::string& t(int i) const { return texts.at(static_cast<std::size_t>(i)); }
    // Throws when the text is not a number, which is why ArgsFor() hands out numeric strings.
    int n(int i) const { return std::stoi(t(i)); }
};

// Some methods return a component and not its object. Null passes through as null, so "nothing
// shown" looks the same for both kinds.
template <class T>
Obj ObjectOf(T* component) { return component ? component->gameObject() : nullptr; }

// Every catalogue method, called with the test's arguments in its parameter order.
const std::map<std::string, std::function<Obj(const Args&)>>& Methods() {
    // Built once and shared by the tests. The keys must equal DialogRow::method exactly, because
    // rows are looked up by that name, and a new dialog method needs an entry here as well as a
    // row.
    static const std::map<std::string, std::function<Obj(const Args&)>> methods = {
        {"ShowApplicationQuitConfirmation", [](const Args& a) { return G::ShowApplicationQuitConfirmation(a.sender); }},
        {"ShowEnterNameMessage", [](const Args& a) { return G::ShowEnterNameMessage(a.sender, a.t(0)); }},
        {"ShowEnterEmailMessage", [](const Args& a) { return G::ShowEnterEmailMessage(a.sender, a.t(0)); }},
        {"ShowCaptchaMessage", [](const Args& a) { return G::ShowCaptchaMessage(a.sender, a.t(0)); }},
        {"ShowEditPlayerNameConfirm", [](const Args& a) { return G::ShowEditPlayerNameConfirm(a.sender); }},
        {"ShowEditPlayerName", [](const Args& a) { return G::ShowEditPlayerName(a.sender, a.t(0)); }},
        {"ShowEditEmail", [](const Args& a) { return G::ShowEditEmail(a.sender, a.t(0)); }},
        {"ShowEnterPasswordMessage", [](const Args& a) { return G::ShowEnterPasswordMessage(a.sender); }},
        {"ShowOverrideReplayConfirmation", [](const Args& a) { return G::ShowOverrideReplayConfirmation(a.sender); }},
        {"ShowDeleteReplayConfirmation", [](const Args& a) { return G::ShowDeleteReplayConfirmation(a.sender); }},
        {"ShowInGameExitConfirmation", [](const Args& a) { return G::ShowInGameExitConfirmation(a.sender); }},
        {"ShowSaveConfirmation", [](const Args& a) { return G::ShowSaveConfirmation(a.sender); }},
        {"ShowDeleteConfirmation", [](const Args& a) { return G::ShowDeleteConfirmation(a.sender); }},
        {"ShowUploadImageMessage", [](const Args& a) { return G::ShowUploadImageMessage(a.sender, std::make_shared<engine::Texture2D>(2, 2)); }},
        {"SelectYourFootballTeam", [](const Args& a) { return G::SelectYourFootballTeam(a.sender); }},
        {"ShowYouMustSignToGameCenter", [](const Args& a) { return G::ShowYouMustSignToGameCenter(a.sender); }},
        {"ShowYouMustSignIn", [](const Args& a) { return G::ShowYouMustSignIn(a.sender); }},
        {"ShowBanMessage", [](const Args& a) { return G::ShowBanMessage(a.sender, a.t(0), a.t(1)); }},
        {"ShowSignOutConfirmation", [](const Args& a) { return G::ShowSignOutConfirmation(a.sender); }},
        {"ShowEmailNotSupported", [](const Args&) { return G::ShowEmailNotSupported(); }},
        {"ShowProfileIsReloaded", [](const Args& a) { return G::ShowProfileIsReloaded(a.sender); }},
        {"ShowLogoutGameCenter", [](const Args&) { return G::ShowLogoutGameCenter(); }},
        {"ShowNameSuccessfullyUpdated", [](const Args&) { return G::ShowNameSuccessfullyUpdated(); }},
        {"ShowMultiplayerNotSupported", [](const Args& a) {
             // The dialog takes its caption from this stored value and not from a parameter.
             // Storing argument 0 first lets the row's caption be checked like any other, while
             // argument 1 is the action to send.
             EncryptedPlayerPrefs::SetString("MultiplayerMessage", a.t(0));
             return G::ShowMultiplayerNotSupported(a.sender, a.t(1));
         }},
        {"ShowChineseSelection", [](const Args&) { return G::ShowChineseSelection(); }},
        {"ShowGameIsNotReadyInOfflineMode", [](const Args& a) { return G::ShowGameIsNotReadyInOfflineMode(a.sender); }},
        {"ShowGameIsNotReadyInOfflineMode_ios", [](const Args& a) { return G::ShowGameIsNotReadyInOfflineMode_ios(a.sender); }},
        {"ShowConnectThenTryAgain", [](const Args& a) { return G::ShowConnectThenTryAgain(a.sender); }},
        {"ShowServerNotRespondingTryLater", [](const Args& a) { return G::ShowServerNotRespondingTryLater(a.sender); }},
        {"ShowNotValidCar", [](const Args&) { return G::ShowNotValidCar(); }},
        {"ShowCustomMessage", [](const Args& a) { return G::ShowCustomMessage(a.t(0)); }},

        {"RoomJoinConfirmation", [](const Args& a) { return G::RoomJoinConfirmation(a.t(0), a.actions.at(0), a.actions.at(1)); }},
        {"ShowReportMessage", [](const Args& a) { return G::ShowReportMessage(a.sender); }},
        {"ShowMuteMessage", [](const Args& a) { return G::ShowMuteMessage(a.sender, a.t(0)); }},
        {"ShowAddFriendMessage", [](const Args& a) { return G::ShowAddFriendMessage(a.sender, a.t(0)); }},
        {"ShowDeleteChatMessage", [](const Args& a) { return G::ShowDeleteChatMessage(a.sender, a.t(0)); }},
        {"ShowDeleteFriendMessage", [](const Args& a) { return G::ShowDeleteFriendMessage(a.sender, a.t(0)); }},
        {"ShowMuteFriendMessage", [](const Args& a) { return G::ShowMuteFriendMessage(a.sender, a.t(0)); }},
        {"ShowBlockFriendMessage", [](const Args& a) { return G::ShowBlockFriendMessage(a.sender, a.t(0)); }},
        {"ShowUserIsBlockedMessage", [](const Args& a) { return G::ShowUserIsBlockedMessage(a.sender, a.t(0)); }},
        {"ShowPrivateMessage", [](const Args& a) { return G::ShowPrivateMessage(a.sender, a.t(0), a.t(1), true); }},
        {"ShowInviteMessage", [](const Args& a) { return G::ShowInviteMessage(a.sender, a.t(0)); }},
        {"ShowChallengeMessage", [](const Args& a) { return G::ShowChallengeMessage(a.sender, a.t(0)); }},
        {"ShowJoinMessage", [](const Args& a) { return G::ShowJoinMessage(a.sender, a.t(0)); }},
        {"ShowGiftSendConfirmation", [](const Args& a) { return G::ShowGiftSendConfirmation(a.sender, a.t(0)); }},
        {"ShowKickPlayerFromClubConfirmation", [](const Args& a) { return G::ShowKickPlayerFromClubConfirmation(a.sender, a.t(0)); }},
        {"ShowNoMemberSelected", [](const Args&) { return G::ShowNoMemberSelected(); }},
        {"ShowReportImageConfirmation", [](const Args& a) { return G::ShowReportImageConfirmation(a.sender); }},
        {"ShowReportNameConfirmation", [](const Args& a) { return G::ShowReportNameConfirmation(a.sender); }},
        {"ShowLeaveClubConfirmation", [](const Args& a) { return G::ShowLeaveClubConfirmation(a.sender); }},
        {"ShowReportClubConfirmation", [](const Args& a) { return G::ShowReportClubConfirmation(a.sender); }},
        {"ShowClubRules", [](const Args& a) { return G::ShowClubRules(a.sender); }},
        {"ShowYouAreNotInClubMessage", [](const Args&) { return G::ShowYouAreNotInClubMessage(); }},
        {"ShowCreateClubError", [](const Args& a) { return G::ShowCreateClubError(a.t(0)); }},
        {"ShowCreateClubMessage", [](const Args& a) { return G::ShowCreateClubMessage(a.sender, a.t(0)); }},
        {"ShowGetClubInfoMessage", [](const Args& a) { return G::ShowGetClubInfoMessage(a.t(0)); }},
        {"ShowJoinClubError", [](const Args& a) { return G::ShowJoinClubError(a.t(0)); }},
        {"ShowToggleLockClubError", [](const Args& a) { return G::ShowToggleLockClubError(a.t(0)); }},
        {"ShowClubKickError", [](const Args& a) { return G::ShowClubKickError(a.t(0)); }},
        {"ShowReportPlayerMessage", [](const Args& a) { return G::ShowReportPlayerMessage(a.t(0)); }},
        {"ShowWrongPasswordMessage", [](const Args&) { return G::ShowWrongPasswordMessage(); }},
        {"ShowWrongPasswordLength", [](const Args&) { return G::ShowWrongPasswordLength(); }},
        {"ShowNoPlayerFound", [](const Args& a) { return G::ShowNoPlayerFound(a.sender); }},
        {"ShowPMError", [](const Args& a) { return G::ShowPMError(a.sender); }},
        {"ShowHowToUseInvite", [](const Args&) { return G::ShowHowToUseInvite(); }},
        {"ShowHowToUseChallenge", [](const Args&) { return G::ShowHowToUseChallenge(); }},
        {"ShowHowToUseMute", [](const Args&) { return G::ShowHowToUseMute(); }},
        {"ShowNoWhatsup", [](const Args&) { return G::ShowNoWhatsup(); }},

        {"ShowBuyGUI", [](const Args& a) { return G::ShowBuyGUI(a.sender, a.t(0)); }},
        {"ShowBuyWheelGUI", [](const Args& a) { return G::ShowBuyWheelGUI(a.sender, a.t(0)); }},
        {"ShowBuyPropsGUI", [](const Args& a) { return G::ShowBuyPropsGUI(a.sender, a.t(0)); }},
        {"ShowWheelGUI", [](const Args& a) { return G::ShowWheelGUI(a.sender, a.t(0)); }},
        {"ShowPropsGUI", [](const Args& a) { return G::ShowPropsGUI(a.sender, a.t(0)); }},
        {"ShowFuelRefill", [](const Args& a) { return G::ShowFuelRefill(a.sender); }},
        {"ShowFuelFull", [](const Args& a) { return G::ShowFuelFull(a.sender); }},
        {"ShowNoFuelMessage", [](const Args& a) { return G::ShowNoFuelMessage(a.sender); }},
        {"ShowFreeNos", [](const Args&) { return G::ShowFreeNos(); }},
        {"ShowItemClaimConfirmation", [](const Args& a) { return G::ShowItemClaimConfirmation(a.sender, a.t(0)); }},
        {"ShowWeeklyRules", [](const Args& a) { return G::ShowWeeklyRules(a.sender); }},
        {"ShowClaimFailed", [](const Args& a) { return G::ShowClaimFailed(a.sender); }},
        {"ShowFailedToGetRewards", [](const Args& a) { return G::ShowFailedToGetRewards(a.sender); }},
        {"ShowDontSkipVideoAd", [](const Args&) { return G::ShowDontSkipVideoAd(); }},
        {"ShowNoAdAvailable", [](const Args&) { return G::ShowNoAdAvailable(); }},
        {"ShowYouGotNosFromVideoAd", [](const Args&) { return G::ShowYouGotNosFromVideoAd(); }},
        {"ShowYouGotFuelFromVideoAd", [](const Args&) { return G::ShowYouGotFuelFromVideoAd(); }},
        {"ShowYouGotCoinsFromVideoAd", [](const Args& a) { return G::ShowYouGotCoinsFromVideoAd(a.n(0)); }},
        {"ShowGoogleInAppDebugLabel", [](const Args& a) { return G::ShowGoogleInAppDebugLabel(a.sender, a.t(0)); }},
        {"ShowPurchaseFailedError", [](const Args& a) { return G::ShowPurchaseFailedError(a.sender, a.t(0)); }},
        {"ShowShortOfCreditsError", [](const Args& a) { return G::ShowShortOfCreditsError(a.sender); }},
        {"ShowShortOfGoldError", [](const Args& a) { return G::ShowShortOfGoldError(a.sender); }},
        {"ShowPurchaseSuccessful", [](const Args& a) { return G::ShowPurchaseSuccessful(a.sender, a.t(0)); }},
        {"ShowCongratulationsYouOwn", [](const Args& a) { return G::ShowCongratulationsYouOwn(a.sender, a.t(0)); }},
        {"ShowCongratulationsYouUnlocked", [](const Args& a) { return G::ShowCongratulationsYouUnlocked(a.t(0)); }},
        {"ShowLevelUp", [](const Args& a) { return ObjectOf(G::ShowLevelUp(a.n(0), a.n(1))); }},
        {"ShowWeeklyFriendReward", [](const Args& a) { return ObjectOf(G::ShowWeeklyFriendReward(a.n(0))); }},
        {"ShowWeeklyCountryReward", [](const Args& a) { return ObjectOf(G::ShowWeeklyCountryReward(a.n(0))); }},
        {"ShowWeeklyOverallReward", [](const Args& a) { return ObjectOf(G::ShowWeeklyOverallReward(a.n(0))); }},
        {"ShowDailyReward", [](const Args& a) { return ObjectOf(G::ShowDailyReward(a.n(0))); }},

        {"ShowProgress", [](const Args& a) { return G::ShowProgress(a.t(0)); }},
        {"ShowLoadingTopPlayers", [](const Args& a) { return G::ShowLoadingTopPlayers(a.sender); }},
        {"ShowNoStateToShow", [](const Args& a) { return G::ShowNoStateToShow(a.sender); }},
        {"ShowCreatingEvent", [](const Args& a) { return G::ShowCreatingEvent(a.sender); }},
        {"ShowUpgradingEvent", [](const Args& a) { return G::ShowUpgradingEvent(a.sender); }},
        {"ShowJoiningClub", [](const Args& a) { return G::ShowJoiningClub(a.sender); }},
        {"ShowLeavingClub", [](const Args& a) { return G::ShowLeavingClub(a.sender); }},
        {"ShowKickingPlayer", [](const Args& a) { return G::ShowKickingPlayer(a.sender); }},
        {"ShowReportingPlayer", [](const Args& a) { return G::ShowReportingPlayer(a.sender); }},
        {"ShowLoadingImage", [](const Args& a) { return G::ShowLoadingImage(a.sender); }},
        {"ShowPleaseWait", [](const Args& a) { return G::ShowPleaseWait(a.sender); }},
        {"ShowConnectingToServer", [](const Args& a) { return G::ShowConnectingToServer(a.sender); }},
        {"ShowFetchingData", [](const Args& a) { return G::ShowFetchingData(a.sender); }},
        {"ShowChangingClubState", [](const Args& a) { return G::ShowChangingClubState(a.sender); }},
        {"ShowConnecting", [](const Args& a) { return G::ShowConnecting(a.lifeTime); }},
        {"ShowConnectingSmallIcon", [](const Args& a) { return G::ShowConnectingSmallIcon(a.lifeTime); }},
    };
    return methods;
}

// Supplies the sender that dialogs report to and the list where system actions leave their mark,
// on top of the GuiManager fixture.
class DialogCatalogue : public GuiManagerFixture {
protected:
    void SetUp() override {
        GuiManagerFixture::SetUp();
        // Created after the base setup, since it needs the running engine. The table test replaces
        // it with a fresh object for each row.
        sender = engine::GameObject::Create("Sender");
    }

    // Distinct texts (numbers, so int parameters take them too) and recording callbacks.
    Args ArgsFor(const DialogRow& row) {
        Args a;
        a.sender = sender;
        // All different, so a caption filled from the wrong argument shows up: "102" where "101"
        // was expected points to an index that is off by one.
        a.texts = {"101", "102", "103"};
        // For rows whose template is chosen by the caller, this argument has to name a template
        // that exists, so the number is replaced by one.
        if (row.resourceArgument >= 0) a.texts[static_cast<std::size_t>(row.resourceArgument)] = "Buy_props";
        // Each action records its own index, so systemActions shows which callbacks ran and in
        // what order.
        for (int i = 0; i < 2; ++i) a.actions.push_back([this, i] { systemActions.push_back(i); });
        return a;
    }

    // The same values in the builder's own form, used to ask DialogBuilder which resource name a
    // call should lead to.
    DialogArgs BuilderArgs(const Args& a) const { return {a.sender, a.texts, a.actions, a.lifeTime}; }

    void CheckRow(const DialogRow& row);
    void CheckButtons(const DialogRow& row, const Args& args, engine::GameObject* dialog);

    static Message* Of(engine::GameObject* dialog) { return dialog->GetComponent<Message>(); }
    // Reaches the button through the Message's list, so the index is the one used by the table's
    // wires and not the order of children in the hierarchy.
    static MessageButton* Button(engine::GameObject* dialog, int i) {
        return Of(dialog)->Buttons.at(static_cast<std::size_t>(i)).get();
    }
    static std::string Caption(engine::GameObject* dialog, int i) {
        return Of(dialog)->Captions.at(static_cast<std::size_t>(i))->Text();
    }

    engine::GameObject* sender = nullptr;
    // Compared as a whole in CheckButtons(), so it must be cleared before each row or the actions
    // of earlier rows would count too.
    std::vector<int> systemActions;
};

// What a button should hold and send, worked out from the table alone. A null receiver means that
// no engine message is expected.
struct Expected {
    engine::GameObject* receiver = nullptr;
    std::string action;
    bool withText = false;
    std::string text;
};

// Derives the expectation from the wire, the arguments and the dialog's inputs, without looking at
// the button that is being checked.
Expected ExpectedOf(const ButtonWire& wire, const Args& args, engine::GameObject* dialog, const Message& message) {
    Expected e;
    switch (wire.send) {
    case ButtonSend::Message: e = {args.sender, wire.action, false, ""}; break;
    case ButtonSend::MessageWithValue: e = {args.sender, wire.action, true, wire.value}; break;
    // The dialog is its own receiver here, so the sender hears nothing and CheckButtons() expects
    // no recorded call.
    case ButtonSend::ToDialog: e = {dialog, wire.action, false, ""}; break;
    // The action name is itself an argument: with source 1 the button sends "102". The texts from
    // ArgsFor() are not empty, so ArgumentIfSet expects the same as ArgumentMessage.
    case ButtonSend::ArgumentMessage:
    case ButtonSend::ArgumentIfSet: e = {args.sender, args.t(wire.source), false, ""}; break;
    // Runs a callback instead of sending a message, so both receiver and action stay empty.
    // CheckButtons() follows it through systemActions.
    case ButtonSend::SystemAction: e = {nullptr, "", false, ""}; break;
    case ButtonSend::TemplateMessage: e = {args.sender, wire.action, false, ""}; break;
    }
    // On a dialog with an input, the typed text travels with the message. It takes the place of a
    // fixed value from the wire, so this step has to come after the switch.
    if (!message.Inputs.empty() && e.receiver) {
        e.withText = true;
        e.text = message.Inputs[0]->Text();
    }
    return e;
}

// Works in two passes: the first compares the wiring and sets up the recorders, the second presses
// the buttons and compares what arrived. Nothing may be pressed before the whole expectation
// stands, because a press closes the dialog and takes its inputs with it.
void DialogCatalogue::CheckButtons(const DialogRow& row, const Args& args, engine::GameObject* dialog) {
    auto* message = dialog->GetComponent<Message>();
    std::vector<MessageRecorder::Call> calls, expectedCalls;
    std::vector<int> expectedActions;
    // Two buttons may send the same action, as in ShowMultiplayerNotSupported, so this keeps
    // Listen() to one call per name. The first button with a name also decides whether the
    // recorder takes a text.
    std::map<std::string, bool> listening;
    for (const auto& wire : row.buttons) {
        auto* button = message->Buttons.at(static_cast<std::size_t>(wire.button)).get();
        const Expected e = ExpectedOf(wire, args, dialog, *message);
        EXPECT_EQ(button->Receiver.get(), e.receiver) << "button " << wire.button;
        EXPECT_EQ(button->Action, e.action) << "button " << wire.button;
        // wire.source is an index into the actions, and the callbacks from ArgsFor() record that
        // same index, so the two lists can be compared directly.
        if (wire.send == ButtonSend::SystemAction) expectedActions.push_back(wire.source);
        // Calls are recorded on the sender alone. An empty action sends nothing, so it adds no
        // expected call.
        if (e.receiver == sender && !e.action.empty()) {
            if (!listening[e.action]) MessageRecorder::Listen(sender, e.action, e.withText, &calls);
            listening[e.action] = true;
            expectedCalls.push_back({e.action, e.text, e.withText});
        }
    }
    // Compared as a difference, because the log may already hold errors from building the dialog
    // or from earlier steps.
    const int errors = debugLog.Errors();
    // A Ref turns false once its object is destroyed, whereas the plain dialog pointer could not
    // be tested after the frame below.
    engine::Ref<engine::GameObject> alive(dialog);
    // All buttons are pressed in table order without a frame in between, so the dialog is still
    // there for the last one and the calls arrive in the order they were expected.
    for (const auto& wire : row.buttons) message->Buttons.at(static_cast<std::size_t>(wire.button))->OnPress(true);
    EXPECT_EQ(debugLog.Errors(), errors) << debugLog.Last();
    // Fatal, because the loop below indexes both lists by the same position.
    ASSERT_EQ(calls.size(), expectedCalls.size());
    for (std::size_t i = 0; i < calls.size(); ++i) {
        EXPECT_EQ(calls[i].name, expectedCalls[i].name);
        EXPECT_EQ(calls[i].text, expectedCalls[i].text);
        EXPECT_EQ(calls[i].withText, expectedCalls[i].withText);
    }
    EXPECT_EQ(systemActions, expectedActions);
    // Closing takes effect by the end of a frame, so the dialog can be checked only after one has
    // run.
    RunFrames(1);
    // A row without buttons has nothing to close its dialog. CheckRow() then removes it through
    // the slots.
    if (!row.buttons.empty()) {
        EXPECT_FALSE(alive) << "a wired button closes the dialog";
    }
}

// Carries one row through its whole life: show, compare contents and slots, check what happened to
// the earlier dialogs, press, clean up. The order matters, since pressing a wired button destroys
// the dialog that the other checks read.
void DialogCatalogue::CheckRow(const DialogRow& row) {
    // Looked up with find() and a fatal check, so a row without a call is reported by its name.
    auto method = Methods().find(row.method);
    ASSERT_NE(method, Methods().end()) << "no call for " << row.method;
    const Args args = ArgsFor(row);
    const bool modal = row.kind == DialogKind::Modal;

    // An older dialog and an older indicator are put up first, so the row's dialog has something
    // in both slots to close or to keep.
    engine::Ref<engine::GameObject> oldDialog(GuiManager::ShowCustomMessage("old"));
    engine::Ref<engine::GameObject> oldIndicator(GuiManager::ShowPleaseWait());
    engine::GameObject* dialog = method->second(args);
    ASSERT_NE(dialog, nullptr);
    // The object carries the name of the template it was made from, including one picked by an
    // argument.
    EXPECT_EQ(dialog->name(), DialogBuilder::ResourceOf(row, BuilderArgs(args)));

    auto* message = dialog->GetComponent<Message>();
    ASSERT_NE(message, nullptr);
    // part picks the caption on the dialog and argument picks the text: part 0 with argument 1
    // means that Captions[0] shows "102".
    for (const auto& fill : row.captions) {
        EXPECT_EQ(message->Captions.at(static_cast<std::size_t>(fill.part))->Text(), args.t(fill.argument)) << "caption " << fill.part;
    }
    for (const auto& fill : row.inputs) {
        EXPECT_EQ(message->Inputs.at(static_cast<std::size_t>(fill.part))->Text(), args.t(fill.argument)) << "input " << fill.part;
    }
    // For these inputs, editing is reported to the sender under an action of its own, separate
    // from what the buttons send.
    for (const auto& edit : row.edits) {
        EXPECT_EQ(message->Inputs.at(static_cast<std::size_t>(edit.input))->Receiver.get(), sender);
        EXPECT_EQ(message->Inputs.at(static_cast<std::size_t>(edit.input))->Action, edit.action);
    }
    // Just the rows that say so take their lifetime from the caller.
    if (row.lifeTime) {
        EXPECT_EQ(message->TimeToDelete, args.lifeTime);
    }

    if (modal) {
        // Compared as true or false in both directions: the dialog must be in the slots the row
        // names, and must not be in the ones it does not name.
        EXPECT_EQ(GuiManager::lastMsg.get() == dialog, !row.notLastMsg);
        EXPECT_EQ(GuiManager::profileReloaded.get() == dialog, row.extraSlot == ExtraSlot::ProfileReloaded);
        EXPECT_EQ(GuiManager::dailyReward.get() == dialog, row.extraSlot == ExtraSlot::DailyReward);
    } else {
        // Indicators have a slot of their own, so showing one leaves the modal dialog's slot
        // alone.
        EXPECT_EQ(GuiManager::lastProgress.get(), dialog);
    }
    engine::Ref<engine::GameObject> alive(dialog);
    // Gives the closing of the older objects time to happen, and shows that the new dialog
    // outlives the same frame.
    RunFrames(1);
    ASSERT_TRUE(alive);
    // A modal dialog closes the older indicator unless keepsIndicator is set. A new indicator
    // replaces the old one in any case, so for those rows the old one must be gone.
    EXPECT_EQ(static_cast<bool>(oldIndicator), modal && row.keepsIndicator);
    // The mirror image: an indicator leaves the older dialog standing, while a modal dialog closes
    // it unless keepsDialog is set.
    EXPECT_EQ(static_cast<bool>(oldDialog), !modal || row.keepsDialog);

    CheckButtons(row, args, dialog);
    // Both slots are static, so whatever the row left in them is removed before the next row puts
    // up its own pair.
    GuiManager::DestroyLastMessage();
    GuiManager::DestroyLastProgress();
    RunFrames(1);
}

// A fatal check inside CheckRow() leaves that function and not this loop, so the remaining rows
// are still tried. SCOPED_TRACE names the row in each failure.
TEST_F(DialogCatalogue, EveryMethodMakesFillsWiresAndFillsItsSlots) {
    for (const auto& row : DialogTable()) {
        SCOPED_TRACE(row.method);
        systemActions.clear();
        // The recorders on a sender write to a vector local to CheckButtons(). A fresh sender per
        // row, destroyed at the end, keeps an old recorder from being called after that vector is
        // gone.
        sender = engine::GameObject::Create("Sender of " + row.method);
        CheckRow(row);
        engine::DestroyImmediate(sender);
    }
}

TEST_F(DialogCatalogue, WithoutItsTemplateAMethodShowsNothingAndLogsTheName) {
    // Registering nullptr takes the template away. Rows with an empty resource get theirs from an
    // argument, so they are handled below with a name that does not exist.
    for (const auto& row : DialogTable())
        if (!row.resource.empty()) engine::Resources::RegisterTemplate(row.resource, nullptr);
    for (const auto& row : DialogTable()) {
        SCOPED_TRACE(row.method);
        Args args = ArgsFor(row);
        if (row.resourceArgument >= 0) args.texts[static_cast<std::size_t>(row.resourceArgument)] = "No such dialog";
        // Asked from the builder after the argument was changed, so it is the very name the log
        // has to mention.
        const std::string resource = DialogBuilder::ResourceOf(row, BuilderArgs(args));
        debugLog.Clear();
        EXPECT_EQ(Methods().at(row.method)(args), nullptr);
        EXPECT_TRUE(debugLog.Contains(resource));
        // Besides returning null, the method must not leave a half-made object of that name in the
        // scene.
        EXPECT_EQ(CountNamed(resource), 0);
    }
    // Template registrations outlive this test's objects, so they are put back for the tests that
    // run after it.
    content::RegisterDialogTemplates();
}

// Covers the opposite direction of the table test, which needs a call for each row. Together they
// keep the two sets of names equal.
TEST_F(DialogCatalogue, EveryMethodHasARow) {
    for (const auto& [method, call] : Methods()) {
        EXPECT_NE(FindDialogRow(method), nullptr) << method;
    }
}

// ---- rows with behaviour of their own

TEST_F(DialogCatalogue, EnterNameWithoutDefaultHidesConfirmAndIsNotTheModalDialog) {
    // The earlier dialog holds the modal slot. DestroyLastMessage() then closes that one and not
    // the name dialog, which shows that the name dialog did not take the slot.
    engine::Ref<engine::GameObject> earlier(GuiManager::ShowCustomMessage("earlier"));
    engine::Ref<engine::GameObject> dialog(GuiManager::ShowEnterNameMessage(sender, ""));
    EXPECT_FALSE(Button(dialog.get(), 0)->gameObject()->activeSelf());
    GuiManager::DestroyLastMessage();
    RunFrames(1);
    EXPECT_FALSE(earlier);
    EXPECT_TRUE(dialog);
    // With a default name the confirm button is visible from the start, since there is already
    // something to confirm.
    EXPECT_TRUE(Button(GuiManager::ShowEnterNameMessage(sender, "Al"), 0)->gameObject()->activeSelf());
}

// The new dialog takes over the modal slot although the older one stays alive, so from here on
// DestroyLastMessage() would reach the confirmation and not the dialog beneath it.
TEST_F(DialogCatalogue, EditPlayerNameConfirmKeepsTheIndicatorAndTheDialog) {
    engine::Ref<engine::GameObject> modal(GuiManager::ShowCustomMessage("earlier"));
    engine::Ref<engine::GameObject> indicator(GuiManager::ShowPleaseWait());
    engine::GameObject* confirm = GuiManager::ShowEditPlayerNameConfirm(sender);
    RunFrames(1);
    EXPECT_TRUE(modal);
    EXPECT_TRUE(indicator);
    EXPECT_EQ(GuiManager::lastMsg.get(), confirm);
}

TEST_F(DialogCatalogue, MultiplayerNotSupportedShowsTheStoredTextOrTheDefault) {
    // Shown before anything is stored, so the built-in text appears. The second call reads the
    // stored text afresh.
    engine::GameObject* plain = GuiManager::ShowMultiplayerNotSupported(sender, "OnLowEnd");
    EXPECT_EQ(Caption(plain, 0), "Performance maybe low on your device!");
    EncryptedPlayerPrefs::SetString("MultiplayerMessage", "Online play needs more memory");
    engine::GameObject* stored = GuiManager::ShowMultiplayerNotSupported(sender, "OnLowEnd");
    EXPECT_EQ(Caption(stored, 0), "Online play needs more memory");
    // Both buttons carry the same action, so the sender is told whichever one is pressed.
    for (int i : {0, 1}) {
        EXPECT_EQ(Button(stored, i)->Action, "OnLowEnd");
        EXPECT_EQ(Button(stored, i)->Receiver.get(), sender);
    }
}

TEST_F(DialogCatalogue, PrivateMessageShowsTheUntickedCheckboxOnlyForAFriendRequest) {
    for (bool friendRequest : {true, false}) {
        engine::GameObject* dialog = GuiManager::ShowPrivateMessage(sender, "hi", "Rival", friendRequest);
        // Passing true includes inactive children. Without it the hidden checkbox would not be
        // found in the second round.
        auto* box = dialog->GetComponentInChildren<UICheckboxDynamic>(true);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->gameObject()->activeSelf(), friendRequest);
        if (friendRequest) {
            EXPECT_FALSE(box->isChecked);
            // A drawn box: its tick follows the state the chat reads when the message is sent.
            ASSERT_TRUE(box->checkmark);
            EXPECT_FALSE(box->checkmark->gameObject()->activeSelf());
            EXPECT_NE(box->transform()->Find("Label"), nullptr);
            // A click flips the tick and the stored state together. The fallbacks passed to
            // GetString below are the opposite of the expected values, so a key that was not
            // written fails the check.
            box->OnClick();
            EXPECT_TRUE(box->checkmark->gameObject()->activeSelf());
            EXPECT_EQ(PlayerPrefsWrapper::GetString("add_friend_check", "false"), "true");
            box->OnClick();
            EXPECT_EQ(PlayerPrefsWrapper::GetString("add_friend_check", "true"), "false");
        }
        EXPECT_EQ(Caption(dialog, 0), "Rival");
    }
}

TEST_F(DialogCatalogue, RoomJoinRunsOnOkOnceOrOnNo) {
    // Button 0 stands for OK and button 1 for no. Each round builds a new dialog, because a press
    // closes it.
    for (int pressed : {0, 1}) {
        int ok = 0, no = 0;
        engine::GameObject* dialog = GuiManager::RoomJoinConfirmation("Rival", [&] { ++ok; }, [&] { ++no; });
        EXPECT_EQ(Caption(dialog, 1), "Rival");
        // A press and its release make one tap, and the callback must run once for the pair.
        Button(dialog, pressed)->OnPress(true);
        Button(dialog, pressed)->OnPress(false);
        // The callbacks refer to counters local to this round, so the dialog is finished within
        // it.
        RunFrames(1);
        EXPECT_EQ(ok, pressed == 0 ? 1 : 0);
        EXPECT_EQ(no, pressed == 1 ? 1 : 0);
    }
}

// Coins are wired to button 2 and gems to button 3. A template that ends at button 1 must
// therefore be left alone, without an error from reaching past its list.
TEST_F(DialogCatalogue, BuyDialogWithTwoButtonsGetsNoCoinOrGemWiring) {
    // Registered with the "Messages/" prefix, while the call below passes the bare name, so this
    // also shows how the method finds its template.
    engine::Resources::RegisterTemplate("Messages/TwoButtonBuy", [] {
        auto* root = engine::GameObject::Create("TwoButtonBuy");
        auto* message = root->AddComponent<Message>();
        for (int i = 0; i < 2; ++i) {
            auto* go = engine::GameObject::Create("button");
            go->transform()->SetParent(root->transform(), false);
            auto* button = go->AddComponent<MessageButton>();
            // Ties the button to its dialog, and the list entry below gives it its index, as in
            // the real templates.
            button->Owner = message;
            message->Buttons.push_back(button);
        }
        return root;
    });
    const int errors = debugLog.Errors();
    engine::GameObject* dialog = GuiManager::ShowBuyGUI(sender, "TwoButtonBuy");
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(debugLog.Errors(), errors);
    for (int i : {0, 1}) EXPECT_FALSE(Button(dialog, i)->Receiver);

    // The full template for comparison: it has buttons 2 and 3, so both wirings are present.
    engine::Ref<engine::GameObject> full(GuiManager::ShowBuyGUI(sender, "Buy_wheels"));
    EXPECT_EQ(Button(full.get(), 2)->Action, "DoBuyWithCoins");
    EXPECT_EQ(Button(full.get(), 3)->Action, "DoBuyWithGems");
    engine::Ref<engine::GameObject> indicator(GuiManager::ShowPleaseWait());
    // The call fails for want of a template, yet the dialog and the indicator shown before it are
    // closed. A caller that gets null back must not count on the old dialog still being there.
    EXPECT_EQ(GuiManager::ShowBuyGUI(sender, "NoSuchBuyDialog"), nullptr);
    RunFrames(1);
    EXPECT_FALSE(full);          // slots as after closing the indicator and the dialog
    EXPECT_FALSE(indicator);
}

// An empty message means "do not wire": the button keeps the empty receiver and action of its
// template. With "OnBought" it gets both.
TEST_F(DialogCatalogue, PurchaseSuccessfulWithoutMessageKeepsTheTemplatesButton) {
    engine::GameObject* kept = GuiManager::ShowPurchaseSuccessful(sender, "");
    EXPECT_FALSE(Button(kept, 0)->Receiver);
    EXPECT_EQ(Button(kept, 0)->Action, "");
    engine::GameObject* wired = GuiManager::ShowPurchaseSuccessful(sender, "OnBought");
    EXPECT_EQ(Button(wired, 0)->Receiver.get(), sender);
    EXPECT_EQ(Button(wired, 0)->Action, "OnBought");
}

TEST_F(DialogCatalogue, RewardPopupsCarryTheirValue) {
    // Each popup is checked before the next one is shown, as a later popup may close it. The value
    // has to reach both the component that pays it out and, where checked, the visible caption.
    JQWeeklyOverallReward* overall = GuiManager::ShowWeeklyOverallReward(250);
    ASSERT_NE(overall, nullptr);
    EXPECT_EQ(Caption(overall->gameObject(), 0), "250");
    EXPECT_EQ(overall->gems, 250);
    JQWeeklyFriendReward* friends = GuiManager::ShowWeeklyFriendReward(40);
    ASSERT_NE(friends, nullptr);
    EXPECT_EQ(friends->coin, 40);
    JQWeeklyCountryReward* country = GuiManager::ShowWeeklyCountryReward(60);
    ASSERT_NE(country, nullptr);
    EXPECT_EQ(country->coin, 60);
    EXPECT_EQ(Caption(country->gameObject(), 0), "60");

    LevelUpPopup* level = GuiManager::ShowLevelUp(7, 30);
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->gems, 30);
    // Caption 0 is the level and caption 1 the gems. The two numbers differ, so swapped captions
    // would be noticed.
    EXPECT_EQ(Caption(level->gameObject(), 0), "7");
    EXPECT_EQ(Caption(level->gameObject(), 1), "30");
    engine::Ref<engine::GameObject> popup(level->gameObject());
    Button(popup.get(), 0)->OnPress(true);
    // Read before the next frame, because the component goes away together with the popup it sits
    // on.
    EXPECT_TRUE(level->claimClicked);
    RunFrames(1);
    EXPECT_FALSE(popup);
}

TEST_F(DialogCatalogue, DailyRewardLightsItsDayAndHoldsTheSlot) {
    DailyReward* reward = GuiManager::ShowDailyReward(3);
    ASSERT_NE(reward, nullptr);
    EXPECT_EQ(GuiManager::dailyReward.get(), reward->gameObject());
    // Fatal, because the loop below has to cover the days on both sides of the current one.
    ASSERT_EQ(reward->Dayes.size(), 5u);
    for (std::size_t i = 0; i < reward->Dayes.size(); ++i) {
        // Days count from 1 and the list from 0, so day 3 is index 2. That entry alone is not
        // darkened; indices 0 and 1 carry the tick of days already taken, and the current day has
        // none yet.
        EXPECT_EQ(reward->Dayes[i].dark->activeSelf(), i != 2) << i;
        EXPECT_EQ(reward->Dayes[i].tick->activeSelf(), i < 2) << i;
    }
}

// With a screen already on the stack, the claim does not go on top but takes its place, so the
// count stays at 1 and the top is claim_reward.
TEST_F(DialogCatalogue, RewardClaimBecomesTheOnlyRootScreen) {
    AddScreen("Garage");
    GuiManager::PushGui("Garage", "");
    RewardClaimGui* claim = GuiManager::ShowRewardClaim();
    ASSERT_NE(claim, nullptr);
    // The log line is part of the expected behaviour of this call.
    EXPECT_TRUE(debugLog.Has("should not come here ??????????"));
    EXPECT_EQ(GuiManager::ElementsCount(), 1);
    EXPECT_EQ(GuiManager::peek_gui("")->name, "claim_reward");
}

// Although its template sits under Messages/, this dialog goes onto the screen stack as the root
// and leaves the modal slot empty, so DestroyLastMessage() does not close it.
TEST_F(DialogCatalogue, GiftDialogIsAKeptRootScreen) {
    AddScreen("Garage");
    GuiManager::PushGui("Garage", "");
    auto* caller = sender->AddComponent<GiftCarButton>();
    // The dialog keeps the component that opened it and not just its object, so the caller here is
    // a real GiftCarButton.
    BuyGiftMessage* gift = GuiManager::ShowBuyGiftMessage(caller, "gift_car", 0, 300, 0);
    ASSERT_NE(gift, nullptr);
    EXPECT_EQ(GuiManager::ElementsCount(), 1);
    EXPECT_EQ(GuiManager::peek_gui("")->name, "Messages/BuyGiftMessage");
    EXPECT_EQ(gift->caller.get(), caller);
    EXPECT_EQ(gift->iconImage->File(), "gift_car");
    EXPECT_FALSE(gift->counterLabel->gameObject()->activeSelf());
    EXPECT_TRUE(gift->lockObject->activeSelf());
    // The 300 shows as a coin price. The check on the parents below covers the whole price row:
    // coins on, and gold off since no gold price was given.
    EXPECT_EQ(gift->coinLabel->text(), "300");
    EXPECT_TRUE(gift->coinLabel->transform()->parent()->gameObject()->activeSelf());
    EXPECT_FALSE(gift->goldLabel->transform()->parent()->gameObject()->activeSelf());
    EXPECT_FALSE(GuiManager::lastMsg);

    EXPECT_FALSE(gift->gameObject()->scene() == engine::SceneManager::GetActiveScene());   // kept across loads
}

TEST_F(DialogCatalogue, UploadImageShowsThePicture) {
    auto picture = std::make_shared<engine::Texture2D>(2, 2);
    engine::GameObject* dialog = GuiManager::ShowUploadImageMessage(sender, picture);
    auto* image = dialog->transform()->Find("image")->gameObject()->GetComponent<engine::UITexture>();
    ASSERT_NE(image->material(), nullptr);
    // Compares pointers, so the dialog has to show the very texture that was passed and not a
    // copy.
    EXPECT_EQ(image->material()->mainTexture(), picture);
    EXPECT_EQ(image->material()->shader(), engine::Shader::Find("Unlit/Transparent Colored"));
}

// Both methods still exist for their callers but make no dialog. Each logs the same line once,
// which gives the count of 2.
TEST_F(DialogCatalogue, UnusedEventDialogsShowNothing) {
    EXPECT_EQ(GuiManager::ShowCreateEventError("x"), nullptr);
    EXPECT_EQ(GuiManager::ShowCreateEventMessage(sender, "x"), nullptr);
    EXPECT_EQ(debugLog.CountExact("Is this used?!!!"), 2u);
}

} // namespace
