/*
 * Runs the store requests as coroutines: each posts a form, waits, has InAppStoreReplies read the
 * answer and applies it to the price list, the profile or the screens. The price, purchase and
 * balance routines share inProgress: each gives up if it is set, sets it before sending and clears
 * it when done, so a second request is dropped, not queued. At start the owned-items cache is
 * loaded first, then the prices are requested. A balance sync remembers the counters it posted, so
 * that ApplyBalances can tell later spending apart.
 */
#include "profile/InAppRecieptManager.h"

#include <algorithm>
#include <cctype>
#include <climits>

#include "core/ConfigFile.h"
#include "core/Debug.h"
#include "core/GameConfig.h"
#include "core/PlayerPrefsWrapper.h"
#include "core/RequestManager.h"
#include "engine/GameObject.h"
#include "engine/WebRequest.h"
#include "garage/ToggleUnlockButton.h"
#include "profile/BuyCurrency.h"
#include "profile/BuyCurrencyButton.h"
#include "profile/GameData.h"
#include "social/InboxManager.h"
#include "ui/GuiManager.h"

namespace {

constexpr const char* kInProgress = "Request is in progress";

std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// Pairs the profile key of a total with the key of the amount consumed from it. The row index of
// the table below is shared with sent in GetConsumableEnum and totals in ApplyBalances, so
// reordering the rows means reordering those too.
struct Counter {
    const char* total;
    const char* consumed;
};
// The four counters the sync sends, in the order they are sent.
constexpr Counter kSentCounters[4] = {
    {"Coins", "ConsumedCoins"}, {"Gems", "ConsumedGems"}, {"NOS", "ConsumedNos"}, {"SMOKE", "ConsumedSmoke"}};

} // namespace

engine::Ref<InAppRecieptManager> InAppRecieptManager::Instance;

// GetConsumable starts its routine by name, so the string registered here and the one used there
// must stay the same. The copy constructor has to repeat both registrations.
InAppRecieptManager::InAppRecieptManager() {
    RegisterMessage("OnPurchaseFailedOk", &InAppRecieptManager::OnPurchaseFailedOk);
    RegisterRoutine("GetConsumableEnum", &InAppRecieptManager::GetConsumableEnum);
}

// A copy takes over the price list but starts with inProgress false and no cached inventory, so a
// request still running on the source does not block it.
InAppRecieptManager::InAppRecieptManager(const InAppRecieptManager& other)
    : engine::Behaviour(other), ProductPriceFromServer(other.ProductPriceFromServer) {
    RegisterMessage("OnPurchaseFailedOk", &InAppRecieptManager::OnPurchaseFailedOk);
    RegisterRoutine("GetConsumableEnum", &InAppRecieptManager::GetConsumableEnum);
}

void InAppRecieptManager::SetPushToken(const std::string& token) {
    PushToken = token;
    InboxManager::PushToken = token;
}

void InAppRecieptManager::ResetForTests() {
    Instance = nullptr;
    PushToken.clear();
    OnGetConsumableDone.Clear();
    RequestTimeout = kDefaultRequestTimeout;
    _listOfProductsCompletedDelegate = nullptr;
}

void InAppRecieptManager::OnCreate() { Instance = this; }

void InAppRecieptManager::OnStart() {
    Debug::Log("InAppRecieptManager => Start");
    // The result is not used: the call fills the inventory cache for the current user id and logs
    // a stored document that cannot be read.
    GetPurchasedReciepts();
    Debug::Log("InAppRecieptManager => Start finished");
    StartRoutine(GetVMPrices());
}

void InAppRecieptManager::OnDestroyed() {
    // If a newer component has taken over Instance, it must stay; clearing it without this test
    // would cut off the live store.
    if (Instance.get() == this) Instance = nullptr;
}

std::shared_ptr<engine::WebRequest> InAppRecieptManager::Post(const std::string& page, const engine::WebForm& form) const {
    auto request = RequestManager::Get(ConfigFile::InAppVerificationServer() + page, form);
    request->SetTimeout(RequestTimeout);
    // Keeps the connect limit within the whole request's limit: with RequestTimeout 5 a connect
    // timeout of 10 becomes 5, with 60 it stays 10.
    request->SetConnectTimeout(std::min(RequestTimeout, request->connectTimeout()));
    return request;
}

// ---- price list

