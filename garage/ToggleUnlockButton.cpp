#include "garage/ToggleUnlockButton.h"

#include "core/ConfigFile.h"
#include "core/Debug.h"
#include "core/PlayerPrefsWrapper.h"
#include "platform/GamesPlatform.h"
#include "profile/InAppProducts.h"
#include "profile/InAppRecieptManager.h"
#include "startup/NetworkChecker.h"
#include "ui/GuiManager.h"

engine::Ref<ToggleUnlockButton> ToggleUnlockButton::Instance;

void ToggleUnlockButton::UnlockCar() {
    Debug::Log("ToggleUnlockButton : UnlockCar");
    ++unlockCarCalls;
}

void ToggleUnlockButton::ShowLock(bool locked) {
    lastShowLock = locked;
    ++showLockCalls;
}

void ToggleUnlockButton::GetCarsFromServer() {
    engine::Ref<ToggleUnlockButton> self(this);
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

void ToggleUnlockButton::OnListOfProductsComepleted() {
    UnlockDecalItems();
    InAppRecieptManager::GetConsumable();
    UnlocksRefreshed.Raise();
}

void ToggleUnlockButton::UnlockDecalItems() {
    const auto& ids = InAppProducts::_nonConsumablesDecalCategoriesIdentifiers();
    for (const auto& id : ids) PlayerPrefsWrapper::SetInt(id, 0);
    InAppRecieptManager* store = InAppRecieptManager::Instance.get();
    const auto owned = store ? store->GetVerifiedReciepts() : std::nullopt;
    if (!owned) return;
    for (const auto& id : ids) {
        for (const auto& entry : owned->Reciepts) {
            if (entry->ProductID == id && entry->Status != InAppRecieptV1::kRefused) {
                PlayerPrefsWrapper::SetInt(id, 1);
                break;
            }
        }
    }
}

void ToggleUnlockButton::OnBuyDecalCategory(const std::string& productId, const std::string& vmType) {
    if (!NetworkChecker::CheckInternetConnection()) {
        GuiManager::ShowConnectThenTryAgain(gameObject());
        return;
    }
    if (!platform::GamesPlatform::IsSignedIn() && !ConfigFile::iOSUnderReview) {
        if (NetworkChecker* checker = NetworkChecker::Instance()) checker->AskSignIn();
        else Debug::LogError("ToggleUnlockButton : sign in first");
        return;
    }
    InAppRecieptManager* store = InAppRecieptManager::Instance.get();
    if (!store) {
        Debug::LogError("ToggleUnlockButton : no store for " + productId);
        return;
    }
    if (vmType == "coins") store->BuyFromCoins(productId, "", nullptr, nullptr);
    else if (vmType == "gems") store->BuyFromGems(productId, "", nullptr, nullptr);
    else Debug::LogError("ToggleUnlockButton : unknown money " + vmType);
}

void ToggleUnlockButton::OnCreate() { Instance = this; }

void ToggleUnlockButton::OnDestroyed() {
    if (Instance.get() == this) Instance = nullptr;
}
