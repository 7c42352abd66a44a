/*
 * Holds the game's session with the social network: it starts the SDK, waits for a login, and
 * fetches friends, scores and pictures. Each request stores its caller's callback in a member and
 * sends an API call whose reply comes back through Bound to a handler here. The handlers parse the
 * reply with FBUtil and replace the public lists that the screens read. Pictures come later and
 * are written into the shared friend records, so whoever holds a record sees them. Logins and
 * playing friends also go into GameData, followed by an upload.
 */
#include "social/FacebookManager.h"

#include "core/ConfigFile.h"
#include "core/Debug.h"
#include "core/DownloadManager.h"
#include "engine/GameObject.h"
#include "engine/render/Texture2D.h"
#include "profile/GameData.h"
#include "social/FacebookButton.h"
#include "social/FacebookUtil.h"

using platform::SocialNetwork;

void FacebookFriend::OnDownloadTextureDone(const std::shared_ptr<DownloadTask>& task) {
    // A failed download leaves the texture as it was, so the rows waiting on it keep their
    // placeholder.
    if (task && task->texture) photoTexture = task->texture;
}

std::shared_ptr<FacebookFriend> MakeFacebookFriend(std::string id, std::string name, std::int64_t score) {
    auto f = std::make_shared<FacebookFriend>();
    f->FBId = std::move(id);
    f->FBName = std::move(name);
    f->Score = score;
    return f;
}

// The path is built once, so ConfigFile::FacebookAppId has to be set before this object is
// constructed.
FacebookManager::FacebookManager() : friendsScoresPath(ConfigFile::FacebookAppId + "/scores") {}

void FacebookManager::OnCreate() {
    Instance = this;
    // Keeps the session, its lists and its pending replies alive across scene loads.
    engine::DontDestroyOnLoad(gameObject());
}

void FacebookManager::OnStart() { StartRoutine(WatchLogin()); }

void FacebookManager::OnDestroyed() {
    // Clears the registration only if it is still this object's, so destroying an older one does
    // not unregister its successor.
    if (Instance.get() == this) Instance = nullptr;
}

// Wraps a member handler for the SDK. Replies can come after this object is destroyed; the Ref
// then tests false and the reply is dropped.
std::function<void(const FacebookManager::Result&)> FacebookManager::Bound(void (FacebookManager::*handler)(const Result&)) {
    engine::Ref<FacebookManager> self = this;
    return [self, handler](const Result& result) {
        if (self) (self.get()->*handler)(result);
    };
}

// Starts the SDK, then polls each second until a login exists, whichever way it came about. Init's
// completion only sets initComplete, which FacebookButton requires before it starts a login.
engine::Routine FacebookManager::WatchLogin() {
    engine::Ref<FacebookManager> self = this;
    SocialNetwork::Init(
        [self] {
            if (!self) return;
            self->initComplete = true;
            Debug::Log(std::string("FB.Init completed: Is user logged in? ") + (SocialNetwork::IsLoggedIn() ? "True" : "False"));
        },
        [](bool shown) { Debug::Log(std::string("Is game showing? ") + (shown ? "True" : "False")); });
    while (!SocialNetwork::IsLoggedIn()) co_await engine::WaitForSeconds(1.0f);
    GameData::FacebookLogin(SocialNetwork::UserId());
    co_await engine::WaitForSeconds(0.5f);
    GameData::Upload();
    Debug::Log("Send FacebookLogin action");
    SetMe();
    // Needs no callback: the reply handler itself stores the players and uploads their ids.
    GetPlayingFriends(nullptr);
}

void FacebookManager::SetMe() {
    Me = std::make_shared<FacebookFriend>();
    Me->FBId = SocialNetwork::UserId();
    Me->FBName = SocialNetwork::UserName();
    // Login drops Me, so a picture may arrive for a record that is gone. The weak pointer discards
    // it instead of putting it on the next player's record.
    std::weak_ptr<FacebookFriend> me = Me;
    StartRoutine(FBUtil::GetPictureTexture(Me->FBId, 128, 128, [me](const std::shared_ptr<engine::Texture2D>& picture) {
        auto record = me.lock();
        if (!record || !picture) return;
        record->photoWidth = picture->width();
        record->photoHeight = picture->height();
        // The picture is kept twice, as PNG bytes in Photo and as the texture for display.
        record->Photo = picture->EncodeToPNG();
        record->photoTexture = picture;
    }));
}

