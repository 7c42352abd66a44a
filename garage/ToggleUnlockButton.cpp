/*
 * Runs the garage's purchase panel: which lock, price, gift and hint elements show for the
 * selected car, and what happens on a purchase. A selection sets currentCar, and ShowLock then
 * redraws the panel from the car, its selected livery and the store's prices. Purchases pass
 * CanBuy before going to the store. After sign-in or an upload the owned items are fetched, and
 * the completion callback rewrites the stored locks for cars, decals and liveries before drawing
 * again. Lock state lives in the preferences, so doUnlocking must run after a key changes and
 * before isLocked is read.
 */
#include "garage/ToggleUnlockButton.h"

#include <algorithm>
#include <cstdint>
#include <nlohmann/json.hpp>

#include "core/ConfigFile.h"
#include "core/Debug.h"
#include "core/GameConfig.h"
#include "core/PlayerPrefsWrapper.h"
#include "core/ZDUtiles.h"
#include "engine/GameObject.h"
#include "engine/SceneManager.h"
#include "engine/ui/UICamera.h"
#include "engine/ui/UILabel.h"
#include "garage/AvatarMarket.h"
#include "garage/CameraRotate.h"
#include "garage/CarButton.h"
#include "garage/CarInformations.h"
#include "garage/DrawFocuseArea.h"
#include "garage/GarageCarIcon.h"
#include "garage/InstantiateCars.h"
#include "garage/Livery.h"
#include "garage/LiveryManager.h"
#include "garage/scrollerNextButton.h"
#include "garage/VideoCars.h"
#include "platform/GamesPlatform.h"
#include "profile/BuyEffect.h"
#include "profile/BuySmoke.h"
#include "profile/GameData.h"
#include "profile/InAppProducts.h"
#include "profile/InAppRecieptManager.h"
#include "rankings/ShareCar.h"
#include "rankings/WatchCarAds.h"
#include "startup/NetworkChecker.h"
#include "ui/GuiManager.h"
#include "ui/UIButtonSendMessageToGridSelected.h"
#include "ui/UIGridSelected.h"

engine::Ref<ToggleUnlockButton> ToggleUnlockButton::Instance;

namespace {

bool SiblingBuild() { return GameConfig::bundleIdentifier() == "com.tavrosk.helvane"; }

// On the sibling build, ids get the prefix "hvn_" unless they already contain it in either case,
// so applying this twice changes nothing. There "abc" becomes "hvn_abc"; on other builds it stays
// "abc".
std::string Hvn(const std::string& id) {
    if (!SiblingBuild() || id.find("HVN_") != std::string::npos || id.find("hvn_") != std::string::npos) return id;
    return "hvn_" + id;
}

bool SameIgnoringCase(const std::string& a, const std::string& b) { return ZDUtiles::ToLower(a) == ZDUtiles::ToLower(b); }

void SetActive(const engine::Ref<engine::GameObject>& go, bool on) {
    if (go) go->SetActive(on);
}

engine::UILabel* ChildLabel(const engine::Ref<engine::GameObject>& parent, const std::string& name) {
    return parent ? ZDUtiles::findChildByName<engine::UILabel>(parent->transform(), name) : nullptr;
}

// Returns null both for no id and for an id that no entry carries. The comparison is exact, with
// no change of case or prefix.
CarInformations* EntryById(const std::optional<std::string>& id) {
    if (!id) return nullptr;
    for (CarInformations* car : CarInformations::all)
        if (car && car->carID == *id) return car;
    return nullptr;
}

// A balance plus an amount, kept within the 32-bit range.
void AddToBalance(const char* key, int count) {
    // Adding in 64 bits avoids signed overflow: 2147483000 + 1000 gives 2147484000, which is then
    // held at 2147483647.
    const std::int64_t sum = static_cast<std::int64_t>(PlayerPrefsWrapper::GetInt(key, 0)) + count;
    PlayerPrefsWrapper::SetInt(key, static_cast<int>(std::clamp<std::int64_t>(sum, INT32_MIN, INT32_MAX)));
}

} // namespace