engine::Routine InAppRecieptManager::GetVMPrices() {
    if (inProgress) {
        Debug::Log(kInProgress);
        co_return;
    }
    // Nothing suspends between the test above and this line, so no other routine on the same
    // thread can pass the test in between.
    inProgress = true;
    engine::WebForm form;
    form.AddField("userID", ConfigFile::UserId());
    form.AddField("bundle", GameConfig::bundleIdentifier());
    auto request = Post("get_vm_prices.jsp", form);
    co_await request->Send();
    if (!request->error().empty()) {
        Debug::LogError("GetVMPrices " + request->error());
        // inProgress stays set through this wait, so purchases and balance syncs are turned away
        // during these 4 seconds as well.
        co_await engine::WaitForSeconds(kPriceRetryDelay);
        // Must be cleared before the restart, or the new routine could find the flag set and give
        // up at its first test.
        inProgress = false;
        StartRoutine(GetVMPrices());
        co_return;
    }
    Debug::Log("Server reply GetVMPrices : " + request->text());
    // Only a request error leads to a retry. An unreadable reply or one with an error text is
    // logged, and the earlier price list stays.
    if (const auto reply = InAppStoreReplies::ReadPrices(request->text())) {
        if (reply->error.empty()) {
            ProductPriceFromServer = reply->prices;
            GameData::Upload();
        } else {
            Debug::LogError("reply error : " + reply->error);
        }
    } else {
        Debug::LogError("GetVMPrices : the reply cannot be read");
    }
    inProgress = false;
}

// ---- purchase

void InAppRecieptManager::BuyFromCoins(const std::string& productId, const std::string& products,
                                       VMBuySuccess onSuccess, VMBuyFailed onFail) {
    StartRoutine(BuyFromVM(productId, MoneyType::Coins, products, std::move(onSuccess), std::move(onFail)));
}

void InAppRecieptManager::BuyFromGems(const std::string& productId, const std::string& products,
                                      VMBuySuccess onSuccess, VMBuyFailed onFail) {
    StartRoutine(BuyFromVM(productId, MoneyType::Gems, products, std::move(onSuccess), std::move(onFail)));
}

// Strings and callbacks are taken by value because the coroutine lives on after its caller
// returns; references could dangle once it suspends. When another request is running, neither
// callback is called.
engine::Routine InAppRecieptManager::BuyFromVM(std::string productId, MoneyType type, std::string products,
                                               VMBuySuccess onSuccess, VMBuyFailed onFail) {
    // A dropped purchase shows nothing: the waiting dialog on screen is the running request's.
    if (inProgress) {
        Debug::Log(kInProgress);
        co_return;
    }
    inProgress = true;
    GuiManager::ShowPleaseWait(gameObject());
    engine::WebForm form;
    form.AddField("userID", ConfigFile::UserId());
    form.AddField("bundle", GameConfig::bundleIdentifier());
    form.AddField("accessToken", ConfigFile::UserToken());
    form.AddField("productID", Lower(productId));
    form.AddField("products", products);
    form.AddField("vmType", type == MoneyType::Coins ? "coins" : "gems");
    auto request = Post("buy_with_vm.jsp", form);
    co_await request->Send();
    // The callbacks run while the purchase still counts as in flight.
    HandlePurchaseReply(*request, productId, onSuccess, onFail);
    inProgress = false;
}

// Has four endings: request error, unreadable reply, success and an error from the server. Each
// calls at most one callback, as its last step. Either may be empty, and the tests are needed
// because calling an empty std::function throws.
void InAppRecieptManager::HandlePurchaseReply(const engine::WebRequest& request, const std::string& productId,
                                              const VMBuySuccess& onSuccess, const VMBuyFailed& onFail) {
    GuiManager::DestroyLastMessage();
    if (!request.error().empty()) {
        GuiManager::DestroyLastProgress();
        Debug::LogError("BuyFromVM " + request.error());
        if (onFail) onFail(request.error());
        return;
    }
    Debug::Log("Server reply BuyFromVM : " + request.text());
    const auto reply = InAppStoreReplies::ReadPurchase(request.text());
    if (!reply) {
        GuiManager::DestroyLastProgress();
        Debug::LogError("BuyFromVM : " + kUnreadableReply);
        if (onFail) onFail(kUnreadableReply);
        return;
    }
    if (reply->error.empty()) {
        Debug::Log("BuyFromVM success : " + reply->message);
        if (ToggleUnlockButton::Instance) ToggleUnlockButton::Instance->GetCarsFromServer();
        GuiManager::ShowPurchaseSuccessful(gameObject(), "");
        // GameData is told of the purchase before the upload, and onSuccess comes last, so the
        // callback runs after both calls. The id is lowered just as in the posted form.
        GameData::BuyFromVM(Lower(productId));
        GameData::Upload();
        if (onSuccess) onSuccess();
        return;
    }
    Debug::LogError("reply error : " + reply->error);
    // The pending unlock choice is dropped only when the server refuses; the two failures above
    // leave it as it was.
    ToggleUnlockButton::productsToUnlock.clear();
    ToggleUnlockButton::referenceId.clear();
    // The wording of the server's error picks the dialog, case-sensitively and in this order: a
    // text with both "credit" and "gold" shows the credits dialog, and "Gold" alone shows the
    // general one.
    if (reply->error.find("credit") != std::string::npos) GuiManager::ShowShortOfCreditsError(gameObject());
    else if (reply->error.find("gold") != std::string::npos) GuiManager::ShowShortOfGoldError(gameObject());
    else GuiManager::ShowPurchaseFailedError(gameObject(), reply->error);
    if (onFail) onFail(reply->error);
}

