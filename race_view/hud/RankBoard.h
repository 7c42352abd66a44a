#pragma once
// A team board of the score card or of the HUD: a header, the team's score, a winner mark and
// one row per player, each with name, goal score, picture, flag and badge.
#include <memory>
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Ref.h"
#include "replay/GameSessionPlayer.h"

class GameSession;
class UITextureDynamic;
namespace engine {
class Material;
class Texture;
class UILabel;
class UISlider;
class UITexture;
} // namespace engine

class RankItem : public engine::Behaviour {
public:
    RankItem();

    engine::Ref<UITextureDynamic> bgTexture, bgTexture_me;
    engine::Ref<engine::UITexture> avatar;
    engine::Ref<UITextureDynamic> vipTexture;
    engine::Ref<UITextureDynamic> flagTexture;
    engine::Ref<UITextureDynamic> goalTexture;   // "goal_icon" when not set
    engine::Ref<engine::UILabel> rankLabel, nameLabel, goalCountLabel, countLabel, scoreLabel, coinsLabel;
    engine::Ref<UITextureDynamic> coinsIcon;
    engine::Ref<engine::UISlider> powerSlider;
    static std::shared_ptr<engine::Material> defaultAvatar;
    static std::shared_ptr<engine::Material> aiAvatar;
    engine::Ref<GameSession> session;
    std::shared_ptr<GameSessionPlayer> item;
    bool coinsRewarded = false;

    static engine::Material* DefaultAvatar() { return defaultAvatar.get(); }
    // Fills the row; returns the player's goal score (-1 returned as 0).
    int Setup(const std::shared_ptr<GameSessionPlayer>& player, int rank);
    void Clear();
    void SetAvatar(const std::shared_ptr<engine::Texture>& texture);
    // Selects this row's player on the score card above it.
    void OnClick();

protected:
    void OnStart() override;
    void RemapReferences(const engine::ReferenceMap& map) override;

private:
    void MakeSharedAvatars();
    void SetFlag(const std::shared_ptr<GameSessionPlayer>& owner);
};

class RankBoard : public engine::Behaviour {
public:
    engine::Ref<UITextureDynamic> clubBg;      // "header" when not set
    engine::Ref<engine::UILabel> clubTitle;    // "Club_Name" when not set
    engine::Ref<engine::UILabel> clubScore;    // "Club_Rank" when not set
    std::vector<engine::Ref<RankItem>> rankRows;
    engine::Ref<UITextureDynamic> winImage;

    using Players = std::vector<std::shared_ptr<GameSessionPlayer>>;
    // The football scoring table's points as the weights of a player's state score.
    static GameSessionPlayer::ScoreWeights StateWeights();
    // A team board: players by weighted score (ties keep their order) and the team's score.
    void RefreshBoardWithTeam(const std::string& headerTitle, const Players& players, const std::string& score);
    void RefreshBoardWithTeam(const std::string& headerTitle, const Players& players, int score);
    // A board in list order from the end, with the sum of goal scores when asked.
    void RefreshBoardWith(const std::string& headerTitle, const Players& players, bool showTotalScore, bool clubsMatch);
    // Empties every row.
    void Clear();

protected:
    void OnCreate() override;
    void RemapReferences(const engine::ReferenceMap& map) override;

private:
    void FindParts();
    void ShowHeader(bool any);
};