// These names are how other objects, and this class's own Invoke call, reach the methods, so a
// renamed string breaks its senders without a compile error.
ToggleUnlockButton::ToggleUnlockButton() {
    RegisterMessage("OnSelectItem", &ToggleUnlockButton::OnSelectItem);
    RegisterMessage("ShowGiftButton", &ToggleUnlockButton::ShowGiftButton);
    RegisterMessage("OnClaim", &ToggleUnlockButton::OnClaim);
    RegisterMessage("OnBuyFromVM", &ToggleUnlockButton::OnBuyFromVM);
    RegisterMessage("OnBuyWithCoins", &ToggleUnlockButton::OnBuyWithCoins);
    RegisterMessage("OnBuyWithGems", &ToggleUnlockButton::OnBuyWithGems);
    RegisterMessage("disableClicks", &ToggleUnlockButton::disableClicks);
    RegisterMessage("enableClicks", &ToggleUnlockButton::enableClicks);
    RegisterMessage("ShowInfo", &ToggleUnlockButton::ShowInfo);
    RegisterMessage("ShowGarageInfo", &ToggleUnlockButton::ShowGarageInfo);
    RegisterMessage("ShowAirplaneInfo", &ToggleUnlockButton::ShowAirplaneInfo);
    RegisterMessage("ShowSoccerInfo", &ToggleUnlockButton::ShowSoccerInfo);
}

void ToggleUnlockButton::OnCreate() {
    Instance = this;
    allCamerasStates.clear();
    SetActive(GiftButton, false);
}

void ToggleUnlockButton::OnStart() {
    if (!si) si = engine::FindObjectOfType<UIButtonSendMessageToGridSelected>();
}

void ToggleUnlockButton::OnActivated() {
    // A selection made while the interface was hidden did not reach the panel.
    if (CarInformations* car = EntryById(CarInformations::currentCarId); car && car != currentCar.get())
        OnSelectItem(car->gameObject());
    // The callback holds a Ref and tests it, so a sign-in change that arrives after the panel is
    // gone does nothing.
    engine::Ref<ToggleUnlockButton> self(this);
    signIn_ = NetworkChecker::SignInCallBack.Subscribe([self] {
        if (!self) return;
        Debug::Log("ToggleUnlock Button : OnSignInStateChanged");
        self->GetCarsFromServer();
    });
}

void ToggleUnlockButton::OnDeactivated() { signIn_ = {}; }

void ToggleUnlockButton::OnDestroyed() {
    // A newer panel may already have taken over Instance; only the owner clears it.
    if (Instance.get() == this) Instance = nullptr;
}

// Prefers the grid that the next-car arrow scrolls and falls back to the garage carousel. Null
// means no grid, no selection, or a selected object that is not a car.
CarInformations* ToggleUnlockButton::SelectedEntry() const {
    UIGridSelected* grid = nullptr;
    if (scrollNextCarButton)
        if (auto* arrow = scrollNextCarButton->GetComponent<scrollerNextButton>()) grid = arrow->grid.get();
    if (!grid) grid = GarageCarousel();
    engine::GameObject* selected = grid ? grid->Selected() : nullptr;
    return selected ? selected->GetComponent<CarInformations>() : nullptr;
}

// ---- selection and drawing

