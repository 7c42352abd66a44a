// State recording: when samples are taken, what they hold, and a recorded offline session
// written, read back and swept as a full replay, node by node in both directions.
#include <gtest/gtest.h>

#include <map>
#include <sstream>

#include "SessionFixture.h"
#include "car/vehicle/CarControl.h"
#include "content/SessionContent.h"
#include "core/BinaryIO.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "multiplayer/DataCompressor.h"
#include "multiplayer/NetworkRigidbody.h"
#include "replay/GameManager.h"
#include "replay/GameSessionData.h"
#include "replay/StateActions.h"
#include "session/arena/NetworkBall.h"

namespace {

using engine::Quaternion;
using engine::Vector3;

// One step of an input stored in a byte: a value from 0 to 1 comes back within 1/255. Steering
// covers -1 to 1 in the same byte, so its step is twice as wide and is checked against 2 * kStep.
constexpr float kStep = 1.0f / 255.0f;

// Two players, a visible ball of our own and cars 7 and 8 placed 12 apart. RecordedMatch builds on
// the same set-up.
class Recording : public SessionFixture {
protected:
    void SetUp() override {
        SessionFixture::SetUp();
        AddPlayer(1, FootballTeam::Red, "Ann");
        AddPlayer(2, FootballTeam::Blue, "Bob");
        session->SetMyPlayer(1);
        session->CreateBall(1, 0, true);
        a = MakeCar(1, 7, false, {0, 0.5f, 0});
        b = MakeCar(2, 8, false, {12, 0.5f, 0});
        ASSERT_TRUE(a && b);
        // Sampling records nothing while this is false, as the first blocker case below checks.
        session->logicStarted = true;
    }

    int Samples(std::uint16_t type) const { return TypeCount(type); }
    // Moves the car by the distance and runs one sampling tick (0.2 s of physics).
    void MoveAndTick(NetworkRigidbody* car, float dx) {
        // The shift is relative, so repeated calls add up. The sampler is then called directly
        // with no frame in between, so neither the clock nor the physics changes what it sees.
        car->transform()->SetPosition(car->transform()->position() + Vector3(dx, 0, 0));
        session->recordCarState(car);
    }

