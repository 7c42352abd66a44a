/*
 * Runs the gifting screen, from the store server requests to the tabs that show their results. The
 * fetch fills three lists with the server's copy, and the pending count and availability check
 * read those lists without a request. A send lowers the local quantity and then fetches again,
 * while a claim changes the stored gift's status in place. Each operation raises its event after
 * its lists have changed, so listeners can read the new state directly. Some tab choices go
 * through a simulated click on the tab's button.
 */
#include "social/GiftingPage.h"

#include <algorithm>

#include "core/ConfigFile.h"
#include "core/Debug.h"
#include "core/GameConfig.h"
#include "core/PlayerPrefsWrapper.h"
#include "core/RequestManager.h"
#include "core/ZDUtiles.h"
#include "engine/GameObject.h"
#include "engine/WebRequest.h"
#include "garage/ToggleUnlockButton.h"
#include "social/InboxManager.h"
#include "ui/GuiManager.h"

// Set in OnCreate and cleared in OnDestroyed, so Instance() returns null outside that span.
engine::Ref<GiftingPage> GiftingPage::instance_;

namespace {

// Missing or 0 means the info has not been shown yet; Show stores 1 after its first click.
constexpr const char* kFirstShowKey = "GiftInfoShowFirstTime";

// Both branches add the same three fields, and the flag changes just their order. The inventory
// request puts the bundle last; send and claim put the access token last.
engine::WebForm GiftForm(bool bundleLast) {
    engine::WebForm form;
    form.AddField("userID", ConfigFile::UserId());
    if (bundleLast) {
        form.AddField("accessToken", ConfigFile::UserToken());
        form.AddField("bundle", GameConfig::bundleIdentifier());
    } else {
        form.AddField("bundle", GameConfig::bundleIdentifier());
        form.AddField("accessToken", ConfigFile::UserToken());
    }
    return form;
}

void SetActive(const engine::Ref<engine::GameObject>& go, bool active) {
    if (go) go->SetActive(active);
}

// DontRequireReceiver lets the message reach an object that has no OnClick handler without that
// counting as an error.
void Click(const engine::Ref<engine::GameObject>& go) {
    if (go) go->SendMessage("OnClick", engine::SendMessageOptions::DontRequireReceiver);
}

// Ids match regardless of case, so "Car_A" equals "car_a". A missing id compares as an empty
// string.
bool SameId(const Text& a, const std::string& b) { return ZDUtiles::ToLower(a.value_or("")) == ZDUtiles::ToLower(b); }

} // namespace

GiftingPage::GiftingPage() {
    RegisterMessage("OnBack", &GiftingPage::OnBack);
    RegisterMessage("OnLogs", &GiftingPage::OnLogs);
    RegisterMessage("OnGift", &GiftingPage::OnGift);
    RegisterMessage("OnGiftNos", &GiftingPage::OnGiftNos);
    RegisterMessage("OnGiftProps", &GiftingPage::OnGiftProps);
}

GiftingPage* GiftingPage::Instance() { return instance_.get(); }

void GiftingPage::OnCreate() { instance_ = this; }

// The first fetch starts while the interface is hidden, so the pending count does not depend on
// the page having been opened.
void GiftingPage::OnStart() {
    GetGiftingCars();
    SetActive(guiCamera, false);
}

// The check keeps a newer page registered when an older one is destroyed after it.
void GiftingPage::OnDestroyed() {
    if (instance_.get() == this) instance_ = nullptr;
}

void GiftingPage::RemapReferences(const engine::ReferenceMap& map) {
    map.Remap(guiCamera);
    map.Remap(carList);
    map.Remap(nosList);
    map.Remap(propsList);
    map.Remap(friendsList);
    map.Remap(giftRequestPage);
    map.Remap(giftInfoButton);
    map.Remap(giftButton);
    map.Remap(LogButton);
}

// The opening steps shared by both entry points. No list is shown here; the caller follows with a
// click on a tab button.
void GiftingPage::Open() {
    GuiManager::ClearGui();
    SetActive(guiCamera, true);
    SetActive(carList, false);
    SetActive(friendsList, false);
    SetActive(giftRequestPage, false);
}

