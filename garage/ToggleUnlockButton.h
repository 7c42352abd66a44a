#pragma once
// The garage lock panel. So far what the profile and the store ask of it: the instance, the
// unlock of the car selected there, the owned-items refresh with the decal-category unlocks
// and its event, and the purchase entry of the editor's items.
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Event.h"
#include "engine/Ref.h"

class ToggleUnlockButton : public engine::Behaviour {
public:
    static engine::Ref<ToggleUnlockButton> Instance;

    // Raised after an owned-items refresh has been applied to the locks.
    static inline engine::Event<> UnlocksRefreshed;
    // The product ids a running car or livery purchase unlocks, and its reference.
    static inline std::vector<std::string> productsToUnlock;
    static inline std::string referenceId;

    // Unlocks the car the panel shows; the garage issue builds it whole. Counted until then.
    virtual void UnlockCar();
    int unlockCarCalls = 0;

    // Shows the panel for a locked or unlocked car; the last argument is kept.
    void ShowLock(bool locked);
    bool lastShowLock = false;
    int showLockCalls = 0;

    // Makes OnListOfProductsComepleted the store's completion callback and starts the
    // owned-items refresh on the store component (nothing without one).
    void GetCarsFromServer();
    // Decal items, then a balance sync, then UnlocksRefreshed.
    void OnListOfProductsComepleted();
    // Every decal-category, wheel and prop id 0, then 1 for each owned entry (not refused).
    static void UnlockDecalItems();
    // Without a connection: the connect-then-try-again dialog; without a signed-in player
    // (outside review mode): the sign-in request; else the coin or gem purchase.
    void OnBuyDecalCategory(const std::string& productId, const std::string& vmType);

protected:
    void OnCreate() override;
    void OnDestroyed() override;
};
