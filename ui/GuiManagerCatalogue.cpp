// GuiManager's dialog catalogue: each method hands its arguments to the dialog builder.
#include <exception>

#include "core/Debug.h"
#include "core/EncryptedPlayerPrefs.h"
#include "core/ZDUtiles.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/Shader.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UITexture.h"
#include "profile/DailyReward.h"
#include "profile/JQWeeklyRewards.h"
#include "profile/LevelUpPopup.h"
#include "profile/RewardClaimGui.h"
#include "social/BuyGiftMessage.h"
#include "social/GiftCarButton.h"
#include "ui/DialogBuilder.h"
#include "ui/GuiManager.h"
#include "ui/Translations.h"
#include "ui/UICheckboxDynamic.h"
#include "ui/UILabelDynamic.h"

using Obj = engine::GameObject*;

namespace {

// The common path for the catalogue: the method's own name selects the dialog in the builder, so
// the string must match the builder's entry and not merely the C++ name. The texts are positional,
// in the order the calling method lists them. No callbacks are passed, and -1 fills the field that
// ShowConnecting uses for its delay.
Obj Show(const char* method, Obj sender = nullptr, std::vector<std::string> texts = {}) {
    return DialogBuilder::Show(method, {sender, std::move(texts), {}, -1.0f});
}

// For dialogs with one text and no sender.
Obj ShowText(const char* method, const std::string& text) { return Show(method, nullptr, {text}); }

// Turns a dialog object into its popup component. A null dialog gives null without a log, while a
// dialog that lacks the component is logged under its own name. In that second case the dialog
// stays on screen although the caller gets null.
template <class T>
T* ComponentOf(Obj dialog) {
    if (!dialog) return nullptr;
    T* component = dialog->GetComponent<T>();
    if (!component) Debug::LogError(dialog->name() + " has no popup component");
    return component;
}

Obj Unused(const std::string&) {
    Debug::LogError("Is this used?!!!");
    return nullptr;
}

} // namespace

// ---- account, confirmation and input dialogs

Obj GuiManager::ShowEnterNameMessage(Obj s, const std::string& defaultName) { return Show("ShowEnterNameMessage", s, {defaultName}); }
// defaultInput goes in as text 0. The other methods with a single string do the same, so what the
// string means is settled by the builder's entry for that method.
Obj GuiManager::ShowEnterEmailMessage(Obj s, const std::string& defaultInput) { return Show("ShowEnterEmailMessage", s, {defaultInput}); }
Obj GuiManager::ShowCaptchaMessage(Obj s, const std::string& captcha) { return Show("ShowCaptchaMessage", s, {captcha}); }
Obj GuiManager::ShowEditPlayerNameConfirm(Obj s) { return Show("ShowEditPlayerNameConfirm", s); }
Obj GuiManager::ShowEditPlayerName(Obj s, const std::string& defaultName) { return Show("ShowEditPlayerName", s, {defaultName}); }
Obj GuiManager::ShowEditEmail(Obj s, const std::string& defaultEmail) { return Show("ShowEditEmail", s, {defaultEmail}); }
Obj GuiManager::ShowEnterPasswordMessage(Obj s) { return Show("ShowEnterPasswordMessage", s); }
Obj GuiManager::ShowOverrideReplayConfirmation(Obj s) { return Show("ShowOverrideReplayConfirmation", s); }
Obj GuiManager::ShowDeleteReplayConfirmation(Obj s) { return Show("ShowDeleteReplayConfirmation", s); }
Obj GuiManager::ShowInGameExitConfirmation(Obj s) { return Show("ShowInGameExitConfirmation", s); }
Obj GuiManager::ShowSaveConfirmation(Obj s) { return Show("ShowSaveConfirmation", s); }
Obj GuiManager::ShowDeleteConfirmation(Obj s) { return Show("ShowDeleteConfirmation", s); }

