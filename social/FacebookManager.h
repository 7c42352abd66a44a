#pragma once
// The social-network client, kept for the whole run: notices the login, logs the player in on
// request, keeps the player's own profile (Me, with a 128 x 128 picture) and three friend
// lists read through graph queries, and posts the player's score. The lists hold shared
// records: a picture download completes into its record later. It never sees a token.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "platform/SocialNetwork.h"

namespace engine {
class Texture2D;
}
struct DownloadTask;

struct FacebookFriend {
    std::string FBId;
    std::string ProfileId;
    std::string FBName;
    std::string FBPhotoUrl;
    std::int32_t photoWidth = 0, photoHeight = 0;
    std::vector<std::uint8_t> Photo;
    std::shared_ptr<engine::Texture2D> photoTexture;
    std::int64_t Score = 0;

    void OnDownloadTextureDone(const std::shared_ptr<DownloadTask>& task);
};
using FacebookFriendList = std::vector<std::shared_ptr<FacebookFriend>>;
// A shared record with an id and a name.
std::shared_ptr<FacebookFriend> MakeFacebookFriend(std::string id, std::string name, std::int64_t score = 0);

class FacebookManager : public engine::Behaviour {
public:
    using Result = platform::SocialNetwork::Result;
    using ResultCallback = std::function<void(const Result&)>;

    static inline engine::Ref<FacebookManager> Instance;

    std::shared_ptr<FacebookFriend> Me;
    FacebookFriendList FacebookGamePlayers, FacebookFriends, FacebookFriendsLeaderboard;
    bool initComplete = false;

    const std::string playingFriendsPath = "me?fields=id,name,friends.fields(name,id).limit(9999)";
    const std::string invitableFriendsPath = "me?fields=id,name,invitable_friends.fields(name,id,picture).limit(9999)";
    std::string friendsScoresPath;   // the application id + "/scores"
    const std::string postScorePath = "me/scores";

    FacebookManager();

    void Login(ResultCallback onLogin);
    void GetPlayingFriends(ResultCallback onDone);
    void GetInvitableFriends(ResultCallback onDone);
    void GetFriendsLeaderBoard(ResultCallback onDone);
    engine::Routine GetFriends();
    void PostScore(ResultCallback onPostScore);
    // After a good journal upload: the score, when the player is logged in and the client exists.
    static void PostScoreAfterUpload();
    // The run-long state of the client's family (picture cache, the button's login record).
    static void ResetForTests();

    // Completions of the SDK's calls.
    void LoginCallback(const Result& result);
    void leaderboardRequestResponse(const Result& result);
    void gameFriendsRequestResponse(const Result& result);
    void invitable_friendsRequestResponse(const Result& result);
    void PostScoreCallback(const Result& result);

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnDestroyed() override;

private:
    engine::Routine WatchLogin();
    // Me becomes the logged-in player; its picture follows.
    void SetMe();
    std::function<void(const Result&)> Bound(void (FacebookManager::*handler)(const Result&));

    ResultCallback onLogin_, onInvitable_, onPlaying_, onScores_, onPostScore_;
};