    NetworkRigidbody* a = nullptr;
    NetworkRigidbody* b = nullptr;
};

TEST_F(Recording, OnlyMovedCarsOfARecordableSessionAreSampled) {
    MoveAndTick(a, 1.0f);
    EXPECT_EQ(Samples(3), 1);
    MoveAndTick(a, 0.05f);   // under 0.1 since the last sample
    EXPECT_EQ(Samples(3), 1);
    MoveAndTick(a, 0.06f);   // 0.11 in all
    EXPECT_EQ(Samples(3), 2);
    const struct {
        const char* what;
        void (*set)(GameSession&, bool);
    } blockers[] = {
        {"logic not started", [](GameSession& s, bool on) { s.logicStarted = !on; }},
        {"full replay", [](GameSession&, bool on) { GameManager::IsFullReplay = on; }},
        {"goal replay playing", [](GameSession& s, bool on) { s.isReplayPlaying = on; }},
        {"game over", [](GameSession& s, bool on) { s.isGameOver = on; }},
    };
    // Each move of 1.0 would be enough for a sample, so only the blocker can hold the count at 2.
    // The setters take true to mean blocked, which is why the logicStarted one inverts its
    // argument. Clearing each blocker before the next tests it alone, and leaves the session
    // recordable for the part below.
    for (const auto& blocker : blockers) {
        blocker.set(*session, true);
        MoveAndTick(a, 1.0f);
        session->recordBallState(session->myBall.get());
        EXPECT_EQ(Samples(3), 2) << blocker.what;
        blocker.set(*session, false);
    }
    // A sample holds the car's body pose, its inputs and a 0.2 s span.
    a->carControl->motorInput = 0.25f;
    // Puts a known start on the sample: 3.0 plus the 0.2 s span gives the TimeEnd of 3.2 expected
    // below.
    session->currentTime = 3.0f;
    MoveAndTick(a, 1.0f);
    auto last = std::static_pointer_cast<CarStateAction>(session->actions.back());
    EXPECT_EQ(last->CarId, 7);
    EXPECT_EQ(last->Position, a->rigidbody()->position());
    EXPECT_FLOAT_EQ(last->MotorInput, 0.25f);
    EXPECT_FLOAT_EQ(last->TimeEnd, 3.2f);
    EXPECT_EQ(last->rigid.get(), a);
}

// A sample is taken from the back of the pool and the same object goes into the log. The raw
// pointer is noted before the move because the pool no longer holds the record afterwards.
TEST_F(Recording, SamplesComeFromThePoolsWithoutAllocating) {
    const std::size_t pool = session->freeCarActions.size();
    ASSERT_EQ(pool, GameSession::kFreeCarActions);
    const CarStateAction* pooled = static_cast<CarStateAction*>(session->freeCarActions.back().get());
    MoveAndTick(a, 1.0f);
    EXPECT_EQ(session->freeCarActions.size(), pool - 1);
    EXPECT_EQ(session->actions.back().get(), pooled);
    session->freeCarActions.clear();
    MoveAndTick(a, 1.0f);   // an empty pool makes a new record
    EXPECT_EQ(Samples(3), 2);
}

TEST_F(Recording, OutOfRangeInputsSaturateAndInRangeKeepTheirBytes) {
    CarStateAction car;
    car.SteerInput = 1.5f;
    car.MotorInput = -0.7f;
    car.BrakeInput = 1.2f;
    car.HandbrakeInput = 0.5f;
    BinaryWriter w;
    car.Write(w);
    BinaryReader r(w.Data());
    // Write puts a 16-bit value in front that Read does not consume, so it is taken off first.
    // Without this, every field would be read two bytes early.
    r.ReadUInt16();
    CarStateAction read;
    read.Read(r);
    EXPECT_EQ(read.SteerInput, 1.0f);
    EXPECT_EQ(read.MotorInput, 0.0f);
    EXPECT_EQ(read.BrakeInput, 1.0f);
    for (float v : {0.0f, 0.1f, 0.5f, 0.999f, 1.0f}) {
        // Maps the 0..1 value onto the steering range: 0.1 becomes -0.8, 0.5 becomes 0 and 1 stays
        // 1.
        const float s = v * 2.0f - 1.0f;
        EXPECT_EQ(CarStateAction::PackInputs(v, s, v, v),
                  DataCompressor::MakeInt(DataCompressor::Compress(v), DataCompressor::CompressS(s),
                                          DataCompressor::Compress(v), DataCompressor::Compress(v)));
    }
}

// A 10 s offline match recorded, saved, read back and swept as a full replay.
class RecordedMatch : public Recording {
protected:
    // Runs 500 frames of 0.02 s. The inputs are written before each Step so that the physics and
    // any sample taken in that frame see them. Car 8 starts braking at frame 301, and the ball is
    // kicked at frame 100, 2 s in, with the hit recorded at the same velocity it is given.
    void Play() {
        for (int frame = 0; frame < 500; ++frame) {
            const float t = static_cast<float>(frame) * 0.02f;
            a->carControl->motorInput = 0.6f;
            a->carControl->steerInput = 0.4f * std::sin(t);
            b->carControl->motorInput = 0.3f;
            b->carControl->steerInput = -0.5f;
            b->carControl->brakeInput = frame > 300 ? 0.5f : 0.0f;
            if (frame == 100) {
                session->myBall->rigidbody->SetVelocity({0, 3, 8});
                session->BallHit(7, {0, 3, 8});
            }
            Step();
        }
    }

    // The direction has to be worked out before the clock is overwritten, and an equal time counts
    // as forward. Every record is given the new time, oldest first when moving forward and newest
    // first when moving back, so a backward seek goes through the log in the opposite order.
    void SeekTo(float time) {
        const bool forward = time >= session->currentTime;
        session->currentTime = time;
        if (forward) {
            for (const auto& x : session->actions) x->Seek(session, true, session->currentTime);
        } else {
            for (auto it = session->actions.rbegin(); it != session->actions.rend(); ++it) {
                (*it)->Seek(session, false, session->currentTime);
            }
        }
    }