// Opens the dialog first and fills in the picture afterwards, because the builder's request
// carries only texts and callbacks. A null return means no dialog; a dialog without the picture is
// still returned and can be answered.
Obj GuiManager::ShowUploadImageMessage(Obj s, std::shared_ptr<engine::Texture> image) {
    Obj dialog = Show("ShowUploadImageMessage", s);
    if (!dialog) return nullptr;
    // The child is found by name, so renaming "image" in the template breaks the link. A missing
    // child and a child without a texture widget lead to the same error.
    engine::GameObject* child = ZDUtiles::findChildByName(dialog, "image");
    auto* widget = child ? child->GetComponent<engine::UITexture>() : nullptr;
    if (!widget) {
        Debug::LogError(dialog->name() + " has no picture named image");
        return dialog;
    }
    // A new material is made for each call, so setting this picture does not change a material
    // that other widgets share.
    auto material = std::make_shared<engine::Material>(engine::Shader::Find("Unlit/Transparent Colored"));
    // The caller's pointer is moved on into the material, so image must not be used after this
    // line.
    material->SetMainTexture(std::move(image));
    widget->SetMaterial(material);
    return dialog;
}

Obj GuiManager::SelectYourFootballTeam(Obj s) { return Show("SelectYourFootballTeam", s); }
Obj GuiManager::ShowYouMustSignToGameCenter(Obj s) { return Show("ShowYouMustSignToGameCenter", s); }
Obj GuiManager::ShowYouMustSignIn(Obj s) { return Show("ShowYouMustSignIn", s); }
// Message is text 0 and time is text 1; swapping them would swap them in the dialog.
Obj GuiManager::ShowBanMessage(Obj s, const std::string& message, const std::string& time) { return Show("ShowBanMessage", s, {message, time}); }
Obj GuiManager::ShowSignOutConfirmation(Obj s) { return Show("ShowSignOutConfirmation", s); }
Obj GuiManager::ShowEmailNotSupported() { return Show("ShowEmailNotSupported"); }
Obj GuiManager::ShowProfileIsReloaded(Obj s) { return Show("ShowProfileIsReloaded", s); }
Obj GuiManager::ShowLogoutGameCenter() { return Show("ShowLogoutGameCenter"); }
Obj GuiManager::ShowNameSuccessfullyUpdated() { return Show("ShowNameSuccessfullyUpdated"); }

Obj GuiManager::ShowMultiplayerNotSupported(Obj s, const std::string& action) {
    // The stored text wins whenever it is not empty. A missing key and a stored empty string both
    // lead to the fallback below.
    std::string text = EncryptedPlayerPrefs::GetString("MultiplayerMessage", "");
    if (text.empty()) text = "Performance maybe low on your device!";
    // The chosen message is text 0 and action is text 1.
    return Show("ShowMultiplayerNotSupported", s, {text, action});
}

Obj GuiManager::ShowChineseSelection() { return Show("ShowChineseSelection"); }
Obj GuiManager::ShowGameIsNotReadyInOfflineMode(Obj s) { return Show("ShowGameIsNotReadyInOfflineMode", s); }
Obj GuiManager::ShowGameIsNotReadyInOfflineMode_ios(Obj s) { return Show("ShowGameIsNotReadyInOfflineMode_ios", s); }
Obj GuiManager::ShowConnectThenTryAgain(Obj s) { return Show("ShowConnectThenTryAgain", s); }
Obj GuiManager::ShowServerNotRespondingTryLater(Obj s) { return Show("ShowServerNotRespondingTryLater", s); }
Obj GuiManager::ShowNotValidCar() { return Show("ShowNotValidCar"); }
Obj GuiManager::ShowCustomMessage(const std::string& message) { return ShowText("ShowCustomMessage", message); }

Obj GuiManager::ShowProfileConflict(Obj, const std::string&, const std::string&, const std::string&, const std::string&,
                                    const std::string&, const std::string&) {
    return nullptr;
}

// ---- chat, friends and club dialogs

Obj GuiManager::RoomJoinConfirmation(const std::string& playerName, Callback onOk, Callback onNo) {
    // Calls the builder directly because Show cannot carry callbacks. The order matters: onOk is
    // callback 0 and onNo is callback 1. Both are moved, so the request takes over whatever they
    // captured, and no sender is involved.
    return DialogBuilder::Show("RoomJoinConfirmation", {nullptr, {playerName}, {std::move(onOk), std::move(onNo)}, -1.0f});
}

