/*
 * Turns the graph's JSON replies into friend records, names and ids, and fetches profile pictures
 * into a cache. The readers parse through FbParse, check the kind of a value before using it and
 * copy what they need, so nothing they return points into the parsed reply. GetPictureTexture is a
 * routine whose callers share cashedImages and loading: the first caller for an id downloads,
 * while others wait and then look in the cache.
 */
#include "social/FacebookUtil.h"

#include <nlohmann/json.hpp>

#include "core/Debug.h"
#include "core/DownloadedPicture.h"
#include "core/RequestManager.h"
#include "engine/WebRequest.h"

namespace {

using FbJson = nlohmann::json;

FbJson FbParse(const std::string& text, const char* what) {
    // The false turns exceptions off: bad text gives a discarded value, which is neither object
    // nor array, so the callers' kind checks reject it without a special case.
    FbJson j = FbJson::parse(text, nullptr, false);
    if (j.is_discarded()) Debug::LogWarning(std::string("FBUtil : the ") + what + " reply does not read");
    return j;
}

// The array at the path of object keys, or none.
const FbJson* FbArrayAt(const FbJson& j, std::initializer_list<const char*> path) {
    // The result points into j and is valid only as long as j is. A missing key, a step that is
    // not an object and an end that is not an array all give null.
    const FbJson* at = &j;
    for (const char* key : path) {
        if (!at->is_object()) return nullptr;
        auto it = at->find(key);
        if (it == at->end()) return nullptr;
        at = &*it;
    }
    return at->is_array() ? at : nullptr;
}

// On false, out keeps its old value, so an optional text can be read straight into a field.
bool FbText(const FbJson& entry, const char* key, std::string& out) {
    auto it = entry.find(key);
    if (it == entry.end() || !it->is_string()) return false;
    out = it->get<std::string>();
    return true;
}

void FbDropped(const char* what) { Debug::LogWarning(std::string("FBUtil : dropped a ") + what + " entry"); }

FacebookFriendList FbNamedIds(const FbJson* list, const char* what, bool withPictureUrl) {
    FacebookFriendList out;
    if (!list) return out;
    out.reserve(list->size());
    for (const auto& entry : *list) {
        auto f = std::make_shared<FacebookFriend>();
        if (!entry.is_object() || !FbText(entry, "id", f->FBId) || !FbText(entry, "name", f->FBName)) {
            FbDropped(what);
            continue;
        }
        // The picture address is optional: an entry without it is kept with an empty FBPhotoUrl,
        // while a missing id or name drops the entry.
        if (withPictureUrl) {
            auto picture = entry.find("picture");
            if (picture != entry.end() && picture->is_object()) {
                auto data = picture->find("data");
                if (data != picture->end() && data->is_object()) FbText(*data, "url", f->FBPhotoUrl);
            }
        }
        out.push_back(std::move(f));
    }
    return out;
}

} // namespace

// A missing size counts as 50: id "42" without sizes gives graphBase followed by
// "42/picture?width=50&height=50".
std::string FBUtil::GetPictureURL(const std::string& id, std::optional<int> width, std::optional<int> height,
                                  const std::string&, bool) {
    return graphBase + id + "/picture?width=" + std::to_string(width.value_or(50)) +
           "&height=" + std::to_string(height.value_or(50));
}

