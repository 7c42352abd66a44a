/*
 * Runs the item buttons of the gifting page. Refresh joins two sources: the store's price list,
 * looked up by inAppId, and the page's inventory, looked up by CarId. A click on a held item
 * records it in the page's selectedItemId, then either asks to confirm a gift to the preset club
 * member or swaps the car list for the friends list; an item not held leads to the buy message.
 * SetupGiftingList refreshes its buttons whenever the page reports a fetch or a send, and only
 * while it is active.
 */
#include "social/GiftCarButton.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "core/ConfigFile.h"
#include "core/Debug.h"
#include "core/PlayerPrefsWrapper.h"
#include "core/ZDUtiles.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/ui/UILabel.h"
#include "garage/CameraRotate.h"
#include "profile/InAppRecieptManager.h"
#include "social/GiftingPage.h"
#include "ui/GuiManager.h"

namespace {

// Ids are compared without regard to letter case, for prices and inventory alike.
bool SameText(const std::string& a, const std::string& b) { return ZDUtiles::ToLower(a) == ZDUtiles::ToLower(b); }

// A buy button shows only for a positive price, with the price on its "lable" child.
void ShowBuyButton(const engine::Ref<engine::GameObject>& button, int price) {
    if (!button) return;
    button->SetActive(price > 0);
    if (price <= 0) return;
    if (engine::Transform* t = button->transform()->Find("lable"))
        if (auto* label = t->gameObject()->GetComponent<engine::UILabel>()) label->SetText(std::to_string(price));
}

// Points into the page's MyItems, so the result must not be kept once that vector may grow.
const InventoryItem* HeldEntry(const GiftingPage& page, const std::string& id) {
    auto it = std::find_if(page.MyItems.begin(), page.MyItems.end(),
                           [&](const InventoryItem& item) { return SameText(item.produdctID.value_or(""), id); });
    return it == page.MyItems.end() ? nullptr : &*it;
}

} // namespace

GiftCarButton::GiftCarButton() {
    RegisterMessage("OnClick", &GiftCarButton::OnClick);
    RegisterMessage("OnBuyFromCoin", &GiftCarButton::OnBuyFromCoin);
    RegisterMessage("OnBuyFromGold", &GiftCarButton::OnBuyFromGold);
    RegisterMessage("DoSendGift", &GiftCarButton::DoSendGift);
    RegisterMessage("OnPress", &GiftCarButton::OnPress);
    RegisterMessage("OnSelectItem", &GiftCarButton::OnSelectItem);
    RegisterMessage("OnDrag", &GiftCarButton::OnDrag);
}

void GiftCarButton::OnCreate() {
    // A lock object that is already set wins; the child is searched only when there is none.
    if (!lockGui)
        if (engine::Transform* t = transform()->Find("Lock")) lockGui = t->gameObject();
}

void GiftCarButton::OnActivated() { StartRoutine(RefreshNextFrame()); }

// Waiting a frame lets ids and page state that are set later in the activation frame count in the
// refresh.
engine::Routine GiftCarButton::RefreshNextFrame() {
    co_await engine::NextFrame();
    Refresh();
}

void GiftCarButton::RemapReferences(const engine::ReferenceMap& map) {
    map.Remap(lockGui);
    map.Remap(buyFromCoinButton);
    map.Remap(buyFromGoldButton);
    map.Remap(countLabel);
}

// Points into the store's own list: use it at once and do not keep it past a change of
// ProductPriceFromServer.
const VMPrice* GiftCarButton::Price() const {
    InAppRecieptManager* store = InAppRecieptManager::Instance.get();
    if (!store) return nullptr;
    const auto& prices = store->ProductPriceFromServer;
    auto it = std::find_if(prices.begin(), prices.end(), [&](const VMPrice& p) { return SameText(p.productId, inAppId); });
    return it == prices.end() ? nullptr : &*it;
}

void GiftCarButton::Refresh() {
    const VMPrice* price = Price();
    // An empty price list is not reported, since then no product can be found; the error is for a
    // filled list that lacks this one.
    if (!price && InAppRecieptManager::Instance && !InAppRecieptManager::Instance->ProductPriceFromServer.empty())
        Debug::LogError("Item " + inAppId + " Not found");
    // Without a price entry both amounts are 0, which hides both buy buttons.
    ShowBuyButton(buyFromCoinButton, price ? price->coins : 0);
    ShowBuyButton(buyFromGoldButton, price ? price->gems : 0);

    // Prices are already set here, so they show even when there is no gifting page; only the count
    // and lock need it.
    const GiftingPage* page = GiftingPage::Instance();
    if (!page) return;
    const InventoryItem* held = HeldEntry(*page, CarId);
    engine::GameObject* count = countLabel ? countLabel->gameObject() : nullptr;
    // A held entry counts only with a positive quantity: quantity 3 shows "3" and hides the lock,
    // quantity 0 is treated like no entry.
    if (held && held->quantity > 0) {
        if (count && !count->activeSelf()) count->SetActive(true);
        if (countLabel) countLabel->SetText(std::to_string(held->quantity));
        if (lockGui && lockGui->activeSelf()) lockGui->SetActive(false);
    } else if (count && count->activeSelf()) {
        count->SetActive(false);
        if (lockGui && !lockGui->activeSelf()) lockGui->SetActive(true);
    }
}

