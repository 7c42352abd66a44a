#pragma once
// The garage lock panel: shows whether the selected car or its livery is still to be bought
// and its coin and gem prices, starts the purchases, applies the owned items after every
// refresh and raises UnlocksRefreshed.
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Event.h"
#include "engine/Ref.h"

namespace engine {
class UICamera;
class UILabel;
}
class CameraRotate;
class CarInformations;
class UIButtonSendMessageToGridSelected;
struct Livery;

class ToggleUnlockButton : public engine::Behaviour {
public:
    struct CameraState {
        bool state = false;
        engine::Ref<engine::UICamera> camera;
    };

    ToggleUnlockButton();

    engine::Ref<engine::GameObject> coinButton, gemButton;   // each with a "value" label
    engine::Ref<engine::GameObject> unlockBackground;        // with the "buy" and "upgrade" captions
    engine::Ref<engine::GameObject> GiftButton;
    engine::Ref<engine::GameObject> watchCarAds;
    engine::Ref<engine::GameObject> scrollNextCarButton;     // an arrow of the garage carousel
    engine::Ref<engine::UILabel> messageLabel;
    engine::Ref<CarInformations> currentCar;
    engine::Ref<CameraRotate> cameraRotate;
    engine::Ref<engine::GameObject> rewardButton, garageButton, airplaneButton, soccerButton;
    engine::Ref<engine::GameObject> infoPage, garageInfoPage, airplaneInfoPage, soccerInfoPage;
    engine::Ref<UIButtonSendMessageToGridSelected> si;

    static engine::Ref<ToggleUnlockButton> Instance;
    static inline std::vector<CameraState> allCamerasStates;
    // Raised after an owned-items refresh has been applied to the locks.
    static inline engine::Event<> UnlocksRefreshed;
    // The product ids a running car or livery purchase unlocks, and its reference.
    static inline std::vector<std::string> productsToUnlock;
    static inline std::string referenceId;
    static inline bool SoccerArena = true;

    void OnSelectItem(engine::GameObject* car);
    // Draws the panel for the current car; livery data may override locked.
    void ShowLock(bool locked);
    void ShowGiftButton();
    void OnClaim();
    // "coins" or "gems": buys the selected car, car with livery, or livery.
    void OnBuyFromVM(const std::string& vmType);
    void OnBuyWithCoins();   // the coin button
    void OnBuyWithGems();    // the gem button
    void OnNosBuy(const std::string& productId, const std::string& vmType);
    // Without a connection: the connect-then-try-again dialog; without a signed-in player
    // (outside review mode): the sign-in request; else the coin or gem purchase.
    void OnBuyDecalCategory(const std::string& productId, const std::string& vmType);
    static bool CheckInternetConnection();
    void updateButton(const std::string& carId);
    // Unlocks the selected car after enough rewarded videos.
    virtual void UnlockCar();
    void OnUploadSuccess();
    void AddHelmet(const std::string& helmetId);
    void AddSuit(const std::string&) {}
    void AddSmoke(int count);
    void AddEffect(int count);
    // Switches every interface camera off; a camera already switched off by an earlier call
    // keeps the state it had before that call.
    void disableClicks();
    void enableClicks();
    void ShowInfo();
    void ShowGarageInfo();
    void ShowAirplaneInfo();
    void ShowSoccerInfo();

    // Makes OnListOfProductsComepleted the store's completion callback and starts the
    // owned-items refresh on the store component (nothing without one).
    void GetCarsFromServer();
    // Cars, decal items, liveries, then a balance sync, then UnlocksRefreshed.
    void OnListOfProductsComepleted();
    void UnlockCars();
    // Every decal-category, wheel and prop id 0, then 1 for each owned entry (not refused).
    static void UnlockDecalItems();
    static void UnlockLiveries();

    // The product the selected car's panel sells: car, car with livery, or livery.
    static std::string ProductIdFor(const CarInformations& car, const Livery& livery);
    // The carousel's selected entry.
    CarInformations* SelectedEntry() const;

    void RemapReferences(const engine::ReferenceMap& map) override;

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnActivated() override;
    void OnDeactivated() override;
    void OnDestroyed() override;

private:
    bool CanBuy(const std::string& what);
    enum class Money { Spent, NoStore, Unknown };
    // Buys with coins or gems as vmType says, through the store client.
    Money BuyWithMoney(const std::string& productId, const std::string& vmType);
    void OpenPage(const engine::Ref<engine::GameObject>& page);
    void ShowPrices(const std::string& productId, bool locked);
    engine::EventToken signIn_;
};