void FacebookManager::Login(ResultCallback onLogin) {
    onLogin_ = std::move(onLogin);
    // The previous player's record is dropped while the login is pending; LoginCallback makes a
    // new one only on success.
    Me.reset();
    SocialNetwork::LogInWithPermissions({"public_profile", "email", "user_friends", "publish_actions"},
                                        Bound(&FacebookManager::LoginCallback));
}

void FacebookManager::LoginCallback(const Result& result) {
    if (!result.error.empty()) {
        Debug::Log("Error Response:\n" + result.error);
    } else if (SocialNetwork::IsLoggedIn()) {
        Debug::Log("Login was successful!");
        GameData::FacebookLogin(SocialNetwork::UserId());
        GameData::Upload();
        SetMe();
    } else {
        Debug::Log("Login cancelled by Player");
    }
    // Runs for errors and cancelled logins too, so the caller must check the result and the login
    // state itself.
    if (onLogin_) onLogin_(result);
}

void FacebookManager::GetPlayingFriends(ResultCallback onDone) {
    Debug::Log("=================== Get GetPlayingFriends ===============");
    onPlaying_ = std::move(onDone);
    SocialNetwork::API(playingFriendsPath, SocialNetwork::Method::Get, Bound(&FacebookManager::gameFriendsRequestResponse));
}

// There is one callback slot for this request: a second call before the reply replaces the first
// caller's callback, and the newer one then runs for each successful reply.
void FacebookManager::GetInvitableFriends(ResultCallback onDone) {
    Debug::Log("=================== GetInvitableFriends ===============");
    onInvitable_ = std::move(onDone);
    SocialNetwork::API(invitableFriendsPath, SocialNetwork::Method::Get,
                       Bound(&FacebookManager::invitable_friendsRequestResponse));
}

void FacebookManager::GetFriendsLeaderBoard(ResultCallback onDone) {
    Debug::Log("=================== Get GetFriendsLeaderBoard ===============");
    onScores_ = std::move(onDone);
    SocialNetwork::API(friendsScoresPath, SocialNetwork::Method::Get, Bound(&FacebookManager::leaderboardRequestResponse));
}

// Sends both friend requests after two seconds. It leaves the callback slots untouched, so a
// callback stored by an earlier GetInvitableFriends runs again on this reply.
engine::Routine FacebookManager::GetFriends() {
    co_await engine::WaitForSeconds(2.0f);
    Debug::Log("Getting friends");
    SocialNetwork::API(invitableFriendsPath, SocialNetwork::Method::Get,
                       Bound(&FacebookManager::invitable_friendsRequestResponse));
    SocialNetwork::API(playingFriendsPath, SocialNetwork::Method::Get, Bound(&FacebookManager::gameFriendsRequestResponse));
}

void FacebookManager::PostScore(ResultCallback onPostScore) {
    onPostScore_ = std::move(onPostScore);
    // The score is read when the request is made, so later changes need another post.
    const std::string score = std::to_string(GameData::Current()->Score);
    Debug::Log("Post Score " + score);
    SocialNetwork::API(postScorePath, SocialNetwork::Method::Post, Bound(&FacebookManager::PostScoreCallback),
                       {{"score", score}});
}

// Static, so callers need no client at hand; without a login or a registered client it does
// nothing.
void FacebookManager::PostScoreAfterUpload() {
    if (SocialNetwork::IsLoggedIn() && Instance) Instance->PostScore(nullptr);
}

void FacebookManager::ResetForTests() {
    FBUtil::ResetForTests();
    // The flag is static and outlives the buttons, so one test's login would otherwise stop the
    // next test's button from recording its own.
    FacebookButton::loginActionSended = false;
}

