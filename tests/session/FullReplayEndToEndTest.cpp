// A 20 s offline session on "SoccerDrift" with two cars on scripted inputs (nitro, a drift,
// hits, a goal), saved from the score card's message, loaded from its slot and shown as a
// full replay: every sample puts its car or the ball where it was recorded, the replay shows
// the same way from another scene, and seeking to a clock shows what playing to it showed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <random>
#include <sstream>
#include <vector>

#include "DrivingFixture.h"
#include "car/vehicle/CarControl.h"
#include "content/DrivingScene.h"
#include "content/TestTrack.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/KeyCode.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/RenderSystem.h"
#include "multiplayer/NetworkRigidbody.h"
#include "replay/FullReplayGUI.h"
#include "replay/GameManager.h"
#include "replay/GameSessionData.h"
#include "replay/GameSessionPlayer.h"
#include "replay/GameSessionRoom.h"
#include "replay/ObjectActions.h"
#include "replay/StateActions.h"
#include "session/arena/FootballGoal.h"
#include "session/arena/NetworkBall.h"
#include "ui/GuiManager.h"

namespace {

using engine::Quaternion;
using engine::Vector3;

constexpr std::int32_t kSecondCar = 777;
constexpr std::int32_t kSecondPlayer = 2;
constexpr std::int32_t kBall = -100;   // the ball's key among the cars' samples

struct Pose {
    Vector3 position;
    Quaternion rotation;
};

// The angle in degrees between two rotations. The absolute value is needed because q and -q are
// the same rotation, and the cap at 1 because rounding could push the dot product above it and
// acos would give NaN. A quarter turn has the dot product 0.7071, whose acos 0.7854, doubled and
// converted, gives 90.
float AngleBetween(Quaternion a, Quaternion b) {
    a = Quaternion::Normalize(a);
    b = Quaternion::Normalize(b);
    const float dot = std::min(1.0f, std::abs(a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w));
    return 2.0f * std::acos(dot) * 57.29578f;
}

// Samples per car (the ball under kBall) in log order.
std::map<std::int32_t, std::vector<const GameAction*>> SamplesOf(const ActionList& list) {
    // The map borrows its pointers from the list and is valid only as long as the list keeps those
    // records.
    std::map<std::int32_t, std::vector<const GameAction*>> samples;
    for (const auto& a : list) {
        if (a->TypeId == 2) samples[kBall].push_back(a.get());
        if (a->TypeId == 3) samples[static_cast<const CarStateAction&>(*a).CarId].push_back(a.get());
    }
    return samples;
}

// Only for records of type 2 or 3: whatever is not a ball sample is cast to a car sample
// unchecked.
Pose PoseOf(const GameAction* a) {
    if (a->TypeId == 2) {
        const auto& b = static_cast<const BallStateAction&>(*a);
        return {b.Position, b.Rotation};
    }
    const auto& c = static_cast<const CarStateAction&>(*a);
    return {c.Position, c.Rotation};
}

// What a shown frame holds that seeking must reproduce; poses only where samples drive them.
struct Shown {
    float clock = 0.0f;
    std::map<std::int32_t, Pose> poses;   // cars by session id, the ball under kBall
    std::string rest;                     // every other compared field, as text
};

// The clocks at which a sample drives its object towards the next one. Before the first and
// after the last sample physics moves it. A goal puts the ball into its net after the ball
// sample of its time: a seek across it shows the net, playing on shows that sample's path.
using Spans = std::map<std::int32_t, std::vector<std::pair<float, float>>>;
Spans SampleSpans(const ActionList& list) {
    std::vector<float> goals;
    for (const auto& a : list) {
        if (a->TypeId == 8 || a->TypeId == 25 || a->TypeId == 26) goals.push_back(a->TimeStart);
    }
    Spans spans;
    for (const auto& [id, samples] : SamplesOf(list)) {
        for (std::size_t i = 0; i + 1 < samples.size(); ++i) {
            const float from = samples[i]->TimeStart, to = samples[i]->TimeEnd;
            // The start belongs to the span and the end does not, so a goal exactly on a boundary
            // drops only the later sample.
            const bool goal = std::any_of(goals.begin(), goals.end(), [&](float g) { return from <= g && g < to; });
            if (!(id == kBall && goal)) spans[id].emplace_back(from, to);
        }
    }
    return spans;
}

// Keeps order and empty places in the text, such as "1,null,2,", so a player list that differs
// only in these still fails the comparison.
std::string Ids(const std::vector<std::shared_ptr<GameSessionPlayer>>& list) {
    std::string s;
    for (const auto& p : list) s += p ? std::to_string(p->id) + "," : "null,";
    return s;
}

// Takes one frame for comparison. Played and sought frames must be taken with the same spans, or
// one would hold poses that the other lacks.
Shown Capture(GameSession& s, const Spans& spans) {
    Shown shown;
    shown.clock = s.currentTime;
    std::ostringstream rest;
    // Strictly inside a span: exactly on a boundary two samples meet and either could be driving
    // the object.
    auto driven = [&](std::int32_t id) {
        const auto it = spans.find(id);
        if (it == spans.end()) return false;
        return std::any_of(it->second.begin(), it->second.end(),
                           [&](const auto& span) { return span.first < s.currentTime && s.currentTime < span.second; });
    };
    for (const auto& car : s.cars) {
        if (!car || !car->gameObject()->activeSelf()) continue;   // not made yet, or undone
        rest << "car " << car->sessionId << " nos " << car->NosUsed << " visible " << car->visible << "; ";
        if (driven(car->sessionId)) shown.poses[car->sessionId] = {car->transform()->position(), car->transform()->rotation()};
    }
    if (s.myBall && driven(kBall)) shown.poses[kBall] = {s.myBall->transform()->position(), s.myBall->transform()->rotation()};
    if (s.room) rest << "score " << s.room->RedTeamScore << ":" << s.room->BlueTeamScore << "; ";
    for (const auto& p : s.playerList) {
        if (!p) continue;
        rest << "player " << p->id << " team " << static_cast<int>(p->team) << " goals " << p->GoalCount << " captured "
             << p->CapturedGoals << " win " << p->WinCount << " lose " << p->LoseCount << " draw " << p->DrawCount
             << " high " << p->HighScoreCount << " hattrick " << p->HattrickCount << " save " << p->SaveGoalCount
             << " shame " << p->ShameGoalCount << " pool " << p->PoolShotCount << " overtime " << p->OvertimeGoalCount
             << " long " << p->LongGoalCount << "; ";
    }
    rest << "players " << Ids(s.playerList) << " red " << Ids(s.redTeam) << " blue " << Ids(s.blueTeam);
    rest << " captured red " << s.redGoalsCaptured.size() << " blue " << s.blueGoalsCaptured.size();
    shown.rest = rest.str();
    return shown;
}

// Each test records a live session, saves it and loads it back, shows it as a full replay and
// compares the result. The first two compare it with the copies in recorded, the third compares
// the replay with itself, played against sought.
class FullReplayEndToEnd : public DrivingFixture {
protected:
    void SetUp() override {
        DrivingFixture::SetUp();
        engine::RenderSystem::SetEnabled(false);
        content::RegisterTestTrackScene();
        content::RegisterDrivingSceneContent();
        GameManager::Instance();
        // A fatal failure here keeps the test body from running, so the tests can rely on a
        // started session.
        ASSERT_TRUE(StartSoccerArena("free"));
        for (const auto& g : FootballGoal::all) g->disableGoalEffectAfter = 10.0f;
    }
    void TearDown() override {
        // Key states belong to the engine, not to this fixture, so a key left down would drive the
        // next test's car.
        Keys(false, false, false);
        engine::RenderSystem::SetEnabled(true);
        DrivingFixture::TearDown();
    }

