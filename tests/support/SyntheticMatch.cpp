/*
 * Builds a recorded match from formulas, with no random input, so repeated calls describe the same
 * match. The set-up actions go straight into the main list. The events are generated one kind at a
 * time over the whole match, so they gather in a second list that is sorted by start time and then
 * appended. The parts are tied together by ids: players count from 1, cars from 10, and the ball
 * is 1000.
 */
#include "support/SyntheticMatch.h"

#include <cmath>
#include <memory>

#include "replay/CarEventActions.h"
#include "replay/GameSessionPlayer.h"
#include "replay/GameSessionRoom.h"
#include "replay/GoalActions.h"
#include "replay/ObjectActions.h"
#include "replay/PlayerRoomActions.h"
#include "replay/SessionFlowActions.h"
#include "replay/StateActions.h"

namespace synthetic {

namespace {

// Adds an action that starts and ends at the same moment. The list shares ownership with the
// returned pointer, so fields the caller sets afterwards reach the stored action. An action that
// lasts needs its TimeEnd moved, as the football goal does.
template <class T>
std::shared_ptr<T> At(ActionList& list, float time) {
    auto a = std::make_shared<T>();
    a->TimeStart = time;
    a->TimeEnd = time;
    list.push_back(a);
    return a;
}

} // namespace

GameSessionData BuildMatch() {
    GameSessionData data;
    data.name = "Ten minutes";
    data.userId = "user-1";
    data.bundleId = "com.brimhalt.game";
    ActionList& list = data.actions;

    auto init = At<SessionInitializeAction>(list, 0.0f);
    init->Scene = "SoccerDrift_Arena";
    init->Mode = GameSession::Mode::SingleAI;
    init->GameType = GameSession::GameType::Single;
    auto add = At<AddPlayersAction>(list, 0.0f);
    for (int p = 0; p < kCars; ++p) {
        // The flag is true just for player 1, the one SetMyPlayerAction names below. Teams
        // alternate: players 1 and 3 are red, 2 and 4 blue.
        auto player = std::make_shared<GameSessionPlayer>(p == 0, p + 1, "Driver " + std::to_string(p + 1));
        player->team = p % 2 ? FootballTeam::Blue : FootballTeam::Red;
        player->CarID = "car_" + std::to_string(p);
        player->bundle = "com.brimhalt.game";
        add->players.push_back(player);
    }
    At<SetRoomAction>(list, 0.0f)->Room = std::make_shared<GameSessionRoom>();
    At<SetMyPlayerAction>(list, 0.0f)->Id = 1;
    auto ball = At<CreateBallAction>(list, 0.0f);
    ball->Mine = true;
    ball->BallId = 1000;
    for (int c = 0; c < kCars; ++c) {
        auto car = At<CreateCarAction>(list, 0.0f);
        car->PlayerId = c + 1;
        car->CarId = 10 + c;
        car->PrefabName = "Dodge_Challenger";
        car->Customization = "0.8|paint=#ff2200|decal=star|wheel=5";
    }
    At<SessionStartAction>(list, 0.5f);
    // Counts 3, 2, 1, 0 at 1, 2, 3 and 4 seconds; the state samples start with the 0.
    for (int n = 3; n >= 0; --n) At<ShowCountAction>(list, 4.0f - static_cast<float>(n))->count = n;

    ActionList events;
    // Time left runs from 599 at second 1 down to 0 at second 600.
    for (int s = 1; s <= 600; ++s) At<SetTimeAction>(events, static_cast<float>(s))->TimeLeft = kMatchSeconds - static_cast<float>(s);
    for (int h = 0; h < 200; ++h) {
        auto hit = At<BallHitAction>(events, 5.0f + 2.9f * static_cast<float>(h));
        hit->CarId = 10 + h % kCars;
        hit->Vel = {3.0f, 1.0f, 12.0f};
    }
    // Each round gives one car nitro for 1.5 seconds while the next car drifts for 2, overlapping
    // it. At n = 3 car 13 has the nitro and the drift wraps round to car 10.
    for (int n = 0; n < 100; ++n) {
        const float t = 6.0f + 5.9f * static_cast<float>(n);
        At<NosOnAction>(events, t)->CarId = 10 + n % kCars;
        At<NosOffAction>(events, t + 1.5f)->CarId = 10 + n % kCars;
        At<DriftStartAction>(events, t + 0.5f)->CarId = 10 + (n + 1) % kCars;
        At<DriftStopAction>(events, t + 2.5f)->CarId = 10 + (n + 1) % kCars;
    }
    for (int j = 0; j < 50; ++j) {
        auto jump = At<JumpAction>(events, 7.0f + 11.0f * static_cast<float>(j));
        jump->CarId = 10 + j % kCars;
        jump->JumpVector = {0.0f, 250000.0f, 0.0f};
    }
    // Goals fall every 70 seconds from 40 to 530, and the teams take turns. For g = 5, at 390
    // seconds, car 11 of player 2 scores: GoalTeam is 2, BlueTeamScore becomes 3 and the player's
    // own count 2. Change the divisors together with kCars, or scores and scorers no longer agree.
    for (int g = 0; g < 8; ++g) {
        const float t = 40.0f + 70.0f * static_cast<float>(g);
        At<GotGoalAction>(events, t)->CarId = 10 + g % kCars;
        auto goal = At<GotFootballGoalAction>(events, t);
        goal->TimeEnd = t + 12.0f;
        goal->GoalTeam = 1 + g % 2;
        goal->ByPlayerId = 1 + g % kCars;
        auto change = At<ChangeRoomAction>(events, t + 0.1f);
        change->prop.Set(g % 2 ? "BlueTeamScore" : "RedTeamScore", g / 2 + 1);
        At<SetPlayerScoreAction>(events, t + 0.2f)->GoalCount = g / 4 + 1;
    }
    At<ShowGameOverAction>(events, kMatchSeconds);

    // 3000 ticks with four cars and the ball make 15000 samples. Each one ends where the next of
    // its object begins, so playback has no gaps.
    for (int tick = 0; tick < static_cast<int>(kMatchSeconds / 0.2f); ++tick) {
        const float t = 4.0f + 0.2f * static_cast<float>(tick);
        // The phase is in radians and drives positions and turns alike. At tick 100 it is 1, which
        // turns a car by 57 degrees, about one radian.
        const float phase = 0.01f * static_cast<float>(tick);
        for (int c = 0; c < kCars; ++c) {
            auto car = std::make_shared<CarStateAction>();
            car->TimeStart = t;
            car->TimeEnd = t + 0.2f;
            car->CarId = 10 + c;
            car->Position = {40.0f * std::sin(phase + static_cast<float>(c)), 0.5f, 60.0f * std::cos(phase)};
            car->Rotation = engine::Quaternion::Euler(0.0f, 57.0f * phase, 0.0f);
            car->MotorInput = 0.8f;
            car->SteerInput = std::sin(phase * 3.0f);
            car->HandbrakeInput = c == 0 ? 1.0f : 0.0f;
            events.push_back(car);
        }
        auto sample = std::make_shared<BallStateAction>();
        sample->TimeStart = t;
        sample->TimeEnd = t + 0.2f;
        sample->Position = {10.0f * std::sin(phase), 1.0f, 20.0f * std::cos(phase)};
        sample->Rotation = engine::Quaternion::Euler(90.0f * phase, 0.0f, 0.0f);
        events.push_back(sample);
    }
    // A list's sort is stable, so events with equal times keep the order they were added in:
    // GotGoalAction stays ahead of GotFootballGoalAction. The splice then moves the nodes over and
    // leaves events empty.
    events.sort([](const ActionPtr& a, const ActionPtr& b) { return a->TimeStart < b->TimeStart; });
    list.splice(list.end(), events);
    // A live session allocates its records in time order; copy so memory follows the list.
    data.actions = GameSessionData::CopyActions(list);
    return data;
}


} // namespace synthetic