void GiftingPage::Show() {
    Open();
    // The count comes from the last lists held, since Show does not fetch. One pending gift is
    // enough to open the log, and zero opens the gift tab.
    Click(totalPendingGiftsCount() > 0 ? LogButton : giftButton);
    if (PlayerPrefsWrapper::GetInt(kFirstShowKey, 0) == 0) {
        Click(giftInfoButton);
        PlayerPrefsWrapper::SetInt(kFirstShowKey, 1);
    }
}

void GiftingPage::ShowClubGift(const DriftClubMember& clubMember) {
    // Stored before the page opens so that the recipient is already in place when the click is
    // handled. It stays set until Hide.
    clubGift = clubMember;
    Open();
    Click(giftButton);
}

void GiftingPage::Hide() {
    SetActive(guiCamera, false);
    clubGift.reset();
}

// Back has two levels: from the friends list it returns to the car list, and from anywhere else it
// closes the page.
void GiftingPage::OnBack() {
    if (friendsList && friendsList->activeSelf()) {
        friendsList->SetActive(false);
        SetActive(carList, true);
        return;
    }
    Hide();
}

void GiftingPage::OnLogs() { SetActive(friendsList, false); }

// This method and the next two each hide the other three lists before showing their own, so a tab
// switch leaves one of the four active.
void GiftingPage::OnGift() {
    SetActive(friendsList, false);
    SetActive(nosList, false);
    SetActive(propsList, false);
    SetActive(carList, true);
}

void GiftingPage::OnGiftNos() {
    SetActive(friendsList, false);
    SetActive(propsList, false);
    SetActive(carList, false);
    SetActive(nosList, true);
}

void GiftingPage::OnGiftProps() {
    SetActive(friendsList, false);
    SetActive(nosList, false);
    SetActive(carList, false);
    SetActive(propsList, true);
}

// The first record with a matching id decides. A record with quantity 0 gives false, the same as
// no record.
bool GiftingPage::IsInventoryItemAvailable(const std::string& itemId) const {
    auto it = std::find_if(MyItems.begin(), MyItems.end(),
                           [&](const InventoryItem& item) { return SameId(item.produdctID, itemId); });
    return it != MyItems.end() && it->quantity > 0;
}

int GiftingPage::totalPendingGiftsCount() const {
    return static_cast<int>(std::count_if(ReceiveItems.begin(), ReceiveItems.end(),
                                          [](const GiftRequest& g) { return g.status == STATUS_PENDING; }));
}

void GiftingPage::GetGiftingCars() { StartRoutine(FetchRoutine()); }
// The request is passed by value down to the routine, which keeps its own copy while it waits; the
// caller's object need not outlive the call.
void GiftingPage::SendGift(GiftRequest req) { StartRoutine(SendRoutine(std::move(req))); }
void GiftingPage::ClaimGift(int giftId, int status) { StartRoutine(ClaimRoutine(giftId, status)); }

// On a transport error, an unreadable reply or an error in the reply, the old lists stay as they
// are. The server's own error is shown to the player, the other two are just logged.
engine::Routine GiftingPage::FetchRoutine() {
    auto request = RequestManager::Get(ConfigFile::STORE_SERVER() + "get_inventory.jsp", GiftForm(true));
    co_await request->Send();
    if (!request->error().empty()) {
        Debug::Log("GetGiftingCars error " + request->error());
        co_return;
    }
    Debug::Log("get_inventory reply : " + request->text());
    const auto reply = ReadIMRecord<InventoryReply>(request->text());
    if (!reply) {
        Debug::LogError("GetGiftingCars : the reply cannot be read");
        co_return;
    }
    if (!reply->error.empty()) {
        Debug::Log("GetGiftingCars : " + reply->error);
        GuiManager::ShowCustomMessage(reply->error);
        co_return;
    }
    // The lists are replaced in order; one missing stops the rest.
    if (!reply->items) { Debug::LogError("GetGiftingCars : the reply has no items"); co_return; }
    MyItems = *reply->items;
    if (!reply->receiveRequests) { Debug::LogError("GetGiftingCars : the reply has no receiveRequests"); co_return; }
    ReceiveItems = *reply->receiveRequests;
    if (!reply->requests) { Debug::LogError("GetGiftingCars : the reply has no requests"); co_return; }
    SentItems = *reply->requests;
    // Raised once all three lists are replaced. A reply without requests, for example, leaves new
    // MyItems and ReceiveItems beside the old SentItems, and listeners are not told.
    OnReceiveItems.Raise();
}