    // Sets all three keys at once, so a key not asked for is released. The keys steer the player's
    // car; the second car gets its inputs in Drive.
    static void Keys(bool up, bool handbrake, bool left) {
        engine::Input::SetKey(engine::KeyCode::UpArrow, up);
        engine::Input::SetKey(engine::KeyCode::Space, handbrake);
        engine::Input::SetKey(engine::KeyCode::LeftArrow, left);
    }
    int Count(std::uint16_t type) const {
        int n = 0;
        for (const auto& a : session->actions) n += a->TypeId == type;
        return n;
    }
    // Frames with the second car driven by its own inputs.
    void Drive(int frames, float motor, float steer) {
        for (int i = 0; i < frames; ++i) {
            // Without a second car, as before Record makes one and after it ends, this only steps.
            // The inputs are written again before every step.
            if (CarControl* control = second ? second->carControl.get() : nullptr) {
                control->motorInput = motor;
                control->steerInput = steer;
                control->brakeInput = 0.0f;
                control->handbrakeInput = 0.0f;
                control->gearInput = 1;
            }
            Step();
        }
    }

    // The script: a second player and car, nitro, a drift, the player's car pushing the
    // ball into a goal, then driving until the session clock passes 20 s.
    void Record() {
        auto bob = std::make_shared<GameSessionPlayer>(false, kSecondPlayer, "Bob");
        bob->team = FootballTeam::Red;
        session->AddPlayers(std::vector<std::shared_ptr<GameSessionPlayer>>{bob});
        // The second car takes the model of the player's car, with a fixed name if that car has no
        // owner or prefab name.
        const std::string model = session->rigidPlayer->owner ? session->rigidPlayer->owner->prefab : "";
        auto created = session->CreateCar(kSecondPlayer, kSecondCar, false, model.empty() ? "Dodge_Challenger" : model,
                                          {20, 0.5f, -20}, Quaternion::identity(), false, "paint");
        ASSERT_TRUE(created && created->rigid);
        second = created->rigid.get();
        // The session clock has already run through the intro, so the 20 s are counted from here.
        const float start = session->currentTime;

        mineId = session->rigidPlayer->sessionId;
        Keys(true, false, false);   // throttle, then nitro on both cars
        Drive(25, 1.0f, 0.0f);
        session->Nos(mineId);
        session->Nos(kSecondCar);
        Drive(50, 1.0f, 0.0f);
        session->NosOff(mineId);
        session->NosOff(kSecondCar);
        Keys(true, true, true);     // handbrake into a left turn: the drift
        // The drift is switched on and off by call, so its record does not depend on whether the
        // tyres really slide.
        session->_DriftOn(mineId);
        Drive(60, 1.0f, 0.6f);
        session->_DriftOff(mineId);
        Keys(false, false, false);
        Drive(20, 0.5f, -0.4f);
        EXPECT_GE(Count(9), 1) << "no nitro record";

        // The second car runs into the ball, then the player's car drives it into the goal.
        NetworkBall* ball = session->myBall.get();
        // Eight metres from the ball and turned to face it, so that plain throttle gives the hit;
        // 100 frames are 2 s.
        second->Teleport({0, 0.5f, 20}, Quaternion::Euler(0, 180.0f, 0));
        ball->rigidbody->SetPosition({0, 1.2f, 12});
        ball->transform()->SetPosition({0, 1.2f, 12});
        ball->rigidbody->SetVelocity(Vector3::zero());
        Drive(100, 1.0f, 0.0f);

        NetworkRigidbody* mine = session->rigidPlayer.get();
        // The ball is 8 m straight ahead towards the red goal, so no steering is needed.
        mine->Teleport({0, 0.5f, -72}, Quaternion::Euler(0, 180.0f, 0));
        ball->rigidbody->SetPosition({0, 2, -80});
        ball->transform()->SetPosition({0, 2, -80});
        ball->rigidbody->SetVelocity(Vector3::zero());
        Drive(3, 0.0f, 0.0f);
        Keys(true, false, false);
        // One frame at a time, so that the throttle is released right after the frame that logs
        // the goal; gives up after 30 s.
        for (int i = 0; i < 1500 && Count(25) == 0; ++i) Drive(1, 0.0f, 0.0f);
        Keys(false, false, false);
        ASSERT_EQ(Count(25), 1) << "no goal";
        // The goal sets off its own replay. Driving goes on only when that has ended and no replay
        // session is left, within 60 s.
        ASSERT_TRUE(StepUntil([&] { return !session->isReplayPlaying && GameManager::CurrentReplaySession() == nullptr; }, 3000));
        Keys(true, false, false);
        for (int i = 0; i < 3000 && session->currentTime < start + 20.0f; ++i) Drive(1, 0.8f, 0.2f);
        Keys(false, false, false);
        Step(2);

        EXPECT_GE(Count(1), 2) << "ball hits";
        EXPECT_GE(Count(12), 1) << "drift";
        // Copies, so the comparison depends neither on the live session surviving nor on the
        // records that came back from the slot.
        for (const auto& a : session->actions) recorded.push_back(a->Copy());
        // A raw pointer to a car of the live session, dropped before another session or scene is
        // shown.
        second = nullptr;
    }