void ToggleUnlockButton::OnSelectItem(engine::GameObject* car) {
    CarInformations* entry = car ? car->GetComponent<CarInformations>() : nullptr;
    if (!entry) return;
    // Set before ShowLock, which passes currentCar on to the grid buttons and the ad panel.
    currentCar = entry;
    entry->doUnlocking();
    ShowLock(entry->isLocked);
    for (auto* hint : {&rewardButton, &garageButton, &airplaneButton, &soccerButton}) SetActive(*hint, false);
    if (messageLabel) messageLabel->SetText("");
    if (entry->rewardCar && entry->isLocked) {
        SetActive(rewardButton, true);
        ShowLock(false);
        SetActive(watchCarAds, false);
    }
    if (entry->corvanneCar) {
        if (entry->isLocked) {
            SetActive(garageButton, true);
        } else if (PlayerPrefsWrapper::GetInt("FirstTimeCarAnim", 0) == 0 &&
                   engine::SceneManager::GetActiveScene().name() != "MainmenuAirplane") {
            // The flag is stored before playing, so the animation for an unlocked car of this kind
            // runs once and not on every selection.
            PlayerPrefsWrapper::SetInt("FirstTimeCarAnim", 1);
            if (InstantiateCars* lineUp = InstantiateCars::Instance.get()) lineUp->PlayCarAnim(entry->carInstance.get());
        }
    }
    if (entry->airplaneGarageCar && entry->isLocked) SetActive(airplaneButton, true);
    if (entry->soccerGarageCar && entry->isLocked) SetActive(soccerButton, true);
    SetActive(GiftButton, false);
    InAppRecieptManager* store = InAppRecieptManager::Instance.get();
    if (auto owned = store ? store->GetPurchasedItemByKey(ZDUtiles::ToLower(entry->carID)) : nullptr) {
        // A gift is offered until OnClaim stores 1 under the car's "_Claim" key. The short delay
        // shows the button after this selection has been handled, since it was hidden just above.
        if (owned->Status == InAppRecieptV1::kGift && PlayerPrefsWrapper::GetInt(entry->carID + "_Claim", 0) == 0)
            Invoke("ShowGiftButton", 0.01f);
        if (messageLabel) messageLabel->SetText(owned->Message);
    }
    if (LiveryManager* liveries = LiveryManager::Instance.get()) liveries->LoadLiveries(entry->carID);
}

// Chooses what is being sold. For car "abc" and paid livery "red", a locked car gives
// "abc_combo_red", covering both; a locked car with a free livery gives "abc"; an unlocked car
// gives the livery's own id.
std::string ToggleUnlockButton::ProductIdFor(const CarInformations& car, const Livery& livery) {
    if (car.isLocked) return livery.Free() ? car.carID : car.carID + "_combo_" + livery.id;
    return livery.uniqueId();
}

// Shows a money button only if the product has an amount above zero in that currency and is still
// locked. With no price list loaded it returns early and leaves both buttons as they were.
void ToggleUnlockButton::ShowPrices(const std::string& productId, bool locked) {
    InAppRecieptManager* store = InAppRecieptManager::Instance.get();
    if (!store || store->ProductPriceFromServer.empty()) return;   // the list has not come yet
    const VMPrice* price = InAppStoreReplies::FindPriceIgnoringCase(store->ProductPriceFromServer, productId);
    auto show = [&](const engine::Ref<engine::GameObject>& button, int amount) {
        const bool on = price && amount > 0 && locked;
        SetActive(button, on);
        // The label is written only when its button is shown, so a hidden button keeps its old
        // text.
        if (auto* value = ChildLabel(button, "value"); value && on) value->SetText(std::to_string(amount));
    };
    show(coinButton, price ? price->coins : 0);
    show(gemButton, price ? price->gems : 0);
}