Obj GuiManager::ShowReportMessage(Obj s) { return Show("ShowReportMessage", s); }
// p is the player's name and becomes text 0, as in the other dialogs here that take a name alone.
Obj GuiManager::ShowMuteMessage(Obj s, const std::string& p) { return Show("ShowMuteMessage", s, {p}); }
Obj GuiManager::ShowAddFriendMessage(Obj s, const std::string& p) { return Show("ShowAddFriendMessage", s, {p}); }
Obj GuiManager::ShowDeleteChatMessage(Obj s, const std::string& p) { return Show("ShowDeleteChatMessage", s, {p}); }
Obj GuiManager::ShowDeleteFriendMessage(Obj s, const std::string& p) { return Show("ShowDeleteFriendMessage", s, {p}); }
Obj GuiManager::ShowMuteFriendMessage(Obj s, const std::string& p) { return Show("ShowMuteFriendMessage", s, {p}); }
Obj GuiManager::ShowBlockFriendMessage(Obj s, const std::string& p) { return Show("ShowBlockFriendMessage", s, {p}); }
Obj GuiManager::ShowUserIsBlockedMessage(Obj s, const std::string& p) { return Show("ShowUserIsBlockedMessage", s, {p}); }

// Opens the dialog with the input's starting text as text 0 and the player's name as text 1, then
// adjusts its checkbox. A dialog without a checkbox is returned unchanged and nothing is logged.
Obj GuiManager::ShowPrivateMessage(Obj s, const std::string& defaultInput, const std::string& playerName,
                                   bool friendRequest) {
    Obj dialog = Show("ShowPrivateMessage", s, {defaultInput, playerName});
    if (!dialog) return nullptr;
    // The checkbox is looked up before it is hidden below. The false argument leaves inactive
    // children out of the search, so only one that is active in the template is found.
    UICheckboxDynamic* checkbox = dialog->GetComponentInChildren<UICheckboxDynamic>(false);
    if (checkbox) {
        checkbox->gameObject()->SetActive(friendRequest);
        // Starts unticked whatever the template holds. A hidden checkbox keeps its value, since
        // nothing here changes it.
        if (friendRequest) checkbox->SetValue(false, false);
    }
    return dialog;
}

Obj GuiManager::ShowInviteMessage(Obj s, const std::string& p) { return Show("ShowInviteMessage", s, {p}); }
Obj GuiManager::ShowChallengeMessage(Obj s, const std::string& p) { return Show("ShowChallengeMessage", s, {p}); }
Obj GuiManager::ShowJoinMessage(Obj s, const std::string& p) { return Show("ShowJoinMessage", s, {p}); }
Obj GuiManager::ShowGiftSendConfirmation(Obj s, const std::string& p) { return Show("ShowGiftSendConfirmation", s, {p}); }
Obj GuiManager::ShowKickPlayerFromClubConfirmation(Obj s, const std::string& p) { return Show("ShowKickPlayerFromClubConfirmation", s, {p}); }
Obj GuiManager::ShowNoMemberSelected() { return Show("ShowNoMemberSelected"); }
Obj GuiManager::ShowReportImageConfirmation(Obj s) { return Show("ShowReportImageConfirmation", s); }
Obj GuiManager::ShowReportNameConfirmation(Obj s) { return Show("ShowReportNameConfirmation", s); }
Obj GuiManager::ShowLeaveClubConfirmation(Obj s) { return Show("ShowLeaveClubConfirmation", s); }
Obj GuiManager::ShowReportClubConfirmation(Obj s) { return Show("ShowReportClubConfirmation", s); }
Obj GuiManager::ShowClubRules(Obj s) { return Show("ShowClubRules", s); }
Obj GuiManager::ShowYouAreNotInClubMessage() { return Show("ShowYouAreNotInClubMessage"); }
// The error text is passed on untranslated, unlike the reply in ShowReportPlayerMessage.
Obj GuiManager::ShowCreateClubError(const std::string& e) { return ShowText("ShowCreateClubError", e); }
Obj GuiManager::ShowCreateClubMessage(Obj s, const std::string& m) { return Show("ShowCreateClubMessage", s, {m}); }
Obj GuiManager::ShowGetClubInfoMessage(const std::string& m) { return ShowText("ShowGetClubInfoMessage", m); }
Obj GuiManager::ShowJoinClubError(const std::string& e) { return ShowText("ShowJoinClubError", e); }
Obj GuiManager::ShowToggleLockClubError(const std::string& e) { return ShowText("ShowToggleLockClubError", e); }
Obj GuiManager::ShowClubKickError(const std::string& e) { return ShowText("ShowClubKickError", e); }
// The service's thanks in the player's language where the table knows it.
Obj GuiManager::ShowReportPlayerMessage(const std::string& e) {
    // Translated here and not by the caller, so the service's raw reply can be passed straight in.
    return ShowText("ShowReportPlayerMessage", Translations::Translate(e));
}
Obj GuiManager::ShowWrongPasswordMessage() { return Show("ShowWrongPasswordMessage"); }
Obj GuiManager::ShowWrongPasswordLength() { return Show("ShowWrongPasswordLength"); }
Obj GuiManager::ShowNoPlayerFound(Obj s) { return Show("ShowNoPlayerFound", s); }
Obj GuiManager::ShowPMError(Obj s) { return Show("ShowPMError", s); }
Obj GuiManager::ShowHowToUseInvite() { return Show("ShowHowToUseInvite"); }
Obj GuiManager::ShowHowToUseChallenge() { return Show("ShowHowToUseChallenge"); }
Obj GuiManager::ShowHowToUseMute() { return Show("ShowHowToUseMute"); }
Obj GuiManager::ShowNoWhatsup() { return Show("ShowNoWhatsup"); }
Obj GuiManager::ShowCreateEventError(const std::string& error) { return Unused(error); }
Obj GuiManager::ShowCreateEventMessage(Obj, const std::string& eventTitle) { return Unused(eventTitle); }

