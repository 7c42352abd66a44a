// The owned-items inventory of the store component: the cached document of one user id, its
// stored JSON text in the preferences, and the refresh from the store server.
#include <algorithm>
#include <cctype>

#include "core/ConfigFile.h"
#include "core/Debug.h"
#include "core/GameConfig.h"
#include "core/PlayerPrefsWrapper.h"
#include "engine/WebRequest.h"
#include "profile/InAppRecieptManager.h"

namespace {

// The size test must come first: this form of std::equal takes no end for b and would read past a
// shorter one.
bool EqualsIgnoringCase(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
               return std::tolower(x) == std::tolower(y);
           });
}

// Makes the "log" field of the refresh, for example "owned 3, pending 1, refused 0, gift 2".
std::string CountsText(const RecieptCounts& c) {
    return "owned " + std::to_string(c.owned) + ", pending " + std::to_string(c.pending) + ", refused " +
           std::to_string(c.refused) + ", gift " + std::to_string(c.gift);
}

} // namespace

// Answers from the cache if it holds this id's document, otherwise loads the stored text first.
// Empty text means an empty inventory, while unreadable text gives none. In the latter case the
// cache stays empty, so the next call reads the text again.
std::optional<InAppReciepts> InAppRecieptManager::RecieptsOf(const std::string& userId) {
    if (!reciepts || recieptsUserId != userId) {
        reciepts.reset();
        recieptsUserId = userId;
        const std::string text = PlayerPrefsWrapper::GetStringFromProfile(userId, RecieptsKey(userId), "");
        if (text.empty()) reciepts = InAppReciepts{};
        else reciepts = InAppRecieptsText::ReadReciepts(text);
    }
    if (!reciepts) {
        Debug::LogError("GetPurchaseReciepts : NULL ");
        return std::nullopt;
    }
    return CopyOf(*reciepts);
}

void InAppRecieptManager::SaveRecieptsOf(const std::string& userId, const InAppReciepts& doc) {
    reciepts = doc;
    // Has to change together with the cache, or RecieptsOf would hand this document to a different
    // user.
    recieptsUserId = userId;
    PlayerPrefsWrapper::SetStringToProfile(userId, RecieptsKey(userId), InAppRecieptsText::Write(doc));
    PlayerPrefsWrapper::Save();
}

std::optional<InAppReciepts> InAppRecieptManager::GetPurchasedReciepts() { return RecieptsOf(ConfigFile::UserId()); }

void InAppRecieptManager::SavePurchasedReciepts(const InAppReciepts& doc) { SaveRecieptsOf(ConfigFile::UserId(), doc); }

// The getters go on returning the cached document until another id's is loaded; after that the
// empty text reads as an empty inventory.
void InAppRecieptManager::RemoveReciepts() {
    const std::string userId = ConfigFile::UserId();
    PlayerPrefsWrapper::SetStringToProfile(userId, RecieptsKey(userId), "");
    PlayerPrefsWrapper::Save();
}

std::optional<InAppReciepts> InAppRecieptManager::GetVerifiedReciepts() {
    auto doc = GetPurchasedReciepts();
    if (!doc) return std::nullopt;
    // Works on the copy's list, so the cache keeps its refused entries. Null entries go too, which
    // spares callers that test.
    std::erase_if(doc->Reciepts, [](const auto& entry) { return !entry || entry->Status == InAppRecieptV1::kRefused; });
    return doc;
}

// Returns the first match, or null if there is none. Refused entries are found as well, because
// the search uses GetPurchasedReciepts, so callers must look at Status themselves. The entry is
// shared with the cache: changing it changes the cached inventory.
std::shared_ptr<InAppRecieptV1> InAppRecieptManager::GetPurchasedItemByKey(std::string productId) {
    if (productId.empty()) {
        Debug::LogError("GetPurchasedItemByKey p_id is coming null.... yyy");
        return nullptr;
    }
    // In this bundle the stored ids carry a prefix, so "jqs_jetfire" is looked up as
    // "HVN_jqs_jetfire". Callers pass the id without it.
    if (GameConfig::bundleIdentifier() == "com.tavrosk.helvane") productId = "HVN_" + productId;
    const auto doc = GetPurchasedReciepts();
    if (!doc) return nullptr;
    for (const auto& entry : doc->Reciepts)
        if (entry && EqualsIgnoringCase(entry->ProductID, productId)) return entry;
    return nullptr;
}

void InAppRecieptManager::setListOfProductsCompletedDelegate(ListOfProductsCompleted callback) {
    _listOfProductsCompletedDelegate = std::move(callback);
}

// Neither tests nor sets inProgress, so a refresh can run beside a price, purchase or balance
// request. The user id is read once, so the reply is merged into the inventory it was requested
// for.
engine::Routine InAppRecieptManager::GetListOfCars() {
    const std::string userId = ConfigFile::UserId();
    Debug::Log("---- Calling GetListofCars for uID ---" + userId);
    const auto local = RecieptsOf(userId);
    engine::WebForm form;
    form.AddField("userID", userId);
    form.AddField("accessToken", ConfigFile::UserToken());
    form.AddField("bundle", GameConfig::bundleIdentifier());
    form.AddField("platform", "android");
    form.AddField("log", CountsText(local ? CountByStatus(*local) : RecieptCounts{}));
    form.AddField("deviceID", ConfigFile::deviceUniqueIdentifier());
    form.AddField("email", ConfigFile::UserEmail());
    form.AddField("version", 3);
    if (!PushToken.empty()) form.AddField("deviceToken", PushToken);
    auto request = Post("GetListOfCars", form);
    co_await request->Send();
    if (!request->error().empty()) Debug::LogError("GetListOfCars " + request->error());
    else MergeRefresh(userId, *request);
    // Copied first: the callback may set another one.
    const auto completed = _listOfProductsCompletedDelegate;
    // Runs after a failed refresh too, so it signals that the attempt is over, not that the
    // inventory changed.
    if (completed) completed();
}

void InAppRecieptManager::MergeRefresh(const std::string& userId, const engine::WebRequest& request) {
    const auto reply = InAppRecieptsText::ReadVerificationReply(request.text());
    if (!reply) {
        Debug::LogError("GetListOfCars : the reply cannot be read");
        return;
    }
    // An empty product list is treated like an error and not as "owns nothing", so the device's
    // inventory stays untouched.
    if (!reply->Error.empty() || reply->Products.empty()) {
        Debug::LogError("GetListOfCars : " + (reply->Error.empty() ? std::string("no products") : reply->Error));
        return;
    }
    // An unreadable device copy is replaced by the server's list, so bought items unlock again.
    auto local = RecieptsOf(userId);
    if (!local) {
        Debug::LogError("GetListOfCars : the device's owned items cannot be read; the server's list replaces them");
        local = InAppReciepts{};
    }
    // The merge starts from the inventory as it is now, not from the copy read before sending, so
    // items saved during the wait are included. After an account switch this leaves the cache with
    // the posted id, and the next request for the current id loads its document again.
    SaveRecieptsOf(userId, MergeVerifiedProducts(*local, reply->Products));
}
