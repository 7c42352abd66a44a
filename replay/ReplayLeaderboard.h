#pragma once
// The top replays page of the match-history screen: fifty placeholder rows while the server's
// list ("get_top_replays.jsp") loads, then its replays, each playable after its download.
#include <optional>
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/Vector2.h"
#include "replay/ReplayData.h"
#include "ui/BetterListItem.h"

class BetterList;
class GameSession;
namespace engine {
class GameObject;
class UILabel;
class UITexture;
}

class ReplayLeaderboardItem : public BetterListItem {
public:
    ReplayLeaderboardItem();

    engine::Ref<engine::UILabel> index, replayName, playerName, arenaName, time, date, period, modeLabel, fileSizeLabel,
        likesLabel;
    engine::Ref<engine::UITexture> thumb;
    engine::Ref<engine::GameObject> likeIcone, playButton;
    static std::vector<ReplayLeaderboardItem*> all;
    engine::Ref<GameSession> session;
    ReplayData* item = nullptr;   // an entry of the page's list, which outlives the row's use
    int _index = -2;

    void SetItem(ReplayData* replay, int index);
    void OnView();
    void OnPress(bool pressed);
    void OnDrag(engine::Vector2 delta);

    void RemapReferences(const engine::ReferenceMap& map) override;

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnDestroyed() override;
};

class ReplayLeaderboard : public engine::Behaviour {
public:
    static constexpr int kPlaceholders = 50;
    static engine::Ref<ReplayLeaderboard> instance;

    ReplayLeaderboard();

    std::vector<std::optional<ReplayData>> replaies;
    engine::Ref<BetterList> betterList;
    std::vector<engine::Ref<ReplayLeaderboardItem>> items;

    void Refresh();
    void UpdateItems(int index);
    void OnClose();
    // Takes a reply body: its list when it is one without an error; false (logged) otherwise.
    bool TakeReply(const std::string& body);

    void RemapReferences(const engine::ReferenceMap& map) override;

protected:
    void OnCreate() override;
    void OnActivated() override;
    void OnDestroyed() override;

private:
    engine::Routine Request();
};