    // Saves through the score card's message and loads the slot back.
    std::shared_ptr<GameSessionData> SaveAndLoad() {
        // Asked before saving, because the save takes the first free slot; with nothing saved yet
        // that is 0.
        const int slot = GameManager::GetFreeSlot();
        EXPECT_EQ(slot, 0);
        session->gameObject()->SendMessage("OnSaveReplay");
        auto data = GameManager::LoadReplay(GameManager::SlotPath(slot));
        EXPECT_TRUE(data);
        return data;
    }

    // Runs frames until the player screen of a shown recording is open.
    GameSession* WaitOpen() {
        // The screen counts as open only when its controls are active in the scene, not when its
        // instance exists; 200 frames are 4 s.
        const bool open = StepUntil([&] {
            FullReplayGUI* gui = FullReplayGUI::Instance.get();
            return gui && gui->controls && gui->controls->activeInHierarchy();
        }, 200);
        EXPECT_TRUE(open) << "no full-replay screen " << (FullReplayGUI::Instance ? "instance " : "none ")
                          << (FullReplayGUI::Instance && FullReplayGUI::Instance->controls ? "controls" : "-")
                          << " clock " << GameManager::MainSession()->currentTime << " actions "
                          << GameManager::MainSession()->actions.size() << " full " << GameManager::IsFullReplay;
        // The session to look at is the manager's main one, which need not be the fixture's
        // session any more.
        return GameManager::MainSession();
    }