// ---- store, reward and fuel dialogs

Obj GuiManager::ShowBuyGUI(Obj s, const std::string& gui) { return Show("ShowBuyGUI", s, {gui}); }
// title is sent as text 0 and no item is looked up here, so callers supply the wording.
Obj GuiManager::ShowBuyWheelGUI(Obj s, const std::string& title) { return Show("ShowBuyWheelGUI", s, {title}); }
Obj GuiManager::ShowBuyPropsGUI(Obj s, const std::string& title) { return Show("ShowBuyPropsGUI", s, {title}); }
Obj GuiManager::ShowWheelGUI(Obj s, const std::string& title) { return Show("ShowWheelGUI", s, {title}); }
Obj GuiManager::ShowPropsGUI(Obj s, const std::string& title) { return Show("ShowPropsGUI", s, {title}); }
Obj GuiManager::ShowFuelRefill(Obj s) { return Show("ShowFuelRefill", s); }
Obj GuiManager::ShowFuelFull(Obj s) { return Show("ShowFuelFull", s); }
Obj GuiManager::ShowNoFuelMessage(Obj s) { return Show("ShowNoFuelMessage", s); }
Obj GuiManager::ShowFreeNos() { return Show("ShowFreeNos"); }
Obj GuiManager::ShowItemClaimConfirmation(Obj s, const std::string& itemName) { return Show("ShowItemClaimConfirmation", s, {itemName}); }
Obj GuiManager::ShowWeeklyRules(Obj s) { return Show("ShowWeeklyRules", s); }
Obj GuiManager::ShowClaimFailed(Obj s) { return Show("ShowClaimFailed", s); }
Obj GuiManager::ShowFailedToGetRewards(Obj s) { return Show("ShowFailedToGetRewards", s); }
Obj GuiManager::ShowDontSkipVideoAd() { return Show("ShowDontSkipVideoAd"); }
Obj GuiManager::ShowNoAdAvailable() { return Show("ShowNoAdAvailable"); }
Obj GuiManager::ShowYouGotNosFromVideoAd() { return Show("ShowYouGotNosFromVideoAd"); }
Obj GuiManager::ShowYouGotFuelFromVideoAd() { return Show("ShowYouGotFuelFromVideoAd"); }
// The number is turned into plain decimal text without grouping: 1500 becomes "1500".
Obj GuiManager::ShowYouGotCoinsFromVideoAd(int count) { return ShowText("ShowYouGotCoinsFromVideoAd", std::to_string(count)); }
Obj GuiManager::ShowGoogleInAppDebugLabel(Obj s, const std::string& label) { return Show("ShowGoogleInAppDebugLabel", s, {label}); }
Obj GuiManager::ShowPurchaseFailedError(Obj s, const std::string& error) { return Show("ShowPurchaseFailedError", s, {error}); }
Obj GuiManager::ShowShortOfCreditsError(Obj s) { return Show("ShowShortOfCreditsError", s); }
Obj GuiManager::ShowShortOfGoldError(Obj s) { return Show("ShowShortOfGoldError", s); }
// onOk takes the text 0 position although it is named like a handler; nothing in this method calls
// it.
Obj GuiManager::ShowPurchaseSuccessful(Obj s, const std::string& onOk) { return Show("ShowPurchaseSuccessful", s, {onOk}); }
Obj GuiManager::ShowCongratulationsYouOwn(Obj s, const std::string& itemName) { return Show("ShowCongratulationsYouOwn", s, {itemName}); }
Obj GuiManager::ShowCongratulationsYouUnlocked(const std::string& carName) { return ShowText("ShowCongratulationsYouUnlocked", carName); }