// The argument counts only when no livery is found. Otherwise the state is worked out again: an
// owned car with an unbought livery is locked and an upgrade, so the "upgrade" caption shows and
// the livery's own price is used.
void ToggleUnlockButton::ShowLock(bool locked) {
    CarInformations* car = EntryById(CarInformations::currentCarId);
    bool upgrade = false;
    LiveryManager* liveries = LiveryManager::Instance.get();
    Livery* livery = (car && liveries) ? liveries->GetSelectedCarLivery(car->carID) : nullptr;
    if (livery) {
        locked = car->isLocked || !livery->Purchased();
        upgrade = !car->isLocked && !livery->Purchased();
        if (auto* caption = ChildLabel(unlockBackground, "upgrade")) caption->gameObject()->SetActive(upgrade);
        if (auto* caption = ChildLabel(unlockBackground, "buy")) caption->gameObject()->SetActive(!upgrade);
        ShowPrices(ProductIdFor(*car, *livery), locked);
    }
    // Read after ShowPrices has switched the buttons. With both on, both stay; with coins alone,
    // the coin button goes off, unless this is a livery upgrade, which may be sold for coins only.
    const bool both = coinButton && gemButton && coinButton->activeSelf() && gemButton->activeSelf();
    if (!both && !upgrade) SetActive(coinButton, false);   // a car sells for coins only with gems
    // The box frames a price: a car with none in the store (earned some other way) shows no box.
    const bool priced = (coinButton && coinButton->activeSelf()) || (gemButton && gemButton->activeSelf());
    // A panel with neither money button assigned does not count as priceless, so its box still
    // follows the lock.
    const bool priceless = (coinButton || gemButton) && !priced;
    SetActive(unlockBackground, locked && !priceless);
    // The panel's own camera is tried first, then the shared CameraRotate instance. Focus is
    // available only for an unlocked selection.
    DrawFocuseArea* focus = cameraRotate ? cameraRotate->focuserObject.get() : nullptr;
    if (!focus && CameraRotate::instance) focus = CameraRotate::instance->focuserObject.get();
    if (focus) {
        if (locked) focus->DisableFocus();
        else focus->EnableFocus();
    }
    // The other panels are told last, when the lock and price elements already have their new
    // state.
    if (!si) si = UIButtonSendMessageToGridSelected::Instance;
    if (si && currentCar) si->OnSelectItem(currentCar->gameObject());
    if (WatchCarAds* watch = WatchCarAds::Instance()) watch->OnSelectCarItem(currentCar.get());
    if (ShareCar* share = ShareCar::Instance()) share->OnSelectCarItem(car);
}

// Also reached by name through Invoke, so currentCar may have changed or gone by the time it runs.
// It hides the objects that OnClaim shows again.
void ToggleUnlockButton::ShowGiftButton() {
    if (!currentCar) {
        Debug::Log("currentCar : null....!!! ");
        return;
    }
    SetActive(GiftButton, true);
    for (auto& go : currentCar->HideGuiObjectsIfLocked) SetActive(go, false);
}

void ToggleUnlockButton::OnClaim() {
    if (!currentCar) {
        Debug::Log("currentCar : null....!!! ");
        return;
    }
    SetActive(GiftButton, false);
    // This key is what OnSelectItem and UnlockCars test, so once it is stored the gift is not
    // offered again for this car.
    PlayerPrefsWrapper::SetInt(currentCar->carID + "_Claim", 1);
    Debug::Log("Claimed car : " + currentCar->carID);
    for (auto& go : currentCar->HideGuiObjectsIfLocked) SetActive(go, true);
    GuiManager::ShowCongratulationsYouOwn(gameObject(), currentCar->carName);
}

// ---- purchases

bool ToggleUnlockButton::CheckInternetConnection() { return NetworkChecker::CheckInternetConnection(); }

// The common gate for purchases. The connection is tested first, because signing in needs it; then
// a signed-in player is required unless iOSUnderReview is set. On failure the player gets a
// message or the sign-in question, and the caller must stop.
bool ToggleUnlockButton::CanBuy(const std::string& what) {
    if (!CheckInternetConnection()) {
        GuiManager::ShowConnectThenTryAgain(gameObject());
        return false;
    }
    Debug::Log(what);
    if (!platform::GamesPlatform::IsSignedIn() && !ConfigFile::iOSUnderReview) {
        if (NetworkChecker* checker = NetworkChecker::Instance()) checker->AskSignIn();
        else Debug::LogError("ToggleUnlockButton : sign in first");
        return false;
    }
    return true;
}