    // Seeks to every shown sample's start and compares the car or ball with the recording.
    void ExpectSamplesShown(GameSession* shown) {
        // Samples are paired by object and position in the log, so the sizes are compared before
        // anything is looked up by index.
        const auto live = SamplesOf(recorded);
        const auto replay = SamplesOf(shown->actions);
        ASSERT_EQ(live.size(), replay.size());
        ASSERT_EQ(live.size(), 3u) << "two cars and the ball";
        EXPECT_GT(live.at(kSecondCar).size(), 20u);
        EXPECT_GT(live.at(mineId).size(), 20u);
        // A goal puts the ball into its net at the goal's own time.
        std::vector<float> goals;
        for (const auto& a : shown->actions) {
            if (a->TypeId == 8 || a->TypeId == 25 || a->TypeId == 26) goals.push_back(a->TimeStart);
        }
        EXPECT_FALSE(goals.empty());
        // Ordered by start time so that the seeks run forward; a multimap because several objects
        // can have a sample at the same clock.
        std::multimap<float, std::pair<std::int32_t, std::size_t>> byTime;
        for (const auto& [id, list] : replay) {
            ASSERT_EQ(list.size(), live.at(id).size()) << id;
            for (std::size_t i = 0; i < list.size(); ++i) byTime.emplace(list[i]->TimeStart, std::make_pair(id, i));
        }
        // At speed 0 only Seek moves the clock.
        shown->speed = 0.0f;
        int checked = 0;
        float worst = 0.0f;
        for (auto it = byTime.begin(); it != byTime.end();) {
            const float clock = it->first;
            // One seek serves all the samples of a clock, and a clock that is not ahead of the
            // session needs none.
            if (clock > shown->currentTime) GameManager::Seek(clock);
            for (; it != byTime.end() && it->first == clock; ++it) {
                const auto [id, index] = it->second;
                if (clock <= GameManager::startTime + 0.01f) continue;
                if (id == kBall && std::find(goals.begin(), goals.end(), clock) != goals.end()) continue;
                engine::Transform* t = nullptr;
                if (id == kBall) t = shown->myBall ? shown->myBall->transform() : nullptr;
                else if (NetworkRigidbody* car = shown->FindCar(id)) t = car->transform();
                ASSERT_TRUE(t) << "nothing to show " << id << " at " << clock;
                const Pose want = PoseOf(live.at(id)[index]);
                const Vector3 at = t->position();
                // Exact equality: at its own start a sample must place the object without any
                // blend towards the next one. Rotations may differ by up to 2 degrees.
                EXPECT_TRUE(at.x == want.position.x && at.y == want.position.y && at.z == want.position.z)
                    << id << " #" << index << " at " << clock << ": (" << at.x << ", " << at.y << ", " << at.z << ") not ("
                    << want.position.x << ", " << want.position.y << ", " << want.position.z << ")";
                const float angle = AngleBetween(t->rotation(), want.rotation);
                worst = std::max(worst, angle);
                EXPECT_LT(angle, 2.0f) << id << " #" << index << " at " << clock;
                ++checked;
            }
        }
        // Keeps the test from passing because nearly every sample was skipped.
        EXPECT_GT(checked, 120);
        // The largest deviation goes into the test report, where it shows how near the limit a
        // passing run came.
        RecordProperty("worstRotationDegrees", std::to_string(worst));
    }

