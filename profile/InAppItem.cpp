/*
 * Ties a shop item to its lock picture, its dialogs and its purchase. A click chooses a dialog by
 * the kind of id and the unlock state, then fills in the server's prices. The two buy messages
 * pass the id to ToggleUnlockButton, and its UnlocksRefreshed event brings the item back to update
 * the lock and announce a finished purchase.
 */
#include "profile/InAppItem.h"

#include "core/Debug.h"
#include "core/PlayerPrefsWrapper.h"
#include "core/ZDUtiles.h"
#include "engine/ui/UILabel.h"
#include "garage/ToggleUnlockButton.h"
#include "paint/ProjectorNGUI.h"
#include "paint/PropsButton.h"
#include "paint/WheelButton.h"
#include "profile/InAppRecieptManager.h"
#include "ui/GuiManager.h"
#include "ui/Message.h"
#include "ui/MessageButton.h"

namespace {

// Hidden when the price is 0 or less, else shown with the price on its label "value".
void ShowPrice(MessageButton* button, int price) {
    if (!button) return;
    engine::GameObject* object = button->gameObject();
    if (price <= 0) {
        object->SetActive(false);
        return;
    }
    object->SetActive(true);
    if (auto* label = ZDUtiles::findChildByName<engine::UILabel>(object, "value", false)) label->SetText(std::to_string(price));
}

} // namespace

InAppItem::InAppItem() { RegisterMessages(); }

// Registers the messages for the new object and leaves out the subscription refreshed_, which the
// copy gets in its own OnActivated.
InAppItem::InAppItem(const InAppItem& other)
    : engine::Behaviour(other), id(other.id), lockGUI(other.lockGUI), unlock(other.unlock) {
    RegisterMessages();
}

void InAppItem::RegisterMessages() {
    // Messages are found by these texts, so renaming a method does not rename its message.
    RegisterMessage("OnClick", &InAppItem::OnClick);
    RegisterMessage("DoBuyWithCoins", &InAppItem::DoBuyWithCoins);
    RegisterMessage("DoBuyWithGems", &InAppItem::DoBuyWithGems);
}

bool InAppItem::isUnlocked() const {
    // A stored value counts only when it is exactly 1; a missing key or another number leaves the
    // item locked.
    return unlock || (PlayerPrefsWrapper::HasKey(id) && PlayerPrefsWrapper::GetInt(id, 0) == 1);
}

// Matches anywhere in the id, whereas IsProp accepts its text only at the start, because rfind
// from position 0 can match only there.
bool InAppItem::IsWheel() const { return id.find("jqs_wheel") != std::string::npos; }

bool InAppItem::IsProp() const { return id.rfind("jqs_props_", 0) == 0; }

void InAppItem::SetState() {
    if (lockGUI) lockGUI->SetActive(!isUnlocked());
}

engine::GameObject* InAppItem::OpenDialog() {
    const auto* wheel = GetComponent<WheelButton>();
    const auto* prop = GetComponent<PropsButton>();
    const std::string wheelName = wheel ? wheel->WheelName : "";
    const std::string propName = prop ? prop->propName : "";
    if (isUnlocked()) {
        GuiManager::DestroyLastMessage();
        if (IsWheel()) return GuiManager::ShowWheelGUI(gameObject(), wheelName);
        if (IsProp()) return GuiManager::ShowPropsGUI(gameObject(), propName);
        // An unlocked item that is neither wheel nor prop has no dialog; OnClick checks for this
        // null.
        return nullptr;
    }
    if (IsWheel()) return GuiManager::ShowBuyWheelGUI(gameObject(), wheelName);
    if (IsProp()) return GuiManager::ShowBuyPropsGUI(gameObject(), propName);
    return GuiManager::ShowBuyGUI(gameObject(), "Buy_" + id);
}

void InAppItem::OnClick() {
    const InAppRecieptManager* store = InAppRecieptManager::Instance.get();
    const VMPrice* price = store ? InAppStoreReplies::FindPrice(store->ProductPriceFromServer, id) : nullptr;
    const VMPrice known = price ? *price : VMPrice{};
    engine::GameObject* dialog = OpenDialog();
    if (dialog) {
        // Without a price from the server the dialog's buttons stay as they were created.
        if (price) {
            if (auto* message = dialog->GetComponent<Message>()) {
                const auto& buttons = message->Buttons;
                // The position decides the currency: the third button shows coins, the fourth
                // gems. The size checks let dialogs with fewer buttons through.
                if (buttons.size() > 2) ShowPrice(buttons[2].get(), known.coins);
                if (buttons.size() > 3) ShowPrice(buttons[3].get(), known.gems);
            }
        }
        GuiManager::SetGui(dialog, "");
    }
    if (ProjectorNGUI::Instance && (IsWheel() || IsProp()) && ProjectorNGUI::Instance->prepareScreenShot)
        ProjectorNGUI::Instance->prepareScreenShot->SetActive(isUnlocked());
}

void InAppItem::DoBuyWithCoins() {
    // Set before the call, so a refresh raised during it already finds the matching id in
    // OnBuyCallback.
    buy_id = id;
    if (ToggleUnlockButton::Instance) ToggleUnlockButton::Instance->OnBuyDecalCategory(id, "coins");
    else Debug::LogError("InAppItem : no lock panel to buy " + id);
}

void InAppItem::DoBuyWithGems() {
    buy_id = id;
    if (ToggleUnlockButton::Instance) ToggleUnlockButton::Instance->OnBuyDecalCategory(id, "gems");
    else Debug::LogError("InAppItem : no lock panel to buy " + id);
}

void InAppItem::OnBuyCallback() {
    SetState();
    // Any refresh updates the lock, but only the item whose id was last bought sends the message,
    // and having no receiver is allowed.
    if (buy_id == id) gameObject()->SendMessage("OnBuyDone", engine::SendMessageOptions::DontRequireReceiver);
}

void InAppItem::OnActivated() {
    // The callback holds a checked reference instead of a bare this, so it does nothing once the
    // item is gone.
    engine::Ref<InAppItem> self(this);
    refreshed_ = ToggleUnlockButton::UnlocksRefreshed.Subscribe([self] {
        if (self) self->OnBuyCallback();
    });
    // Catches up on unlocks that happened while the item was inactive and not subscribed.
    SetState();
}

void InAppItem::OnDeactivated() { refreshed_.Reset(); }

// The copy constructor takes lockGUI over unchanged; here a copy's pointer can be switched to its
// own object.
void InAppItem::RemapReferences(const engine::ReferenceMap& map) { map.Remap(lockGUI); }