void ToggleUnlockButton::OnBuyWithCoins() { OnBuyFromVM("coins"); }

void ToggleUnlockButton::OnBuyWithGems() { OnBuyFromVM("gems"); }

// Buys whatever the panel currently offers: the car, the car with its livery, or the livery alone.
// The missing pieces are checked one after another, so car and livery are both known to exist from
// the product choice onwards.
void ToggleUnlockButton::OnBuyFromVM(const std::string& vmType) {
    if (!CanBuy("buying car...")) return;
    CarInformations* car = SelectedEntry();
    LiveryManager* liveries = LiveryManager::Instance.get();
    if (!liveries) {
        Debug::LogError("LiveryManager not found");
        GuiManager::ShowCustomLabelMesasge("Livery manager is null", engine::Color(1, 0, 0, 1));
        return;
    }
    Livery* livery = car ? liveries->GetSelectedCarLivery(car->carID) : nullptr;
    if (!livery) {
        Debug::LogError("No livery found for car : " + (car ? car->carID : std::string()));
        GuiManager::ShowCustomLabelMesasge("Livery is null", engine::Color(1, 0, 0, 1));
        return;
    }
    Debug::Log("Selected livery to buy : " + livery->ToString());
    productsToUnlock.clear();
    const std::string id = ProductIdFor(*car, *livery);
    // The store sells one id, but that id may unlock two things. Buying "abc_combo_red" lists the
    // car "abc" and the livery's uniqueId, while a car with a free livery lists only "abc".
    if (car->isLocked && !livery->Free()) productsToUnlock = {car->carID, livery->uniqueId()};
    else if (car->isLocked) productsToUnlock = {car->carID};
    else productsToUnlock = {id};
    Debug::Log("Going to buy product : " + id);
    if (id.empty()) {
        GuiManager::ShowGoogleInAppDebugLabel(gameObject(), "Product not found");
        return;
    }
    InAppRecieptManager* store = InAppRecieptManager::Instance.get();
    if (!store) {
        Debug::LogError("ToggleUnlockButton : no store for " + id);
        return;
    }
    // The list travels as JSON text, for example ["abc"].
    const std::string products = nlohmann::json(productsToUnlock).dump();
    // A currency other than "coins" or "gems" reaches neither call, and nothing is bought.
    if (vmType == "coins") store->BuyFromCoins(id, products, nullptr, nullptr);
    else if (vmType == "gems") store->BuyFromGems(id, products, nullptr, nullptr);
}

void ToggleUnlockButton::OnNosBuy(const std::string& productId, const std::string& vmType) {
    if (!CanBuy("Buy NOS : " + productId)) return;
    BuyWithMoney(productId, vmType);
}

// Differs from the NOS purchase in checking the result, so an unknown currency name is logged.
void ToggleUnlockButton::OnBuyDecalCategory(const std::string& productId, const std::string& vmType) {
    if (!CanBuy("Buy Decal Category : " + productId)) return;
    if (BuyWithMoney(productId, vmType) == Money::Unknown)
        Debug::LogError("ToggleUnlockButton : unknown money " + vmType);
}

// Sends a single product with no list of items to unlock. Spent means that the request was handed
// to the store, not that the purchase has succeeded.
ToggleUnlockButton::Money ToggleUnlockButton::BuyWithMoney(const std::string& productId, const std::string& vmType) {
    InAppRecieptManager* store = InAppRecieptManager::Instance.get();
    if (!store) {
        Debug::LogError("ToggleUnlockButton : no store for " + productId);
        return Money::NoStore;
    }
    if (vmType == "coins") store->BuyFromCoins(productId, "", nullptr, nullptr);
    else if (vmType == "gems") store->BuyFromGems(productId, "", nullptr, nullptr);
    else return Money::Unknown;
    return Money::Spent;
}