    NetworkRigidbody* second = nullptr;
    std::int32_t mineId = 0;   // the player's car
    ActionList recorded;
};

TEST_F(FullReplayEndToEnd, SavedLoadedAndShownEverySampleStandsWhereItWasRecorded) {
    Record();
    // A fatal assertion in Record only leaves Record, so the test has to stop here by itself.
    ASSERT_FALSE(HasFailure());
    auto data = SaveAndLoad();
    ASSERT_TRUE(data);
    GameManager::Instance()->ShowFullReplay(data, false);
    EXPECT_FALSE(GuiManager::lastProgress) << "the scene is already there";
    GameSession* shown = WaitOpen();
    ASSERT_TRUE(shown);
    EXPECT_TRUE(GameManager::IsFullReplay);
    ExpectSamplesShown(shown);
}

TEST_F(FullReplayEndToEnd, ShownFromAnotherSceneTheRecordingsSceneLoadsFirst) {
    Record();
    ASSERT_FALSE(HasFailure());
    auto data = SaveAndLoad();
    ASSERT_TRUE(data);
    engine::SceneManager::LoadScene("TestTrack");
    // The live session's scene is left behind here, which is why the recording must bring its own
    // scene back.
    Step(3);
    ASSERT_EQ(engine::SceneManager::GetActiveScene().name(), "TestTrack");
    GameManager::Instance()->ShowFullReplay(data, false);
    EXPECT_TRUE(GuiManager::lastProgress) << "no loading indicator";
    // One frame is enough to carry out the scene load that ShowFullReplay asked for.
    Step(1);
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), "SoccerDrift");
    GameSession* shown = WaitOpen();
    ASSERT_TRUE(shown);
    EXPECT_FALSE(GuiManager::lastProgress) << "the loading indicator stays";
    ExpectSamplesShown(shown);
}

// Plays the replay once and notes every frame, then seeks to frames picked at random. Since a seek
// may go either way, records must both apply and undo cleanly for the two views to agree.
TEST_F(FullReplayEndToEnd, SeekingToAFrameShowsWhatPlayingToItShowed) {
    Record();
    ASSERT_FALSE(HasFailure());
    auto data = SaveAndLoad();
    ASSERT_TRUE(data);
    GameManager::Instance()->ShowFullReplay(data, false);
    GameSession* shown = WaitOpen();
    ASSERT_TRUE(shown);
    const auto spans = SampleSpans(shown->actions);
    std::vector<float> times;
    for (const auto& a : shown->actions) {
        times.push_back(a->TimeStart);
        times.push_back(a->TimeEnd);
    }
    // Sorted for the binary search below, which leaves out frames lying exactly on the start or
    // end of a record, where it is open whether the record has acted.
    std::sort(times.begin(), times.end());

    // Played forward at speed 1, a frame of 1/50 s at a time.
    shown->speed = 1.0f;
    std::vector<Shown> frames;
    // Runs to the end of the recording, or at most 60 s; the check below asks for more than 500
    // frames, 10 s.
    for (int i = 0; i < 3000 && shown->currentTime < GameManager::lastTime; ++i) {
        Step();
        frames.push_back(Capture(*shown, spans));
    }
    ASSERT_GT(frames.size(), 500u);
    shown->speed = 0.0f;

    // A fixed seed, so a failing pick can be repeated.
    std::mt19937 pick(20261227);
    std::uniform_int_distribution<std::size_t> any(0, frames.size() - 1);
    int compared = 0, backward = 0;
    float worst = 0.0f;
    for (int n = 0; n < 200; ++n) {
        const Shown& want = frames[any(pick)];
        if (std::binary_search(times.begin(), times.end(), want.clock)) continue;
        // Counts the seeks that go back in time, so the check at the end can prove that undoing
        // was exercised too.
        backward += want.clock < shown->currentTime;
        GameManager::Seek(want.clock);
        // Exact, because Capture decides from the clock which objects are driven; a slightly
        // different clock could choose other spans.
        ASSERT_EQ(shown->currentTime, want.clock);
        const Shown got = Capture(*shown, spans);
        EXPECT_EQ(got.rest, want.rest) << "at " << want.clock;
        // Stops the test on a missing pose before at() below would throw for it.
        ASSERT_EQ(got.poses.size(), want.poses.size()) << "at " << want.clock;
        for (const auto& [id, pose] : want.poses) {
            const Pose& at = got.poses.at(id);
            EXPECT_LT(Vector3::Distance(at.position, pose.position), 1e-4f) << id << " at " << want.clock;
            const float angle = AngleBetween(at.rotation, pose.rotation);
            worst = std::max(worst, angle);
            EXPECT_LT(angle, 0.05f) << id << " at " << want.clock;
        }
        ++compared;
    }
    // At most nine of the 200 picks may fall on record boundaries and be skipped.
    EXPECT_GT(compared, 190);
    EXPECT_GT(backward, 50);
    RecordProperty("worstRotationDegrees", std::to_string(worst));
}

} // namespace
