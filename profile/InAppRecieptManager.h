#pragma once
// The game's client of the store server: the price list of the products sold for coins and
// gems, purchases with either, the balance sync, and the player's owned-items inventory with
// its refresh. One price, purchase or balance request is in flight at a time.
//
// The inventory cache belongs to one user id: asked for another id, the store loads that
// id's document. The balance sync reads and writes the profile of the id it posted.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Event.h"
#include "engine/Ref.h"
#include "profile/InAppReciepts.h"
#include "profile/InAppStoreReplies.h"

namespace engine {
class WebForm;
class WebRequest;
}

class InAppRecieptManager : public engine::Behaviour {
public:
    using VMBuySuccess = std::function<void()>;
    using VMBuyFailed = std::function<void(const std::string& error)>;
    using ListOfProductsCompleted = std::function<void()>;
    enum class MoneyType { Coins = 0, Gems = 1 };

    InAppRecieptManager();
    InAppRecieptManager(const InAppRecieptManager& other);

    // The component created last.
    static engine::Ref<InAppRecieptManager> Instance;
    // The push-messaging token ("" until known); sent by the owned-items refresh.
    static inline std::string PushToken;
    // Stores the token for the store and the inbox.
    static void SetPushToken(const std::string& token);
    // Raised after every successful balance sync.
    static inline engine::Event<> OnGetConsumableDone;

    // Seconds each store request may take; tests shorten it.
    static constexpr double kDefaultRequestTimeout = 60.0;
    static inline double RequestTimeout = kDefaultRequestTimeout;
    static constexpr float kPriceRetryDelay = 4.0f;
    static constexpr float kTokenWaitStep = 0.2f;
    // What onFail receives when the store's reply cannot be read.
    static inline const std::string kUnreadableReply = "The store's reply could not be read";

    std::vector<VMPrice> ProductPriceFromServer;
    bool inProgress = false;

    void BuyFromCoins(const std::string& productId, const std::string& products, VMBuySuccess onSuccess,
                      VMBuyFailed onFail);
    void BuyFromGems(const std::string& productId, const std::string& products, VMBuySuccess onSuccess,
                     VMBuyFailed onFail);
    // Starts the balance sync on Instance; an empty handle (logged) without one.
    static engine::RoutineHandle GetConsumable();
    // The failure dialogs' button: opens the currency shop, on tab when it is not empty.
    void OnPurchaseFailedOk(std::string tab);

    engine::Routine GetVMPrices();
    engine::Routine BuyFromVM(std::string productId, MoneyType type, std::string products, VMBuySuccess onSuccess,
                              VMBuyFailed onFail);
    engine::Routine GetConsumableEnum();

    // ---- owned-items inventory
    // A copy of the current id's inventory (entries shared with the cache); none (logged)
    // when the stored document cannot be read.
    std::optional<InAppReciepts> GetPurchasedReciepts();
    void SavePurchasedReciepts(const InAppReciepts& doc);
    // Empties the stored document; the cache stays.
    void RemoveReciepts();
    // As GetPurchasedReciepts without the refused entries.
    std::optional<InAppReciepts> GetVerifiedReciepts();
    std::shared_ptr<InAppRecieptV1> GetPurchasedItemByKey(std::string productId);
    static void setListOfProductsCompletedDelegate(ListOfProductsCompleted callback);
    // The refresh routine; the caller starts it on this component.
    engine::Routine GetListOfCars();

    static std::string RecieptsKey(const std::string& userId) { return userId + "_InAppRecieptsV1"; }
    // Forgets the class-wide state (a fresh process).
    static void ResetForTests();

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnDestroyed() override;

private:
    static inline ListOfProductsCompleted _listOfProductsCompletedDelegate;

    std::shared_ptr<engine::WebRequest> Post(const std::string& page, const engine::WebForm& form) const;
    void HandlePurchaseReply(const engine::WebRequest& request, const std::string& productId,
                             const VMBuySuccess& onSuccess, const VMBuyFailed& onFail);
    void ApplyBalances(const std::string& userId, const ConsumableReturn& reply, const int sent[4]);
    std::optional<InAppReciepts> RecieptsOf(const std::string& userId);
    void SaveRecieptsOf(const std::string& userId, const InAppReciepts& doc);
    void MergeRefresh(const std::string& userId, const engine::WebRequest& request);

    std::optional<InAppReciepts> reciepts;   // the cache
    std::string recieptsUserId;              // whose document the cache holds
};