// The level and the gems go in twice over: as texts for display, level first, and the gems again
// as a number on the popup. For level 7 with 20 gems the texts are "7" and "20" and the popup's
// gems field is 20.
LevelUpPopup* GuiManager::ShowLevelUp(int level, int gems) {
    auto* popup = ComponentOf<LevelUpPopup>(Show("ShowLevelUp", nullptr, {std::to_string(level), std::to_string(gems)}));
    // Set after the dialog is built, so code that runs while it is being built does not see the
    // value yet.
    if (popup) popup->gems = gems;
    return popup;
}

// Works like ShowLevelUp with one amount: the text shows it and the popup's coin field keeps it as
// a number. Both come from the same argument, so what is shown and what is stored agree.
JQWeeklyFriendReward* GuiManager::ShowWeeklyFriendReward(int coin) {
    auto* popup = ComponentOf<JQWeeklyFriendReward>(ShowText("ShowWeeklyFriendReward", std::to_string(coin)));
    if (popup) popup->coin = coin;
    return popup;
}

// Same steps as the friend reward, with its own dialog and popup type. The popup types are looked
// up separately, so the wrong component on the template gives a logged null.
JQWeeklyCountryReward* GuiManager::ShowWeeklyCountryReward(int coin) {
    auto* popup = ComponentOf<JQWeeklyCountryReward>(ShowText("ShowWeeklyCountryReward", std::to_string(coin)));
    if (popup) popup->coin = coin;
    return popup;
}

JQWeeklyOverallReward* GuiManager::ShowWeeklyOverallReward(int coin) {
    auto* popup = ComponentOf<JQWeeklyOverallReward>(ShowText("ShowWeeklyOverallReward", std::to_string(coin)));
    // This popup type keeps its amount in gems, where the other two weekly rewards use coin.
    if (popup) popup->gems = coin;
    return popup;
}

DailyReward* GuiManager::ShowDailyReward(int day) {
    auto* popup = ComponentOf<DailyReward>(Show("ShowDailyReward"));
    // The day reaches the popup only through SetDay, since the dialog is built without any texts.
    if (popup) popup->SetDay(day);
    return popup;
}

RewardClaimGui* GuiManager::ShowRewardClaim() {
    Debug::LogError("should not come here ??????????");
    Obj screen = SetGui(std::string("claim_reward"), "");
    return screen ? ComponentOf<RewardClaimGui>(screen) : nullptr;
}

// Does not use the dialog builder: it loads the template, sets the component up and pushes the
// dialog into the tree itself. Setup comes before the push, so the popup has its icon, count and
// prices by the time it becomes a screen of the tree.
BuyGiftMessage* GuiManager::ShowBuyGiftMessage(engine::Component* caller, const std::string& icon, int count,
                                               int coinPrice, int goldPrice) {
    // Runs before the load, so if the template is missing the earlier screens are already closed
    // and null is returned.
    ClearGui();
    Obj dialog = createGui("Messages/BuyGiftMessage");
    if (!dialog) return nullptr;
    // Takes the object out of the engine's own clean-up at a scene change. It still becomes a root
    // of the tree and is closed through it.
    engine::DontDestroyOnLoad(dialog);
    auto* gift = ComponentOf<BuyGiftMessage>(dialog);
    // The cast gives null both for a null caller and for a component of another type, and Setup
    // then receives null.
    if (gift) gift->Setup(dynamic_cast<GiftCarButton*>(caller), icon, count, coinPrice, goldPrice);
    // Pushed even when the component was not found, so the dialog can be visible while the
    // returned pointer is null.
    PushGui(dialog, "");
    return gift;
}

// ---- waiting indicators

