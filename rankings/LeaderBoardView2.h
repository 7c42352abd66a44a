#pragma once
// The online leaderboard screen: sixteen boards from one "GetScore5" reply, shown from the
// stored reply at once and polled every 10 s; one page of rows per tab, filled one per frame.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Color.h"
#include "engine/Ref.h"
#include "multiplayer/WebRoomInfo.h"
#include "platform/RoomTypes.h"
#include "rankings/ScoreReplay.h"

namespace engine {
class Texture;
class WebRequest;
}
class LeaderBoardItemIcon;
class UIGridSelected;
class UILabelDynamic;
class UITextureDynamic;
class leaderBoardChange;
class leaderBoardDifficultyButton2;

class LeaderBoardView2 : public engine::Behaviour {
public:
    using LeaderboardType = ::LeaderboardType;
    using ScoreReplay = ::ScoreReplay;
    using ScoreRecord = ::ScoreRecord;

    static constexpr const char* kZDBundle = "com.tavrosk.brimhalt";
    static constexpr const char* kZDGBundle = "com.tavrosk.helvane";
    static constexpr int kRowsPerPage = 10;
    static constexpr float kPollSeconds = 10.0f;

    LeaderBoardView2();
    LeaderBoardView2(const LeaderBoardView2&) = default;

    static engine::Ref<LeaderBoardView2> instance;
    // Connect and total timeout of the poll.
    static double HttpTimeoutSeconds;

    int MaxNameLength = 15;
    bool ingame = false;
    std::map<std::string, std::shared_ptr<engine::Texture>> avatarImages;
    engine::Ref<UIGridSelected> grid;
    engine::Ref<UILabelDynamic> rankLabel;
    engine::Ref<UILabelDynamic> xpLabel;
    engine::Ref<engine::GameObject> scoreLabelHeading;
    engine::Ref<engine::GameObject> goalsLabelHeading;
    engine::Color playerEasyItemColor{0.0f, 1.0f, 0.0f, 1.0f};
    engine::Color playerMediumItemColor{1.0f, 0.92156863f, 0.015686275f, 1.0f};
    engine::Color playerHardItemColor{1.0f, 0.0f, 0.0f, 1.0f};
    engine::Color notPlayerItemColor{1.0f, 1.0f, 1.0f, 1.0f};
    engine::Ref<engine::GameObject> claimButton;
    engine::Ref<UILabelDynamic> rewardLabel1;
    engine::Ref<UILabelDynamic> rewardLabel2;
    engine::Ref<UILabelDynamic> rewardLabel3;
    engine::Ref<UITextureDynamic> rewardIcon;
    LeaderboardType lType = LeaderboardType::Daily;
    std::string bundleToUse;
    engine::Ref<leaderBoardChange> zdButton;
    engine::Ref<leaderBoardChange> zdgButton;
    engine::Ref<UILabelDynamic> competitionTimeLabel;
    std::string downloadedScoresText;
    std::vector<engine::Ref<leaderBoardDifficultyButton2>> difficultyButtons;
    float elapsed = 0.0f;
    std::string guid;
    std::optional<ScoreReplay> replay;
    std::vector<ScoreRecord> scores;
    int rank = -1;
    std::string country;
    engine::Color myColor{0.0f, 1.0f, 0.0f, 1.0f};
    std::shared_ptr<engine::WebRequest> www;
    // Room links: ids put on the chat service's friend list, and the rooms last listed.
    std::vector<std::string> friends;
    std::vector<std::shared_ptr<platform::RoomListing>> rooms;
    std::vector<std::shared_ptr<WebRoomInfo>> webRooms;

    void ChangeToZD();
    void ChangeToZDG();
    LeaderboardType LType() const { return lType; }
    void SetLType(LeaderboardType type);
    void startLoading();
    std::string storeInPrefKey() const;
    void DoFilling();
    void clearAll();
    void clearAll(engine::GameObject* page);
    void loadScores(engine::GameObject* page, const std::vector<ScoreRecord>* records);
    void SetRewards(LeaderboardType type);
    void OnSelectItem(engine::GameObject* item);
    void Close();
    // After a room list update: the rooms, the friends, then every page again.
    void checkChange();
    // Puts the listed players not yet added on the chat service's friend list, in one call.
    void checkFriends();
    // Shows the row's join-or-watch button only for a player Playing in a listed, not full,
    // running room; hidden otherwise.
    void updateJoinWatchButton(LeaderBoardItemIcon* row, const ScoreRecord& record);

    // Routines by name.
    engine::Routine DoFill();
    engine::Routine loadAllScores();

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnActivated() override;
    void OnDeactivated() override;
    void OnFrame() override;
    void OnDestroyed() override;
    void RemapReferences(const engine::ReferenceMap& map) override;

private:
    void ChangeSource(bool zdg);
    // Rank, own value and headings for the board type (Competition keeps them).
    void ApplyBoard(bool takeScores);
    void ShowRank();
    std::string OwnValue(LeaderboardType type) const;
};
