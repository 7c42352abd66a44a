#pragma once
// The goal-replay panel on the replay session's object: the skip button and the moment (the
// room service's clock in ms) at which the replay ends, the greatest int32 until a skip.
#include <cstdint>
#include <limits>
#include <memory>

#include "engine/Behaviour.h"
#include "engine/Ref.h"

class GameSession;
class GameSessionPlayer;
namespace engine { class Texture; class UILabel; }
class UITextureDynamic;

class ReplayGUI : public engine::Behaviour {
public:
    static constexpr std::int32_t kNoSkip = std::numeric_limits<std::int32_t>::max();
    static engine::Ref<ReplayGUI> instance;

    engine::Ref<engine::UILabel> timerLable;
    engine::Ref<engine::UILabel> playerLable;
    engine::Ref<UITextureDynamic> playerImage;
    engine::Ref<engine::GameObject> skipButton;
    std::int32_t skipReplayTime = kNoSkip;
    engine::Ref<GameSession> replaySession;
    engine::Ref<GameSession> session;
    // The room player that owns the scoring car, the only one whose skip counts; 0 none.
    std::int32_t skipOwnerActor = 0;
    float period = 10.0f;      // replay seconds left
    int lastPeriod = 10;       // the whole second last shown

    // Whether a skip was asked and its moment has come at the clock `now` (wrapping ms).
    static bool SkipDue(std::int32_t now, std::int32_t skipTime);
    // The skip moment for a call sent at `sent` and heard at `now`: about 1 s after the press.
    static std::int32_t SkipMomentFor(std::int32_t now, std::int32_t sent);
    // The scorer's picture: a computer driver's, else the finished avatar download for the
    // player's id, else the avatar that came with the player; none keeps the shown one.
    static std::shared_ptr<engine::Texture> ScorerPicture(const GameSessionPlayer& scorer);

    ReplayGUI();
    // The skip button's handler.
    void onSkipReplayClicked();

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnFrame() override;
    void OnDestroyed() override;
    void RemapReferences(const engine::ReferenceMap& map) override;
};