// Both ids are prefixed and lowered before comparing, so on the sibling build "Abc" and "hvn_abc"
// meet. The first matching button is refreshed, then the panel; with no current car the panel is
// drawn as locked.
void ToggleUnlockButton::updateButton(const std::string& carId) {
    const std::string wanted = ZDUtiles::ToLower(Hvn(carId));
    for (auto* button : engine::FindObjectsOfType<CarButton>(true)) {
        if (ZDUtiles::ToLower(Hvn(button->CarId)) != wanted) continue;
        button->setInfo();
        break;
    }
    ShowLock(currentCar ? currentCar->isLocked : true);
}

// Unlocks the selected car locally and makes it the chosen one, then uploads the player's data.
void ToggleUnlockButton::UnlockCar() {
    CarInformations* car = SelectedEntry();
    if (!car) {
        Debug::LogError("ToggleUnlockButton : no selected car to unlock");
        return;
    }
    PlayerPrefsWrapper::SetString(car->LockKey(), "false");
    PlayerPrefsWrapper::SetString("car_body_model", car->GetCarName());
    // Has to follow the key written above and come before isLocked is used; otherwise the panel
    // would be drawn from the old state.
    car->doUnlocking();
    ShowLock(car->isLocked);
    updateButton(ZDUtiles::ToLower(car->carID));
    GuiManager::SetGui(GuiManager::ShowCongratulationsYouUnlocked(car->carName), "");
    engine::Ref<ToggleUnlockButton> self(this);
    // The upload may finish after the panel is destroyed, so the callback tests its Ref before
    // asking for the owned items.
    GameData::Upload([self] {
        if (self) self->OnUploadSuccess();
    });
    VideoCarsButton::UnlockCar(car->carID);
}

void ToggleUnlockButton::OnUploadSuccess() { GetCarsFromServer(); }

// Every helmet is the player's already: the market only shows its selection again.
void ToggleUnlockButton::AddHelmet(const std::string&) {
    if (AvatarMarket* market = AvatarMarket::instance()) market->UpdateMarket();
}

void ToggleUnlockButton::AddSmoke(int count) {
    AddToBalance("SMOKE", count);
    if (auto* smoke = engine::FindObjectOfType<BuySmoke>()) smoke->UpdateLabel();
}

void ToggleUnlockButton::AddEffect(int count) {
    AddToBalance("EFFECT", count);
    if (auto* effect = engine::FindObjectOfType<BuyEffect>()) effect->UpdateLabel();
}

// Turns off every interface camera found and remembers how each one was.
void ToggleUnlockButton::disableClicks() {
    for (auto* camera : engine::FindObjectsOfType<engine::UICamera>(true)) {
        // On a second call the cameras are already off; recording them again would store false,
        // and enableClicks would then leave them off.
        const bool known = std::any_of(allCamerasStates.begin(), allCamerasStates.end(),
                                       [&](const CameraState& s) { return s.camera.get() == camera; });
        if (!known) allCamerasStates.push_back({camera->enabled(), camera});
        camera->SetEnabled(false);
    }
}

// Puts back the recorded state instead of switching everything on, so a camera that was off before
// stays off. Cameras destroyed meanwhile are skipped, and clearing the list lets the next
// disableClicks record afresh.
void ToggleUnlockButton::enableClicks() {
    for (auto& recorded : allCamerasStates)
        if (recorded.camera) recorded.camera->SetEnabled(recorded.state);
    allCamerasStates.clear();
}

void ToggleUnlockButton::OpenPage(const engine::Ref<engine::GameObject>& page) {
    if (!page) return;
    engine::GameObject* copy = engine::Instantiate(page.get());
    // The copy takes the page's own name, so it is found under the same name as its source.
    copy->SetName(page->name());
    GuiManager::SetGui(copy, "");
}

void ToggleUnlockButton::ShowInfo() { OpenPage(infoPage); }
void ToggleUnlockButton::ShowGarageInfo() { OpenPage(garageInfoPage); }
void ToggleUnlockButton::ShowAirplaneInfo() { OpenPage(airplaneInfoPage); }
void ToggleUnlockButton::ShowSoccerInfo() { OpenPage(soccerInfoPage); }