void FacebookManager::leaderboardRequestResponse(const Result& result) {
    if (!result.error.empty()) {
        Debug::LogWarning(result.error);
        return;
    }
    // The list is replaced as a whole before the callback runs, because the score screen reads it
    // from there. After an error the scores of the last good reply stay.
    FacebookFriendsLeaderboard = FBUtil::DeserializeScores(result.rawResult);
    for (const auto& f : FacebookFriendsLeaderboard) {
        Debug::Log("score type == Int64");
        Debug::Log("Leaderboard facebook friend added " + f->FBId + "   " + f->FBName + "   " + std::to_string(f->Score));
        // The rows' faces: each friend's picture, from the cache when it was fetched before.
        std::weak_ptr<FacebookFriend> record = f;
        // The weak pointer lets a list replaced by a newer reply be freed while its pictures are
        // still loading. The rows share these records and pick up the texture at their next
        // redraw.
        StartRoutine(FBUtil::GetPictureTexture(f->FBId, 64, 64, [record](const std::shared_ptr<engine::Texture2D>& picture) {
            if (auto r = record.lock()) r->photoTexture = picture;
        }));
    }
    if (onScores_) onScores_(result);
}

void FacebookManager::gameFriendsRequestResponse(const Result& result) {
    if (!result.error.empty()) {
        Debug::LogError(result.error);
        return;
    }
    Debug::Log("Facebook gameFriendsRequestResponse : " + result.rawResult);
    FacebookFriendList friends = FBUtil::DeserializeJSONFriends(result.rawResult);
    Debug::Log(" game friends.Count : " + std::to_string(friends.size()));
    // An empty reply still clears the players here, but the return further down leaves the ids in
    // GameData unchanged and uploads nothing.
    FacebookGamePlayers.clear();
    std::vector<std::string> ids;
    for (const auto& f : friends) {
        FacebookGamePlayers.push_back(f);
        ids.push_back(f->FBId);
        Debug::Log("Game Friend added " + f->FBId + "  " + f->FBName + "  " + f->FBPhotoUrl);
    }
    Debug::Log("FacebookGamePlayers count : " + std::to_string(ids.size()));
    if (ids.empty()) return;
    GameData::FacebookSetFriends(ids);
    Debug::Log("GameData.FacebookSetFriends for " + std::to_string(ids.size()) + " friends");
    GameData::Upload();
}

void FacebookManager::invitable_friendsRequestResponse(const Result& result) {
    if (!result.error.empty()) {
        Debug::LogWarning(result.error);
        return;
    }
    Debug::Log("Facebook invitable_friendsRequestResponse : " + result.rawResult);
    FacebookFriendList friends = FBUtil::DeserializeInvitableFriends(result.rawResult);
    Debug::Log("invitable friends.Count : " + std::to_string(friends.size()));
    if (!friends.empty()) DownloadManager::init();   // the pictures' downloader of this scene
    for (const auto& f : friends) {
        if (!f->FBPhotoUrl.empty()) {
            // The download refers to the record, not to its place in the list, so moving the list
            // into FacebookFriends below does not disturb it. A friend without a photo address
            // starts no download.
            std::weak_ptr<FacebookFriend> record = f;
            DownloadManager::Download(f->FBPhotoUrl, engine::Value(f->FBId), [record](const std::shared_ptr<DownloadTask>& task) {
                if (auto r = record.lock()) r->OnDownloadTextureDone(task);
            });
        }
        Debug::Log("InvitableFriends added " + f->FBId + "  " + f->FBName + "  " + f->FBPhotoUrl);
    }
    // Has to come before the callback: the invite tab copies FacebookFriends when it is called.
    FacebookFriends = std::move(friends);
    Debug::Log("invitable friends.Count : " + std::to_string(FacebookFriends.size()));
    if (onInvitable_) onInvitable_(result);
}

void FacebookManager::PostScoreCallback(const Result& result) {
    if (!result.error.empty()) {
        Debug::LogError("Post Score error " + result.error);
        return;
    }
    Debug::Log("Post Score result text " + result.rawResult);
    // The callback may be empty, as PostScoreAfterUpload passes nullptr, and calling an empty
    // std::function throws.
    if (onPostScore_) onPostScore_(result);
}