    // Checks every sample starting at the clock against its recording; the positions seen.
    std::string CheckSamplesAt(float time, std::size_t index) {
        // Pairs recorded[i] with replay[i] by index, so both lists must keep the same order and
        // length. The text it builds lets two sweeps be compared as a whole, on top of the checks
        // against the recording.
        std::ostringstream seen;
        for (std::size_t i = 0; i < recorded.size(); ++i) {
            const GameAction* original = recorded[i].get();
            // The comparison is exact: the time comes from a replayed record, so a start time has
            // to survive saving and reading unchanged to match its original.
            if (original->TimeStart != time) continue;
            if (auto* car = dynamic_cast<const CarStateAction*>(original)) {
                auto* replayed = static_cast<const CarStateAction*>(replay[i]);
                NetworkRigidbody* body = session->FindCar(car->CarId);
                if (!body) return "no car";
                EXPECT_EQ(body->transform()->position(), car->Position) << "car sample " << index << " at " << time;
                EXPECT_LT(Quaternion::Angle(body->transform()->rotation(), car->Rotation), 2.0f) << index;
                const CarControl* c = body->carControl.get();
                // The last sample of a car has no Next. Its inputs are left out of the comparison,
                // while its position and rotation are still checked.
                if (replayed->Next) {
                    EXPECT_NEAR(c->motorInput, car->MotorInput, kStep) << index;
                    EXPECT_NEAR(c->steerInput, car->SteerInput, 2 * kStep) << index;
                    EXPECT_NEAR(c->brakeInput, car->BrakeInput, kStep) << index;
                }
                const Vector3 p = body->transform()->position();
                seen << car->CarId << ":" << p.x << "," << p.y << "," << p.z << " ";
            } else if (auto* ball = dynamic_cast<const BallStateAction*>(original)) {
                const Vector3 p = session->myBall->transform()->position();
                EXPECT_EQ(p, ball->Position) << "ball sample " << index << " at " << time;
                seen << "ball:" << p.x << "," << p.y << "," << p.z << " ";
            }
        }
        return seen.str();
    }

    // Seeks to each ball (2) and car (3) sample in turn and collects one text per sample. Samples
    // that share a start time each add an entry with the same time, so the list is as long as the
    // number of samples in either direction.
    std::vector<std::string> Sweep(bool forward) {
        std::vector<std::string> states;
        std::vector<std::size_t> order(replay.size());
        for (std::size_t i = 0; i < order.size(); ++i) order[i] = forward ? i : order.size() - 1 - i;
        for (std::size_t i : order) {
            if (replay[i]->TypeId != 2 && replay[i]->TypeId != 3) continue;
            SeekTo(replay[i]->TimeStart);
            states.push_back(CheckSamplesAt(replay[i]->TimeStart, i));
        }
        // A backward sweep collects its states latest first. Turning them round lines entry i up
        // with entry i of the forward sweep.
        if (!forward) std::reverse(states.begin(), states.end());
        return states;
    }

    std::vector<ActionPtr> recorded;     // what the live session held, before saving
    std::vector<GameAction*> replay;     // the replayed copies, in the same order
};

// Sweeps the replay forward, backward and forward again. The three lists must agree, so where a
// car or the ball stands may depend only on the time sought and not on the path taken to it.
TEST_F(RecordedMatch, SweptBothWaysCarsAndBallStandWhereRecorded) {
    Play();
    // Samples fall due every 11 steps, about 46 times in 500 frames, so two cars could give some
    // 90. The bound of 60 leaves room for ticks at which a car had hardly moved.
    EXPECT_GT(Samples(3), 60);
    EXPECT_GT(Samples(2), 5);
    // These copies and the written image have to be made while the live session exists, since it
    // is destroyed just below.
    for (const auto& x : GameSessionData::CopyActions(session->actions)) recorded.push_back(x);
    const std::vector<std::uint8_t> image = session->Snapshot()->Write();

    engine::DestroyImmediate(session->gameObject());
    // Destroying the session only switches its cars and ball off at once; they are gone after the
    // next frame. Running it keeps the old cast out of the new session, whose pointer must then be
    // fetched again.
    RunFrames(1);
    content::BuildSessionObjects();
    session = GameSession::Instance.get();
    ASSERT_NE(session, nullptr);
    // Set before any seek, so that the operations of the rebuilt session add no records to the log
    // being replayed.
    GameManager::IsFullReplay = true;
    GameSessionData read;
    ASSERT_TRUE(read.Read(image));
    session->actions = read.CopyForReplay();
    ASSERT_EQ(session->actions.size(), recorded.size());
    // Raw pointers into the session's log: they hold only as long as session->actions keeps these
    // records.
    for (const auto& x : session->actions) replay.push_back(x.get());
    session->currentTime = 0.0f;

    const auto forward = Sweep(true);
    const auto backward = Sweep(false);
    EXPECT_EQ(forward, backward);
    // The backward sweep ends at the earliest sample, which need not be at 0. Going back to 0
    // gives the third sweep the same starting time as the first.
    SeekTo(0.0f);
    const auto again = Sweep(true);
    EXPECT_EQ(forward, again);
}

} // namespace