// ---- owned items

void ToggleUnlockButton::GetCarsFromServer() {
    engine::Ref<ToggleUnlockButton> self(this);
    // The delegate is set before the routine starts, so the completion cannot arrive without a
    // receiver.
    InAppRecieptManager::setListOfProductsCompletedDelegate([self] {
        if (self) self->OnListOfProductsComepleted();
    });
    InAppRecieptManager* store = InAppRecieptManager::Instance.get();
    if (!store) {
        Debug::LogError("ToggleUnlockButton : no store to refresh the owned items");
        return;
    }
    store->StartRoutine(store->GetListOfCars());
}

// Runs when the product list has arrived. Liveries must be updated before the panel is redrawn,
// because ShowLock asks whether the selected one is purchased.
void ToggleUnlockButton::OnListOfProductsComepleted() {
    UnlockCars();
    UnlockDecalItems();
    UnlockLiveries();
    // The panel again, now with the liveries owned.
    if (currentCar) ShowLock(currentCar->isLocked);
    InAppRecieptManager::GetConsumable();
    // Raised last, so listeners read locks, decals and liveries that are already up to date.
    UnlocksRefreshed.Raise();
}

// Rebuilds car locks from the verified receipts: every car sold in the store is locked first, then
// the cars with a receipt are unlocked. A car whose receipt has disappeared is therefore locked
// again. Outside a garage scene nothing is touched.
void ToggleUnlockButton::UnlockCars() {
    const std::string scene = engine::SceneManager::GetActiveScene().name();
    if (!NetworkChecker::IsGarage(scene)) {
        Debug::Log("UnlockCarsAndroid returning... bcz scene is : " + scene);
        return;
    }
    InAppRecieptManager* store = InAppRecieptManager::Instance.get();
    const auto owned = store ? store->GetVerifiedReciepts() : std::nullopt;
    // A copy of the list, so the loops do not depend on the shared one staying unchanged while
    // other objects are updated.
    const std::vector<CarInformations*> cars = CarInformations::all;
    for (CarInformations* car : cars)
        if (car && InAppProducts::isInApp(ZDUtiles::ToLower(car->carID))) PlayerPrefsWrapper::SetString(car->LockKey(), "true");
    CarInformations* selected = SelectedEntry();
    if (selected) {
        selected->doUnlocking();
        ShowLock(selected->isLocked);
    }
    // Given the same prefix as the receipts' ids, so the two can be compared directly below.
    // Without a selection it is empty.
    const std::string selectedKey = selected ? Hvn(selected->carID) : "";
    Debug::Log("Resetting corvanne to 0");
    // The three garage flags follow the same pattern as the car locks: back to 0 here, then to 1
    // when a matching receipt turns up.
    PlayerPrefsWrapper::SetInt("Corvanne_Garage_Unlocked", 0);
    Debug::Log("Resetting MainmenuAirplane_Unlocked to 0");
    PlayerPrefsWrapper::SetInt("MainmenuAirplane_Unlocked", 0);
    Debug::Log("Resetting MainmenuSoccer_Unlocked to 0");
    PlayerPrefsWrapper::SetInt("MainmenuSoccer_Unlocked", 0);
    // Without verified receipts the work ends here, with the store cars locked and the garage
    // flags at 0.
    if (!owned) return;
    for (const auto& entry : owned->Reciepts) {
        if (!entry) continue;
        const std::string& id = entry->ProductID;
        if (SameIgnoringCase(id, Hvn(InAppProducts::corvanneGarageCarInApp))) {
            PlayerPrefsWrapper::SetInt("Corvanne_Garage_Unlocked", 1);
            Debug::Log("Resetting corvanne to 1");
        }
        for (const auto& plane : InAppProducts::airplaneGarageCarInApp)
            if (SameIgnoringCase(id, Hvn(plane))) PlayerPrefsWrapper::SetInt("MainmenuAirplane_Unlocked", 1);
        if (SameIgnoringCase(id, Hvn(InAppProducts::soccerGarageCarInApp))) PlayerPrefsWrapper::SetInt("MainmenuSoccer_Unlocked", 1);
        // On the sibling build, car "Abc" is matched by receipt "hvn_abc". Receipts for other
        // products find no car and are skipped, but only after the garage flags above have been
        // checked.
        auto car = std::find_if(cars.begin(), cars.end(), [&](CarInformations* c) { return c && SameIgnoringCase(Hvn(c->carID), id); });
        if (car == cars.end()) continue;
        PlayerPrefsWrapper::SetString((*car)->LockKey(), "false");
        if (SameIgnoringCase(id, selectedKey)) {
            // Owning the car on display also makes it the chosen one for the race.
            PlayerPrefsWrapper::SetString("car_body_model", (*car)->GetCarName());
            if (entry->Status == InAppRecieptV1::kGift && PlayerPrefsWrapper::GetInt((*car)->carID + "_Claim", 0) == 0)
                ShowGiftButton();
        }
        updateButton(id);
    }
    if (selected) {
        // The earlier doUnlocking ran while the keys were still reset, so the selected car is
        // refreshed again now that the receipts have been applied.
        selected->doUnlocking();
        ShowLock(selected->isLocked);
    }
    PlayerPrefsWrapper::Save();
}