engine::Routine GiftingPage::SendRoutine(GiftRequest req) {
    GuiManager::ShowPleaseWait();
    Debug::Log("gifting car  " + req.ToJson());
    engine::WebForm form = GiftForm(false);
    form.AddField("productID", req.productID.value_or(""));
    form.AddField("to", req.to.value_or(""));
    form.AddField("message", req.message.value_or(""));
    form.AddField("fromName", req.fromName.value_or(""));
    form.AddField("toName", req.toName.value_or(""));
    auto request = RequestManager::Get(ConfigFile::STORE_SERVER() + "gift_send.jsp", form);
    co_await request->Send();
    // The wait message is closed before the result is examined, so each exit below leaves it
    // closed.
    GuiManager::DestroyLastProgress();
    if (!request->error().empty()) {
        Debug::LogError("gift_send " + request->error());
        GuiManager::ShowCustomMessage(request->error());
        co_return;
    }
    Debug::Log("---- GiftCarToFriend Server reply ---" + request->text());
    const auto reply = ReadIMRecord<SendGiftReply>(request->text());
    // An unreadable reply is turned into an error text here, so the reply is known to exist once
    // the check below has passed.
    const std::string error = !reply ? "The gift reply cannot be read" : reply->error;
    if (!error.empty()) {
        Debug::LogError("gift_send " + error);
        GuiManager::ShowCustomMessage(error);
        co_return;
    }
    auto it = std::find_if(MyItems.begin(), MyItems.end(),
                           [&](const InventoryItem& item) { return SameId(item.produdctID, req.productID.value_or("")); });
    // Lowers the shown stock at once, for example from 3 to 2, until the fetch below brings the
    // server's figure.
    if (it != MyItems.end()) --it->quantity;
    // The page is back on the car tab before OnSend listeners run.
    OnGift();
    OnSend.Raise();
    GetGiftingCars();
    GuiManager::ShowCustomMessage("Gift Sent successfully");
}

engine::Routine GiftingPage::ClaimRoutine(int giftId, int status) {
    GuiManager::ShowPleaseWait();
    engine::WebForm form = GiftForm(false);
    form.AddField("giftID", std::to_string(giftId));
    form.AddField("status", std::to_string(status));
    auto request = RequestManager::Get(ConfigFile::STORE_SERVER() + "gift_response.jsp", form);
    co_await request->Send();
    GuiManager::DestroyLastProgress();
    if (!request->error().empty()) {
        Debug::LogError("gift_response " + request->error());
        GuiManager::ShowCustomMessage(request->error());
        co_return;
    }
    Debug::Log("---- ClaimGift Server reply ---" + request->text());
    const auto reply = ReadIMRecord<ResponseGiftReply>(request->text());
    const std::string error = !reply ? "The gift reply cannot be read" : reply->error;
    if (!error.empty()) {
        Debug::LogError("gift_response " + error);
        GuiManager::ShowCustomMessage(error);
        co_return;
    }
    GuiManager::ShowCustomMessage(reply->message);
    auto it = std::find_if(ReceiveItems.begin(), ReceiveItems.end(), [&](const GiftRequest& g) { return g.id == giftId; });
    // Changing the stored status lowers totalPendingGiftsCount without a fetch: with two gifts
    // pending, answering one leaves 1. This must come before the events below, whose listeners
    // recount. If the gift is no longer in the list, nothing is changed.
    if (it != ReceiveItems.end()) it->status = status;
    // An accepted gift can add a car, so the garage's list is requested again; a refusal changes
    // nothing there.
    if (status == STATUS_ACCEPTED && ToggleUnlockButton::Instance) ToggleUnlockButton::Instance->GetCarsFromServer();
    OnClaim.Raise();
    // The badge listens to this event; false makes it update its number without the animation.
    InboxManager::OnNewGiftRecieved.Raise(false);
}

ShowGiftingPage::ShowGiftingPage() { RegisterMessage("OnClick", &ShowGiftingPage::OnClick); }

void ShowGiftingPage::OnClick() {
    auto* page = GiftingPage::Instance();
    if (!page) {
        Debug::LogError("Gifting Page doesn't exit in the scene");
        return;
    }
    page->Show();
}