Obj GuiManager::ShowProgress(const std::string& text) { return ShowText("ShowProgress", text); }
// The sender parameter is unnamed because it is dropped: Show gets its default null sender. The
// same holds for the other indicators below that take one.
Obj GuiManager::ShowLoadingTopPlayers(Obj) { return Show("ShowLoadingTopPlayers"); }
Obj GuiManager::ShowNoStateToShow(Obj) { return Show("ShowNoStateToShow"); }
Obj GuiManager::ShowCreatingEvent(Obj) { return Show("ShowCreatingEvent"); }
Obj GuiManager::ShowUpgradingEvent(Obj) { return Show("ShowUpgradingEvent"); }
Obj GuiManager::ShowJoiningClub(Obj) { return Show("ShowJoiningClub"); }
Obj GuiManager::ShowLeavingClub(Obj) { return Show("ShowLeavingClub"); }
Obj GuiManager::ShowKickingPlayer(Obj) { return Show("ShowKickingPlayer"); }
Obj GuiManager::ShowReportingPlayer(Obj) { return Show("ShowReportingPlayer"); }
Obj GuiManager::ShowLoadingImage(Obj) { return Show("ShowLoadingImage"); }
Obj GuiManager::ShowPleaseWait(Obj) { return Show("ShowPleaseWait"); }
// Gives the same dialog as the overload with a sender, which ignores its argument.
Obj GuiManager::ShowPleaseWait() { return Show("ShowPleaseWait"); }
Obj GuiManager::ShowConnectingToServer(Obj) { return Show("ShowConnectingToServer"); }
Obj GuiManager::ShowFetchingData(Obj) { return Show("ShowFetchingData"); }
Obj GuiManager::ShowChangingClubState(Obj) { return Show("ShowChangingClubState"); }

// Builds the request by hand to fill the last field with deleteAfter. Show would always put -1
// there.
Obj GuiManager::ShowConnecting(float deleteAfter) {
    return DialogBuilder::Show("ShowConnecting", {nullptr, {}, {}, deleteAfter});
}

Obj GuiManager::ShowConnectingSmallIcon(float deleteAfter) {
    // The same request as ShowConnecting under another dialog name.
    return DialogBuilder::Show("ShowConnectingSmallIcon", {nullptr, {}, {}, deleteAfter});
}

// ---- banners

void GuiManager::AttachBanner(engine::GameObject* banner, engine::Transform* anchor) {
    // The banner is not destroyed in this case. It stays without the parent, and the caller still
    // keeps it in its slot.
    if (!anchor) {
        Debug::LogError("GuiManager : the message label has no parent for " + banner->name());
        return;
    }
    engine::Transform* t = banner->transform();
    // The local values are read before the parent changes and written back afterwards, so the
    // banner sits relative to the anchor as the template was laid out. A banner at local (0, 120,
    // 0) ends at local (0, 120, 0) under the anchor, wherever the anchor is in the world.
    const auto position = t->localPosition();
    const auto rotation = t->localRotation();
    const auto scale = t->localScale();
    t->SetParent(anchor, false);
    t->SetLocalPosition(position);
    t->SetLocalRotation(rotation);
    t->SetLocalScale(scale);
}

namespace {

// Walks up from the banner anchor label: 1 gives its parent, 2 its grandparent. Null when there is
// no label or when the hierarchy ends before that many levels, and AttachBanner then logs the
// problem.
engine::Transform* AnchorAbove(GuiManager& manager, int levels) {
    if (!manager.message) return nullptr;
    engine::Transform* t = manager.message->transform();
    for (int i = 0; i < levels && t; ++i) t = t->parent();
    return t;
}

} // namespace

// Shows the banner whose template is "Messages/" plus label, so label is part of a resource name
// and not display text: "RoomIsFull" loads "Messages/RoomIsFull".
Obj GuiManager::ShowLabelMesasge(const std::string& label) {
    GuiManager* manager = instance();
    // Tested before the old banner is destroyed, so without a manager the current banner stays as
    // it is.
    if (!manager) return nullptr;
    // The old banner goes even if the new template then fails to load. Its destruction happens at
    // the end of the frame, so both can exist until then.
    DestroyLastLabel();
    Obj banner = createGui("Messages/" + label);
    if (!banner) {
        Debug::LogError("Can not load (Messages/" + label + ")");
        return nullptr;
    }
    AttachBanner(banner, AnchorAbove(*manager, 1));
    // Stored so that the next text banner can remove this one.
    lastLabel = banner;
    return banner;
}