// Each decal category is stored as 0 or 1 under its own product id. All go to 0 first, then those
// with a matching receipt that was not refused go to 1. The ids must match exactly, including
// case.
void ToggleUnlockButton::UnlockDecalItems() {
    const auto& ids = InAppProducts::_nonConsumablesDecalCategoriesIdentifiers();
    for (const auto& id : ids) PlayerPrefsWrapper::SetInt(id, 0);
    InAppRecieptManager* store = InAppRecieptManager::Instance.get();
    const auto owned = store ? store->GetVerifiedReciepts() : std::nullopt;
    if (!owned) return;
    for (const auto& id : ids) {
        for (const auto& entry : owned->Reciepts) {
            if (entry && entry->ProductID == id && entry->Status != InAppRecieptV1::kRefused) {
                PlayerPrefsWrapper::SetInt(id, 1);
                break;
            }
        }
    }
}

// The same reset and refill, but on the Livery objects in memory instead of the preferences, and
// ignoring case. One accepted receipt is enough, so the search stops at the first match.
void ToggleUnlockButton::UnlockLiveries() {
    LiveryManager* liveries = LiveryManager::Instance.get();
    if (!liveries) return;
    for (auto& livery : liveries->allLiveries) livery.SetPurchased(false);
    InAppRecieptManager* store = InAppRecieptManager::Instance.get();
    const auto owned = store ? store->GetVerifiedReciepts() : std::nullopt;
    if (!owned) return;
    for (auto& livery : liveries->allLiveries)
        for (const auto& entry : owned->Reciepts)
            if (entry && entry->Status != InAppRecieptV1::kRefused && SameIgnoringCase(entry->ProductID, livery.uniqueId())) {
                livery.SetPurchased(true);
                break;
            }
}

// Every new object reference that has to follow a remapping must be added here, or it would keep
// pointing at the old object.
void ToggleUnlockButton::RemapReferences(const engine::ReferenceMap& map) {
    for (auto* go : {&coinButton, &gemButton, &unlockBackground, &GiftButton, &watchCarAds, &scrollNextCarButton,
                     &rewardButton, &garageButton, &airplaneButton, &soccerButton, &infoPage, &garageInfoPage,
                     &airplaneInfoPage, &soccerInfoPage})
        map.Remap(*go);
    map.Remap(messageLabel);
    map.Remap(currentCar);
    map.Remap(cameraRotate);
    map.Remap(si);
}