void GiftCarButton::OnClick() {
    GiftingPage* page = GiftingPage::Instance();
    if (page && page->IsInventoryItemAvailable(CarId)) {
        // Set before either way of giving, because both DoSendGift methods, here and in the friend
        // rows, read the product from the page.
        page->selectedItemId = CarId;
        // With a club member preset the receiver is known, so the friends list is skipped. The
        // dialog gets this object, which has DoSendGift registered as a message.
        if (page->clubGift) {
            GuiManager::ShowGiftSendConfirmation(gameObject(), page->clubGift->name);
            return;
        }
        if (auto* list = GetComponentInParent<SetupGiftingList>()) list->gameObject()->SetActive(false);
        if (page->friendsList) page->friendsList->SetActive(true);
        return;
    }
    // Without a price entry the buy message is still shown, with both prices 0.
    const VMPrice* price = Price();
    GuiManager::ShowBuyGiftMessage(this, "gift/" + CarId, 0, price ? price->coins : 0, price ? price->gems : 0);
}

void GiftCarButton::OnBuyFromCoin() { Buy(false); }
void GiftCarButton::OnBuyFromGold() { Buy(true); }

void GiftCarButton::Buy(bool gems) {
    // The choice is recorded before the purchase starts, so it stands even if the store is missing
    // or the purchase fails.
    if (GiftingPage* page = GiftingPage::Instance()) page->selectedItemId = CarId;
    InAppRecieptManager* store = InAppRecieptManager::Instance.get();
    if (!store) {
        Debug::LogError("GiftCarButton : no store to buy " + inAppId);
        return;
    }
    // The store takes the products as JSON text: a CarId of "abc" becomes ["abc"].
    const std::string products = nlohmann::json::array({CarId}).dump();
    // The purchase may end after this button is destroyed. The callback therefore holds a Ref and
    // tests it, instead of capturing this, and looks the page up again.
    engine::Ref<GiftCarButton> self(this);
    auto onSuccess = [self] {
        GiftCarButton* button = self.get();
        GiftingPage* page = GiftingPage::Instance();
        if (page && button) {
            InventoryItem bought;
            bought.produdctID = button->inAppId;
            bought.quantity = 1;
            page->MyItems.push_back(bought);
            page->GetGiftingCars();
        }
        if (button) button->Refresh();
    };
    if (gems) store->BuyFromGems(inAppId, products, onSuccess, nullptr);
    else store->BuyFromCoins(inAppId, products, onSuccess, nullptr);
}

void GiftCarButton::DoSendGift() {
    GiftingPage* page = GiftingPage::Instance();
    // The page and the club member are checked again, since the confirmation leaves time for
    // either to go.
    if (!page || !page->clubGift) return;
    GiftRequest req;
    req.from = ConfigFile::UserId();
    req.fromName = PlayerPrefsWrapper::GetString("playerName", "");
    req.to = page->clubGift->profileID;
    req.toName = page->clubGift->name;
    req.productID = page->selectedItemId;
    page->SendGift(req);
}

// Extends the pause in the camera's turning but never shortens it: with 0.15 left from a press, a
// drag's 0.1 leaves 0.15. The scene search runs only when asked for, which OnPress does; the drag
// and select messages make do with a known camera.
void GiftCarButton::HoldCamera(float seconds, bool search) {
    CameraRotate* camera = CameraRotate::instance.get();
    if (!camera && search) camera = engine::FindObjectOfType<CameraRotate>();
    if (camera) camera->DisableRotating = std::max(camera->DisableRotating, seconds);
}

void GiftCarButton::OnPress(bool pressed) {
    if (pressed) HoldCamera(0.2f, true);
}
void GiftCarButton::OnSelectItem() { HoldCamera(0.2f, false); }
void GiftCarButton::OnDrag(engine::Vector2) { HoldCamera(0.1f, false); }

// ---- SetupGiftingList

void SetupGiftingList::Refresh() {
    if (!CarsView) return;
    for (GiftCarButton* button : CarsView->GetComponentsInChildren<GiftCarButton>(false)) button->Refresh();
}

// Takes the same path to the friends list as a button's own click, but has no club gift and no buy
// offer: an item not held is ignored.
void SetupGiftingList::OnClick(GiftCarButton* car) {
    GiftingPage* page = GiftingPage::Instance();
    if (!car || !page || !page->IsInventoryItemAvailable(car->CarId)) return;
    page->selectedItemId = car->CarId;
    if (page->carList) page->carList->SetActive(false);
    if (page->friendsList) page->friendsList->SetActive(true);
}

void SetupGiftingList::OnSelect(GiftCarButton*) {}

void SetupGiftingList::OnActivated() {
    // The handlers capture this, so the tokens must be reset before the list goes; OnDeactivated
    // does that, and activation subscribes anew.
    received_ = GiftingPage::OnReceiveItems.Subscribe([this] { Refresh(); });
    sent_ = GiftingPage::OnSend.Subscribe([this] { Refresh(); });
}

void SetupGiftingList::OnDeactivated() {
    received_.Reset();
    sent_.Reset();
}

void SetupGiftingList::RemapReferences(const engine::ReferenceMap& map) { map.Remap(CarsView); }