Obj GuiManager::ShowCustomLabelMesasge(const std::string& text) {
    return ShowCustomLabelMesasge(text, engine::Color(1.0f, 1.0f, 1.0f, 1.0f));
}

// Shows free text on one fixed template, unlike ShowLabelMesasge, which has a template for each
// message. It shares the lastLabel slot with that method, so either kind of banner replaces the
// other.
Obj GuiManager::ShowCustomLabelMesasge(const std::string& text, engine::Color color) {
    GuiManager* manager = instance();
    if (!manager) return nullptr;
    // Declared outside the try so that a banner made before an exception is still returned to the
    // caller.
    Obj banner = nullptr;
    try {
        DestroyLastLabel();
        banner = createGui("Messages/CustomLabelMessage");
        if (!banner) return nullptr;
        // The label is expected on the banner's root object. Without it the banner still appears,
        // with the text and colour of the template.
        if (auto* label = banner->GetComponent<engine::UILabel>()) {
            label->SetText(text);
            label->SetColor(color);
        } else {
            Debug::LogError(banner->name() + " has no label");
        }
        AttachBanner(banner, AnchorAbove(*manager, 1));
        lastLabel = banner;
    } catch (const std::exception& e) {
        Debug::LogException(e);
    }
    return banner;
}

// Works like ShowLabelMesasge but with its own folder, its own slot and an anchor one level
// higher. The previous achievement is destroyed before the load, so a missing template leaves none
// showing.
Obj GuiManager::ShowInGameAchievement(const std::string& label) {
    if (lastAch) engine::Destroy(lastAch.get());
    Obj banner = createGui("InGameAchievement/" + label);
    if (!banner) return nullptr;
    // Without a manager the banner is still created, stored and returned, only without a parent;
    // the text banners give up in that case.
    if (GuiManager* manager = instance()) AttachBanner(banner, AnchorAbove(*manager, 2));
    lastAch = banner;
    return banner;
}

// The page is copied straight from its template and kept in neither the tree nor a slot, so
// ClearGui and the DestroyLast methods do not reach it.
void GuiManager::ShowYouDontHaveSoccerArena() {
    const engine::GameObject* page = engine::Resources::LoadTemplate("SoccerArenaInfoPage");
    if (page) engine::Instantiate(page);
    else Debug::LogError("Can not find resource : SoccerArenaInfoPage");
}

// These shortcuts fix the template name in one place for their callers. They share the lastLabel
// slot, so calling ShowRoomIsFull and then ShowHighDelay leaves only the second banner. The
// returned object is dropped, and a failed load shows up only in the log.
void GuiManager::ShowServerStarted() { ShowLabelMesasge("ServerStarted"); }
void GuiManager::ShowDriftClubIsNotAvailableInOffline() { ShowLabelMesasge("DriftClubIsNotAvailableInOffline"); }
void GuiManager::ShowFriendsAreNotAvailableInOffline() { ShowLabelMesasge("FriendsAreNotAvailableInOffline"); }
void GuiManager::ShowDriftOnlineIsNotAvailableForOffline(const std::string&) { ShowLabelMesasge("DriftOnlineIsNotAvailableForOffline"); }
void GuiManager::CannotFindRoom() { ShowLabelMesasge("CannotFindRoom"); }
void GuiManager::ShowTimeLimitExceeded() { ShowLabelMesasge("TimeLimitExceeded"); }
void GuiManager::ShowGameIsOldVersion() { ShowLabelMesasge("GameIsOldVersion"); }
void GuiManager::ShowUpdateToJoin() { ShowLabelMesasge("UpdateToJoin"); }
void GuiManager::ShowRoomIsFull() { ShowLabelMesasge("RoomIsFull"); }
void GuiManager::ShowLessThanTwoMinutesLeft() { ShowLabelMesasge("LessThanTwoMinutesLeft"); }
void GuiManager::ShowProblemInConnectingServer() { ShowLabelMesasge("ProblemInConnectingServer"); }
void GuiManager::ShowFailedToJoinRoom() { ShowLabelMesasge("FailedToJoinRoom"); }
void GuiManager::ShowWaitingOtherPlayers() { ShowLabelMesasge("WaitingOtherPlayers"); }
void GuiManager::ShowHighDelay() { ShowLabelMesasge("HighDelay"); }
void GuiManager::ShowRestartGameToApplyChanges() { ShowLabelMesasge("RestartGameToApplyChanges"); }
