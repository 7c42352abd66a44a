#pragma once
// FBUtil: picture addresses, the picture download with its cache (one download per id at a
// time, kept for the run), and the readers of the graph's replies. The readers drop (and log)
// an entry that misses a key or has one of the wrong kind and keep the others; a reply that
// does not read is logged and read as empty.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "engine/Routine.h"
#include "social/FacebookManager.h"

class FBUtil {
public:
    using TextureCallback = std::function<void(const std::shared_ptr<engine::Texture2D>&)>;

    static inline std::map<std::string, std::shared_ptr<engine::Texture2D>> cashedImages;
    static inline std::set<std::string> loading;

    // The graph base address (set by the game; the social network's "…/BrimhaltSocial/").
    static inline std::string graphBase;

    static std::string GetPictureURL(const std::string& id, std::optional<int> width = {}, std::optional<int> height = {},
                                     const std::string& type = "", bool secure = false);
    static engine::Routine GetPictureTexture(std::string id, std::optional<int> width, std::optional<int> height,
                                             TextureCallback callback);

    // The friends' scores ("data" → [{"score", "user": {"name", "id"}}]).
    static FacebookFriendList DeserializeScores(const std::string& text);
    // The playing friends ("friends" → "data" → [{"name", "id"}]), each with its picture address.
    static FacebookFriendList DeserializeJSONFriends(const std::string& text);
    // The invitable friends ("invitable_friends" → "data" → [{"name", "id", "picture"}]).
    static FacebookFriendList DeserializeInvitableFriends(const std::string& text);
    // "name" of the reply's top object, when there.
    static std::map<std::string, std::string> DeserializeJSONProfile(const std::string& text);
    // The ids an invitation reached ("to"); none when the reply does not read.
    static std::optional<std::vector<std::string>> DeserializeInvitation(const std::string& text);

    static void AddRange(FacebookFriendList* list, const FacebookFriendList* range);

    static void ResetForTests();
};
