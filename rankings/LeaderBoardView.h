#pragma once
// The cone challenge's leaderboard: while enabled it reports the player's cone counts to
// "GetScore5" every 2 s and lays out one row per record of the difficulty shown under its own
// object; rows are created at the origin and slide to their places.
#include <memory>
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Color.h"
#include "engine/Ref.h"
#include "engine/Vector2.h"
#include "rankings/ConeScoreReplay.h"

namespace engine {
class Transform;
class UIDraggableCamera;
class WebRequest;
}
class UILabelDynamic;

class LeaderBoardView : public engine::Behaviour {
public:
    using ScoreRecord = ConeScoreRecord;
    using ScoreReplay = ConeScoreReplay;

    static constexpr float kPollSeconds = 2.0f;
    static constexpr int kMaxNameLength = 10;
    static inline double HttpTimeoutSeconds = 15.0;

    LeaderBoardView();
    LeaderBoardView(const LeaderBoardView&) = default;

    engine::Ref<engine::GameObject> leaderBoardItemIcon;
    engine::Ref<engine::UIDraggableCamera> viewCamera;
    engine::Ref<engine::Transform> rootForBounds;
    engine::Ref<UILabelDynamic> rankLabel;
    engine::Color playerEasyItemColor{0.0f, 1.0f, 0.0f, 1.0f};
    engine::Color playerMediumItemColor{1.0f, 0.92156863f, 0.015686275f, 1.0f};
    engine::Color playerHardItemColor{1.0f, 0.0f, 0.0f, 1.0f};
    engine::Color notPlayerItemColor{1.0f, 1.0f, 1.0f, 1.0f};
    int rowsCount = 10;
    engine::Vector2 cellSize{0.0f, 44.0f};
    std::string downloadedScoresText;
    std::string downloadedDifficultyText;
    std::vector<ScoreRecord> scores;
    std::shared_ptr<engine::WebRequest> www;

    const std::string& Difficulty() const { return difficulty_; }
    void SetDifficulty(const std::string& value);
    bool HideRows() const { return hideRows_; }
    void SetHideRows(bool value);
    void DoFilling();
    static bool hostsAreChanged(const void*) { return true; }
    // The form's "score": the four counts, each divided as the server weighs them.
    static int ConeScore(int easy, int medium, int hard, int multi);

    engine::Routine DoFill();

protected:
    void OnStart() override;
    void OnActivated() override;
    void OnDeactivated() override;
    void OnFrame() override;
    void RemapReferences(const engine::ReferenceMap& map) override;

private:
    engine::Color PlayerColor() const;
    void BindDrag(engine::GameObject* row);
    std::string difficulty_ = "Easy";
    bool hideRows_ = false;
};