// The parameters are taken by value because the routine outlives its caller's statement. On a
// failed download the callback is not called, so a caller must not wait for it. The cache is keyed
// by id alone: once a picture is held, the width and height of later calls play no part.
engine::Routine FBUtil::GetPictureTexture(std::string id, std::optional<int> width, std::optional<int> height,
                                          TextureCallback callback) {
    while (loading.count(id)) co_await engine::WaitForSeconds(0.2f);
    // A waiter arrives here after the other download ended. If that one failed, the cache has no
    // entry and the waiter makes its own attempt.
    if (auto it = cashedImages.find(id); it != cashedImages.end()) {
        if (callback) callback(it->second);
        co_return;
    }
    // Marked before the first wait of the download, so a caller that comes meanwhile sees the id
    // and holds back.
    loading.insert(id);
    auto request = RequestManager::GetTexture(GetPictureURL(id, width, height));
    co_await request->Send();
    std::shared_ptr<engine::Texture2D> picture;
    if (request->error().empty() && IsPictureData(request->bytes())) picture = DecodeDownloadedPicture(request->bytes());
    // Released before the result is judged: if a failure left the id in the set, later callers for
    // it would wait forever.
    loading.erase(id);
    if (!picture) {
        Debug::LogWarning("FBUtil : the picture of " + id + " did not download");
        co_return;
    }
    cashedImages[id] = picture;
    if (callback) callback(picture);
}

FacebookFriendList FBUtil::DeserializeScores(const std::string& text) {
    FacebookFriendList out;
    const FbJson j = FbParse(text, "scores");
    const FbJson* list = FbArrayAt(j, {"data"});
    if (!list) return out;
    out.reserve(list->size());
    for (const auto& entry : *list) {
        auto f = std::make_shared<FacebookFriend>();
        const FbJson* user = nullptr;
        if (entry.is_object()) {
            auto u = entry.find("user");
            if (u != entry.end() && u->is_object()) user = &*u;
        }
        // An entry that is no object gets its own end iterator, so the test below rejects it
        // before reading the score. The score must be an integer: 120 is taken, 120.5 or "120"
        // drops the entry.
        auto score = entry.is_object() ? entry.find("score") : entry.end();
        if (!user || score == entry.end() || !score->is_number_integer() || !FbText(*user, "id", f->FBId) ||
            !FbText(*user, "name", f->FBName)) {
            FbDropped("score");
            continue;
        }
        f->Score = score->get<std::int64_t>();
        out.push_back(std::move(f));
    }
    return out;
}

FacebookFriendList FBUtil::DeserializeJSONFriends(const std::string& text) {
    // The parsed reply is a temporary that lives to the end of this statement; FbNamedIds copies
    // the texts before then. Storing the FbArrayAt pointer for later use would leave it dangling.
    FacebookFriendList out = FbNamedIds(FbArrayAt(FbParse(text, "playing friends"), {"friends", "data"}), "friend", false);
    for (auto& f : out) f->FBPhotoUrl = graphBase + f->FBId + "/picture";
    return out;
}

FacebookFriendList FBUtil::DeserializeInvitableFriends(const std::string& text) {
    return FbNamedIds(FbArrayAt(FbParse(text, "invitable friends"), {"invitable_friends", "data"}), "invitable friend", true);
}

std::map<std::string, std::string> FBUtil::DeserializeJSONProfile(const std::string& text) {
    std::map<std::string, std::string> out;
    const FbJson j = FbParse(text, "profile");
    std::string name;
    if (j.is_object() && FbText(j, "name", name)) out["name"] = name;
    return out;
}

// Separates two outcomes: no value when the reply is not an object, an empty list when it is one
// but has no "to" array.
std::optional<std::vector<std::string>> FBUtil::DeserializeInvitation(const std::string& text) {
    const FbJson j = FbParse(text, "invitation");
    if (!j.is_object()) return std::nullopt;
    std::vector<std::string> out;
    if (const FbJson* to = FbArrayAt(j, {"to"}))
        for (const auto& id : *to) {
            if (id.is_string()) out.push_back(id.get<std::string>());
            else FbDropped("recipient");
        }
    return out;
}

// Appends shared pointers, so both lists then refer to the same records. The two must be different
// vectors, as insert may not take a range from its own target.
void FBUtil::AddRange(FacebookFriendList* list, const FacebookFriendList* range) {
    if (!list || !range) return;
    list->insert(list->end(), range->begin(), range->end());
}

void FBUtil::ResetForTests() {
    cashedImages.clear();
    loading.clear();
}