void InAppRecieptManager::OnPurchaseFailedOk(std::string tab) {
    BuyCurrencyButton* button = engine::FindObjectOfType<BuyCurrencyButton>();
    if (!button) return;
    // The tab has to be set before "OnClick" is sent. An empty tab keeps the button's present
    // openTab.
    if (!tab.empty()) button->openTab = tab;
    button->SendMessage("OnClick");
}

// ---- balance sync

engine::RoutineHandle InAppRecieptManager::GetConsumable() {
    if (!Instance) {
        Debug::LogError("GetConsumable : no store");
        return {};
    }
    return Instance->StartRoutine("GetConsumableEnum");
}

engine::Routine InAppRecieptManager::GetConsumableEnum() {
    // The token wait comes before the one-flight rule, so waiting for a guest's token holds
    // back no other request.
    if (!ConfigFile::iOSUnderReview) {
        while (ConfigFile::UserToken().empty()) co_await engine::WaitForSeconds(kTokenWaitStep);
    }
    // Tested after the token wait, since another request may have started in the meantime.
    if (inProgress) {
        Debug::Log(kInProgress);
        co_return;
    }
    inProgress = true;
    // Read once and used to the end: if the player switches account while the request is out, the
    // reply still goes to the profile whose counters were posted.
    const std::string userId = ConfigFile::UserId();
    int sent[4];
    // These are the amounts ApplyBalances later subtracts. A negative stored counter is sent as 0.
    for (int i = 0; i < 4; ++i) sent[i] = std::max(0, PlayerPrefsWrapper::GetIntFromProfile(userId, kSentCounters[i].consumed, 0));
    Debug::Log("get_consumable consumedCoins: " + std::to_string(sent[0]) + ", consumedGems : " + std::to_string(sent[1]) +
               ", consumedNos : " + std::to_string(sent[2]) + " , consumedSmoke" + std::to_string(sent[3]));
    engine::WebForm form;
    form.AddField("userID", userId);
    form.AddField("accessToken", ConfigFile::UserToken());
    form.AddField("consumedCoins", sent[0]);
    form.AddField("consumedGems", sent[1]);
    form.AddField("consumedNos", sent[2]);
    form.AddField("consumedSmoke", sent[3]);
    form.AddField("consumedEffect", 0);
    form.AddField("version", 7);
    form.AddField("bundle", GameConfig::bundleIdentifier());
    auto request = Post("get_consumable.jsp", form);
    co_await request->Send();
    if (!request->error().empty()) {
        Debug::LogError("GetConsumable " + request->error());
    } else {
        Debug::Log("Server reply Get Consumable : " + request->text());
        if (const auto reply = InAppStoreReplies::ReadConsumable(request->text())) {
            // Only this path changes the profile and raises OnGetConsumableDone; after any failure
            // the counters stay as they are and go out again with the next sync.
            if (reply->Error.empty()) ApplyBalances(userId, *reply, sent);
            else Debug::LogError("reply error : " + reply->Error);
        } else {
            Debug::LogError("GetConsumable : the reply cannot be read");
        }
    }
    inProgress = false;
}

void InAppRecieptManager::ApplyBalances(const std::string& userId, const ConsumableReturn& reply, const int sent[4]) {
    // What was spent while the request was out stays consumed against the new totals.
    auto keepSpent = [&](int i) {
        const long long now = PlayerPrefsWrapper::GetIntFromProfile(userId, kSentCounters[i].consumed, 0);
        // If 100 coins were sent and the counter now reads 130, 30 stays consumed against the new
        // total. If the counter was reset to 0 meanwhile, the result of -100 becomes 0. The long
        // long arithmetic keeps extreme stored values from overflowing.
        return static_cast<int>(std::clamp<long long>(now - sent[i], 0, INT_MAX));
    };
    const int totals[4] = {reply.Coins, reply.Gems, INT_MAX, reply.Smoke};   // NOS never runs out
    for (int i = 0; i < 4; ++i) {
        const int spent = keepSpent(i);
        PlayerPrefsWrapper::SetIntToProfile(userId, kSentCounters[i].total, totals[i]);
        PlayerPrefsWrapper::SetIntToProfile(userId, kSentCounters[i].consumed, spent);
    }
    PlayerPrefsWrapper::SetIntToProfile(userId, "EFFECT", reply.Effect);
    PlayerPrefsWrapper::SetIntToProfile(userId, "ConsumedEffect", 0);
    PlayerPrefsWrapper::Save();
    Debug::Log("Save Prefs ");
    // The labels belong to the current player. After an account switch only the stored profile of
    // the posted id changes, not the screen.
    if (userId == ConfigFile::UserId()) {
        if (auto* button = engine::FindObjectOfType<BuyCurrencyButton>()) button->UpdateLabel();
        if (BuyCurrency::Instance) BuyCurrency::Instance->UpdateLabel();
        GuiManager::UpdateNose();
        Debug::Log("Set End ");
        GuiManager::SetGems(reply.Gems);
        GuiManager::SetCoins(reply.Coins);
    }
    // Comes after Save, so listeners find the new balances stored. It is raised after an account
    // switch too.
    OnGetConsumableDone.Raise();
}
